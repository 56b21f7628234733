#include "vcl/files/IniFiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QString>

#include <unistd.h>

#include <cstddef>
#include <new>
#include <optional>
#include <unordered_set>

#include "vcl/files/AtomicFile.h"

namespace vcl {

namespace {

// How long UpdateFile waits for another writer to finish, and the age at
// which a lock whose owner cannot be identified is taken to be left over
// from a crash. A lock whose owner process is known to be dead is taken over
// at once, whatever its age; a save holds the lock for milliseconds.
constexpr int LockWaitMs = 3000;
constexpr int StaleLockMs = 30000;
// A writer killed between creating its lock file and writing its process
// id into it leaves an empty lock, whose owner cannot be identified. So does
// one killed while taking over a dead writer's lock: QLockFile guards the
// takeover with a second lock, "<lock>.rmlock", and an empty one of those
// blocks every takeover. A live writer fills its lock within microseconds,
// so a lock still empty after this long is left over from a crash; without
// this, every save for the next StaleLockMs would be refused.
constexpr int EmptyLockStaleMs = 1000;
constexpr int LockPollMs = 50;
// A settings file is a few kilobytes; anything past these is not one, and
// reading it would only cost memory. The line count is bounded too, since
// each line costs about a hundred bytes of bookkeeping, however short it is.
constexpr std::size_t MaxFileSize = 64u * 1024u * 1024u;
constexpr std::size_t MaxLines = 1024u * 1024u;

bool IsEmptyLockLeftByACrash(const QString& lockPath) {
    const QFileInfo info(lockPath);
    if (!info.exists() || info.size() != 0) return false;
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
    return age > EmptyLockStaleMs || age < -EmptyLockStaleMs;
}

// Takes the lock, waiting up to LockWaitMs for another writer.
bool TakeLock(QLockFile& lock, const QString& lockPath) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (lock.tryLock(LockPollMs)) return true;
        if (IsEmptyLockLeftByACrash(lockPath)) lock.removeStaleLockFile();
        // The guard is itself a QLockFile, taken over through a guard of its
        // own, so a writer killed at the wrong moment may leave an empty one
        // a level or two down.
        QString guard = lockPath;
        for (int level = 0; level < 4; ++level) {
            guard += QStringLiteral(".rmlock");
            if (IsEmptyLockLeftByACrash(guard)) QFile::remove(guard);
        }
        if (waited.elapsed() >= LockWaitMs) return false;
    }
}

const QByteArray Utf8Bom = "\xEF\xBB\xBF";
const QByteArray Utf16LEBom = "\xFF\xFE";
const QByteArray Utf16BEBom = "\xFE\xFF";
// Begins with the UTF-16 LE mark, and is not read.
const QByteArray Utf32LEBom = QByteArray("\xFF\xFE\x00\x00", 4);

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

String TrimBlanks(const String& s) {
    std::size_t begin = 0, end = s.size();
    while (begin < end && IsBlank(s[begin])) ++begin;
    while (end > begin && IsBlank(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const String& a, const String& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// The lower-case spelling under which names compare.
String NameKey(const String& name) {
    String key = name;
    for (char& c : key) c = AsciiLower(c);
    return key;
}

bool HasLineBreak(const String& s) { return s.find_first_of("\r\n") != String::npos; }

bool IsQuote(char c) { return c == '"' || c == '\''; }

// A value as the line holds it, less surrounding blanks and one pair of
// matching quotes around the whole of it; mixed or unmatched quotes stay.
String ValueOfText(const String& text) {
    String value = TrimBlanks(text);
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// The text that reads back as value: the value itself where reading leaves
// it as it is, else the value in double quotes, which reading removes and
// which keep its blanks and its own quotes.
String TextOfValue(const String& value) { return ValueOfText(value) == value ? value : "\"" + value + "\""; }

struct TLine {
    enum class TKind { Section, Key, Other };
    TKind Kind = TKind::Other;
    String Text;   // the line as read, less its line ending; written back as it stands
    String Name;   // section or key name, trimmed
    String Value;  // a key's value: the text after the first "=", read as ValueOfText reads it
};

TLine ParseLine(String text) {
    TLine line;
    const String trimmed = TrimBlanks(text);
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
        line.Kind = TLine::TKind::Section;
        line.Name = TrimBlanks(trimmed.substr(1, trimmed.size() - 2));
    } else if (!trimmed.empty() && trimmed.front() != ';') {
        const std::size_t eq = text.find('=');
        if (eq != String::npos) {
            line.Kind = TLine::TKind::Key;
            line.Name = TrimBlanks(text.substr(0, eq));
            line.Value = ValueOfText(text.substr(eq + 1));
        }
    }
    line.Text = std::move(text);
    return line;
}

TLine SectionLine(const String& name) { return ParseLine("[" + name + "]"); }
TLine KeyLine(const String& name, const String& value) { return ParseLine(name + "=" + TextOfValue(value)); }

// How the file's text is stored. The lines are held in UTF-8 whatever it
// is, and the file is written back the way it was read.
enum class TEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE };

struct TImage {
    TEncoding Encoding = TEncoding::Utf8;
    std::vector<TLine> Lines;
};

// UTF-8 text in UTF-16 of the given byte order, or nothing when the text is
// not valid UTF-8 and so could not be stored without change.
std::optional<QByteArray> ToUtf16(const QByteArray& utf8, bool bigEndian) {
    const QString text = QString::fromUtf8(utf8);
    if (text.toUtf8() != utf8) return std::nullopt;
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char high = static_cast<char>(c.unicode() >> 8), low = static_cast<char>(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

// UTF-16 of the given byte order as UTF-8, or nothing when it is not valid
// UTF-16 (an odd number of bytes, a surrogate without its pair): such a
// file would not be written back byte for byte.
std::optional<QByteArray> FromUtf16(const QByteArray& bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]),
                   second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = QChar(static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first)));
    }
    QByteArray utf8 = text.toUtf8();
    if (ToUtf16(utf8, bigEndian) != bytes) return std::nullopt;
    return utf8;
}

