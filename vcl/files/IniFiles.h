// IniFiles: the settings file, read once and merged into the file on disk on saving.
#pragma once

#include <memory>
#include <vector>

#include "vcl/core/SysUtils.h"
#include "vcl/core/System.h"

namespace vcl {

/// A settings file could not be written, or a name or value was refused
/// because it would not read back as written. The message names the file by
/// its full path.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

/// The settings file: an image of one ini file in memory.
///
/// A TIniFile holds an image of one ini file in memory: it reads the file once
/// when it is created, and reads and writes go to that image. The file on disk
/// changes only in UpdateFile, never in the destructor. UpdateFile first
/// follows the name to the file it writes (symbolic links resolved), and
/// everything after goes to that file, in its folder: it takes the lock file
/// `"<file>.lock"` beside it, so every path that leads to one file takes one
/// lock (a lock left by a writer that died is taken over, and so is a lock
/// file still empty after a second, which a writer killed while taking the
/// lock leaves; a live writer is waited for up to a few seconds), reads the
/// file again as it is at that moment, replays this object's edits on it in
/// the order they were made, so that two programs saving different sections
/// or keys lose nothing of each other, and replaces the file atomically: a
/// crash leaves the old file or the new one, never a mixture. The new file
/// keeps the old one's mode and, where the system permits, its owner and
/// group; another hard link to the old file keeps the old contents. The
/// temporary has no name while it is written; for the moment between giving
/// it a name and renaming it over the file its name is
/// `".<file>.corvane-XXXXXX.tmp"`, which only this library makes, and only
/// under the lock. So every file of exactly that pattern found under the lock
/// is a leftover of a writer that was killed, and a save that succeeds on a
/// file it may write removes them, whatever their age; it removes nothing
/// else, and a save that is refused removes nothing. A write the system refuses raises
/// EIniFileException `"Unable to write to <full path>"` and leaves the file
/// exactly as it was, with the edits still pending. Section and key names
/// compare without regard to ASCII letter case; files are read with LF, CRLF
/// or CR line endings and written with LF. The lines this object does not
/// edit (comments, blank lines, other sections, lines it cannot parse) are
/// written back exactly as they were read.
///
/// The finer points:
/// - A line whose text, less surrounding blanks, is "[name]" opens the section
///   "name" (inner blanks are trimmed as well). A line holding "=" is a key:
///   the name is the text before the first "=" less blanks, the value is the
///   text after it less blanks and less one pair of matching quotes (double
///   or single) around the whole of it; mixed or unmatched quotes are part of
///   the value. A line beginning with ";" is a comment. Keys before
///   the first section are kept but cannot be read or written. When a section
///   or key appears twice, the first one counts.
/// - Writing a key that exists replaces its line in place, keeping the
///   spelling of the name found in the file; writing the value it already has
///   leaves the line untouched. A new key goes right after the last key line
///   of its section, so comments and blank lines that close the section stay
///   below it; a new section goes at the end of the file as "[name]" and its
///   keys. Written lines are "key=value" without blanks around "=". A value
///   that would not read back as it is (blanks at either end, or a matching
///   pair of quotes around it) is written in double quotes, so every value
///   reads back exactly as it was written.
/// - A name or value that could not be read back as written (a line break in
///   any of them, "=" in a key name, a key name beginning with ";", a key line
///   that would read as a section header) is refused by WriteString with
///   EIniFileException, so no value can add lines, keys or sections of its own
///   to the file.
/// - Only a regular file of at most 64 MB and 1,048,576 lines is read.
///   Anything else at the path (a folder, a named pipe, a device), a larger
///   file, or a file that cannot be read (no read permission, not enough
///   memory) reads as an empty file and is never replaced: UpdateFile refuses
///   it. Reading never blocks. A save that would make the file pass either
///   bound is refused, so every file written reads back.
/// - UpdateFile writes only when the edits change the file's text; when they
///   do not (the same values written again, or no edits), the file is left as
///   it is, line endings included.
/// - A file that begins with a UTF-8 byte order mark keeps it. One that begins
///   with a UTF-16 mark (either byte order) is read as UTF-16 and written
///   back in UTF-16 with its mark; one that is not valid UTF-16 (an odd
///   number of bytes, a surrogate without its pair, or a UTF-32 mark) reads
///   as empty and is never replaced, and a save that would put text that is
///   not UTF-8 into a UTF-16 file is refused, so nothing is ever mixed.
/// - Beyond what the system enforces, UpdateFile refuses a file, or the folder
///   of the file it writes, that has no write permission bit at all, so a
///   read-only settings file stays untouched even in a program running with
///   administrator rights.
/// - Running with administrator rights, UpdateFile follows no symbolic link
///   that lies in a folder another user may change (one that user owns, or
///   may write, unless it is sticky and the folder and the link are the
///   administrator's): that user could turn the link toward any file between
///   the look and the write. Such a save is refused with
///   `"Unable to write to <full path>"`. Links the administrator alone
///   controls are followed.
/// - A file that grows past the process's file size limit is refused like any
///   other write error, provided the host ignores SIGXFSZ (the library leaves
///   signal handling alone).
/// - The file name is taken as a path, made absolute against the working
///   directory when the object is created. A name that is empty, is not valid
///   UTF-8 or holds a NUL character names no file: it reads as empty and is refused on
///   writing. The contents of the file never influence which file is written.
/// - An object is meant for one thread at a time.
class TIniFile : public TObject {
public:
    /// Reads the file if it exists; a file that is missing or cannot be read
    /// starts as an empty file. Never throws for the file's sake.
    explicit TIniFile(const String& fileName);
    /// Never writes and never throws: edits not flushed by UpdateFile are lost.
    ~TIniFile() override;

