// Reading a file that may be anything, and replacing one both ways: with a
// temporary that has no name while it is written, and with a named one, as
// on file systems without unnamed temporaries.
#include "vcl/files/AtomicFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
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

// Runs each TEST_P twice. The parameter goes to ReplaceFile as its last argument: true for a
// temporary without a name, false for a named one.
class AtomicFile : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FPath = FDir.filePath("file.ini").toStdString();
    }
    bool Replace(const std::string& path, const std::string& contents) const {
        return ReplaceFile(QString::fromStdString(path), QByteArray::fromStdString(contents), GetParam());
    }
    // Hidden and system entries are listed too, since a named temporary starts with a dot and
    // would otherwise escape the checks. Sorting by name puts such a leftover ahead of "file.ini".
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const QString& name :
             QDir(FDir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            names.push_back(name.toStdString());
        return names;
    }
    static struct stat StatOf(const std::string& path) {
        struct stat info {};
        // An ASSERT would not compile in a function that returns a value, so a failed stat is
        // reported here and the caller goes on with a zeroed struct.
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info;
    }

    QTemporaryDir FDir;
    std::string FPath;
};

INSTANTIATE_TEST_SUITE_P(Temporaries, AtomicFile, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Unnamed" : "Named"; });

TEST_P(AtomicFile, ANewFileGetsTheModeOfANewFile) {
    // The umask belongs to the whole process, so it is fixed for this one call and put back. With
    // 022 the usual 0666 of a new file becomes 0666 & ~022 = 0644, the mode expected below.
    const mode_t saved = ::umask(022);
    EXPECT_TRUE(Replace(FPath, "new\n"));
    ::umask(saved);
    EXPECT_EQ(ReadFile(FPath), "new\n");
    EXPECT_EQ(StatOf(FPath).st_mode & 07777, 0644u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"file.ini"});
}

TEST_P(AtomicFile, AReplacementKeepsModeOwnerAndGroup) {
    WriteFile(FPath, "old\n");
    const bool administrator = ::geteuid() == 0;
    // Only root may give a file to another user. As root the test therefore uses ids that differ
    // from its own, which a freshly created file would not have by itself; any other user keeps
    // its own ids, and the chown below changes nothing.
    const uid_t user = administrator ? 12345 : ::geteuid();
    const gid_t group = administrator ? 12346 : ::getegid();
    ASSERT_EQ(::chown(FPath.c_str(), user, group), 0);
    // None of these modes is the 0644 that a new file gets under umask 022, so a replacement that
    // kept its creation mode there would show.
    for (const mode_t mode : {mode_t{0640}, mode_t{0604}, mode_t{0600}}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(FPath.c_str(), mode), 0);
        // Taken again in each round, because every replacement brings a new file. Old and new
        // exist side by side until the name passes over, so their inode numbers differ.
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
    // The link's text is relative and counts from the folder that holds the link, not from the
    // working directory of the test.
    ASSERT_EQ(::symlink("target.ini", FPath.c_str()), 0);
    EXPECT_TRUE(Replace(FPath, "through\n"));
    // lstat looks at the link itself, where stat would follow it and report the target's type.
    // This is what tells a link written through from one replaced by a regular file.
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
    // The folder is missing here, not just the file. The replacement must fail without creating
    // it, which the single entry below confirms.
    EXPECT_FALSE(Replace(FDir.filePath("missing/file.ini").toStdString(), "x"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"file.ini"});
}