// The file's lines; nothing when it has more than MaxLines of them, or its
// text is in an encoding that cannot be read and written back unchanged.
std::optional<TImage> Parse(const QByteArray& bytes) {
    TImage image;
    String text;
    if (bytes.startsWith(Utf32LEBom)) return std::nullopt;
    if (bytes.startsWith(Utf16LEBom) || bytes.startsWith(Utf16BEBom)) {
        const bool bigEndian = bytes.startsWith(Utf16BEBom);
        const std::optional<QByteArray> utf8 = FromUtf16(bytes.mid(2), bigEndian);
        if (!utf8) return std::nullopt;
        image.Encoding = bigEndian ? TEncoding::Utf16BE : TEncoding::Utf16LE;
        text.assign(utf8->constData(), static_cast<std::size_t>(utf8->size()));
    } else if (bytes.startsWith(Utf8Bom)) {
        image.Encoding = TEncoding::Utf8Bom;
        text.assign(bytes.constData() + Utf8Bom.size(), static_cast<std::size_t>(bytes.size() - Utf8Bom.size()));
    } else {
        text.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == String::npos) end = text.size();
        // A line ends with LF, CR LF or a CR alone (old Macintosh files).
        // Every CR right before the LF or the end of the file belongs to one
        // ending, as files converted twice end their lines in CR CR LF; a CR
        // followed by anything else ends a line of its own.
        std::size_t next = end + 1;
        if (end < text.size() && text[end] == '\r') {
            std::size_t crs = end;
            while (crs < text.size() && text[crs] == '\r') ++crs;
            if (crs == text.size())
                next = crs;
            else if (text[crs] == '\n')
                next = crs + 1;
        }
        if (image.Lines.size() == MaxLines) return std::nullopt;
        image.Lines.push_back(ParseLine(text.substr(pos, end - pos)));
        pos = next;
    }
    return image;
}

// The file's bytes; nothing when the lines cannot be stored in the file's
// encoding (bytes that are not UTF-8 in a UTF-16 file).
std::optional<QByteArray> Serialize(const TImage& image) {
    QByteArray text;
    for (const TLine& line : image.Lines) {
        text.append(line.Text.data(), static_cast<qsizetype>(line.Text.size()));
        text.append('\n');
    }
    switch (image.Encoding) {
        case TEncoding::Utf8:
            return text;
        case TEncoding::Utf8Bom:
            return Utf8Bom + text;
        case TEncoding::Utf16LE:
        case TEncoding::Utf16BE: {
            const bool bigEndian = image.Encoding == TEncoding::Utf16BE;
            const std::optional<QByteArray> bytes = ToUtf16(text, bigEndian);
            if (!bytes) return std::nullopt;
            return (bigEndian ? Utf16BEBom : Utf16LEBom) + *bytes;
        }
    }
    return std::nullopt;
}

constexpr std::size_t None = static_cast<std::size_t>(-1);

std::size_t FindSection(const TImage& image, const String& name, std::size_t from = 0) {
    for (std::size_t i = from; i < image.Lines.size(); ++i) {
        const TLine& line = image.Lines[i];
        if (line.Kind == TLine::TKind::Section && SameName(line.Name, name)) return i;
    }
    return None;
}

