#include "vcl/files/IniFiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

using corvane_test::ReadFile;
using corvane_test::WriteFile;
using vcl::EIniFileException;
using vcl::String;
using vcl::TIniFile;

using Names = std::vector<String>;

struct TEntry {
    const char* Section;
    const char* Ident;
    const char* Value;
};

// What the data component and two areas leave in a fresh file, each saving
// through its own TIniFile.
const TEntry WorkedEntries[] = {
    {"ValueData", "Options1", "0 100 10 11111101"},
    {"ValueData", "Options2", "20.0 100.0 12.5 10011111"},
    {"ValueData", "Colors", "65535 16776960 -2147483633 8421504 255 8421504 16711680"},
    {"Area1", "Items", "0.1 0.2 1.1"},
    {"Area2", "Items", "0.2 0.-1"},
};

const char* const WorkedFile = corvane_test::WorkedSettingsFile;

// A child process takes the lock and exits holding it, as a writer that
// died mid-save leaves it.
void LeaveDeadWritersLock(const std::string& lockPath) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(QString::fromStdString(lockPath));
        ::_exit(lock.tryLock(0) ? 0 : 1);  // exits holding the lock
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void SaveWorkedExample(const String& path) {
    for (const char* section : {"ValueData", "Area1", "Area2"}) {
        TIniFile ini(path);
        for (const TEntry& e : WorkedEntries)
            if (String(e.Section) == section) ini.WriteString(e.Section, e.Ident, e.Value);
        ini.UpdateFile();
    }
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// The message UpdateFile raised, or a note that it raised none.
String RefusalOf(TIniFile& ini) {
    try {
        ini.UpdateFile();
    } catch (const EIniFileException& e) {
        return e.Message();
    }
    return "(no exception)";
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FPath = FDir.filePath("settings.ini").toStdString();
    }
    void TearDown() override {
        // Cases that make the folder or the file read-only undo it here too,
        // so a failed case still lets the folder be removed.
        ::chmod(FDir.path().toLocal8Bit().constData(), 0700);
        ::chmod(FPath.c_str(), 0700);
    }

    Names Entries() const {
        Names names;
        const QStringList list =
            QDir(FDir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : list) names.push_back(name.toStdString());
        return names;
    }

    QTemporaryDir FDir;
    String FPath;
};

TEST_F(IniFileTest, WorkedExampleIsWrittenByteForByteAndRewrittenUnchanged) {
    SaveWorkedExample(FPath);
    EXPECT_EQ(ReadFile(FPath), WorkedFile);

    SaveWorkedExample(FPath);
    EXPECT_EQ(ReadFile(FPath), WorkedFile);
    EXPECT_EQ(Entries(), Names{"settings.ini"});
}

// Every CR before a line feed (or before the end of the file) is part of
// the line ending, so a line never keeps a trailing CR that, written back
// with LF, would read differently the next time. Found by fuzzing: after
// "[S]\r\r" and a save of S/k, a fresh reader saw a second "[S]" header
// first and lost k.
TEST_F(IniFileTest, CarriageReturnsBeforeTheLineEndBelongToTheEnding) {
    const char* const files[] = {"[S]\r\r", "[S]\r\r\n", "[S]\r\r\r\nk=old\r\r\n"};
    for (const char* original : files) {
        SCOPED_TRACE(original);
        WriteFile(FPath, original);
        {
            TIniFile ini(FPath);
            EXPECT_TRUE(ini.SectionExists("S"));
            ini.WriteString("S", "k", "new");
            ini.UpdateFile();
        }
        TIniFile again(FPath);
        EXPECT_EQ(again.ReadString("S", "k", "missing"), "new");
        EXPECT_EQ(ReadFile(FPath), "[S]\nk=new\n");
    }
}

TEST_F(IniFileTest, CrlfFileReadsTheSameValues) {
    const std::string crlf = corvane_test::WithCrLf(WorkedFile);
    WriteFile(FPath, crlf);

    TIniFile ini(FPath);
    for (const TEntry& e : WorkedEntries) {
        SCOPED_TRACE(std::string(e.Section) + "/" + e.Ident);
        EXPECT_EQ(ini.ReadString(e.Section, e.Ident, "missing"), e.Value);
    }
    Names sections, idents;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, (Names{"ValueData", "Area1", "Area2"}));
    ini.ReadSection("ValueData", idents);
    EXPECT_EQ(idents, (Names{"Options1", "Options2", "Colors"}));

    // The same values saved again change nothing, so the file keeps its
    // line endings; a real change rewrites it with LF.
    SaveWorkedExample(FPath);
    EXPECT_EQ(ReadFile(FPath), crlf);

    ini.WriteString("Area2", "Items", "0.2");
    ini.UpdateFile();
    std::string expected = WorkedFile;
    expected.replace(expected.find("Items=0.2 0.-1"), 14, "Items=0.2");
    EXPECT_EQ(ReadFile(FPath), expected);
}

TEST_F(IniFileTest, NamesCompareWithoutRegardToAsciiCase) {
    WriteFile(FPath, "[ValueData]\nColors=1 2\n[Größe]\nk=v\n");
    struct TCase {
        const char* Section;
        const char* Ident;
        const char* Value;  // nullptr: not found
    };
    const TCase cases[] = {
        {"ValueData", "Colors", "1 2"},
        {"valuedata", "colors", "1 2"},
        {"VALUEDATA", "COLORS", "1 2"},
        {" vALUEdATA ", "\tcolors ", "1 2"},
        {"größe", "K", "v"},
        {"GRÖßE", "k", nullptr},  // only ASCII letters fold
        {"ValueData", "Colour", nullptr},
    };
    TIniFile ini(FPath);
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + "/" + c.Ident);
        EXPECT_EQ(ini.ValueExists(c.Section, c.Ident), c.Value != nullptr);
        EXPECT_EQ(ini.ReadString(c.Section, c.Ident, "default"), c.Value ? c.Value : "default");
    }

    // A write in another spelling replaces the key in place and keeps the
    // file's spelling of both names.
    ini.WriteString("VALUEDATA", "COLORS", "3 4");
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(FPath), "[ValueData]\nColors=3 4\n[Größe]\nk=v\n");
}

