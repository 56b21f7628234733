#include "vcl/IniFiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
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

// A writer killed just before it renames its finished temporary leaves
// "<name>.XXXXXX" beside the file. The next save removes such leftovers
// once they are a minute old, and nothing else. Found by killing saving
// programs at every file operation.
TEST_F(IniFileTest, TheNextSaveRemovesTemporariesThatKilledWritersLeft) {
    auto age = [](const std::string& path, int seconds) {
        timeval times[2] = {};
        ::gettimeofday(&times[0], nullptr);
        times[0].tv_sec -= seconds;
        times[1] = times[0];
        ASSERT_EQ(::utimes(path.c_str(), times), 0);
    };
    const struct {
        const char* Name;
        int Age;
        bool Folder;
        bool Removed;
    } cases[] = {
        {"settings.ini.Ab12Cd", 120, false, true},    // a leftover
        {"settings.ini.zzzzzz", 3600, false, true},   // a leftover
        {"settings.ini.Xy34Zw", 10, false, false},    // young: another writer may be at work
        {"settings.ini.Ab12C", 120, false, false},    // five characters
        {"settings.ini.Ab12Cde", 120, false, false},  // seven
        {"settings.ini.Ab-2Cd", 120, false, false},   // not a letter or digit
        {"settings.ini.Ab12Cd.x", 120, false, false}, {"other.ini.Ab12Cd", 120, false, false},  // another file's
        {"settings.ini.Folder", 120, true, false},                                              // not a regular file
    };
    WriteFile(FPath, "[S]\nk=old\n");
    for (const auto& c : cases) {
        const std::string path = FDir.filePath(c.Name).toStdString();
        if (c.Folder)
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        else
            WriteFile(path, "[S]\nk=half written\n");
        age(path, c.Age);
    }
    TIniFile ini(FPath);
    ini.WriteString("S", "k", "new");
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(FPath), "[S]\nk=new\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(QFileInfo::exists(FDir.filePath(c.Name)), !c.Removed);
    }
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

}  // namespace
