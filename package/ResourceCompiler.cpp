// vclrc: writes the resources a package carries about itself, in the
// layouts vcl/packages/Packages.h documents. The build runs it; its outputs are then
// embedded with vcl_add_resource.
//
//   vclrc bitmap ART.txt WIDTH HEIGHT OUT
//       source art (a legend of "c = index" lines, then "picture:" and one
//       character a pixel, top row first) to a 4-bit bitmap resource
//   vclrc description TEXT OUT
//       TEXT as 16-bit characters ending in a zero character
//   vclrc packageinfo OUT FLAGS REQUIRES CONTAINS UNITS
//       FLAGS: "designonly", "runonly" or "both"; the lists are separated by
//       commas ("-" for none), and a contained unit may carry ":main" or
//       ":implicit"
//   vclrc version OUT FILEVERSION PRODUCTVERSION KEY=VALUE...
//       a version record with those numbers and string values
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Thrown by the helpers below for bad input or a failed write. main catches it as std::exception,
// prints its text after "vclrc: " and returns 1, so each message has to make sense to whoever runs
// the build.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Appends the low 16 bits of v, low byte first, whatever the byte order of the host: 0x0409
// becomes 09 04. Higher bits are dropped without an error, so a caller whose value may exceed
// 0xFFFF has to check it, as PutNode does for its length.
void PutU16(Bytes& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// Low half first, which keeps the whole value little-endian: 0xFEEF04BD is written as BD 04 EF FE.
void PutU32(Bytes& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Overwrites two bytes already in the buffer, for a length known only once what follows it is
// written. Both at and at + 1 must lie inside out; nothing here checks it.
void SetU16(Bytes& out, size_t at, unsigned v) {
    out[at] = static_cast<std::uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// UTF-8 to UTF-16 code units; malformed input is refused rather than
// guessed at.
std::u16string Utf16(const std::string& s) {
    // The lead byte gives the number of continuation bytes and the top bits of the code point;
    // each continuation byte then adds six bits. For C3 A9, the lead leaves 3 and extra is 1, and
    // (3 << 6) | 0x29 gives U+00E9.
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = 0;
        size_t extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            throw Failure("text is not UTF-8");
        }
        // Tests that the last continuation byte exists before the loop reads it: a lone C3 at the
        // end has i + extra equal to the size and is refused.
        if (i + extra >= s.size() && extra > 0) throw Failure("text is not UTF-8");
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) throw Failure("text is not UTF-8");
            cp = (cp << 6) | (cc & 0x3F);
        }
        i += extra + 1;
        // Surrogate values are not characters of their own in UTF-8; let through, they would come
        // out as unpaired UTF-16 units.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) throw Failure("text is not UTF-8");
        if (cp >= 0x10000) {
            // Code points above 0xFFFF take two units, ten bits in each. U+1F600 less 0x10000 is
            // 0xF600, whose upper bits 0x3D give D83D and whose lower bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Adds the terminating zero unit as well. The count in s excludes it, so a caller that records a
// length with the terminator adds one itself, as Version does.
void PutUtf16z(Bytes& out, const std::u16string& s) {
    for (char16_t c : s) PutU16(out, c);
    PutU16(out, 0);
}

// Pads to a multiple of four counted from the start of the buffer, not of the current node. That
// suits the version record because its root node starts at offset 0.
void Align4(Bytes& out) {
    while (out.size() % 4) out.push_back(0);
}

// A comma-separated list; "-" is the empty list.
std::vector<std::string> SplitList(const std::string& list) {
    // Empty items are dropped, so "A,,B" gives two entries and an empty argument gives none, just
    // as "-" does. The counts PackageInfo writes come from the resulting list.
    std::vector<std::string> out;
    if (list == "-") return out;
    std::string item;
    std::istringstream in(list);
    while (std::getline(in, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

void WriteFile(const std::string& path, const Bytes& data) {
    // A failed open leaves the stream in a failed state in which the write does nothing, so the
    // one test after the write reports that case too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out) throw Failure("cannot write " + path);
}

// ---------------------------------------------------------------------------
// Bitmaps

// The standard 16-colour palette in its usual order, as (R, G, B).
constexpr std::uint8_t StandardPalette[16][3] = {
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
};

Bytes Bitmap(const std::string& artFile, int width, int height) {
    std::ifstream in(artFile);
    if (!in) throw Failure("cannot read " + artFile);
    // Maps an art character to its palette index. A row is accepted only if each of its characters
    // is here, so the legend must come before "picture:" and the lookup during packing cannot
    // miss.
    std::map<char, int> legend;
    std::vector<std::string> rows;
    bool inPicture = false;
    std::string line;
    int lineNo = 0;
    // Captures lineNo by reference, so each message names the line being read when it is thrown.
    auto where = [&]() { return artFile + ":" + std::to_string(lineNo) + ": "; };
    while (std::getline(in, line)) {
        ++lineNo;
        // A file with CR LF endings leaves the CR on the line, where it would count as an extra
        // pixel or keep "picture:" from matching.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (inPicture) {
            if (line.empty()) continue;
            if (static_cast<int>(line.size()) != width)
                throw Failure(where() + "a row must have " + std::to_string(width) + " pixels");
            for (char c : line)
                if (!legend.count(c)) throw Failure(where() + "'" + std::string(1, c) + "' is not in the legend");
            rows.push_back(line);
            continue;
        }
        // Because "#" starts a comment here, it cannot be defined as a legend character.
        if (line.empty() || line[0] == '#') continue;
        if (line == "picture:") {
            inPicture = true;
            continue;
        }
        // "c = index colour-name"
        if (line.size() < 5 || line[1] != ' ' || line[2] != '=' || line[3] != ' ')
            throw Failure(where() + "expected a legend line \"c = index\"");
        // Parsing starts after "c = " and stops at the first non-digit, which lets a colour name
        // follow the number. If end has not moved, there was no number at all.
        char* end = nullptr;
        const long index = std::strtol(line.c_str() + 4, &end, 10);
        if (end == line.c_str() + 4 || index < 0 || index > 15) throw Failure(where() + "a palette index is 0 to 15");
        if (!legend.emplace(line[0], static_cast<int>(index)).second)
            throw Failure(where() + "'" + std::string(1, line[0]) + "' is in the legend twice");
    }
    if (static_cast<int>(rows.size()) != height)
        throw Failure(artFile + ": the picture must have " + std::to_string(height) + " rows");

    // Rows are padded to whole 32-bit words. A width of 25 needs 100 bits; (100 + 31) / 32 is 4
    // words, so the stride is 16 bytes, of which the pixels use 13.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 4 + 31) / 32 * 4;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);
    Bytes out;
    // The data starts with the info header, without the file header a .bmp file has, as is usual
    // for a bitmap resource. The 16 palette entries and then the pixel rows must follow directly.
    PutU32(out, 40);  // BITMAPINFOHEADER
    PutU32(out, static_cast<std::uint32_t>(width));
    PutU32(out, static_cast<std::uint32_t>(height));  // positive: rows bottom-up
    PutU16(out, 1);                                   // planes
    PutU16(out, 4);                                   // bits per pixel
    PutU32(out, 0);                                   // BI_RGB
    PutU32(out, imageSize);
    PutU32(out, 0);  // pixels per metre
    PutU32(out, 0);
    PutU32(out, 16);  // colours used
    PutU32(out, 0);   // colours important: all
    for (const auto& rgb : StandardPalette) {
        out.push_back(rgb[2]);  // RGBQUAD is blue, green, red, reserved
        out.push_back(rgb[1]);
        out.push_back(rgb[0]);
        out.push_back(0);
    }
    // The art has its top row first, but a positive height means the bottom row is stored first,
    // so the rows are taken in reverse.
    for (int y = height - 1; y >= 0; --y) {
        const std::string& row = rows[static_cast<size_t>(y)];
        // Starts at zero because the two pixels of a byte are combined with OR, and so the padding
        // at the end of the row is zero too. Indexes 12 and 5 side by side give 0xC0 | 0x05 =
        // 0xC5.
        Bytes packed(stride, 0);
        for (int x = 0; x < width; ++x) {
            const int index = legend.at(row[static_cast<size_t>(x)]);
            // The left pixel of each pair is the high nibble.
            packed[static_cast<size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

// ---------------------------------------------------------------------------
// Package information

Bytes PackageInfo(const std::string& kind, const std::string& requires_, const std::string& contains,
                  const std::string& units) {
    // The two kinds each add one bit to this; "both" adds neither, and any other word is refused.
    std::uint32_t flags = 0x40000000;  // a package module
    if (kind == "designonly")
        flags |= 0x2;
    else if (kind == "runonly")
        flags |= 0x4;
    else if (kind != "both")
        throw Failure("the package kind is designonly, runonly or both");
    Bytes out;
    PutU32(out, flags);
    // Names are stored one after another, each ended by a zero byte and with no length. An empty
    // name or one with a zero inside would shift where a reader finds the names after it.
    auto putName = [&out](const std::string& name) {
        if (name.empty() || name.find('\0') != std::string::npos) throw Failure("bad name");
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
    };
    const auto req = SplitList(requires_);
    PutU32(out, static_cast<std::uint32_t>(req.size()));
    for (const auto& r : req) putName(r);
    // Unlike the other two lists, each entry here has a flag byte before its name. "Main:main" is
    // written as 01, then "Main" and a zero byte; an entry without a colon gets 00.
    const auto con = SplitList(contains);
    PutU32(out, static_cast<std::uint32_t>(con.size()));
    for (const auto& c : con) {
        std::string name = c;
        std::uint8_t unitFlags = 0;
        const auto colon = c.find(':');
        if (colon != std::string::npos) {
            name = c.substr(0, colon);
            const std::string tag = c.substr(colon + 1);
            if (tag == "main")
                unitFlags = 0x01;
            else if (tag == "implicit")
                unitFlags = 0x10;
            else
                throw Failure("a contained unit is tagged main or implicit");
        }
        out.push_back(unitFlags);
        putName(name);
    }
    const auto table = SplitList(units);
    PutU32(out, static_cast<std::uint32_t>(table.size()));
    for (const auto& u : table) putName(u);
    return out;
}

// ---------------------------------------------------------------------------
// Version record

struct VersionNode {
    // One block of the version record, nested through Children. Version builds the whole tree
    // first and PutNode then writes it, since a block's length covers its children.
    std::string Key;
    bool Text = false;
    Bytes Value;
    // Has to be set along with Value; PutNode writes it as it stands and does not derive it. It
    // stays 0 for nodes that only hold children.
    unsigned ValueLength = 0;  // characters for text, bytes otherwise
    std::vector<VersionNode> Children;
};

void PutNode(Bytes& out, const VersionNode& node) {
    // The padding before a node lies outside the node's own length but inside its parent's, so
    // start is taken after it.
    Align4(out);
    // An offset rather than a pointer, because the appends below, including those of the children,
    // may reallocate the buffer.
    const size_t start = out.size();
    PutU16(out, 0);  // length, filled in below
    PutU16(out, node.ValueLength);
    PutU16(out, node.Text ? 1 : 0);
    PutUtf16z(out, Utf16(node.Key));
    // The value must start on a 32-bit boundary, and the six header bytes and the key can end off
    // one.
    Align4(out);
    out.insert(out.end(), node.Value.begin(), node.Value.end());
    for (const VersionNode& child : node.Children) PutNode(out, child);
    const size_t length = out.size() - start;
    // The length field has 16 bits. Since the value's bytes are part of this total, the test also
    // stops a node whose ValueLength would not have fitted.
    if (length > 0xFFFF) throw Failure("the version record is too large");
    SetU16(out, start, static_cast<unsigned>(length));
}

std::uint32_t VersionPart(const std::string& version, int half) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    char tail = 0;
    if (std::sscanf(version.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4 || a > 0xFFFF || b > 0xFFFF ||
        c > 0xFFFF || d > 0xFFFF)
        throw Failure("a version is four numbers, such as 1.0.0.0");
    return half == 0 ? (a << 16) | b : (c << 16) | d;
}

Bytes Version(const std::string& fileVersion, const std::string& productVersion,
              const std::vector<std::string>& strings) {
    VersionNode root;
    root.Key = "VS_VERSION_INFO";
    // These thirteen 32-bit fields are the fixed part of the record, 52 bytes in all. Readers find
    // them by position, so their order must not change.
    PutU32(root.Value, 0xFEEF04BD);  // signature
    PutU32(root.Value, 0x00010000);  // structure version
    PutU32(root.Value, VersionPart(fileVersion, 0));
    PutU32(root.Value, VersionPart(fileVersion, 1));
    PutU32(root.Value, VersionPart(productVersion, 0));
    PutU32(root.Value, VersionPart(productVersion, 1));
    PutU32(root.Value, 0x3F);  // flags mask
    PutU32(root.Value, 0);     // flags
    PutU32(root.Value, 0);     // OS: the record has no value for this one, so unknown
    PutU32(root.Value, 2);     // type: a dynamic-link library
    PutU32(root.Value, 0);     // subtype
    PutU32(root.Value, 0);     // date
    PutU32(root.Value, 0);
    root.ValueLength = static_cast<unsigned>(root.Value.size());

    VersionNode table;
    table.Key = "040904E4";  // U.S. English, code page 1252
    table.Text = true;
    // The string is split at its first "=", so a value may contain more of them, and it may be
    // empty. A missing key is refused.
    for (const std::string& s : strings) {
        const auto eq = s.find('=');
        if (eq == std::string::npos || eq == 0) throw Failure("a version string is KEY=VALUE");
        VersionNode entry;
        entry.Key = s.substr(0, eq);
        entry.Text = true;
        const std::u16string value = Utf16(s.substr(eq + 1));
        PutUtf16z(entry.Value, value);
        // Counted in UTF-16 units with the terminating zero: "xy" gives 3, although Value holds 6
        // bytes.
        entry.ValueLength = static_cast<unsigned>(value.size() + 1);
        table.Children.push_back(std::move(entry));
    }
    VersionNode stringInfo;
    stringInfo.Key = "StringFileInfo";
    stringInfo.Text = true;
    // A moved-from node is empty, so a table has to be complete before it is handed to its parent.
    stringInfo.Children.push_back(std::move(table));

    VersionNode translation;
    translation.Key = "Translation";
    // Language and code page as two binary words. They must agree with the table's key "040904E4",
    // because readers build that key from this pair to find the strings.
    PutU16(translation.Value, 0x0409);
    PutU16(translation.Value, 0x04E4);
    // Text stays false for this node, so the length is in bytes: two words, four bytes.
    translation.ValueLength = 4;
    VersionNode varInfo;
    varInfo.Key = "VarFileInfo";
    varInfo.Text = true;
    varInfo.Children.push_back(std::move(translation));

    root.Children.push_back(std::move(stringInfo));
    root.Children.push_back(std::move(varInfo));
    Bytes out;
    PutNode(out, root);
    return out;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: vclrc bitmap ART WIDTH HEIGHT OUT\n"
                 "       vclrc description TEXT OUT\n"
                 "       vclrc packageinfo OUT designonly|runonly|both REQUIRES CONTAINS UNITS\n"
                 "       vclrc version OUT FILEVERSION PRODUCTVERSION [KEY=VALUE...]\n");
    // Status 2 marks a wrong command line, as opposed to 1 for a resource that could not be made.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name is left out, so args[0] is the command. Each branch below tests the size
    // before it reads args[0], which also covers a call without arguments.
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 5 && args[0] == "bitmap") {
            // The bitmap is complete before WriteFile opens the output, so an error in the art
            // leaves an existing output file as it was. A width or height that is not a number
            // makes std::stoi throw, which the handler below reports.
            WriteFile(args[4], Bitmap(args[1], std::stoi(args[2]), std::stoi(args[3])));
        } else if (args.size() == 3 && args[0] == "description") {
            Bytes out;
            PutUtf16z(out, Utf16(args[1]));
            WriteFile(args[2], out);
        } else if (args.size() == 6 && args[0] == "packageinfo") {
            WriteFile(args[1], PackageInfo(args[2], args[3], args[4], args[5]));
        } else if (args.size() >= 4 && args[0] == "version") {
            // With exactly four arguments the range is empty, and the record gets a string table
            // without entries.
            WriteFile(args[1], Version(args[2], args[3], std::vector<std::string>(args.begin() + 4, args.end())));
        } else {
            return Usage();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vclrc: %s\n", e.what());
        return 1;
    }
    return 0;
}