TEST_F(IniFileTest, UneditedLinesAreKeptVerbatimAndNewKeysGoAfterTheLastKeyOfTheirSection) {
    WriteFile(FPath,
              "; written by hand\n"
              "preamble=kept\n"
              "\n"
              "  [First]  \n"
              "  spaced key =  spaced value \n"
              "junk line without an equals sign\n"
              "a=1\n"
              "; a comment closing the section\n"
              "\n"
              "[Second]\n"
              "b=2\n"
              "[first]\n"
              "dup=in a second First\n"
              "last line without a line ending");

    TIniFile ini(FPath);
    EXPECT_EQ(ini.ReadString("First", "spaced key", ""), "spaced value");
    EXPECT_EQ(ini.ReadString("First", "dup", "first section wins"), "first section wins");
    EXPECT_EQ(ini.ReadString("", "preamble", "not in a section"), "not in a section");

    ini.WriteString("First", "spaced key", "spaced value");  // unchanged: line stays as it is
    ini.WriteString("First", "a", "10");
    ini.WriteString("First", "new", "n");
    ini.WriteString("Second", "b", "2");
    ini.WriteString("Third", "c", "3");
    ini.UpdateFile();

    EXPECT_EQ(ReadFile(FPath),
              "; written by hand\n"
              "preamble=kept\n"
              "\n"
              "  [First]  \n"
              "  spaced key =  spaced value \n"
              "junk line without an equals sign\n"
              "a=10\n"
              "new=n\n"
              "; a comment closing the section\n"
              "\n"
              "[Second]\n"
              "b=2\n"
              "[first]\n"
              "dup=in a second First\n"
              "last line without a line ending\n"
              "[Third]\n"
              "c=3\n");
}

TEST_F(IniFileTest, NewKeyInASectionWithoutKeysFollowsItsHeader) {
    WriteFile(FPath, "[Empty]\n; nothing yet\n[Next]\nx=1\n");
    TIniFile ini(FPath);
    EXPECT_TRUE(ini.SectionExists("empty"));
    ini.WriteString("Empty", "k", "v");
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(FPath), "[Empty]\nk=v\n; nothing yet\n[Next]\nx=1\n");
}

TEST_F(IniFileTest, MissingFilesSectionsAndKeysReadAsTheDefault) {
    struct TCase {
        const char* Name;
        const char* Contents;  // nullptr: no file
        const char* Section;
        const char* Ident;
    };
    const TCase cases[] = {
        {"no file", nullptr, "S", "k"},
        {"empty file", "", "S", "k"},
        {"no such section", "[T]\nk=v\n", "S", "k"},
        {"no such key", "[S]\nj=v\n", "S", "k"},
        {"key in another section", "[T]\nk=v\n[S]\n", "S", "k"},
        {"key before any section", "k=v\n[S]\n", "S", "k"},
        {"key commented out", "[S]\n;k=v\n", "S", "k"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::remove(FPath.c_str());
        if (c.Contents) WriteFile(FPath, c.Contents);
        TIniFile ini(FPath);
        EXPECT_EQ(ini.ReadString(c.Section, c.Ident, "default"), "default");
        EXPECT_EQ(ini.ReadInteger(c.Section, c.Ident, -5), -5);
        EXPECT_FALSE(ini.ValueExists(c.Section, c.Ident));
    }
}

TEST_F(IniFileTest, ReadIntegerFallsBackToTheDefaultOnText) {
    WriteFile(FPath, "[S]\nnum=42\nneg=-2147483648\ntext=4x2\nempty=\n");
    TIniFile ini(FPath);
    EXPECT_EQ(ini.ReadInteger("S", "num", 7), 42);
    EXPECT_EQ(ini.ReadInteger("S", "neg", 7), -2147483647 - 1);
    EXPECT_EQ(ini.ReadInteger("S", "text", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "empty", 7), 7);

    ini.WriteInteger("S", "num", -3);
    ini.UpdateFile();
    EXPECT_EQ(TIniFile(FPath).ReadString("S", "num", ""), "-3");
}

// Reading trims a value and takes off one pair of quotes around it, so a
// value that reading would change is written in double quotes; every value
// reads back as it was written, and a plain one is written as it is.
TEST_F(IniFileTest, ValuesReadBackAsTheyWereWritten) {
    const struct {
        String Value;
        String Written;
    } cases[] = {
        {"0.1 0.2", "0.1 0.2"},
        {"", ""},
        {" 0.1 0.2", "\" 0.1 0.2\""},
        {"0.1  0.2 ", "\"0.1  0.2 \""},
        {"  ", "\"  \""},
        {"\t1", "\"\t1\""},
        {"\"quoted\"", "\"\"quoted\"\""},
        {"'single'", "\"'single'\""},
        {"\"\"", "\"\"\"\""},
        {"\"mixed'", "\"mixed'"},
        {"\"", "\""},
        {"a \"b\" c", "a \"b\" c"},
        {"\"open", "\"open"},
        {" \"both\" ", "\" \"both\" \""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.Value + "'");
        {
            TIniFile ini(FPath);
            ini.WriteString("Area", "Items", c.Value);
            EXPECT_EQ(ini.ReadString("Area", "Items", "missing"), c.Value);
            ini.UpdateFile();
        }
        EXPECT_EQ(ReadFile(FPath), "[Area]\nItems=" + c.Written + "\n");
        TIniFile ini(FPath);
        EXPECT_EQ(ini.ReadString("Area", "Items", "missing"), c.Value);
        EXPECT_TRUE(ini.ValueExists("Area", "Items"));
        // Written again, the value is the one the file holds: nothing changes.
        const struct stat before = StatOf(FPath);
        ini.WriteString("Area", "Items", c.Value);
        ini.UpdateFile();
        EXPECT_EQ(StatOf(FPath).st_ino, before.st_ino);
    }
}

// Blanks around names and values are trimmed, and one pair of matching
// quotes around a whole value is taken off, as the platform's ini reader
// does; a file edited by hand reads the same as one the program wrote.
TEST_F(IniFileTest, NamesAndValuesAreReadAsThePlatformReadsThem) {
    const struct {
        const char* Line;
        const char* Value;
    } cases[] = {
        {"k=v", "v"},
        {"k = v ", "v"},
        {"  k\t=\t v\t", "v"},
        {"k= 0.1 0.2 ", "0.1 0.2"},
        {"k=\"v\"", "v"},
        {"k='v'", "v"},
        {"k = \" v \" ", " v "},
        {"k=\"\"", ""},
        {"k=''", ""},
        {"k=\"v'", "\"v'"},
        {"k='v\"", "'v\""},
        {"k=\"v", "\"v"},
        {"k=v\"", "v\""},
        {"k=\"", "\""},
        {"k=\"a\"b\"", "a\"b"},
        {"k= \"a\" \"b\" ", "a\" \"b"},
        {"k=\"\"v\"\"", "\"v\""},
        {"k==v", "=v"},
        {"k=", ""},
        {"k=   ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        WriteFile(FPath, std::string("[S]\n") + c.Line + "\n");
        TIniFile ini(FPath);
        EXPECT_EQ(ini.ReadString("S", "k", "missing"), c.Value);
        EXPECT_EQ(ini.ReadString(" S ", " k ", "missing"), c.Value);
        // Writing what was read changes nothing in the file.
        ini.WriteString("S", "k", c.Value);
        ini.UpdateFile();
        EXPECT_EQ(ReadFile(FPath), std::string("[S]\n") + c.Line + "\n");
    }
}

// A file whose lines end with CR alone (as old Macintosh programs wrote
// them) reads as lines; written back, its lines end with LF.
TEST_F(IniFileTest, CarriageReturnsAloneEndLines) {
    WriteFile(FPath, "[S]\rk=v\r\r; note\r[T]\rj = w\r");
    TIniFile ini(FPath);
    EXPECT_EQ(ini.ReadString("S", "k", "missing"), "v");
    EXPECT_EQ(ini.ReadString("T", "j", "missing"), "w");
    Names sections, idents;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, (Names{"S", "T"}));
    ini.ReadSection("S", idents);
    EXPECT_EQ(idents, Names{"k"});

    ini.WriteString("S", "n", "new");
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(FPath), "[S]\nk=v\nn=new\n\n; note\n[T]\nj = w\n");
}

