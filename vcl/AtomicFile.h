// AtomicFile: reading a small file that may turn out to be anything, and
// replacing a file so that a crash leaves the old one or the new one.
//
// Reading looks at what the path names before it opens it: only a regular
// file is read, and only up to a size bound, so a named pipe, a device or a
// folder at the path never blocks the reader or fills its memory. The file
// is opened without blocking and checked again once open, in case it was
// swapped meanwhile.
//
// Replacing writes the new contents to a temporary in the file's folder and
// renames it over the file. The temporary has no name while it is written
// (O_TMPFILE) where the file system allows it, so a writer killed at any
// moment before it links the finished temporary leaves nothing behind. It
// takes the old file's mode and, where the system permits, its owner and
// group, and reaches the disk before the rename. A symbolic link at the path
// is written through: its target is replaced and the link stays.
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

// Replaces the file at path (or creates it) with contents; false when the
// system refused any step, in which case the file is as it was and no
// temporary is left. With unnamedFirst false it goes straight the way it
// takes on file systems without unnamed temporaries: a named one.
bool ReplaceFile(const QString& path, const QByteArray& contents, bool unnamedFirst = true);

// The temporary that replaces the file at path is named "<file name>.XXXXXX"
// (six letters or digits) while it is linked and not yet renamed, as Qt's
// QSaveFile names its own; a writer killed in that moment leaves it. This
// removes the regular files of exactly that name pattern beside the file
// that are older than minAgeSeconds. Call it only under the file's lock.
void RemoveLeftoverTemporaries(const QString& path, int minAgeSeconds);

// The path a write to path ends in: symbolic links followed, even to a
// target that does not exist yet.
QString WriteTargetOf(const QString& path);

}  // namespace vcl