// One past the last line of the section whose header is at index header.
std::size_t SectionEnd(const TImage& image, std::size_t header) {
    std::size_t i = header + 1;
    while (i < image.Lines.size() && image.Lines[i].Kind != TLine::TKind::Section) ++i;
    return i;
}

std::size_t FindKey(const TImage& image, const String& section, const String& ident) {
    const std::size_t header = FindSection(image, section);
    if (header == None) return None;
    const std::size_t end = SectionEnd(image, header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const TLine& line = image.Lines[i];
        if (line.Kind == TLine::TKind::Key && SameName(line.Name, ident)) return i;
    }
    return None;
}

struct TEdit {
    enum class TOp { Write, DeleteKey, EraseSection };
    TOp Op;
    String Section;
    String Ident;
    String Value;
};

void Apply(TImage& image, const TEdit& edit) {
    auto& lines = image.Lines;
    switch (edit.Op) {
        case TEdit::TOp::Write: {
            const std::size_t header = FindSection(image, edit.Section);
            if (header == None) {
                lines.push_back(SectionLine(edit.Section));
                lines.push_back(KeyLine(edit.Ident, edit.Value));
                return;
            }
            const std::size_t key = FindKey(image, edit.Section, edit.Ident);
            if (key != None) {
                if (lines[key].Value != edit.Value) lines[key] = KeyLine(lines[key].Name, edit.Value);
                return;
            }
            const std::size_t end = SectionEnd(image, header);
            std::size_t at = header + 1;
            for (std::size_t i = header + 1; i < end; ++i)
                if (lines[i].Kind == TLine::TKind::Key) at = i + 1;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), KeyLine(edit.Ident, edit.Value));
            return;
        }
        case TEdit::TOp::DeleteKey: {
            const std::size_t header = FindSection(image, edit.Section);
            if (header == None) return;
            std::size_t end = SectionEnd(image, header);
            for (std::size_t i = header + 1; i < end;) {
                if (lines[i].Kind == TLine::TKind::Key && SameName(lines[i].Name, edit.Ident)) {
                    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
                    --end;
                } else {
                    ++i;
                }
            }
            return;
        }
        case TEdit::TOp::EraseSection: {
            std::size_t header;
            while ((header = FindSection(image, edit.Section)) != None)
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                            lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(image, header)));
            return;
        }
    }
}

// The absolute path of fileName, or nothing when the name cannot stand for a
// file: a NUL would cut the path short, and bytes that are not UTF-8 would
// come out of Qt as a different name.
std::optional<QString> PathOf(const String& fileName) {
    if (fileName.empty() || fileName.find('\0') != String::npos) return std::nullopt;
    const QString name = QString::fromStdString(fileName);
    const QByteArray encoded = QFile::encodeName(name);
    if (String(encoded.constData(), static_cast<std::size_t>(encoded.size())) != fileName) return std::nullopt;
    return QFileInfo(name).absoluteFilePath();
}