TEST_F(IniFileTest, EditsReachTheDiskOnlyInUpdateFile) {
    const std::string original = "[S]\nk=old\n";
    WriteFile(FPath, original);
    {
        TIniFile ini(FPath);
        ini.WriteString("S", "k", "new");
        ini.WriteString("T", "j", "added");
        EXPECT_EQ(ini.ReadString("S", "k", ""), "new");
        EXPECT_EQ(ini.ReadString("T", "j", ""), "added");
        EXPECT_EQ(ReadFile(FPath), original);
    }
    EXPECT_EQ(ReadFile(FPath), original);  // the destructor did not write

    const String missing = FDir.filePath("never.ini").toStdString();
    {
        TIniFile ini(missing);
        ini.WriteString("S", "k", "v");
    }
    EXPECT_EQ(Entries(), Names{"settings.ini"});
}

TEST_F(IniFileTest, SectionAndKeyListsEraseAndDelete) {
    WriteFile(FPath, "[A]\nx=1\ny=2\nX=dup\n[B]\nz=3\n[a]\nw=4\n");
    TIniFile ini(FPath);
    Names names{"stale"};
    ini.ReadSections(names);
    EXPECT_EQ(names, (Names{"A", "B"}));
    names = {"stale"};
    ini.ReadSection("a", names);
    EXPECT_EQ(names, (Names{"x", "y"}));
    ini.ReadSection("none", names);
    EXPECT_TRUE(names.empty());

    ini.DeleteKey("A", "x");  // every line of the key goes, so no duplicate shows through
    EXPECT_FALSE(ini.ValueExists("A", "x"));
    EXPECT_EQ(ini.ReadString("A", "y", ""), "2");
    ini.EraseSection("b");
    EXPECT_FALSE(ini.SectionExists("B"));
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(FPath), "[A]\ny=2\n[a]\nw=4\n");

    ini.EraseSection("A");  // both sections of the name
    EXPECT_FALSE(ini.SectionExists("a"));
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(FPath), "");
}

TEST_F(IniFileTest, TwoWritersOfOneFileLoseNothingOfEachOther) {
    using Edit = std::function<void(TIniFile&)>;
    struct TCase {
        const char* Name;
        Edit First;
        Edit Second;
        const char* Expected;
    };
    const TCase cases[] = {
        {"different sections", [](TIniFile& ini) { ini.WriteString("Area1", "Items", "0.1"); },
         [](TIniFile& ini) { ini.WriteString("Area2", "Items", "0.2"); },
         "[Common]\nk=v\n[Area1]\nItems=0.1\n[Area2]\nItems=0.2\n"},
        {"different keys of one section", [](TIniFile& ini) { ini.WriteString("Common", "a", "1"); },
         [](TIniFile& ini) { ini.WriteString("Common", "b", "2"); }, "[Common]\nk=v\na=1\nb=2\n"},
        {"the same key: the later save wins", [](TIniFile& ini) { ini.WriteString("Common", "k", "first"); },
         [](TIniFile& ini) { ini.WriteString("Common", "k", "second"); }, "[Common]\nk=second\n"},
        {"an erase replayed after the other's write", [](TIniFile& ini) { ini.WriteString("Common", "a", "1"); },
         [](TIniFile& ini) {
             ini.EraseSection("Common");
             ini.WriteString("Other", "o", "1");
         },
         "[Other]\no=1\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(FPath, "[Common]\nk=v\n");
        TIniFile first(FPath);
        TIniFile second(FPath);
        c.First(first);
        c.Second(second);
        first.UpdateFile();
        second.UpdateFile();
        EXPECT_EQ(ReadFile(FPath), c.Expected);
        // The second writer's image is now the merged file.
        EXPECT_EQ(TIniFile(FPath).ReadString("Common", "a", "-"), second.ReadString("Common", "a", "-"));
        EXPECT_EQ(Entries(), Names{"settings.ini"});
    }
}

TEST_F(IniFileTest, ByteOrderMarkIsReadPastAndKept) {
    WriteFile(FPath, "\xEF\xBB\xBF[S]\r\nk=v\r\n");
    TIniFile ini(FPath);
    EXPECT_EQ(ini.ReadString("s", "k", ""), "v");
    ini.WriteString("S", "j", "w");
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(FPath), "\xEF\xBB\xBF[S]\nk=v\nj=w\n");
}

// Names and values that would read back as something else, or add lines of
// their own, are refused when written.
TEST_F(IniFileTest, EntriesThatCannotReadBackAreRefused) {
    const std::string original = "[S]\nk=v\n";
    WriteFile(FPath, original);
    const TEntry cases[] = {
        {"S", "k", "v\n[Injected]\nk=v"},
        {"S", "k", "v\r"},
        {"S", "a=b", "v"},
        {"S", ";k", "v"},
        {"S", "[k", "v]"},
        {"S\n[T]", "k", "v"},
        {"S", "k\nj", "v"},
    };
    TIniFile ini(FPath);
    for (const TEntry& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + "/" + c.Ident + "=" + c.Value);
        EXPECT_THROW(ini.WriteString(c.Section, c.Ident, c.Value), EIniFileException);
        EXPECT_EQ(ini.ReadString("S", "k", ""), "v");
    }
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(FPath), original);
    Names sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, Names{"S"});
}

