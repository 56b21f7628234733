// The package file format: the records a package carries (package
// information, description, version record, palette bitmaps) and how they
// are read from a module file without loading it. vcl/packages/Packages.h lays them
// out.
#include "vcl/packages/Packages.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace vcl {

namespace {

// ---------------------------------------------------------------------------
// Bounded little-endian reading of a record

class Reader {
public:
    // The buffer from begin to end is borrowed and must outlive the reader. FBegin stays put so
    // that Offset and Align4 can measure from the start of the record, while FP moves; what names
    // the record in error messages.
    Reader(const Byte* begin, const Byte* end, const char* what) : FBegin(begin), FP(begin), FEnd(end), FWhat(what) {}

    size_t Left() const { return static_cast<size_t>(FEnd - FP); }
    size_t Offset() const { return static_cast<size_t>(FP - FBegin); }
    const Byte* Here() const { return FP; }

    Byte U8() {
        Need(1);
        return *FP++;
    }
    Word U16() {
        Need(2);
        // The value is put together byte by byte, so neither the host's byte order nor the
        // alignment of FP matters: the bytes 34 12 give 0x1234.
        const Word v = static_cast<Word>(FP[0] | (FP[1] << 8));
        FP += 2;
        return v;
    }
    Cardinal U32() {
        Need(4);
        // Each byte is widened to Cardinal before it is shifted; as a plain int, a top byte of
        // 0x80 or more would be shifted into the sign bit.
        const Cardinal v = Cardinal(FP[0]) | (Cardinal(FP[1]) << 8) | (Cardinal(FP[2]) << 16) | (Cardinal(FP[3]) << 24);
        FP += 4;
        return v;
    }
    // A name ending in a zero byte.
    String Name() {
        // The search stops at the end of the record, so a missing terminator is found without
        // reading past it. An empty name is accepted and uses up just its zero byte.
        const Byte* zero = static_cast<const Byte*>(std::memchr(FP, 0, Left()));
        if (!zero) Fail("a name runs past the end");
        String s(reinterpret_cast<const char*>(FP), static_cast<size_t>(zero - FP));
        FP = zero + 1;
        return s;
    }
    // A count of entries that need at least minEntrySize bytes each: a
    // count the remaining bytes cannot hold is refused before anything is
    // allocated for it.
    Cardinal Count(size_t minEntrySize) {
        const Cardinal n = U32();
        // Dividing what is left, rather than multiplying n, keeps a huge count from overflowing
        // the comparison. minEntrySize must not be 0.
        if (n > Left() / minEntrySize) Fail("a count exceeds the record");
        return n;
    }
    void Skip(size_t n) {
        Need(n);
        FP += n;
    }
    // Skips to the next multiple of 4 from the start of the record (or to
    // the end, when the padding is cut off).
    void Align4() {
        // The outer % 4 turns a pad of 4 into 0 when the position is already aligned: offset 6
        // gives 2, offset 8 gives 0.
        const size_t pad = (4 - Offset() % 4) % 4;
        FP += std::min(pad, Left());
    }
    [[noreturn]] void Fail(const char* why) const { throw EPackageError(String("Malformed ") + FWhat + ": " + why); }

private:
    void Need(size_t n) const {
        // Comparing with Left() never forms a pointer beyond FEnd, which adding a large n to FP
        // could do.
        if (Left() < n) Fail("it ends early");
    }
    const Byte* FBegin;
    const Byte* FP;
    const Byte* FEnd;
    const char* FWhat;
};

// Appends one code point in one to four bytes: the lead byte holds the top bits and each following
// byte six more. 0x20AC becomes E2 82 AC. The caller must pass a valid code point, which ReadUtf16
// ensures by refusing unpaired surrogates.
void AppendUtf8(String& out, Cardinal c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16LE characters up to a zero character (or maxChars of them) as UTF-8.
// Returns false when no zero character came before the end.
bool ReadUtf16(Reader& r, size_t maxChars, String& out, const char* what) {
    out.clear();
    for (size_t i = 0; i < maxChars; ++i) {
        // An odd byte left at the end counts as the end of the data, so the caller gets false
        // instead of the reader's own error.
        if (r.Left() < 2) return false;
        const Word w = r.U16();
        if (w == 0) return true;
        if (w >= 0xD800 && w <= 0xDBFF) {
            if (r.Left() < 2) return false;
            const Word low = r.U16();
            if (low < 0xDC00 || low > 0xDFFF) throw EPackageError(String("Malformed ") + what + ": unpaired surrogate");
            // Each half of the pair carries ten bits above 0x10000: D83D DE00 gives 0x10000 +
            // (0x3D << 10) + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((Cardinal(w) - 0xD800) << 10) + (Cardinal(low) - 0xDC00));
            // A pair takes two of the maxChars units, so the second one is counted here.
            ++i;
        } else if (w >= 0xDC00 && w <= 0xDFFF) {
            throw EPackageError(String("Malformed ") + what + ": unpaired surrogate");
        } else {
            AppendUtf8(out, w);
        }
    }
    // Running into maxChars is a success, unlike running out of data; a caller that insists on a
    // terminator must pass a maxChars that the data cannot reach.
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Package information and description

TPackageInfo ParsePackageInfo(const std::vector<Byte>& data) {
    // The fields have no offsets of their own, so they must be read in exactly the order they are
    // stored in. An error in any of them gives up the whole record.
    Reader r(data.data(), data.data() + data.size(), "package information");
    TPackageInfo info;
    info.Flags = r.U32();
    // A name takes at least its terminating zero, hence the minimum of 1. Count runs once, in the
    // loop's initializer, before the first name is read.
    for (Cardinal n = r.Count(1); n > 0; --n) info.Requires.push_back(r.Name());
    // The smallest entry here is two bytes: the flags and the zero of an empty name.
    for (Cardinal n = r.Count(2); n > 0; --n) {
        TContainedUnit unit;
        unit.Flags = r.U8();
        unit.Name = r.Name();
        info.Contains.push_back(std::move(unit));
    }
    for (Cardinal n = r.Count(1); n > 0; --n) info.Units.push_back(r.Name());
    return info;
}

String ParseDescription(const std::vector<Byte>& data) {
    Reader r(data.data(), data.data() + data.size(), "description");
    String text;
    // The bound is never reached before the data runs out.
    if (!ReadUtf16(r, data.size() / 2 + 1, text, "description"))
        throw EPackageError("Malformed description: it has no terminating zero character");
    return text;
}

// ---------------------------------------------------------------------------
// Version record

String TVersionNumber::ToString() const {
    return IntToStr(Major) + "." + IntToStr(Minor) + "." + IntToStr(Release) + "." + IntToStr(Build);
}

String TVersionInfo::Value(const String& key) const {
    // A linear search in stored order, so of several entries with the same key, perhaps from
    // different tables, the first wins. An absent key and an empty value look the same to the
    // caller.
    for (const auto& [k, v] : Strings)
        if (k == key) return v;
    return {};
}

namespace {

struct VersionNode {
    String Key;
    Word Type = 0;
    // Points into the bytes given to ReadVersionNode, which must stay alive and unchanged as long
    // as the node is used.
    const Byte* Value = nullptr;
    size_t ValueSize = 0;  // in bytes
    std::vector<VersionNode> Children;
};

constexpr int MaxVersionDepth = 6;

// One node of the tree; `r` reads the whole record, so alignment counts
// from its start, as the platform aligns it.
VersionNode ReadVersionNode(const std::vector<Byte>& data, size_t offset, size_t limit, int depth) {
    // Bounds the recursion on damaged input. The root is depth 0, and the text values
    // ParseVersionInfo looks for are at depth 3 (block, table, entry), so the limit leaves room to
    // spare.
    if (depth > MaxVersionDepth) throw EPackageError("Malformed version record: nested too deeply");
    // Reads only the length, within the parent's limit. The caller must pass an offset no greater
    // than limit.
    Reader head(data.data() + offset, data.data() + limit, "version record");
    const Word length = head.U16();
    // Six bytes are the three words every node starts with. The upper check keeps a child inside
    // its parent.
    if (length < 6 || length > limit - offset) throw EPackageError("Malformed version record: bad node length");
    const size_t nodeEnd = offset + length;
    // Read the node again within its own bounds, aligned from the record's
    // start.
    Reader r(data.data(), data.data() + nodeEnd, "version record");
    // Starting from the record's first byte makes Offset() the position Align4 needs; the extra 2
    // steps over the length already read.
    r.Skip(offset + 2);
    VersionNode node;
    const Word valueLength = r.U16();
    node.Type = r.U16();
    // nodeEnd is more characters than the node's bytes can hold, so false can only mean that the
    // key has no terminator.
    if (!ReadUtf16(r, nodeEnd, node.Key, "version record"))
        throw EPackageError("Malformed version record: a key has no terminator");
    r.Align4();
    // Type 1 is text, whose length counts 16-bit characters; any other type counts bytes. A text
    // length of 5 therefore means 10 bytes.
    const size_t valueBytes = node.Type == 1 ? size_t(valueLength) * 2 : size_t(valueLength);
    node.Value = r.Here();
    // A text value that claims more than the node holds is cut to what is left, while a binary one
    // is refused just below.
    node.ValueSize = std::min(valueBytes, r.Left());
    if (node.Type != 1 && valueBytes > r.Left())
        throw EPackageError("Malformed version record: a value runs past its node");
    r.Skip(node.ValueSize);
    r.Align4();
    // Fewer than six bytes cannot start another node, so such a remainder is ignored.
    while (r.Left() >= 6) {
        VersionNode child = ReadVersionNode(data, r.Offset(), nodeEnd, depth + 1);
        // The recursive call has already checked this length to be at least 6 and within this
        // node. That is why the skip below cannot fail and the loop moves on with each child.
        const size_t childLength = size_t(data[r.Offset()]) | (size_t(data[r.Offset() + 1]) << 8);
        r.Skip(childLength);
        r.Align4();
        node.Children.push_back(std::move(child));
    }
    return node;
}

String TextValue(const VersionNode& node) {
    // The value has its own bounds here, so a text without a terminator ends with the value
    // instead of running on into the next node.
    Reader r(node.Value, node.Value + node.ValueSize, "version record");
    String text;
    // The result is ignored on purpose: a value may fill its space without a terminating zero, and
    // then all of it is the text.
    ReadUtf16(r, node.ValueSize / 2, text, "version record");
    return text;
}

}  // namespace

TVersionInfo ParseVersionInfo(const std::vector<Byte>& data) {
    // The nodes point into data, which the caller's reference keeps alive while the texts are
    // copied out below.
    const VersionNode root = ReadVersionNode(data, 0, data.size(), 0);
    if (root.Key != "VS_VERSION_INFO") throw EPackageError("Malformed version record: the root is not VS_VERSION_INFO");
    // 52 bytes cover every read from the fixed record below: the signature, the structure version
    // and the two version numbers take the first 24.
    if (root.ValueSize < 52) throw EPackageError("Malformed version record: the fixed record is missing");
    Reader fixed(root.Value, root.Value + root.ValueSize, "version record");
    if (fixed.U32() != 0xFEEF04BD) throw EPackageError("Malformed version record: bad signature");
    fixed.U32();  // structure version
    // Each call moves the shared reader on by eight bytes, so the file version must be fetched
    // before the product version. The high halves come first: 0x00010002 and 0x00030004 give
    // 1.2.3.4.
    auto number = [&fixed]() {
        TVersionNumber v;
        const Cardinal ms = fixed.U32(), ls = fixed.U32();
        v.Major = Word(ms >> 16);
        v.Minor = Word(ms & 0xFFFF);
        v.Release = Word(ls >> 16);
        v.Build = Word(ls & 0xFFFF);
        return v;
    };
    TVersionInfo info;
    info.FileVersion = number();
    info.ProductVersion = number();
    for (const VersionNode& block : root.Children) {
        // Other blocks are passed over, though ReadVersionNode has already checked their
        // structure. Within a wanted block, the middle level is the tables and the innermost the
        // key and value entries.
        if (block.Key != "StringFileInfo") continue;
        for (const VersionNode& table : block.Children)
            for (const VersionNode& entry : table.Children) info.Strings.emplace_back(entry.Key, TextValue(entry));
    }
    return info;
}

// ---------------------------------------------------------------------------
// Bitmaps

TBitmapInfo ParseBitmapResource(const std::vector<Byte>& data) {
    Reader r(data.data(), data.data() + data.size(), "bitmap");
    const Cardinal headerSize = r.U32();
    // 40 bytes are what the fields read below need. A longer header is accepted; its extra bytes
    // are not looked at but count towards the size needed.
    if (headerSize < 40 || headerSize > data.size()) throw EPackageError("Malformed bitmap: bad header size");
    TBitmapInfo info;
    info.Width = static_cast<Integer>(r.U32());
    info.Height = static_cast<Integer>(r.U32());
    const Word planes = r.U16();
    info.BitCount = r.U16();
    info.Compression = r.U32();
    r.U32();  // image size, which may be 0 for uncompressed bitmaps
    r.U32();  // pixels per metre, x and y
    r.U32();
    info.ColorCount = r.U32();
    if (planes != 1) throw EPackageError("Malformed bitmap: it must have one plane");
    const Integer bits = info.BitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw EPackageError("Malformed bitmap: unsupported bits per pixel");
    // These bounds also keep the stride and size computed below far from overflowing 64 bits.
    if (info.Width <= 0 || info.Width > 32768 || info.Height == 0 || info.Height < -32768 || info.Height > 32768)
        throw EPackageError("Malformed bitmap: bad size");
    // A count of 0 stands for the full table at 8 bits or fewer: 4 bits give 16 entries. Deeper
    // bitmaps keep 0, meaning no table.
    if (info.ColorCount == 0 && bits <= 8) info.ColorCount = 1u << bits;
    if (info.ColorCount > 256) throw EPackageError("Malformed bitmap: too many colours");
    if (info.Compression == 0) {
        // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, so (120 + 31) /
        // 32 * 4 = 16 bytes.
        const std::uint64_t stride = (std::uint64_t(info.Width) * std::uint64_t(bits) + 31) / 32 * 4;
        const std::uint64_t rows =
            static_cast<std::uint64_t>(info.Height < 0 ? -std::int64_t(info.Height) : info.Height);
        // Each colour table entry takes four bytes. Compressed pixels have no size that follows
        // from the dimensions, so only this branch checks the fit.
        const std::uint64_t needed = std::uint64_t(headerSize) + std::uint64_t(info.ColorCount) * 4 + stride * rows;
        if (needed > data.size()) throw EPackageError("Malformed bitmap: the pixels do not fit in it");
    }
    return info;
}

std::vector<Byte> BitmapFileFromResource(const std::vector<Byte>& data) {
    const TBitmapInfo info = ParseBitmapResource(data);
    // ParseBitmapResource has accepted the data, so these four bytes exist and the size lies
    // between 40 and the size of the data.
    const Cardinal headerSize =
        Cardinal(data[0]) | (Cardinal(data[1]) << 8) | (Cardinal(data[2]) << 16) | (Cardinal(data[3]) << 24);
    const std::uint64_t fileSize = 14 + std::uint64_t(data.size());
    if (fileSize > 0xFFFFFFFFu) throw EPackageError("Malformed bitmap: too large");
    // A 40-byte header whose colours are given by masks keeps the masks after
    // it, three of them (four with an alpha mask), before the pixels.
    Cardinal masks = 0;
    if (headerSize == 40 && info.Compression == 3) masks = 12;
    if (headerSize == 40 && info.Compression == 6) masks = 16;
    // Where the pixels start, counted from the beginning of the file: an 8-bit bitmap with a
    // 40-byte header and 256 colours gives 14 + 40 + 1024 = 1078.
    const Cardinal offBits = 14 + headerSize + masks + info.ColorCount * 4;
    std::vector<Byte> out;
    out.reserve(static_cast<size_t>(fileSize));
    auto u16 = [&out](Cardinal v) {
        out.push_back(Byte(v & 0xFF));
        out.push_back(Byte((v >> 8) & 0xFF));
    };
    auto u32 = [&u16](Cardinal v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // The 14-byte file header: two letters, the file size, two zero words and the pixel offset,
    // each written low byte first.
    out.push_back('B');
    out.push_back('M');
    u32(static_cast<Cardinal>(fileSize));
    u16(0);
    u16(0);
    u32(offBits);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// ---------------------------------------------------------------------------
// Package files

const TResource* TPackageFile::Resource(const String& type, const String& name) const {
    // The first match in section order wins. The pointer refers into Resources, so changing that
    // vector makes it invalid.
    for (const TResource& r : Resources)
        if (SameText(r.Type, type) && SameText(r.Name, name)) return &r;
    return nullptr;
}

String PackageNameOf(const String& fileName) {
    String name = ExtractFileName(fileName);
    if (name.size() > 3 && name.compare(0, 3, "lib") == 0) name.erase(0, 3);
    const auto so = name.find(".so");
    // ".so" counts only at the end or before another dot, so "x.sonic" is not cut there but falls
    // through to losing its last extension and gives "x".
    if (so != String::npos && (so + 3 == name.size() || name[so + 3] == '.')) return name.substr(0, so);
    const auto dot = name.rfind('.');
    // A name whose only dot comes first is kept whole instead of becoming empty.
    return dot == String::npos || dot == 0 ? name : name.substr(0, dot);
}

namespace {

// Limits that no sound package comes near; they keep a damaged file from
// making the reader allocate without bound.
constexpr std::uint64_t MaxResourceSection = 64u << 20;
constexpr std::uint64_t MaxStringTable = 16u << 20;

class ModuleFile {
public:
    explicit ModuleFile(const String& fileName) : FName(fileName) {
        // Not blocking, so that a named pipe at the path is refused below
        // rather than waited on for a writer that may never come.
        FFd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (FFd < 0) throw EPackageError("Cannot open " + fileName + ": " + std::strerror(errno));
        struct stat st {};
        // The destructor does not run when a constructor throws, so the descriptor has to be
        // closed here by hand.
        if (::fstat(FFd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(FFd);
            throw EPackageError("Cannot read " + fileName + ": not a regular file");
        }
        FSize = static_cast<std::uint64_t>(st.st_size);
    }
    ~ModuleFile() { ::close(FFd); }
    ModuleFile(const ModuleFile&) = delete;
    ModuleFile& operator=(const ModuleFile&) = delete;

    std::uint64_t Size() const { return FSize; }

    void Read(std::uint64_t offset, void* buffer, std::uint64_t size) const {
        // Subtracting after the first test, rather than adding offset and size, keeps huge values
        // from a damaged header from wrapping past the check.
        if (offset > FSize || size > FSize - offset) Bad("a part lies outside the file");
        auto* out = static_cast<char*>(buffer);
        while (size > 0) {
            // pread may return less than asked, so the loop goes on from where it stopped; each
            // request is capped at 1 GB. A return of 0 means the file has shrunk since its size
            // was taken, and is an error.
            const ssize_t n = ::pread(FFd, out, static_cast<size_t>(std::min<std::uint64_t>(size, 1u << 30)),
                                      static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) Bad("it cannot be read");
            out += n;
            offset += static_cast<std::uint64_t>(n);
            size -= static_cast<std::uint64_t>(n);
        }
    }
    [[noreturn]] void Bad(const String& why) const {
        throw EPackageError(FName + " is not a valid module file: " + why);
    }

private:
    String FName;
    int FFd = -1;
    std::uint64_t FSize = 0;
};

}  // namespace

std::vector<TResource> ReadModuleResources(const String& fileName) {
    const ModuleFile file(fileName);
    Elf64_Ehdr eh{};
    if (file.Size() < sizeof eh) file.Bad("it is too short");
    file.Read(0, &eh, sizeof eh);
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) file.Bad("it is not an ELF file");
    // The headers are copied straight into the structs, so the machine running this must be
    // little-endian as well as the file.
    if (eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB ||
        std::endian::native != std::endian::little)
        file.Bad("it is not a 64-bit little-endian module");
    if (eh.e_shoff == 0) return {};  // no section headers: nothing to find
    // A larger entry size is accepted: readHeader steps by the file's size and reads only the part
    // it knows. This check also rules out dividing by zero below.
    if (eh.e_shentsize < sizeof(Elf64_Shdr)) file.Bad("bad section header size");

    auto readHeader = [&](std::uint64_t index) {
        Elf64_Shdr sh{};
        // Bounding the index first keeps the multiplication below from overflowing. An index just
        // past the last whole entry still gets through here and is refused by Read.
        if (index > (file.Size() - std::min(file.Size(), std::uint64_t(eh.e_shoff))) / eh.e_shentsize)
            file.Bad("a section header lies outside the file");
        file.Read(eh.e_shoff + index * eh.e_shentsize, &sh, sizeof sh);
        return sh;
    };
    std::uint64_t count = eh.e_shnum;
    std::uint64_t strIndex = eh.e_shstrndx;
    if (count == 0 || strIndex == SHN_XINDEX) {
        // Large counts and indexes live in the first section header.
        const Elf64_Shdr first = readHeader(0);
        // This count is a 64-bit number straight from the file, so nothing may rely on it before
        // the bounds check below.
        if (count == 0) count = first.sh_size;
        if (strIndex == SHN_XINDEX) strIndex = first.sh_link;
    }
    if (eh.e_shoff > file.Size() || count > (file.Size() - eh.e_shoff) / eh.e_shentsize)
        file.Bad("the section headers lie outside the file");
    if (strIndex == SHN_UNDEF || strIndex >= count) file.Bad("no section name table");

    const Elf64_Shdr strHeader = readHeader(strIndex);
    // A NOBITS section has a size but no bytes in the file. The size is checked before the vector
    // is allocated.
    if (strHeader.sh_type == SHT_NOBITS || strHeader.sh_size > MaxStringTable) file.Bad("bad section name table");
    std::vector<char> names(static_cast<size_t>(strHeader.sh_size));
    file.Read(strHeader.sh_offset, names.data(), names.size());

    static const char wanted[] = "vcl_resources";
    // Entry 0 is the reserved null section, so the search starts at 1. The first section with the
    // wanted name decides the result.
    for (std::uint64_t i = 1; i < count; ++i) {
        const Elf64_Shdr sh = readHeader(i);
        if (sh.sh_name >= names.size()) file.Bad("a section name lies outside the name table");
        const char* name = names.data() + sh.sh_name;
        const size_t room = names.size() - sh.sh_name;
        // The table may lack a final zero, so the length is measured within room. Comparing
        // lengths first also keeps a longer name that merely starts with the wanted one from
        // matching.
        if (strnlen(name, room) != sizeof wanted - 1 || std::memcmp(name, wanted, sizeof wanted - 1) != 0) continue;
        if (sh.sh_type == SHT_NOBITS) return {};
        if (sh.sh_size > MaxResourceSection) file.Bad("the resource section is too large");
        std::vector<Byte> section(static_cast<size_t>(sh.sh_size));
        file.Read(sh.sh_offset, section.data(), section.size());
        return ParseResourceSection(section.data(), section.data() + section.size());
    }
    return {};
}

TPackageFile ReadPackageFile(const String& fileName) {
    TPackageFile pkg;
    pkg.FileName = fileName;
    pkg.Name = PackageNameOf(fileName);
    pkg.Resources = ReadModuleResources(fileName);
    // The pointer stays good because Resources is not changed again before the function returns.
    const TResource* info = pkg.Resource("RCDATA", "PACKAGEINFO");
    if (!info) throw EPackageError(fileName + " is not a package: it has no package information");
    pkg.Info = ParsePackageInfo(info->Data);
    // Only absence is tolerated: a description or version record that is present but malformed
    // fails the whole read.
    if (const TResource* description = pkg.Resource("RCDATA", "DESCRIPTION"))
        pkg.Description = ParseDescription(description->Data);
    if (const TResource* version = pkg.Resource("VERSION", "1")) {
        pkg.Version = ParseVersionInfo(version->Data);
        pkg.HasVersion = true;
    }
    return pkg;
}

}  // namespace vcl