// Reads the whole file: an empty image when it does not exist, nothing when
// it exists and is not a regular file of at most MaxFileSize bytes and
// MaxLines lines, or cannot be read, or does not fit in memory.
template <typename TWhere>
std::optional<TImage> ReadImage(const TWhere& where) {
    try {
        QByteArray bytes;
        switch (ReadRegularFile(where, MaxFileSize, bytes)) {
            case TFileRead::Missing:
                return TImage{};
            case TFileRead::Refused:
                return std::nullopt;
            case TFileRead::Read:
                break;
        }
        return Parse(bytes);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace

struct TIniFile::TState {
    std::optional<QString> Path;  // absolute; empty when the name names no file
    String ShownPath;             // the path as error messages give it
    TImage Image;                 // the file as last read, with the pending edits applied
    std::vector<TEdit> Pending;   // edits since the last successful UpdateFile, in order

    [[noreturn]] void Refuse() const { throw EIniFileException("Unable to write to " + ShownPath); }
};

TIniFile::TIniFile(const String& fileName) : FFileName(fileName), FState(std::make_unique<TState>()) {
    FState->Path = PathOf(fileName);
    FState->ShownPath = FState->Path ? FState->Path->toStdString() : fileName;
    if (FState->Path) {
        if (std::optional<TImage> image = ReadImage(*FState->Path)) FState->Image = std::move(*image);
    }
}

TIniFile::~TIniFile() = default;

const String& TIniFile::FileName() const { return FFileName; }

String TIniFile::ReadString(const String& section, const String& ident, const String& defaultValue) const {
    const std::size_t key = FindKey(FState->Image, TrimBlanks(section), TrimBlanks(ident));
    return key == None ? defaultValue : FState->Image.Lines[key].Value;
}

void TIniFile::WriteString(const String& section, const String& ident, const String& value) {
    const String sectionName = TrimBlanks(section);
    const String keyName = TrimBlanks(ident);
    if (HasLineBreak(sectionName))
        throw EIniFileException("Invalid section name \"" + sectionName + "\" for " + FState->ShownPath);
    const TLine probe = KeyLine(keyName, value);
    if (HasLineBreak(keyName) || probe.Kind != TLine::TKind::Key || probe.Name != keyName)
        throw EIniFileException("Invalid key name \"" + keyName + "\" for " + FState->ShownPath);
    if (HasLineBreak(value) || probe.Value != value)
        throw EIniFileException("Invalid value for " + keyName + " in [" + sectionName + "] of " + FState->ShownPath +
                                ": a value cannot hold a line break");
    TEdit edit{TEdit::TOp::Write, sectionName, keyName, value};
    Apply(FState->Image, edit);
    FState->Pending.push_back(std::move(edit));
}

Integer TIniFile::ReadInteger(const String& section, const String& ident, Integer defaultValue) const {
    return StrToIntDef(ReadString(section, ident, String()), defaultValue);
}

void TIniFile::WriteInteger(const String& section, const String& ident, Integer value) {
    WriteString(section, ident, std::to_string(value));
}

bool TIniFile::SectionExists(const String& section) const {
    return FindSection(FState->Image, TrimBlanks(section)) != None;
}

bool TIniFile::ValueExists(const String& section, const String& ident) const {
    return FindKey(FState->Image, TrimBlanks(section), TrimBlanks(ident)) != None;
}

void TIniFile::ReadSection(const String& section, std::vector<String>& idents) const {
    idents.clear();
    const TImage& image = FState->Image;
    const std::size_t header = FindSection(image, TrimBlanks(section));
    if (header == None) return;
    const std::size_t end = SectionEnd(image, header);
    std::unordered_set<String> seen;
    for (std::size_t i = header + 1; i < end; ++i) {
        const TLine& line = image.Lines[i];
        if (line.Kind == TLine::TKind::Key && seen.insert(NameKey(line.Name)).second) idents.push_back(line.Name);
    }
}

void TIniFile::ReadSections(std::vector<String>& sections) const {
    sections.clear();
    std::unordered_set<String> seen;
    for (const TLine& line : FState->Image.Lines)
        if (line.Kind == TLine::TKind::Section && seen.insert(NameKey(line.Name)).second) sections.push_back(line.Name);
}

void TIniFile::EraseSection(const String& section) {
    TEdit edit{TEdit::TOp::EraseSection, TrimBlanks(section), String(), String()};
    Apply(FState->Image, edit);
    FState->Pending.push_back(std::move(edit));
}

void TIniFile::DeleteKey(const String& section, const String& ident) {
    TEdit edit{TEdit::TOp::DeleteKey, TrimBlanks(section), TrimBlanks(ident), String()};
    Apply(FState->Image, edit);
    FState->Pending.push_back(std::move(edit));
}

void TIniFile::UpdateFile() {
    TState& state = *FState;
    if (!state.Path) state.Refuse();

    // The file the write ends in is found once, and the lock, the checks,
    // the read and the write all go to it, so every path that leads to the
    // file takes the same lock. With administrator rights a link that
    // another user could turn elsewhere is not followed.
    TWriteTarget target;
    if (!target.Find(*state.Path, ::geteuid() == 0) || !MayWriteFolder(target)) state.Refuse();
    const QString lockPath = target.PathBeside(QStringLiteral(".lock"));
    QLockFile lock(lockPath);
    lock.setStaleLockTime(StaleLockMs);
    if (!TakeLock(lock, lockPath)) state.Refuse();

    // Another program may have saved since this object read the file: start
    // from what is on disk now and replay this object's edits on it.
    std::optional<TImage> onDisk = ReadImage(target);
    if (!onDisk) state.Refuse();
    const std::optional<QByteArray> before = Serialize(*onDisk);
    TImage merged = std::move(*onDisk);
    for (const TEdit& edit : state.Pending) Apply(merged, edit);
    const std::optional<QByteArray> after = Serialize(merged);
    if (!before || !after) state.Refuse();

    const bool mayWrite = MayWriteFile(target);
    if (*after != *before) {
        // A file past the bounds would read back as empty: it is never written.
        const bool readable = static_cast<std::size_t>(after->size()) <= MaxFileSize && merged.Lines.size() <= MaxLines;
        if (!readable || !mayWrite || !ReplaceFile(target, *after)) state.Refuse();
    }
    // Under the lock a temporary of this library's is a dead writer's, and
    // it goes; a save that was refused has removed nothing.
    if (mayWrite) RemoveLeftoverTemporaries(target);

    state.Image = std::move(merged);
    state.Pending.clear();
}

}  // namespace vcl
