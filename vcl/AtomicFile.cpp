#include "vcl/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <new>

namespace vcl {

namespace {

constexpr int TemporarySuffixLength = 6;
constexpr int NameAttempts = 100;
// Links are followed as deep as the system itself follows them.
constexpr int MaxLinkDepth = 40;

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Closes the descriptor when it goes out of scope.
class TDescriptor {
public:
    explicit TDescriptor(int fd) : FFd(fd) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() {
        if (FFd >= 0) ::close(FFd);
    }
    int Get() const { return FFd; }
    bool Valid() const { return FFd >= 0; }

private:
    int FFd;
};

bool IsSuffixChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

QByteArray TemporaryName(const QByteArray& target) {
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = target + '.';
    for (int i = 0; i < TemporarySuffixLength; ++i)
        name += chars[QRandomGenerator::global()->bounded(static_cast<int>(sizeof chars - 1))];
    return name;
}

bool WriteAll(int fd, const QByteArray& contents) {
    const char* data = contents.constData();
    qsizetype left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<std::size_t>(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        left -= written;
    }
    return true;
}

// A temporary without a name in the folder, where the file system has such
// a thing. The mode given is that of a new file, less the process's umask.
int CreateUnnamedTemporary(const QByteArray& folder) {
#ifdef O_TMPFILE
    return ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)folder;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// A temporary with a fresh name of the leftover pattern.
int CreateNamedTemporary(const QByteArray& target, QByteArray& name) {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray candidate = TemporaryName(target);
        const int fd = ::open(candidate.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            name = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Gives the unnamed temporary a name beside the target, for the rename.
bool LinkTemporary(int fd, const QByteArray& target, QByteArray& name) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray candidate = TemporaryName(target);
        // Through /proc, which any process may use; else straight from the
        // descriptor, which needs administrator rights.
        bool linked = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, candidate.constData(), AT_SYMLINK_FOLLOW) == 0;
        if (!linked && errno == EEXIST) continue;
        linked = linked || ::linkat(fd, "", AT_FDCWD, candidate.constData(), AT_EMPTY_PATH) == 0;
        if (linked) {
            name = candidate;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// The old file's owner and group where the system permits: changing the
// owner needs administrator rights, a group the writer belongs to does not.
// The mode is set after this, since a change of owner may clear the set-ID
// bits.
void TakeOverOwnership(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid)) return;
    if (::fchown(fd, old.st_uid, old.st_gid) == 0) return;
    // Giving the file away is not permitted; keeping its group may be. When
    // neither is, the file becomes the writer's, as any rewrite by this user
    // would make it.
    const int keptGroup = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    (void)keptGroup;
}

// The old file's owner, group and mode, then the new contents, all on the
// disk. The mode comes first, so a named temporary of a private file is
// never readable by others. A file system that cannot sync at all (it says
// so with EINVAL) is taken as it is; any other failure to sync may mean lost
// data.
bool FillTemporary(int fd, const QByteArray& contents, const struct stat* old) {
    if (old) {
        TakeOverOwnership(fd, *old);
        if (::fchmod(fd, old->st_mode & 07777) != 0) return false;
    }
    if (!WriteAll(fd, contents)) return false;
    return ::fsync(fd) == 0 || errno == EINVAL;
}

}  // namespace

TFileRead ReadRegularFile(const QString& path, std::size_t limit, QByteArray& contents) {
    contents.clear();
    const QByteArray native = Native(path);
    // Looking first means a pipe or a device is never opened at all (opening
    // some devices has effects of its own); the check once it is open
    // catches a file swapped in between.
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) return errno == ENOENT ? TFileRead::Missing : TFileRead::Refused;
    if (!S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > limit) return TFileRead::Refused;
    const TDescriptor fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) return errno == ENOENT ? TFileRead::Missing : TFileRead::Refused;
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > limit)
        return TFileRead::Refused;
    try {
        // The file may grow while it is read; it is read up to one byte past
        // the bound, which tells that it went past it.
        QByteArray bytes;
        bytes.resize(static_cast<qsizetype>(info.st_size) + 1);
        std::size_t have = 0;
        for (;;) {
            if (have == static_cast<std::size_t>(bytes.size())) {
                if (have > limit) return TFileRead::Refused;
                const std::size_t grown = have * 2 > limit + 1 ? limit + 1 : have * 2;
                bytes.resize(static_cast<qsizetype>(grown));
            }
            const ssize_t got = ::read(fd.Get(), bytes.data() + have, static_cast<std::size_t>(bytes.size()) - have);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return TFileRead::Refused;
            if (got == 0) break;
            have += static_cast<std::size_t>(got);
        }
        if (have > limit) return TFileRead::Refused;
        bytes.resize(static_cast<qsizetype>(have));
        contents = std::move(bytes);
    } catch (const std::bad_alloc&) {
        return TFileRead::Refused;
    }
    return TFileRead::Read;
}

QString WriteTargetOf(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < MaxLinkDepth && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

bool ReplaceFile(const QString& path, const QByteArray& contents, bool unnamedFirst) {
    const QString targetPath = WriteTargetOf(path);
    const QByteArray target = Native(targetPath);
    const QByteArray folder = Native(QFileInfo(targetPath).absolutePath());

    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && !S_ISREG(old.st_mode)) return false;

    // A temporary without a name first; where the file system cannot make
    // or link one (no O_TMPFILE, no /proc), one with a name.
    for (const bool unnamed : {true, false}) {
        if (unnamed && !unnamedFirst) continue;
        QByteArray name;
        const TDescriptor fd(unnamed ? CreateUnnamedTemporary(folder) : CreateNamedTemporary(target, name));
        if (!fd.Valid()) {
            if (unnamed) continue;
            return false;
        }
        if (!FillTemporary(fd.Get(), contents, exists ? &old : nullptr)) {
            if (!name.isEmpty()) ::unlink(name.constData());
            return false;
        }
        if (unnamed && !LinkTemporary(fd.Get(), target, name)) continue;
        if (::rename(name.constData(), target.constData()) != 0) {
            ::unlink(name.constData());
            return false;
        }
        return true;
    }
    return false;
}

void RemoveLeftoverTemporaries(const QString& path, int minAgeSeconds) {
    const QString targetPath = WriteTargetOf(path);
    const QByteArray folder = Native(QFileInfo(targetPath).absolutePath());
    const QByteArray prefix = Native(QFileInfo(targetPath).fileName()) + '.';
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (entryName.size() != prefix.size() + TemporarySuffixLength || !entryName.startsWith(prefix)) continue;
        bool matches = true;
        for (qsizetype i = prefix.size(); i < entryName.size(); ++i) matches = matches && IsSuffixChar(entryName[i]);
        if (!matches) continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || now - info.st_mtime < minAgeSeconds) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace vcl
