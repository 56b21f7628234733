// Reading a file that may be anything, and replacing one both ways: with a
// temporary that has no name while it is written, and with a named one, as
// on file systems without unnamed temporaries.
#include "vcl/AtomicFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

using corvane_test::ReadFile;
using corvane_test::WriteFile;
using vcl::ReadRegularFile;
using vcl::ReplaceFile;
using vcl::TFileRead;

// Each test runs once per parameter value, which goes to ReplaceFile as its last argument: true
// for the unnamed temporary, false for the named one. A fresh directory per test means Entries()
// lists just what that test left there.
class AtomicFile : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FPath = FDir.filePath("file.ini").toStdString();
    }
    bool Replace(const std::string& path, const std::string& contents) const {
        return ReplaceFile(QString::fromStdString(path), QByteArray::fromStdString(contents), GetParam());
    }
    // Hidden and system entries are listed too, so that a leftover temporary cannot escape the
    // checks. Sorting by name gives the comparisons a fixed order.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const QString& name :
             QDir(FDir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            names.push_back(name.toStdString());
        return names;
    }
    // Follows links, so for a link it describes the target. On failure it records an error and
    // returns a zeroed struct.
    static struct stat StatOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info;
    }

    QTemporaryDir FDir;
    std::string FPath;
};

INSTANTIATE_TEST_SUITE_P(Temporaries, AtomicFile, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Unnamed" : "Named"; });

TEST_P(AtomicFile, ANewFileGetsTheModeOfANewFile) {
    // The umask belongs to the whole process, so it is put back right after the call. With 022 a
    // new file gets 0666 & ~022 = 0644.
    const mode_t saved = ::umask(022);
    EXPECT_TRUE(Replace(FPath, "new\n"));
    ::umask(saved);
    EXPECT_EQ(ReadFile(FPath), "new\n");
    EXPECT_EQ(StatOf(FPath).st_mode & 07777, 0644u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"file.ini"});
}

TEST_P(AtomicFile, AReplacementKeepsModeOwnerAndGroup) {
    WriteFile(FPath, "old\n");
    // Only root may give a file away. As root the test picks ids unlike its own, so a replacement
    // that merely created a new file would show up as owned by root; any other user can only keep
    // its own ids.
    const bool administrator = ::geteuid() == 0;
    const uid_t user = administrator ? 12345 : ::geteuid();
    const gid_t group = administrator ? 12346 : ::getegid();
    ASSERT_EQ(::chown(FPath.c_str(), user, group), 0);
    // No single umask turns 0666 into all three modes, so they can only come from the old file.
    for (const mode_t mode : {mode_t{0640}, mode_t{0604}, mode_t{0600}}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(FPath.c_str(), mode), 0);
        // The old file still holds its inode while the new one is written, so an equal number
        // afterwards would mean the file was rewritten in place.
        const ino_t before = StatOf(FPath).st_ino;
        EXPECT_TRUE(Replace(FPath, "replaced " + std::to_string(mode) + "\n"));
        EXPECT_EQ(ReadFile(FPath), "replaced " + std::to_string(mode) + "\n");
        const struct stat after = StatOf(FPath);
        EXPECT_NE(after.st_ino, before) << "replaced, not rewritten in place";
        EXPECT_EQ(after.st_mode & 07777, mode);
        EXPECT_EQ(after.st_uid, user);
        EXPECT_EQ(after.st_gid, group);
        EXPECT_EQ(Entries(), std::vector<std::string>{"file.ini"});
    }
}