// A write cut short (here by the file size limit, in a child that ignores
// SIGXFSZ) fails the replacement and leaves the old file and no temporary.
TEST_P(AtomicFile, AWriteCutShortLeavesTheOldFileAndNoTemporary) {
    WriteFile(FPath, "old\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The write asks for 3 * 4096 = 12288 bytes and may reach 4096, so it fails part of the
        // way. With the signal ignored, the write returns an error instead of ending the child.
        // The limit is set in the child alone, so the parent can still write.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(Replace(FPath, std::string(3 * 4096, 'x')) ? 1 : 0);
    }
    // The child reports through its exit code, 0 when the replacement failed as it should and 1
    // when it claimed success. It leaves by _exit, which runs no destructors, so the shared
    // temporary folder is still there for the parent to look at.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the replacement reported success";
    EXPECT_EQ(ReadFile(FPath), "old\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"file.ini"});
}

// A writer killed while it writes (here by SIGXFSZ, the file size limit's
// signal) leaves nothing when its temporary has no name. A named one stays
// behind, of the temporaries' own pattern, and the removal of leftovers,
// which runs under the lock, takes it away at once.
TEST_P(AtomicFile, AKilledWriterLeavesNothingOrALeftoverThatIsRemoved) {
    WriteFile(FPath, "old\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGXFSZ keeps its default action here, which ends the process with a core dump; a core
        // limit of zero keeps that file from being written.
        const rlimit limit{4096, 4096}, noCore{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::setrlimit(RLIMIT_CORE, &noCore);
        // The result does not matter, as the signal should end the child inside this call. If it
        // returns, the child exits normally and the WIFSIGNALED check fails.
        Replace(FPath, std::string(3 * 4096, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was not killed in its write";
    EXPECT_EQ(ReadFile(FPath), "old\n");
    const std::vector<std::string> entries = Entries();
    const bool unnamed = GetParam();
    // Without a name only "file.ini" remains; with one, the leftover stands beside it. The
    // assertion also guards the index used below.
    ASSERT_EQ(entries.size(), unnamed ? 1u : 2u);
    if (unnamed) return;

    const std::string& leftover = entries[0];
    // The six X stand for characters that differ from run to run, so the length and the fixed
    // beginning are compared, not the whole name.
    EXPECT_EQ(leftover.size(), std::string(".file.ini.corvane-XXXXXX.tmp").size()) << leftover;
    EXPECT_EQ(leftover.rfind(".file.ini.corvane-", 0), 0u) << leftover;
    vcl::TWriteTarget target;
    // Find resolves the path and fills the target, which the removal then works from; it has to
    // succeed first.
    ASSERT_TRUE(target.Find(QString::fromStdString(FPath), false));
    vcl::RemoveLeftoverTemporaries(target);
    EXPECT_EQ(Entries(), std::vector<std::string>{"file.ini"});
}

// The file a write ends in: links followed one by one, relative ones from
// the folder that holds them, to a file that may not exist yet; a path
// that ends in a folder, passes through a file or loops leads nowhere.
TEST(WriteTarget, FollowsLinksToTheFileAWriteEndsIn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The temporary folder may itself be reached through a link. Find gives resolved paths, so the
    // expected ones must start from the resolved root as well.
    const std::string root = QFileInfo(dir.path()).canonicalFilePath().toStdString();
    ASSERT_EQ(::mkdir((root + "/a").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root + "/b").c_str(), 0755), 0);
    WriteFile(root + "/b/real.ini", "x\n");
    ASSERT_EQ(::symlink("../b/real.ini", (root + "/a/relative.ini").c_str()), 0);
    // An absolute link to a relative one: chain.ini leads to a/relative.ini, whose "../b/real.ini"
    // counts from a and ends in b/real.ini.
    ASSERT_EQ(::symlink((root + "/a/relative.ini").c_str(), (root + "/chain.ini").c_str()), 0);
    ASSERT_EQ(::symlink("../b", (root + "/a/folder").c_str()), 0);
    ASSERT_EQ(::symlink("new.ini", (root + "/b/dangling.ini").c_str()), 0);
    ASSERT_EQ(::symlink("loop2", (root + "/loop1").c_str()), 0);
    ASSERT_EQ(::symlink("loop1", (root + "/loop2").c_str()), 0);
    const struct {
        const char* Path;
        const char* Target;  // nullptr: none
    } cases[] = {
        {"/b/real.ini", "/b/real.ini"},
        {"/a/relative.ini", "/b/real.ini"},
        {"/chain.ini", "/b/real.ini"},
        {"/a/folder/real.ini", "/b/real.ini"},
        {"/a/../b/./real.ini", "/b/real.ini"},
        {"/b/dangling.ini", "/b/new.ini"},
        {"/a/missing.ini", "/a/missing.ini"},
        {"/a", nullptr},
        {"/a/folder", nullptr},
        {"/missing/file.ini", nullptr},
        {"/b/real.ini/inside.ini", nullptr},
        {"/loop1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        vcl::TWriteTarget target;
        const bool found = target.Find(QString::fromStdString(root + c.Path), false);
        EXPECT_EQ(found, c.Target != nullptr);
        // Both conditions are needed: a path found against expectation has a null Target, which
        // must not be added to a string.
        if (found && c.Target) {
            EXPECT_EQ(target.Path().toStdString(), root + c.Target);
            EXPECT_GE(target.Folder(), 0);
        }
    }
}

TEST(AtomicFileRead, OnlyARegularFileWithinTheBoundIsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("file").toStdString();
    const QString name = QString::fromStdString(path);
    // Starts out filled, so that the check for empty contents proves that a read which finds no
    // file clears the buffer.
    QByteArray contents = "stale";
    EXPECT_EQ(ReadRegularFile(name, 10, contents), TFileRead::Missing);
    EXPECT_TRUE(contents.isEmpty());

    WriteFile(path, "0123456789");
    // The bound is inclusive: ten bytes pass a bound of 10 and are refused at 9, with nothing of
    // them handed over.
    EXPECT_EQ(ReadRegularFile(name, 10, contents), TFileRead::Read);
    EXPECT_EQ(contents, "0123456789");
    EXPECT_EQ(ReadRegularFile(name, 9, contents), TFileRead::Refused);
    EXPECT_TRUE(contents.isEmpty());

    // An empty file counts as read, so callers tell it from a missing one by the result and not by
    // the contents.
    WriteFile(path, "");
    EXPECT_EQ(ReadRegularFile(name, 10, contents), TFileRead::Read);
    EXPECT_TRUE(contents.isEmpty());

    ::unlink(path.c_str());
    // A plain blocking open of a FIFO for reading waits until a writer comes, and none does here,
    // so this also checks that the call returns at all.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(ReadRegularFile(name, 10, contents), TFileRead::Refused);
    ::unlink(path.c_str());
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(ReadRegularFile(name, 10, contents), TFileRead::Refused);
}

}  // namespace
