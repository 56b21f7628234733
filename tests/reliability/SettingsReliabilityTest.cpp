// The settings file under faults: a saver killed at random moments, two
// programs saving different sections at once, and saves the system refuses
// at the level of the components.
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "components/untCorvane.h"
#include "tests/support/TestSupport.h"
#include "vcl/files/IniFiles.h"

namespace {

using namespace untCorvane;
using corvane_test::ReadFile;
using corvane_test::WriteFile;

// A saver process with its standard output on a pipe.
struct Saver {
    pid_t pid = -1;
    int out = -1;
};

Saver StartSaver(const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> argv{const_cast<char*>(SAVER_PATH)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(SAVER_PATH, argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Everything the saver printed, once it has ended.
std::string Drain(Saver& saver) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(saver.out, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    ::close(saver.out);
    return text;
}

// What the saver printed up to its "ready" line.
std::string ReadUntilReady(Saver& saver) {
    std::string text;
    char c;
    while (text.find("ready\n") == std::string::npos && ::read(saver.out, &c, 1) == 1) text.push_back(c);
    return text;
}

// The last generation the saver reported complete: the last whole line
// that is a number.
long long LastCompleted(const std::string& printed, long long before) {
    long long last = before;
    size_t start = 0;
    for (size_t end; (end = printed.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = printed.substr(start, end - start);
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) last = std::stoll(line);
    }
    return last;
}

// What the saver printed up to its first report of a completed save.
std::string ReadUntilCompleted(Saver& saver) {
    std::string text;
    char c;
    while (::read(saver.out, &c, 1) == 1) {
        text.push_back(c);
        if (c == '\n' && LastCompleted(text, -1) >= 0) break;
    }
    return text;
}

int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string SaverLine(long long generation, int key) {
    return "generation " + std::to_string(generation) + " key " + std::to_string(key) +
           " ................................................................";
}

const std::string kForeign = "; kept by another program\n[Other]\nx=1\n";

// Checks the file the ini saver writes: the foreign lines as they were,
// and each of [A] and [B] complete, of one generation, with every line
// whole. Returns the generation of [A] (0 when never saved), or -1.
long long CheckSaverFile(const std::string& text, std::string& why) {
    if (text.compare(0, kForeign.size(), kForeign) != 0) {
        why = "the other program's lines changed";
        return -1;
    }
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::string current;
    for (const std::string& line : Lines(text.substr(kForeign.size()))) {
        if (line == "[A]" || line == "[B]") {
            current = line.substr(1, 1);
            continue;
        }
        const size_t eq = line.find('=');
        if (current.empty() || eq == std::string::npos) {
            why = "a line that is not the saver's: '" + line + "'";
            return -1;
        }
        sections[current][line.substr(0, eq)] = line.substr(eq + 1);
    }
    if (sections.empty()) return 0;
    long long first = -1;
    for (const char* name : {"A", "B"}) {
        auto& keys = sections[name];
        if (keys.size() != 21 || !keys.count("gen")) {
            why = std::string("section ") + name + " has " + std::to_string(keys.size()) + " keys";
            return -1;
        }
        const long long generation = std::stoll(keys["gen"]);
        for (int k = 0; k < 20; ++k)
            if (keys["k" + std::to_string(k)] != SaverLine(generation, k)) {
                why = std::string("section ") + name + " mixes generations or has a torn line at k" + std::to_string(k);
                return -1;
            }
        if (first < 0) first = generation;
        if (generation != first) {
            why = "the sections hold different generations of one save";
            return -1;
        }
    }
    return first;
}

std::vector<std::string> EntriesOf(const QString& folder) {
    std::vector<std::string> names;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

// Two hundred saves cut short by SIGKILL, most after 0 to 20 ms. After every kill
// the file reads back whole, holding the generation last reported complete
// or the one being written, and the next saver takes over the dead one's
// lock and carries on.
TEST(SettingsFileKill, EveryKillLeavesTheOldOrTheNewFileWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.path().toStdString() + "/settings.ini";
    WriteFile(file, kForeign);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // The kills fall within 0 to 20 ms of the save, or within three saves
    // where a save takes longer (a loaded machine, the sanitizers): some
    // kills must land after a completed save for the test to see progress.
    const auto started = std::chrono::steady_clock::now();
    Saver timing = StartSaver({"ini", file, "5"});
    ASSERT_GT(timing.pid, 0);
    const long long timed = LastCompleted(Drain(timing), 0);
    Wait(timing.pid);
    ASSERT_EQ(timed, 5);
    const auto perSave =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count() / 5;
    std::uniform_int_distribution<long long> delay(0, std::max<long long>(20000, 3 * perSave));
    long long onDisk = timed;
    int advanced = 0;
    for (int kill = 0; kill < 200; ++kill) {
        Saver saver = StartSaver({"ini", file});
        ASSERT_GT(saver.pid, 0);
        // The delay counts from the moment the saver is about to save, not
        // from its start, which takes longer than the delays.
        std::string printed = ReadUntilReady(saver);
        // Every tenth kill waits for a completed save, so that the file is
        // seen to move on however slow the machine: a kill that leaves an
        // empty lock holds the next saver back for a second, longer than
        // any of the random delays.
        if (kill % 10 == 9)
            printed += ReadUntilCompleted(saver);
        else
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(saver.pid, SIGKILL);
        const int status = Wait(saver.pid);
        printed += Drain(saver);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill << ": the saver ended by itself, status " << status;
        const long long completed = LastCompleted(printed, onDisk);
        std::string why;
        const long long generation = CheckSaverFile(ReadFile(file), why);
        ASSERT_GE(generation, 0) << "kill " << kill << ": " << why;
        ASSERT_TRUE(generation == completed || generation == completed + 1)
            << "kill " << kill << ": the file holds generation " << generation << ", the saver had completed "
            << completed;
        if (generation > onDisk) ++advanced;
        onDisk = generation;
    }
    // The kills after a completed save moved the file on, or the savers
    // never took over a dead one's lock.
    EXPECT_GT(advanced, 0);
    // A saver after the last kill finishes a save of its own.
    const std::string lockLeft = ReadFile(file + ".lock");
    std::string left;
    for (const QFileInfo& entry : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden))
        left += " " + entry.fileName().toStdString() + " (" + std::to_string(entry.size()) + " bytes)";
    Saver last = StartSaver({"ini", file, "1"});
    const int status = Wait(last.pid);
    EXPECT_EQ(LastCompleted(Drain(last), -1), onDisk + 1) << "the last kill left" << left;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string why;
    EXPECT_EQ(CheckSaverFile(ReadFile(file), why), onDisk + 1) << why;
    // Whatever the kills left (a lock, a temporary linked and not yet
    // renamed), the completed save leaves nothing but the file.
    EXPECT_EQ(EntriesOf(dir.path()), std::vector<std::string>{"settings.ini"}) << "the last kill left" << left;
    RecordProperty("generations_saved", std::to_string(onDisk + 1));
    RecordProperty("kills_that_advanced", std::to_string(advanced));
}

// The path of strace, which can kill the saver at a chosen system call.
std::string StracePath() {
    for (const char* path : {"/usr/bin/strace", "/bin/strace"})
        if (::access(path, X_OK) == 0) return path;
    return {};
}

// A kill at each step of a save that leaves something behind: with the
// temporary written and not yet linked (its fsync), about to be linked,
// linked and about to be renamed over the file, and with the file replaced
// and the lock about to be released. strace makes the chosen call fail
// and kills the saver there. The file then holds the old save or the new
// one, whole, and the next save leaves nothing but the file: no temporary,
// however young, and no lock.
TEST(SettingsFileKill, AKillAtAnyStepOfASaveLeavesNoTemporaryAfterTheNextSave) {
    const std::string strace = StracePath();
    if (strace.empty()) GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";
    const std::string probe = strace + " -qq -o /dev/null /bin/true >/dev/null 2>&1";
    if (std::system(probe.c_str()) != 0) GTEST_SKIP() << "strace cannot trace a program here (ptrace is not permitted)";
    const struct {
        const char* Step;
        const char* Calls;
        bool Replaced;         // the file holds the new save
        bool LeavesTemporary;  // the kill leaves a named temporary
    } steps[] = {
        {"the temporary written", "fsync", false, false},
        {"about to link the temporary", "linkat", false, false},
        {"about to rename the temporary", "rename,renameat,renameat2", false, true},
        {"about to release the lock", "unlink,unlinkat", true, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Step);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string file = dir.path().toStdString() + "/settings.ini";
        WriteFile(file, kForeign);
        Saver first = StartSaver({"ini", file, "1"});
        ASSERT_EQ(LastCompleted(Drain(first), 0), 1);
        Wait(first.pid);

        const pid_t killed = ::fork();
        ASSERT_GE(killed, 0);
        if (killed == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            const std::string trace = std::string("trace=") + step.Calls;
            const std::string inject = std::string("inject=") + step.Calls + ":error=EIO:signal=SIGKILL:when=1";
            ::execl(strace.c_str(), strace.c_str(), "-qq", "-o", "/dev/null", "-e", trace.c_str(), "-e", inject.c_str(),
                    SAVER_PATH, "ini", file.c_str(), "1", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // strace ends the way its tracee ended.
        const int status = Wait(killed);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saver was not killed: status " << status;
        std::string why;
        EXPECT_EQ(CheckSaverFile(ReadFile(file), why), step.Replaced ? 2 : 1) << why;
        const std::vector<std::string> left = EntriesOf(dir.path());
        const bool temporary = std::any_of(left.begin(), left.end(), [](const std::string& name) {
            return name.rfind(".settings.ini.corvane-", 0) == 0;
        });
        EXPECT_EQ(temporary, step.LeavesTemporary);

        Saver next = StartSaver({"ini", file, "1"});
        const long long completed = LastCompleted(Drain(next), -1);
        Wait(next.pid);
        EXPECT_EQ(completed, step.Replaced ? 3 : 2);
        EXPECT_EQ(CheckSaverFile(ReadFile(file), why), completed) << why;
        EXPECT_EQ(EntriesOf(dir.path()), std::vector<std::string>{"settings.ini"});
    }
}

// Two programs add 300 keys each to one file at once, one through a link
// and one through the file's real path: both take the one lock beside the
// file, so no key is lost. Before, each spelling of the path had a lock of
// its own, and 25 to 47 of the 600 keys were lost.
TEST(SettingsFileConcurrency, ALinkAndTheRealPathLoseNothingOfEachOther) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.path().toStdString() + "/settings.ini";
    const std::string link = dir.path().toStdString() + "/links/settings.ini";
    ASSERT_TRUE(QDir(dir.path()).mkdir("links"));
    ASSERT_EQ(::symlink("../settings.ini", link.c_str()), 0);
    WriteFile(file, kForeign);
    constexpr int Count = 300;
    Saver real = StartSaver({"keys", file, "real", std::to_string(Count)});
    Saver linked = StartSaver({"keys", link, "link", std::to_string(Count)});
    ASSERT_GT(real.pid, 0);
    ASSERT_GT(linked.pid, 0);
    Drain(real);
    Drain(linked);
    const int statusReal = Wait(real.pid), statusLinked = Wait(linked.pid);
    EXPECT_TRUE(WIFEXITED(statusReal) && WEXITSTATUS(statusReal) == 0) << "status " << statusReal;
    EXPECT_TRUE(WIFEXITED(statusLinked) && WEXITSTATUS(statusLinked) == 0) << "status " << statusLinked;

    vcl::TIniFile ini(file);
    int lost = 0;
    for (const char* prefix : {"real", "link"})
        for (int i = 1; i <= Count; ++i)
            if (ini.ReadString("Keys", prefix + std::to_string(i), "") != std::to_string(i)) ++lost;
    EXPECT_EQ(lost, 0) << "keys lost of " << 2 * Count;
    EXPECT_EQ(ini.ReadString("Other", "x", ""), "1");
}

std::string SaverSettingsFile() { return vcl::ChangeFileExt(SAVER_PATH, ".ini"); }

// Two programs save different sections of one file 500 times each, at the
// same time: at the end each section holds its program's last values.
TEST(SettingsFileConcurrency, TwoProgramsSavingDifferentSectionsLoseNothing) {
    std::remove(SaverSettingsFile().c_str());
    WriteFile(SaverSettingsFile(), kForeign);
    Saver a = StartSaver({"components", "A", "500"});
    Saver b = StartSaver({"components", "B", "500"});
    ASSERT_GT(a.pid, 0);
    ASSERT_GT(b.pid, 0);
    const std::string printedA = Drain(a);
    const std::string printedB = Drain(b);
    const int statusA = Wait(a.pid);
    const int statusB = Wait(b.pid);
    EXPECT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0) << "status " << statusA;
    EXPECT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0) << "status " << statusB;
    EXPECT_EQ(LastCompleted(printedA, 0), 500);
    EXPECT_EQ(LastCompleted(printedB, 0), 500);

    vcl::TIniFile ini(SaverSettingsFile());
    const String defaults = " 16776960 -2147483633 8421504 255 8421504 16711680";
    for (const char* suffix : {"A", "B"}) {
        SCOPED_TRACE(suffix);
        EXPECT_EQ(ini.ReadString(String("Data") + suffix, "Colors", ""), "500" + defaults);
        EXPECT_EQ(ini.ReadString(String("Area") + suffix, "Items", ""), "0.500");
    }
    EXPECT_EQ(ini.ReadString("Other", "x", ""), "1");
    std::remove(SaverSettingsFile().c_str());
}

// ---------------------------------------------------------------------------
// Refused saves at the component level: the error names the file and the
// file stays exactly as it was.

class ComponentSaveRefused : public ::testing::Test {
protected:
    void SetUp() override {
        corvane_test::RemoveOwnSettingsFile();
        window = std::make_unique<TWinControl>(nullptr);
        window->SetBounds(0, 0, 300, 100);
        data = new TValueData(window.get());
        data->AddItem(1, "First", "The first item", "%3.0f");
        area = new TCorvane(window.get());
        area->SetBounds(0, 0, 300, 100);
        area->SetData(data);
        for (int c = 0; c < 40; ++c) area->AddCellAt(c % 3, 1);
        path = vcl::ChangeFileExt(vcl::ExecutablePath(), ".ini");
    }
    void TearDown() override {
        ::chmod(path.c_str(), 0644);
        window.reset();
        corvane_test::DrainEvents();
        corvane_test::RemoveOwnSettingsFile();
    }

    struct Save {
        const char* name;
        std::function<void(ComponentSaveRefused&)> run;
    };
    static std::vector<Save> Saves() {
        return {{"SaveColors", [](ComponentSaveRefused& t) { t.data->SaveColors(); }},
                {"SaveOptions", [](ComponentSaveRefused& t) { t.data->SaveOptions(); }},
                {"SaveItems", [](ComponentSaveRefused& t) { t.area->SaveItems(); }}};
    }

    std::unique_ptr<TWinControl> window;
    TValueData* data = nullptr;
    TCorvane* area = nullptr;
    std::string path;
};

TEST_F(ComponentSaveRefused, AReadOnlyFileRaisesWithThePathAndStaysAsItWas) {
    const std::string original = "[ValueData]\nColors=1 2 3\n[Corvane]\nItems=0.2\n";
    for (const Save& save : Saves()) {
        SCOPED_TRACE(save.name);
        ::chmod(path.c_str(), 0644);
        WriteFile(path, original);
        ::chmod(path.c_str(), 0444);
        try {
            save.run(*this);
            ADD_FAILURE() << "the save did not raise";
        } catch (const vcl::EIniFileException& e) {
            EXPECT_EQ(e.Message(), "Unable to write to " + path);
        }
        EXPECT_EQ(ReadFile(path), original);
    }
}

// A file size limit cuts the write short; it runs in a child, which ignores
// SIGXFSZ as a host must, so that the limit does not outlive the case.
TEST_F(ComponentSaveRefused, AFullDiskRaisesWithThePathAndLeavesTheFile) {
    std::string original = "[Other]\n";
    for (int k = 0; k < 200; ++k) original += "key" + std::to_string(k) + "=" + std::string(40, 'v') + "\n";
    const std::vector<Save> saves = Saves();
    for (size_t s = 0; s < saves.size(); ++s) {
        SCOPED_TRACE(saves[s].name);
        WriteFile(path, original);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int code = 0;
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};  // the lock file fits, the new contents do not
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                saves[s].run(*this);
                code = 10;
            } catch (const vcl::EIniFileException& e) {
                code = e.Message() == "Unable to write to " + path ? 0 : 11;
            } catch (...) {
                code = 12;
            }
            ::_exit(code);
        }
        const int status = Wait(child);
        ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no exception, 11: another message, 12: another exception";
        EXPECT_EQ(ReadFile(path), original);
    }
}

}  // namespace