TEST_P(AtomicFile, ALinkIsWrittenThroughAndStays) {
    const std::string target = FDir.filePath("target.ini").toStdString();
    WriteFile(target, "old\n");
    // The link is relative and resolves against its own directory, not the working directory of
    // the test.
    ASSERT_EQ(::symlink("target.ini", FPath.c_str()), 0);
    EXPECT_TRUE(Replace(FPath, "through\n"));
    // lstat looks at the link itself; stat would follow it and hide that a plain file had taken
    // its place.
    struct stat link {};
    ASSERT_EQ(::lstat(FPath.c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(ReadFile(target), "through\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"file.ini", "target.ini"}));
}

TEST_P(AtomicFile, WhatCannotBeReplacedIsLeftAsItWas) {
    ASSERT_EQ(::mkdir(FPath.c_str(), 0700), 0);
    EXPECT_FALSE(Replace(FPath, "x"));
    EXPECT_TRUE(QDir(QString::fromStdString(FPath)).exists());
    // Here the parent directory does not exist. The listing below shows that it is not created
    // either.
    EXPECT_FALSE(Replace(FDir.filePath("missing/file.ini").toStdString(), "x"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"file.ini"});
}

// A write cut short (here by the file size limit, in a child that ignores
// SIGXFSZ) fails the replacement and leaves the old file and no temporary.
TEST_P(AtomicFile, AWriteCutShortLeavesTheOldFileAndNoTemporary) {
    WriteFile(FPath, "old\n");
    // The limits are set in a child because they hold for a whole process, and a lowered hard
    // limit cannot be raised again without privilege.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The 3 * 4096 = 12288 bytes do not fit under 4096, so with the signal ignored the write
        // fails with an error. The child exits with 0 when Replace reports failure, and uses _exit
        // so that it does not run the parent's cleanup, such as removing the shared directory.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(Replace(FPath, std::string(3 * 4096, 'x')) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the replacement reported success";
    EXPECT_EQ(ReadFile(FPath), "old\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"file.ini"});
}

// A writer killed while it writes (here by SIGXFSZ, the file size limit's
// signal) leaves nothing when its temporary has no name. A named one stays
// behind, and is what the removal of leftovers finds once it is old enough.
TEST_P(AtomicFile, AKilledWriterLeavesNothingOrALeftoverThatIsRemoved) {
    WriteFile(FPath, "old\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The signal's default action also dumps core, hence the core limit of zero.
        const rlimit limit{4096, 4096}, noCore{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::setrlimit(RLIMIT_CORE, &noCore);
        // The signal keeps its default action here, so the child should die inside this call.
        // Getting as far as _exit(0) fails the WIFSIGNALED check below.
        Replace(FPath, std::string(3 * 4096, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was not killed in its write";
    EXPECT_EQ(ReadFile(FPath), "old\n");
    std::vector<std::string> entries = Entries();
    const bool unnamed = GetParam();
    // This must be an ASSERT, since entries[1] is read below.
    ASSERT_EQ(entries.size(), unnamed ? 1u : 2u);
    if (unnamed) return;

    // In name order file.ini comes before a longer name that starts with it, so the leftover is
    // the second entry.
    const std::string leftover = FDir.filePath(QString::fromStdString(entries[1])).toStdString();
    // Only the length is compared, 8 + 1 + 6 = 15 characters, because the last six vary from run
    // to run.
    EXPECT_EQ(entries[1].size(), std::string("file.ini.XXXXXX").size());
    vcl::RemoveLeftoverTemporaries(QString::fromStdString(FPath), 60);
    EXPECT_EQ(Entries().size(), 2u) << "a young temporary may be another writer's";
    timeval times[2] = {};
    ::gettimeofday(&times[0], nullptr);
    // Sets the file's age to 61 seconds, just past the limit of 60, instead of waiting for it.
    times[0].tv_sec -= 61;
    times[1] = times[0];
    ASSERT_EQ(::utimes(leftover.c_str(), times), 0);
    vcl::RemoveLeftoverTemporaries(QString::fromStdString(FPath), 60);
    EXPECT_EQ(Entries(), std::vector<std::string>{"file.ini"});
}

TEST(AtomicFileRead, OnlyARegularFileWithinTheBoundIsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("file").toStdString();
    const QString name = QString::fromStdString(path);
    // Starts out filled to show that a read that fails empties the buffer rather than leaving old
    // data in it.
    QByteArray contents = "stale";
    EXPECT_EQ(ReadRegularFile(name, 10, contents), TFileRead::Missing);
    EXPECT_TRUE(contents.isEmpty());

    WriteFile(path, "0123456789");
    EXPECT_EQ(ReadRegularFile(name, 10, contents), TFileRead::Read);
    EXPECT_EQ(contents, "0123456789");
    // The bound is inclusive: ten bytes pass a bound of 10, while a bound of 9 refuses the file
    // instead of cutting it to nine bytes.
    EXPECT_EQ(ReadRegularFile(name, 9, contents), TFileRead::Refused);
    EXPECT_TRUE(contents.isEmpty());

    // An empty file leaves the same empty buffer as a missing one, so only the result tells them
    // apart.
    WriteFile(path, "");
    EXPECT_EQ(ReadRegularFile(name, 10, contents), TFileRead::Read);
    EXPECT_TRUE(contents.isEmpty());

    ::unlink(path.c_str());
    // A plain blocking open of a fifo without a writer would hang here, so the refusal has to come
    // without waiting for one.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(ReadRegularFile(name, 10, contents), TFileRead::Refused);
    ::unlink(path.c_str());
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(ReadRegularFile(name, 10, contents), TFileRead::Refused);
}

}  // namespace
