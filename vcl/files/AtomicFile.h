// AtomicFile: reading a small file that may turn out to be anything, and
// replacing a file so that a crash leaves the old one or the new one.
//
// Reading looks at what the path names before it opens it: only a regular
// file is read, and only up to a size bound, so a named pipe, a device or a
// folder at the path never blocks the reader or fills its memory. The file
// is opened without blocking and checked again once open, in case it was
// swapped meanwhile.
//
// Replacing first finds the file a write ends in (TWriteTarget): symbolic
// links are followed one by one and the folder that holds the file is kept
// open, so every later step works in that folder even if a name on the way
// is swapped meanwhile. It writes the new contents to a temporary there and
// renames it over the file. The temporary has no name while it is written
// (O_TMPFILE) where the file system allows it, so a writer killed at any
// moment before it links the finished temporary leaves nothing behind. It
// takes the old file's mode and, where the system permits, its owner and
// group, and reaches the disk before the rename. A symbolic link at the path
// is written through: its target is replaced and the link stays. A hard
// link to the file is not: the other name keeps the old contents.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace vcl {

enum class TFileRead { Missing, Read, Refused };

// Reads the file at path into contents. Missing: nothing exists at the path
// (contents is empty). Refused: something exists there that is not a regular
// file of at most limit bytes, or it cannot be read.
TFileRead ReadRegularFile(const QString& path, std::size_t limit, QByteArray& contents);

// The file a write to a path ends in: the folder that holds it, held open,
// and its name in that folder. The file itself need not exist yet.
class TWriteTarget {
public:
    TWriteTarget() = default;
    TWriteTarget(const TWriteTarget&) = delete;
    TWriteTarget& operator=(const TWriteTarget&) = delete;
    ~TWriteTarget();

    // Follows path, link by link, to the file a write ends in. False when
    // there is none: a folder on the way is missing or is not a folder, the
    // path names a folder, or links go deeper than the system follows them.
    // With guardLinks, false also when a link on the way lies in a folder
    // that a user other than the administrator may change, since that user
    // could turn the link toward any file between the look and the write
    // (the rule of the kernel's protected_symlinks, for a process with
    // administrator rights, which may write any file).
    bool Find(const QString& path, bool guardLinks);

    // The folder, as a descriptor for the *at calls; -1 before Find.
    int Folder() const { return FFolder; }
    const QByteArray& Name() const { return FName; }
    // The absolute path with every link resolved, as the file was found.
    const QString& Path() const { return FPath; }
    // A path of a file beside the target that reaches the folder held open,
    // so that it stays beside the target whatever is swapped on the way.
    QString PathBeside(const QString& suffix) const;

private:
    int FFolder = -1;
    QByteArray FName;
    QString FPath;
};

// Reads the target file as ReadRegularFile reads a path; a link found in
// its place is refused.
TFileRead ReadRegularFile(const TWriteTarget& target, std::size_t limit, QByteArray& contents);

// Whether the target may be written: the system's own verdict, and beyond
// it, a file or folder that nobody may write is read-only even for a
// process with administrator rights, which the system would let through.
// A target that does not exist yet may be written when its folder may.
bool MayWriteFolder(const TWriteTarget& target);
bool MayWriteFile(const TWriteTarget& target);

// Replaces the target (or creates it) with contents; false when the system
// refused any step, in which case the file is as it was and no temporary is
// left. With unnamedFirst false it goes straight the way it takes on file
// systems without unnamed temporaries: a named one. Call it only under the
// file's lock: the named temporary is ".<name>.corvane-XXXXXX.tmp" (six
// letters or digits), which only this library makes and only under the lock.
bool ReplaceFile(const TWriteTarget& target, const QByteArray& contents, bool unnamedFirst = true);

// The same for the file a write to path ends in, links followed with
// guardLinks when the process has administrator rights.
bool ReplaceFile(const QString& path, const QByteArray& contents, bool unnamedFirst = true);

// A writer killed after it linked its temporary and before it renamed it
// leaves ".<name>.corvane-XXXXXX.tmp". Under the file's lock no other writer
// is at work, so every regular file of exactly that name beside the target
// (with no other link to it) is such a leftover, whatever its age; this
// removes them and nothing else. Call it only under the file's lock.
void RemoveLeftoverTemporaries(const TWriteTarget& target);

}  // namespace vcl