// Each case makes the system (or the lock of another writer) refuse the save.
// The refusal names the file, leaves its bytes and the folder as they were,
// and keeps the edits, which the next save after the obstacle is gone writes.
TEST_F(IniFileTest, RefusedSavesRaiseAndLeaveTheFileAsItWas) {
    std::unique_ptr<QLockFile> otherWriter;
    const std::string folder = FDir.path().toStdString();
    struct TCase {
        const char* Name;
        std::function<void()> Obstruct;
        std::function<void()> Clear;
    };
    const TCase cases[] = {
        {"read-only folder", [&] { ::chmod(folder.c_str(), 0555); }, [&] { ::chmod(folder.c_str(), 0700); }},
        {"read-only file", [&] { ::chmod(FPath.c_str(), 0444); }, [&] { ::chmod(FPath.c_str(), 0644); }},
        {"another writer holds the lock",
         [&] {
             otherWriter = std::make_unique<QLockFile>(QString::fromStdString(FPath + ".lock"));
             ASSERT_TRUE(otherWriter->tryLock(0));
         },
         [&] { otherWriter.reset(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string original = "; keep\n[S]\nk=old\n";
        WriteFile(FPath, original);
        ::chmod(FPath.c_str(), 0644);
        TIniFile ini(FPath);
        ini.WriteString("S", "k", "new");
        ini.WriteString("T", "j", "added");

        c.Obstruct();
        struct stat before {};
        ASSERT_EQ(::stat(FPath.c_str(), &before), 0);
        const Names entries = Entries();
        EXPECT_EQ(RefusalOf(ini), "Unable to write to " + FPath);
        struct stat after {};
        ASSERT_EQ(::stat(FPath.c_str(), &after), 0);
        EXPECT_EQ(ReadFile(FPath), original);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(Entries(), entries);
        EXPECT_EQ(ini.ReadString("S", "k", ""), "new");
        c.Clear();

        ini.UpdateFile();
        EXPECT_EQ(ReadFile(FPath), "; keep\n[S]\nk=new\n[T]\nj=added\n");
    }
}

TEST_F(IniFileTest, FileThatCannotBeReadIsNotReplaced) {
    // A folder in the file's place: it exists, but it cannot be read as a
    // file, so writing only this object's edits would lose its contents.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(FPath + "/inside")));
    TIniFile ini(FPath);
    EXPECT_FALSE(ini.SectionExists("S"));
    ini.WriteString("S", "k", "v");
    EXPECT_EQ(RefusalOf(ini), "Unable to write to " + FPath);
    EXPECT_TRUE(QDir(QString::fromStdString(FPath + "/inside")).exists());
    EXPECT_EQ(Entries(), Names{"settings.ini"});
}

TEST_F(IniFileTest, NamesThatNameNoFileAreRefused) {
    const String names[] = {FPath + String(1, '\0') + "x", FDir.filePath("bad").toStdString() + "\xff.ini"};
    for (const String& name : names) {
        SCOPED_TRACE(name);
        TIniFile ini(name);
        EXPECT_EQ(ini.FileName(), name);
        ini.WriteString("S", "k", "v");
        EXPECT_THROW(ini.UpdateFile(), EIniFileException);
        EXPECT_TRUE(Entries().empty());
    }
}

// A file size limit makes the write fail part way. The process must survive
// it (the host ignores SIGXFSZ, the library leaves signals alone), so it runs
// in a child that the limit does not outlive.
TEST_F(IniFileTest, FileSizeLimitIsRefusedAndLeavesTheFile) {
    const std::string original = "[S]\nk=old\n";
    WriteFile(FPath, original);
    const String expected = "Unable to write to " + FPath;

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 0;
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};  // room for the lock file, not for the new contents
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            TIniFile ini(FPath);
            ini.WriteString("S", "k", String(3 * 4096, 'x'));
            ini.UpdateFile();
            code = 10;
        } catch (const EIniFileException& e) {
            code = e.Message() == expected ? 0 : 11;
        } catch (...) {
            code = 12;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no exception, 11: another message, 12: another exception";
    EXPECT_EQ(ReadFile(FPath), original);
    EXPECT_EQ(Entries(), Names{"settings.ini"});
}

// A writer killed between creating a lock file and writing its process id
// into it leaves an empty lock whose owner cannot be identified; QLockFile
// would wait its stale time (30 s) before taking it over, refusing every
// save meanwhile. The same holds for the guard "<lock>.rmlock" that a writer
// killed while taking over a dead writer's lock leaves. Found by killing a
// saving program at random moments.
TEST_F(IniFileTest, AnEmptyLockLeftByAKilledWriterDoesNotBlockTheSave) {
    const std::string lockPath = FPath + ".lock";
    auto makeOld = [](const std::string& path) {
        timeval times[2] = {};
        ::gettimeofday(&times[0], nullptr);
        times[0].tv_sec -= 2;
        times[1] = times[0];
        ASSERT_EQ(::utimes(path.c_str(), times), 0);
    };
    struct TCase {
        const char* Name;
        std::function<void()> LeaveLock;
    };
    const TCase cases[] = {
        {"an empty lock",
         [&] {
             WriteFile(lockPath, "");
             makeOld(lockPath);
         }},
        {"a dead writer's lock and an empty takeover guard",
         [&] {
             LeaveDeadWritersLock(lockPath);
             WriteFile(lockPath + ".rmlock", "");
             makeOld(lockPath + ".rmlock");
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(FPath, "[S]\nk=old\n");
        c.LeaveLock();

        TIniFile ini(FPath);
        ini.WriteString("S", "k", "new");
        ASSERT_NO_THROW(ini.UpdateFile());
        EXPECT_EQ(ReadFile(FPath), "[S]\nk=new\n");
        EXPECT_EQ(Entries(), Names{"settings.ini"});
    }
}

TEST_F(IniFileTest, StaleLockDoesNotBlockTheSave) {
    const std::string lockPath = FPath + ".lock";
    struct TCase {
        const char* Name;
        std::function<void()> LeaveLock;
    };
    const TCase cases[] = {
        {"left by a writer that died", [&] { LeaveDeadWritersLock(lockPath); }},
        {"of unknown origin and an hour old",
         [&] {
             WriteFile(lockPath, "not a lock file's contents\n");
             timeval times[2] = {};
             ::gettimeofday(&times[0], nullptr);
             times[0].tv_sec -= 3600;
             times[1] = times[0];
             ASSERT_EQ(::utimes(lockPath.c_str(), times), 0);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(FPath, "[S]\nk=old\n");
        c.LeaveLock();
        ASSERT_EQ(Entries(), (Names{"settings.ini", "settings.ini.lock"}));

        TIniFile ini(FPath);
        ini.WriteString("S", "k", "new");
        ini.UpdateFile();
        EXPECT_EQ(ReadFile(FPath), "[S]\nk=new\n");
        EXPECT_EQ(Entries(), Names{"settings.ini"});
    }
}

// Runs body in a child process that an alarm ends after a few seconds, so
// a case that would block fails instead of hanging the suite; the child's
// exit code is body's result, 0 for success.
int ExitCodeInChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::alarm(10);
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        ::_exit(code);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

// Only a regular file of bounded size is read. Anything else at the path
// reads as an empty file at once (a named pipe with no writer would block an
// open or read for ever; a device such as /dev/zero never ends) and is never
// replaced by a save. Found by putting such things at the settings path.
TEST_F(IniFileTest, WhatIsNotARegularFileReadsAsEmptyAndIsNeverReplaced) {
    // An administrator gets a device node of its own in the test's folder: a
    // save that wrongly replaced a link's target must never hit the real
    // /dev/zero or /dev/null, which an ordinary user cannot replace anyway.
    auto linkToDevice = [&](const char* name, unsigned minor) {
        String device = String("/dev/") + name;
        if (::geteuid() == 0) {
            device = FDir.filePath(name).toStdString();
            ::unlink(device.c_str());
            ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, minor)), 0);
        }
        ASSERT_EQ(::symlink(device.c_str(), FPath.c_str()), 0);
        ASSERT_TRUE(S_ISCHR(StatOf(FPath).st_mode));
    };
    struct TCase {
        const char* Name;
        std::function<void()> Make;
    };
    const TCase cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(FPath.c_str(), 0644), 0); }},
        {"a link to a device that never ends", [&] { linkToDevice("zero", 5); }},
        {"a link to a device that is always empty", [&] { linkToDevice("null", 3); }},
        {"a socket",
         [&] {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_GE(fd, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(FPath.size(), sizeof address.sun_path);
             FPath.copy(address.sun_path, FPath.size());
             ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         }},
        {"a file past 64 MB",
         [&] {
             WriteFile(FPath, "[S]\nk=v\n");
             ASSERT_EQ(::truncate(FPath.c_str(), 64 * 1024 * 1024 + 1), 0);
         }},
        {"a file of more than 1,048,576 lines", [&] { WriteFile(FPath, "[S]\nk=v\n" + String(1048575, '\n')); }},
    };
    const String refusal = "Unable to write to " + FPath;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ::unlink(FPath.c_str());
        c.Make();
        struct stat before {};
        ASSERT_EQ(::lstat(FPath.c_str(), &before), 0);
        const struct stat targetBefore = StatOf(FPath);
        const int code = ExitCodeInChild([&] {
            TIniFile ini(FPath);
            if (ini.SectionExists("S")) return 1;
            Names sections;
            ini.ReadSections(sections);
            if (!sections.empty()) return 2;
            ini.WriteString("S", "k", "new");
            if (RefusalOf(ini) != refusal) return 3;
            TIniFile unchanged(FPath);
            if (RefusalOf(unchanged) != refusal) return 4;
            return 0;
        });
        EXPECT_EQ(code, 0) << "1, 2: read something; 3, 4: not refused; 98: threw; 142: blocked; 134: aborted";
        struct stat after {};
        ASSERT_EQ(::lstat(FPath.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        const struct stat targetAfter = StatOf(FPath);
        EXPECT_EQ(targetAfter.st_ino, targetBefore.st_ino);
        EXPECT_EQ(targetAfter.st_mode, targetBefore.st_mode);
        const Names entries = Entries();
        EXPECT_EQ(std::count(entries.begin(), entries.end(), "settings.ini.lock"), 0);
        ::unlink(FPath.c_str());
    }
}

// Both bounds on what is read include the limit itself, and a save never
// writes a file past them, which would read back as empty.
TEST_F(IniFileTest, FilesUpToTheBoundsAreReadAndNoSaveGoesPastThem) {
    constexpr int Size = 64 * 1024 * 1024;
    constexpr int Lines = 1048576;
    const struct {
        const char* Name;
        std::function<void()> Make;
    } cases[] = {
        {"64 MB",
         [&] {
             WriteFile(FPath, "[S]\nk=v\n");
             ASSERT_EQ(::truncate(FPath.c_str(), Size), 0);
             const int fd = ::open(FPath.c_str(), O_WRONLY);
             ASSERT_EQ(::pwrite(fd, "\n", 1, Size - 1), 1);
             ::close(fd);
         }},
        {"1,048,576 lines", [&] { WriteFile(FPath, "[S]\nk=v\n" + String(Lines - 2, '\n')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Make();
        TIniFile ini(FPath);
        EXPECT_EQ(ini.ReadString("S", "k", "missing"), "v");
        ini.WriteString("S", "k", "w");
        ini.UpdateFile();
        EXPECT_EQ(TIniFile(FPath).ReadString("S", "k", "missing"), "w");

        const struct stat before = StatOf(FPath);
        ini.WriteString("S", "j", "one line more");
        EXPECT_EQ(RefusalOf(ini), "Unable to write to " + FPath);
        EXPECT_EQ(StatOf(FPath).st_ino, before.st_ino);
        EXPECT_EQ(StatOf(FPath).st_size, before.st_size);
    }
}

// Root saving a user's file gives the new file the old one's owner and
// group, as it keeps its mode, so the user can still read it. Found by
// saving a user's 0640 file as root: it became root's.
TEST_F(IniFileTest, ASaveKeepsTheOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "only an administrator may give a file to another user";
    const uid_t user = 12345;
    const gid_t group = 12346;
    for (const mode_t mode : {mode_t{0640}, mode_t{0600}, mode_t{0664}}) {
        SCOPED_TRACE(mode);
        WriteFile(FPath, "[S]\nk=old\n");
        ASSERT_EQ(::chown(FPath.c_str(), user, group), 0);
        ASSERT_EQ(::chmod(FPath.c_str(), mode), 0);
        TIniFile ini(FPath);
        ini.WriteString("S", "k", "new");
        ini.UpdateFile();
        EXPECT_EQ(ReadFile(FPath), "[S]\nk=new\n");
        const struct stat after = StatOf(FPath);
        EXPECT_EQ(after.st_uid, user);
        EXPECT_EQ(after.st_gid, group);
        EXPECT_EQ(after.st_mode & 07777, mode);
    }
    // Through a link, the link's target keeps its owner and the link stays.
    const std::string link = FDir.filePath("link.ini").toStdString();
    ASSERT_EQ(::symlink(FPath.c_str(), link.c_str()), 0);
    TIniFile ini(link);
    ini.WriteString("S", "k", "linked");
    ini.UpdateFile();
    struct stat linkInfo {};
    ASSERT_EQ(::lstat(link.c_str(), &linkInfo), 0);
    EXPECT_TRUE(S_ISLNK(linkInfo.st_mode));
    EXPECT_EQ(ReadFile(FPath), "[S]\nk=linked\n");
    EXPECT_EQ(StatOf(FPath).st_uid, user);
    EXPECT_EQ(StatOf(FPath).st_gid, group);
}

// The temporary has no name while it is written, so a writer killed in the
// middle of writing it leaves nothing but its lock (which the next save takes
// over). Here the file size limit kills the writer (SIGXFSZ) in its write.
TEST_F(IniFileTest, AWriterKilledWhileWritingLeavesNoTemporary) {
    WriteFile(FPath, "[S]\nk=old\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{4096, 4096}, noCore{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::setrlimit(RLIMIT_CORE, &noCore);
        TIniFile ini(FPath);
        ini.WriteString("S", "k", String(3 * 4096, 'x'));
        try {
            ini.UpdateFile();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was not killed in its write";
    EXPECT_EQ(ReadFile(FPath), "[S]\nk=old\n");
    EXPECT_EQ(Entries(), (Names{"settings.ini", "settings.ini.lock"}));

    TIniFile ini(FPath);
    ini.WriteString("S", "k", "new");
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(FPath), "[S]\nk=new\n");
    EXPECT_EQ(Entries(), Names{"settings.ini"});
}

// The lists name each section and each key once, as first spelt in the file,
// in file order; names that differ only in ASCII case are the same name.
TEST_F(IniFileTest, ListsNameEachSectionAndKeyOnceInFileOrder) {
    WriteFile(FPath, "[b]\nK=1\nk=2\nj=3\n[A]\n[B]\nx=4\n[a]\n[\xC3\x84]\n[\xC3\xA4]\n[C]\nK=5\n");
    TIniFile ini(FPath);
    Names sections, idents;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, (Names{"b", "A", "\xC3\x84", "\xC3\xA4", "C"}));
    ini.ReadSection("B", idents);
    EXPECT_EQ(idents, (Names{"K", "j"}));
    ini.ReadSection("c", idents);
    EXPECT_EQ(idents, Names{"K"});
}

// ---------------------------------------------------------------------------
// What a save may touch: only the file it writes and the temporaries it
// made, in the folder of the file it actually writes, with one lock for
// every path to that file, and with administrator rights never through a
// link that another user could turn elsewhere.

// Whom a case runs as: the user running the suite, or an ordinary user. When
// the suite runs with administrator rights (as in CI), the ordinary user is
// "nobody", in a child process that drops the rights; otherwise the suite's
// user is an ordinary one already.
enum class TAs { Self, OrdinaryUser };
constexpr uid_t NobodyUid = 65534;
constexpr gid_t NobodyGid = 65534;

bool DropsToNobody(TAs as) { return as == TAs::OrdinaryUser && ::geteuid() == 0; }

// Gives path to the user a case runs as, so that it is that user's own.
void GiveTo(const std::string& path, TAs as) {
    if (DropsToNobody(as)) {
        ASSERT_EQ(::lchown(path.c_str(), NobodyUid, NobodyGid), 0) << path;
    }
}

// Writes value as S/k through a TIniFile of path and saves it, in a child
// process running as `as`: "saved", or the message the save raised.
String SaveInChild(TAs as, const String& path, const String& value) {
    int fds[2];
    if (::pipe(fds) != 0) return "(no pipe)";
    const pid_t child = ::fork();
    if (child < 0) return "(no child)";
    if (child == 0) {
        ::close(fds[0]);
        ::alarm(10);
        String outcome = "saved";
        if (DropsToNobody(as) && (::setgroups(0, nullptr) != 0 || ::setgid(NobodyGid) != 0 || ::setuid(NobodyUid) != 0))
            outcome = "(could not become nobody)";
        else
            try {
                TIniFile ini(path);
                ini.WriteString("S", "k", value);
                ini.UpdateFile();
            } catch (const EIniFileException& e) {
                outcome = e.Message();
            } catch (...) {
                outcome = "(another exception)";
            }
        const ssize_t written = ::write(fds[1], outcome.data(), outcome.size());
        ::_exit(written == static_cast<ssize_t>(outcome.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    String outcome;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return outcome + " (the child ended with status " + std::to_string(status) + ")";
    return outcome;
}

void MakeOld(const std::string& path, int seconds) {
    timeval times[2] = {};
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(::lutimes(path.c_str(), times), 0) << path;
}

class IniFileAsUser : public IniFileTest, public ::testing::WithParamInterface<TAs> {
protected:
    void SetUp() override {
        IniFileTest::SetUp();
        // The ordinary user must reach the folders made inside.
        ASSERT_EQ(::chmod(FDir.path().toLocal8Bit().constData(), 0755), 0);
    }
    // A fresh folder inside the test's folder, given to the case's user.
    std::string Folder(const char* name, mode_t mode = 0755) {
        const std::string path = FDir.filePath(name).toStdString();
        QDir(QString::fromStdString(path)).removeRecursively();
        EXPECT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
        GiveTo(path, GetParam());
        EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
        return path;
    }
    void Plant(const std::string& path, const std::string& contents) {
        WriteFile(path, contents);
        GiveTo(path, GetParam());
    }
    static Names EntriesOf(const std::string& folder) {
        Names names;
        for (const QString& name :
             QDir(QString::fromStdString(folder))
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            names.push_back(name.toStdString());
        return names;
    }
};

INSTANTIATE_TEST_SUITE_P(Users, IniFileAsUser, ::testing::Values(TAs::Self, TAs::OrdinaryUser),
                         [](const ::testing::TestParamInfo<TAs>& info) {
                             return info.param == TAs::Self ? "SuiteUser" : "OrdinaryUser";
                         });

// A save removes only the temporaries of its own pattern, which a writer
// killed between linking and renaming its temporary leaves: at once, however
// young, since under the lock no other writer is at work. Files of the
// user's that only look alike (a backup, QSaveFile's "<name>.XXXXXX", a
// name of the pattern with a second link to it) stay, and a refused save
// removes nothing. Found when closing the demonstration program deleted
// the user's CorvaneShow.ini.backup, .orig01 and .abc123.
TEST_P(IniFileAsUser, ASaveRemovesOnlyTheTemporariesOfItsOwnPattern) {
    struct TPlanted {
        const char* Name;
        bool Leftover;
        int Age;  // seconds
    };
    const TPlanted planted[] = {
        {".settings.ini.corvane-Ab12Cd.tmp", true, 0},  // a dead writer's, however young
        {".settings.ini.corvane-zz9900.tmp", true, 3600},
        {"settings.ini.backup", false, 3600},
        {"settings.ini.orig01", false, 3600},
        {"settings.ini.abc123", false, 3600},              // QSaveFile's pattern, and an old version of this library's
        {"settings.ini.corvane-Ab12Cd.tmp", false, 3600},  // not hidden
        {".settings.ini.corvane-Ab12C.tmp", false, 3600},  // five characters
        {".settings.ini.corvane-Ab12Cde.tmp", false, 3600},  // seven
        {".settings.ini.corvane-Ab-2Cd.tmp", false, 3600},   // not a letter or a digit
        {".settings.ini.corvane-Ab12Cd.tmp.x", false, 3600},
        {".other.ini.corvane-Ab12Cd.tmp", false, 3600},  // another file's
    };
    const char* const linkedName = ".settings.ini.corvane-Li1234.tmp";  // a second name of the backup
    const char* const folderName = ".settings.ini.corvane-Fo1234.tmp";  // not a regular file
    const std::string contents = "[S]\nk=mine\n";

    struct TSave {
        const char* Name;
        bool ThroughLink;
        bool ReadOnly;
        const char* Value;
    };
    const TSave saves[] = {
        {"a save that changes the file", false, false, "new"},
        {"a save that changes nothing", false, false, "old"},
        {"a save through a link from another folder", true, false, "new"},
        {"a save refused for a read-only file", false, true, "new"},
    };
    for (const TSave& save : saves) {
        SCOPED_TRACE(save.Name);
        const std::string folder = Folder("target");
        const std::string file = folder + "/settings.ini";
        Plant(file, "[S]\nk=old\n");
        for (const TPlanted& p : planted) {
            Plant(folder + "/" + p.Name, contents);
            MakeOld(folder + "/" + p.Name, p.Age);
        }
        ASSERT_EQ(::link((folder + "/settings.ini.backup").c_str(), (folder + "/" + linkedName).c_str()), 0);
        ASSERT_EQ(::mkdir((folder + "/" + folderName).c_str(), 0755), 0);
        GiveTo(folder + "/" + folderName, GetParam());
        String path = file;
        if (save.ThroughLink) {
            path = Folder("links") + "/settings.ini";
            ASSERT_EQ(::symlink("../target/settings.ini", path.c_str()), 0);
            GiveTo(path, GetParam());
        }
        if (save.ReadOnly) {
            ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
        }
        const ino_t before = StatOf(file).st_ino;

        const String outcome = SaveInChild(GetParam(), path, save.Value);
        const bool saved = !save.ReadOnly;
        EXPECT_EQ(outcome, saved ? String("saved") : "Unable to write to " + path);
        EXPECT_EQ(ReadFile(file), String("[S]\nk=") + (saved ? save.Value : "old") + "\n");
        if (String(save.Value) == "old") {
            EXPECT_EQ(StatOf(file).st_ino, before) << "rewritten without a change";
        }
        for (const TPlanted& p : planted) {
            SCOPED_TRACE(p.Name);
            const std::string name = folder + "/" + p.Name;
            EXPECT_EQ(QFileInfo::exists(QString::fromStdString(name)), !(saved && p.Leftover));
            if (!p.Leftover) {
                EXPECT_EQ(ReadFile(name), contents);
            }
        }
        EXPECT_TRUE(QFileInfo(QString::fromStdString(folder + "/" + folderName)).isDir());
        EXPECT_EQ(ReadFile(folder + "/" + linkedName), contents);
        if (save.ThroughLink) {
            EXPECT_EQ(EntriesOf(FDir.filePath("links").toStdString()), Names{"settings.ini"});
        }
        ::chmod(file.c_str(), 0644);
    }
}

// The folder that must be writable is the one that holds the file written,
// which through a link is the target's: a read-only folder there is refused
// (the system lets the administrator through, the save must not), and a
// read-only folder that holds only the link is no obstacle. Found by saving
// as root through a link into a 0555 folder: the file was replaced.
TEST_P(IniFileAsUser, TheFolderCheckedIsTheFolderWritten) {
    struct TCase {
        const char* Name;
        mode_t LinkFolder;
        mode_t TargetFolder;
        bool Saved;
    };
    const TCase cases[] = {
        {"the target's folder is read-only", 0755, 0555, false},
        {"only the link's folder is read-only", 0555, 0755, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string target = Folder("target");
        const std::string links = Folder("links");
        Plant(target + "/settings.ini", "[S]\nk=old\n");
        const std::string link = links + "/settings.ini";
        ASSERT_EQ(::symlink((target + "/settings.ini").c_str(), link.c_str()), 0);
        GiveTo(link, GetParam());
        ASSERT_EQ(::chmod(target.c_str(), c.TargetFolder), 0);
        ASSERT_EQ(::chmod(links.c_str(), c.LinkFolder), 0);
        const Names targetEntries = EntriesOf(target);

        EXPECT_EQ(SaveInChild(GetParam(), link, "new"), c.Saved ? String("saved") : "Unable to write to " + link);
        EXPECT_EQ(ReadFile(target + "/settings.ini"), c.Saved ? "[S]\nk=new\n" : "[S]\nk=old\n");
        EXPECT_EQ(EntriesOf(target), targetEntries);
        EXPECT_EQ(EntriesOf(links), Names{"settings.ini"});
        ::chmod(target.c_str(), 0755);
        ::chmod(links.c_str(), 0755);
    }
}

// A link and the file's real path take the same lock, the one beside the
// file: a writer through either excludes a writer through the other. Found
// by two programs saving through a link and the real path at once: 25 and
// 47 of 300 new keys were lost.
TEST_F(IniFileTest, EveryPathToTheFileTakesTheSameLock) {
    WriteFile(FPath, "[S]\nk=old\n");
    ASSERT_TRUE(QDir(FDir.path()).mkdir("links"));
    const std::string link = FDir.filePath("links/settings.ini").toStdString();
    ASSERT_EQ(::symlink("../settings.ini", link.c_str()), 0);

    TIniFile ini(link);
    ini.WriteString("S", "k", "new");
    {
        QLockFile otherWriter(QString::fromStdString(FPath + ".lock"));
        ASSERT_TRUE(otherWriter.tryLock(0));
        EXPECT_EQ(RefusalOf(ini), "Unable to write to " + link);
        EXPECT_EQ(ReadFile(FPath), "[S]\nk=old\n");
    }
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(FPath), "[S]\nk=new\n");
    EXPECT_EQ(Entries(), (Names{"links", "settings.ini"}));
}

// With administrator rights a save does not follow a link that lies in a
// folder another user may change: that user could turn it toward any file
// between the look and the write. A link in a sticky folder that only the
// administrator owns, and a chain of links the administrator owns, are
// followed as before; an ordinary user follows links as the system does.
// Found by turning a user's settings link toward a root-only file while
// root saved: the ini sections were written into that file.
TEST_F(IniFileTest, AdministratorFollowsNoLinkAnotherUserMayTurn) {
    if (::geteuid() != 0) GTEST_SKIP() << "the rule is for a process with administrator rights; run the suite as root";
    ASSERT_EQ(::chmod(FDir.path().toLocal8Bit().constData(), 0755), 0);
    const std::string secretFolder = FDir.filePath("root-only").toStdString();
    ASSERT_EQ(::mkdir(secretFolder.c_str(), 0700), 0);
    const std::string secret = secretFolder + "/secret.ini";
    const std::string secretText = "root's own\n";

    struct TCase {
        const char* Name;
        mode_t FolderMode;
        uid_t FolderOwner;
        gid_t FolderGroup;
        uid_t LinkOwner;
        bool Intermediate;  // the link is a folder on the way, not the file's name
        bool Followed;
    };
    const TCase cases[] = {
        {"a folder another user owns", 0755, NobodyUid, 0, NobodyUid, false, false},
        {"a link of root's in a folder another user owns", 0755, NobodyUid, 0, 0, false, false},
        {"a folder anyone may write", 0777, 0, 0, 0, false, false},
        {"a folder a group may write", 0775, 0, NobodyGid, 0, false, false},
        {"another user's link in a sticky folder", 01777, 0, 0, NobodyUid, false, false},
        {"a folder on the way, in a folder another user owns", 0755, NobodyUid, 0, NobodyUid, true, false},
        {"root's link in root's sticky folder", 01777, 0, 0, 0, false, true},
        {"root's link in root's folder", 0755, 0, 0, 0, false, true},
        {"root's folder link in root's folder", 0755, 0, 0, 0, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(secret, secretText);
        ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
        const std::string folder = FDir.filePath("home").toStdString();
        QDir(QString::fromStdString(folder)).removeRecursively();
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        const std::string link = folder + (c.Intermediate ? "/config" : "/settings.ini");
        ASSERT_EQ(::symlink(c.Intermediate ? secretFolder.c_str() : secret.c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), c.LinkOwner, 0), 0);
        ASSERT_EQ(::chown(folder.c_str(), c.FolderOwner, c.FolderGroup), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.FolderMode), 0);
        const String path = c.Intermediate ? link + "/secret.ini" : link;

        EXPECT_EQ(SaveInChild(TAs::Self, path, "written"), c.Followed ? String("saved") : "Unable to write to " + path);
        EXPECT_EQ(ReadFile(secret), c.Followed ? secretText + "[S]\nk=written\n" : secretText);
        EXPECT_EQ(StatOf(secret).st_mode & 07777, 0600u);
        struct stat linkInfo {};
        ASSERT_EQ(::lstat(link.c_str(), &linkInfo), 0);
        EXPECT_TRUE(S_ISLNK(linkInfo.st_mode));
    }

    // A file that is no link, in a folder another user owns, is saved: the
    // rename replaces whatever that user may have put at its name since.
    const std::string home = FDir.filePath("home").toStdString();
    QDir(QString::fromStdString(home)).removeRecursively();
    ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
    ASSERT_EQ(::chown(home.c_str(), NobodyUid, NobodyGid), 0);
    WriteFile(home + "/settings.ini", "[S]\nk=old\n");
    EXPECT_EQ(SaveInChild(TAs::Self, home + "/settings.ini", "new"), "saved");
    EXPECT_EQ(ReadFile(home + "/settings.ini"), "[S]\nk=new\n");

    // An ordinary user in a folder anyone may write follows the link to its
    // own file: the rule protects the administrator only.
    const std::string shared = FDir.filePath("shared").toStdString();
    const std::string own = FDir.filePath("own").toStdString();
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(own.c_str(), 0755), 0);
    ASSERT_EQ(::chown(own.c_str(), NobodyUid, NobodyGid), 0);
    WriteFile(own + "/settings.ini", "[S]\nk=old\n");
    ASSERT_EQ(::chown((own + "/settings.ini").c_str(), NobodyUid, NobodyGid), 0);
    ASSERT_EQ(::symlink((own + "/settings.ini").c_str(), (shared + "/settings.ini").c_str()), 0);
    EXPECT_EQ(SaveInChild(TAs::OrdinaryUser, shared + "/settings.ini", "new"), "saved");
    EXPECT_EQ(ReadFile(own + "/settings.ini"), "[S]\nk=new\n");
}

// The bytes of text in UTF-16, with its byte order mark.
std::string Utf16(const std::string& utf8, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : QString::fromStdString(utf8).toStdU16String()) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// A file with a UTF-16 byte order mark (as Windows' Notepad saves "Unicode")
// is read as UTF-16 and written back as UTF-16 with its mark, every line it
// does not edit unchanged. Found with such a file: its keys read as nothing,
// and a save appended UTF-8 to it.
TEST_F(IniFileTest, AUtf16FileIsReadAndWrittenAsUtf16) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const std::string original =
            Utf16("[Colors]\r\nColors=1 2 3\r\n; gr\xC3\xBCn\r\n[Other]\r\nx=\xE2\x82\xAC\r\n", bigEndian);
        WriteFile(FPath, original);
        TIniFile ini(FPath);
        EXPECT_EQ(ini.ReadString("Colors", "Colors", ""), "1 2 3");
        EXPECT_EQ(ini.ReadString("Other", "x", ""), "\xE2\x82\xAC");

        // Nothing to change: the file stays as it is, line endings and all.
        ini.WriteString("Colors", "Colors", "1 2 3");
        ini.UpdateFile();
        EXPECT_EQ(ReadFile(FPath), original);

        ini.WriteString("Colors", "Colors", "4 5 6");
        ini.WriteString("Colors", "Name", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8C\x9E");
        ini.WriteString("New", "k", "v");
        ini.UpdateFile();
        EXPECT_EQ(ReadFile(FPath),
                  Utf16("[Colors]\nColors=4 5 6\nName=\xC3\xA9t\xC3\xA9 \xF0\x9F\x8C\x9E\n; gr\xC3\xBCn\n"
                        "[Other]\nx=\xE2\x82\xAC\n[New]\nk=v\n",
                        bigEndian));
        TIniFile again(FPath);
        EXPECT_EQ(again.ReadString("Colors", "Name", ""), "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8C\x9E");
    }
}

// A UTF-16 file that would not come back byte for byte (an odd number of
// bytes, a surrogate without its pair), a UTF-32 file, and a value that is
// not UTF-8 for a UTF-16 file are refused with the file's name and leave
// the file as it was; nothing is ever mixed into it.
TEST_F(IniFileTest, TextThatUtf16CannotHoldIsRefused) {
    const std::string valid = Utf16("[S]\nk=old\n", false);
    struct TCase {
        const char* Name;
        std::string Contents;
        const char* Value;
    };
    const TCase cases[] = {
        {"an odd number of bytes", valid + "x", "new"},
        {"a surrogate without its pair", valid + std::string("\x00\xD8", 2), "new"},
        {"UTF-32", std::string("\xFF\xFE\x00\x00[\x00\x00\x00", 8), "new"},
        {"a value that is not UTF-8", valid, "\xFF\xFE"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(FPath, c.Contents);
        TIniFile ini(FPath);
        ini.WriteString("S", "k", c.Value);
        EXPECT_EQ(RefusalOf(ini), "Unable to write to " + FPath);
        EXPECT_EQ(ReadFile(FPath), c.Contents);
        EXPECT_EQ(Entries(), Names{"settings.ini"});
    }
}

}  // namespace