    /// The name as it was given to the constructor.
    const String& FileName() const;

    /// The value of the key ident in section, or defaultValue when there is
    /// no such key (a key with an empty value gives ""). Blanks and tabs
    /// around section and ident are ignored; names compare without regard
    /// to ASCII case. Reads the image in memory, with this object's own
    /// edits.
    String ReadString(const String& section, const String& ident, const String& defaultValue) const;
    /// Sets the key ident in section to value in the image, adding the key
    /// or the section where they are missing; the file changes in
    /// UpdateFile. Blanks and tabs around section and ident are dropped.
    /// @throws EIniFileException when section or ident holds a line break,
    ///   ident holds "=" or begins with ";" or would read as a section
    ///   header, or value holds a line break; nothing is changed then. An
    ///   empty ident is accepted.
    void WriteString(const String& section, const String& ident, const String& value);
    /// A value that is not an integer reads as defaultValue (the value is
    /// read as StrToInt reads it, so "$1F" is 31).
    Integer ReadInteger(const String& section, const String& ident, Integer defaultValue) const;
    /// Writes value in decimal, as WriteString does.
    void WriteInteger(const String& section, const String& ident, Integer value);

    /// True when the section's header is in the file, even with no keys.
    bool SectionExists(const String& section) const;
    /// True when section holds the key ident (whatever its value).
    bool ValueExists(const String& section, const String& ident) const;
    /// The key names of the section in file order; cleared first. A name
    /// that appears twice is listed once, as it is spelt where it first
    /// appears.
    void ReadSection(const String& section, std::vector<String>& idents) const;
    /// The section names in file order; cleared first. A name that appears
    /// twice is listed once.
    void ReadSections(std::vector<String>& sections) const;
    /// Removes every section of that name with all its lines.
    void EraseSection(const String& section);
    /// Removes every line of the key in its section.
    void DeleteKey(const String& section, const String& ident);

    /// Merges the edits made since the last successful UpdateFile into the
    /// file on disk, as described above.
    ///
    /// After it succeeds the image is the file as it was on disk under the
    /// lock, other programs' saves included, and no edits are pending. It
    /// needs a folder it may write (for the lock file `"<file>.lock"`, made
    /// and removed again) even when the edits change nothing: without one it
    /// throws although the file would not be written.
    /// @throws EIniFileException `"Unable to write to <full path>"` when the
    ///   name names no file, the folder cannot be written, the lock is not
    ///   taken within a few seconds, the file on disk cannot be read, or
    ///   the write is refused; the file is then as it was and the edits stay
    ///   pending.
    void UpdateFile();

private:
    struct TState;
    String FFileName;
    std::unique_ptr<TState> FState;
};

}  // namespace vcl
