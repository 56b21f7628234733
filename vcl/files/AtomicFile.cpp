#include "vcl/files/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <new>
#include <utility>

namespace vcl {

namespace {

// The temporary's name is "." + file name + Marker + six letters or digits
// + Ending: hidden, and of a shape no person picks for a file of their own.
const QByteArray Marker = ".corvane-";
const QByteArray Ending = ".tmp";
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
    int Release() { return std::exchange(FFd, -1); }
    void Reset(int fd) {
        if (FFd >= 0) ::close(FFd);
        FFd = fd;
    }

private:
    int FFd;
};

bool IsSuffixChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

QByteArray TemporaryName(const QByteArray& target) {
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = '.' + target + Marker;
    for (int i = 0; i < TemporarySuffixLength; ++i)
        name += chars[QRandomGenerator::global()->bounded(static_cast<int>(sizeof chars - 1))];
    return name + Ending;
}

bool IsTemporaryName(const QByteArray& entry, const QByteArray& target) {
    const QByteArray prefix = '.' + target + Marker;
    if (entry.size() != prefix.size() + TemporarySuffixLength + Ending.size()) return false;
    if (!entry.startsWith(prefix) || !entry.endsWith(Ending)) return false;
    for (qsizetype i = prefix.size(); i < prefix.size() + TemporarySuffixLength; ++i)
        if (!IsSuffixChar(entry[i])) return false;
    return true;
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
int CreateUnnamedTemporary(int folder) {
#ifdef O_TMPFILE
    return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)folder;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// A temporary with a fresh name of the temporaries' pattern.
int CreateNamedTemporary(int folder, const QByteArray& target, QByteArray& name) {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray candidate = TemporaryName(target);
        const int fd = ::openat(folder, candidate.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            name = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Gives the unnamed temporary a name beside the target, for the rename.
bool LinkTemporary(int fd, int folder, const QByteArray& target, QByteArray& name) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray candidate = TemporaryName(target);
        // Through /proc, which any process may use; else straight from the
        // descriptor, which needs administrator rights.
        bool linked = ::linkat(AT_FDCWD, self.constData(), folder, candidate.constData(), AT_SYMLINK_FOLLOW) == 0;
        if (!linked && errno == EEXIST) continue;
        linked = linked || ::linkat(fd, "", folder, candidate.constData(), AT_EMPTY_PATH) == 0;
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

// Reads what (folder, name) names, following a link there unless noFollow.
TFileRead ReadRegularFileAt(int folder, const QByteArray& name, bool noFollow, std::size_t limit,
                            QByteArray& contents) {
    contents.clear();
    // Looking first means a pipe or a device is never opened at all (opening
    // some devices has effects of its own); the check once it is open
    // catches a file swapped in between.
    struct stat info {};
    if (::fstatat(folder, name.constData(), &info, noFollow ? AT_SYMLINK_NOFOLLOW : 0) != 0)
        return errno == ENOENT ? TFileRead::Missing : TFileRead::Refused;
    if (!S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > limit) return TFileRead::Refused;
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0);
    const TDescriptor fd(::openat(folder, name.constData(), flags));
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

// Whether a user other than the administrator may rename or remove the
// link described by linkInfo in the folder: anyone with write permission
// on the folder may, unless the folder is sticky, where only the link's and
// the folder's owners may.
bool OthersMayMoveLink(int folder, const struct stat& linkInfo) {
    struct stat info {};
    if (::fstat(folder, &info) != 0) return true;
    const bool othersWrite = (info.st_uid != 0 && (info.st_mode & S_IWUSR)) ||
                             (info.st_gid != 0 && (info.st_mode & S_IWGRP)) || (info.st_mode & S_IWOTH);
    if (!othersWrite) return false;
    return !((info.st_mode & S_ISVTX) && linkInfo.st_uid == 0 && info.st_uid == 0);
}

// The components of a path, in order, less empty ones and ".".
void PushComponents(const QByteArray& path, std::deque<QByteArray>& pending) {
    std::deque<QByteArray> components;
    for (const QByteArray& part : path.split('/'))
        if (!part.isEmpty() && part != ".") components.push_back(part);
    pending.insert(pending.begin(), components.begin(), components.end());
}

// Whether the file's entry in the folder may be written by this process:
// the system's verdict (for the real user, as access() gives it), and a
// write permission bit for someone.
bool MayWriteEntry(int folder, const char* name) {
    struct stat info {};
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::faccessat(folder, name, W_OK, 0) == 0;
}

}  // namespace

TFileRead ReadRegularFile(const QString& path, std::size_t limit, QByteArray& contents) {
    return ReadRegularFileAt(AT_FDCWD, Native(path), false, limit, contents);
}

TWriteTarget::~TWriteTarget() {
    if (FFolder >= 0) ::close(FFolder);
}

bool TWriteTarget::Find(const QString& path, bool guardLinks) {
    if (FFolder >= 0) ::close(FFolder);
    FFolder = -1;
    FName.clear();
    FPath.clear();

    // Each component is looked at in the folder held open so far, and only
    // a real folder is entered (O_NOFOLLOW): a name swapped for a link after
    // the look is refused, not followed.
    const int folderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    TDescriptor folder(::open("/", folderFlags));
    if (!folder.Valid()) return false;
    QByteArray folderPath;  // empty for the root folder
    std::deque<QByteArray> pending;
    PushComponents(Native(QFileInfo(path).absoluteFilePath()), pending);
    int links = 0;
    QByteArray name;
    while (!pending.empty()) {
        const QByteArray component = pending.front();
        pending.pop_front();
        if (component == "..") {
            folder.Reset(::openat(folder.Get(), "..", folderFlags));
            if (!folder.Valid()) return false;
            folderPath.truncate(std::max<qsizetype>(folderPath.lastIndexOf('/'), 0));
            continue;
        }
        struct stat info {};
        if (::fstatat(folder.Get(), component.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !pending.empty()) return false;
            name = component;  // a file yet to be made
            break;
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > MaxLinkDepth) return false;
            if (guardLinks && OthersMayMoveLink(folder.Get(), info)) return false;
            QByteArray target(static_cast<qsizetype>(info.st_size) + 1, '\0');
            const ssize_t size = ::readlinkat(folder.Get(), component.constData(), target.data(),
                                              static_cast<std::size_t>(target.size()));
            // A link changed between the look and the read (its length
            // differs) is refused rather than followed half read.
            if (size <= 0 || size >= target.size()) return false;
            target.truncate(size);
            if (target.startsWith('/')) {
                folder.Reset(::open("/", folderFlags));
                if (!folder.Valid()) return false;
                folderPath.clear();
            }
            PushComponents(target, pending);
            continue;
        }
        if (pending.empty()) {
            if (S_ISDIR(info.st_mode)) return false;
            name = component;
            break;
        }
        if (!S_ISDIR(info.st_mode)) return false;
        folder.Reset(::openat(folder.Get(), component.constData(), folderFlags | O_NOFOLLOW));
        if (!folder.Valid()) return false;
        folderPath += '/' + component;
    }
    if (name.isEmpty()) return false;  // the path names a folder
    FFolder = folder.Release();
    FName = name;
    FPath = QFile::decodeName(folderPath + '/' + name);
    return true;
}

QString TWriteTarget::PathBeside(const QString& suffix) const {
    const QString self = QStringLiteral("/proc/self/fd/") + QString::number(FFolder);
    const QString name = QFile::decodeName(FName) + suffix;
    // Where /proc is missing, the resolved path will do.
    if (FFolder >= 0 && QFileInfo(self).isDir()) return self + '/' + name;
    return FPath + suffix;
}

TFileRead ReadRegularFile(const TWriteTarget& target, std::size_t limit, QByteArray& contents) {
    if (target.Folder() < 0) {
        contents.clear();
        return TFileRead::Refused;
    }
    return ReadRegularFileAt(target.Folder(), target.Name(), true, limit, contents);
}

bool MayWriteFolder(const TWriteTarget& target) { return target.Folder() >= 0 && MayWriteEntry(target.Folder(), "."); }

bool MayWriteFile(const TWriteTarget& target) {
    return target.Folder() >= 0 && MayWriteEntry(target.Folder(), target.Name().constData());
}

bool ReplaceFile(const TWriteTarget& target, const QByteArray& contents, bool unnamedFirst) {
    const int folder = target.Folder();
    if (folder < 0) return false;
    const QByteArray& file = target.Name();

    struct stat old {};
    const bool exists = ::fstatat(folder, file.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && !S_ISREG(old.st_mode)) return false;

    // A temporary without a name first; where the file system cannot make
    // or link one (no O_TMPFILE, no /proc), one with a name.
    for (const bool unnamed : {true, false}) {
        if (unnamed && !unnamedFirst) continue;
        QByteArray name;
        const TDescriptor fd(unnamed ? CreateUnnamedTemporary(folder) : CreateNamedTemporary(folder, file, name));
        if (!fd.Valid()) {
            if (unnamed) continue;
            return false;
        }
        if (!FillTemporary(fd.Get(), contents, exists ? &old : nullptr)) {
            if (!name.isEmpty()) ::unlinkat(folder, name.constData(), 0);
            return false;
        }
        if (unnamed && !LinkTemporary(fd.Get(), folder, file, name)) continue;
        if (::renameat(folder, name.constData(), folder, file.constData()) != 0) {
            ::unlinkat(folder, name.constData(), 0);
            return false;
        }
        return true;
    }
    return false;
}

bool ReplaceFile(const QString& path, const QByteArray& contents, bool unnamedFirst) {
    TWriteTarget target;
    return target.Find(path, ::geteuid() == 0) && ReplaceFile(target, contents, unnamedFirst);
}

void RemoveLeftoverTemporaries(const TWriteTarget& target) {
    if (target.Folder() < 0) return;
    // The descriptor held is for lookups only; listing needs one opened
    // for reading, of the same folder.
    const int listing = ::openat(target.Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(QByteArray(entry->d_name), target.Name())) continue;
        // A temporary has one name only; a file with another link to it is
        // not one, whatever its name.
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_nlink != 1) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace vcl
