// AtomicFile: reading a small file that may turn out to be anything, and
// replacing a file so that a crash leaves the old one or the new one.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace vcl {

/// What ReadRegularFile found.
enum class TFileRead {
    Missing,  ///< Nothing exists at the path (a folder on the way is missing, or a link leads nowhere).
    Read,     ///< A regular file within the bound was read whole.
    Refused   ///< Something is there that is not a regular file within the bound, or it cannot be read.
};

/// Reads the file at path into contents. Missing: nothing exists at the path
/// (contents is empty). Refused: something exists there that is not a regular
/// file of at most limit bytes, or it cannot be read.
///
/// Reading looks at what the path names before it opens it: only a regular
/// file is read, and only up to a size bound, so a named pipe, a device or a
/// folder at the path never blocks the reader or fills its memory. A
/// symbolic link at the path is followed. A file that grows past limit
/// while it is read, or that there is not memory enough for, is Refused.
/// contents is empty unless the result is Read. Callable from any thread.
TFileRead ReadRegularFile(const QString& path, std::size_t limit, QByteArray& contents);

/// The file a write to a path ends in: the folder that holds it, held open,
/// and its name in that folder. The file itself need not exist yet.
///
/// Symbolic links are followed one by one and the folder that holds the
/// file is kept open, so every later step (ReadRegularFile, ReplaceFile,
/// RemoveLeftoverTemporaries) works in that folder even if a name on the
/// way is swapped meanwhile. A symbolic link at the path is written
/// through: its target is replaced and the link stays.
class TWriteTarget {
public:
    /// A target not found yet: Folder() is -1 and every operation on it
    /// fails.
    TWriteTarget() = default;
    /// Not copyable: the target owns the folder's descriptor.
    TWriteTarget(const TWriteTarget&) = delete;
    /// Not assignable.
    TWriteTarget& operator=(const TWriteTarget&) = delete;
    /// Closes the folder's descriptor.
    ~TWriteTarget();

    /// Follows path, link by link, to the file a write ends in. False when
    /// there is none: a folder on the way is missing or is not a folder, the
    /// path names a folder, or links go deeper than the system follows them.
    /// With guardLinks, false also when a link on the way lies in a folder
    /// that a user other than the administrator may change, since that user
    /// could turn the link toward any file between the look and the write
    /// (the rule of the kernel's protected_symlinks, for a process with
    /// administrator rights, which may write any file).
    ///
    /// A relative path is taken against the working directory. Each call
    /// starts afresh: what an earlier Find held is released first, and
    /// after a false return Folder() is -1.
    bool Find(const QString& path, bool guardLinks);

    /// The folder, as a descriptor for the *at calls; -1 before Find. Owned
    /// by the target.
    int Folder() const { return FFolder; }
    /// The file's name in Folder(), in the file system's encoding; empty
    /// before Find.
    const QByteArray& Name() const { return FName; }
    /// The absolute path with every link resolved, as the file was found.
    const QString& Path() const { return FPath; }
    /// A path of a file beside the target that reaches the folder held open,
    /// so that it stays beside the target whatever is swapped on the way.
    ///
    /// The path is Name() followed by suffix, through /proc/self/fd; where
    /// /proc is missing, Path() followed by suffix.
    QString PathBeside(const QString& suffix) const;

private:
    int FFolder = -1;
    QByteArray FName;
    QString FPath;
};

/// Reads the target file as ReadRegularFile reads a path; a link found in
/// its place is refused. Refused too for a target not found.
TFileRead ReadRegularFile(const TWriteTarget& target, std::size_t limit, QByteArray& contents);

/// Whether the target may be written: the system's own verdict, and beyond
/// it, a file or folder that nobody may write is read-only even for a
/// process with administrator rights, which the system would let through.
/// A target that does not exist yet may be written when its folder may.
///
/// MayWriteFolder asks about the folder that holds the target. The
/// system's verdict is for the process's real user. False for a target not
/// found.
bool MayWriteFolder(const TWriteTarget& target);
/// Whether the target file itself may be written (see MayWriteFolder);
/// true for a file that does not exist yet, so ask MayWriteFolder as well.
bool MayWriteFile(const TWriteTarget& target);

/// Replaces the target (or creates it) with contents; false when the system
/// refused any step, in which case the file is as it was and no temporary is
/// left. With unnamedFirst false it goes straight the way it takes on file
/// systems without unnamed temporaries: a named one. Call it only under the
/// file's lock: the named temporary is `".<name>.corvane-XXXXXX.tmp"` (six
/// letters or digits), which only this library makes and only under the lock.
///
/// The new contents go to a temporary in the target's folder, which is
/// renamed over the file. The temporary has no name while it is written
/// (O_TMPFILE) where the file system allows it, so a writer killed at any
/// moment before it links the finished temporary leaves nothing behind. It
/// takes the old file's mode and, where the system permits, its owner and
/// group, and reaches the disk before the rename. A hard link to the file
/// is not written through: the other name keeps the old contents. False
/// too when something other than a regular file is at the target, or for
/// a target not found.
bool ReplaceFile(const TWriteTarget& target, const QByteArray& contents, bool unnamedFirst = true);

/// The same for the file a write to path ends in, links followed with
/// guardLinks when the process has administrator rights.
bool ReplaceFile(const QString& path, const QByteArray& contents, bool unnamedFirst = true);

/// A writer killed after it linked its temporary and before it renamed it
/// leaves `".<name>.corvane-XXXXXX.tmp"`. Under the file's lock no other writer
/// is at work, so every regular file of exactly that name beside the target
/// (with no other link to it) is such a leftover, whatever its age; this
/// removes them and nothing else. Call it only under the file's lock.
/// Failures (a folder that cannot be listed, an entry that cannot be
/// removed) are passed over silently.
void RemoveLeftoverTemporaries(const TWriteTarget& target);

}  // namespace vcl
