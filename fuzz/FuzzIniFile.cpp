// TIniFile reading any bytes: the file is parsed, every section and key is
// read back, one key is written and the image is saved again. A save that
// reports success must have written the key where a fresh reader finds it,
// must have left every other value reading as before, and must have written
// every line it did not touch back byte for byte: the new file is the old
// one's lines with only the key's line replaced or added (and its section
// header when the section is new), in the old one's encoding.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vcl/core/SysUtils.h"
#include "vcl/files/IniFiles.h"

namespace {

const std::string_view Bom = "\xEF\xBB\xBF";

std::string ScratchFile() {
    static const std::string name = [] {
        char dir[] = "/tmp/fuzz-inifile-XXXXXX";
        const char* made = mkdtemp(dir);
        return std::string(made ? made : "/tmp") + "/settings.ini";
    }();
    return name;
}

void WriteFile(const std::string& name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

std::string ReadFile(const std::string& name) {
    std::string text;
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return text;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, got);
    std::fclose(f);
    return text;
}

// The lines of a file as a reader must split them: a line ends with LF,
// CR LF or a CR alone, and a run of CRs before an LF or the end of the file
// is one ending.
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        size_t next = end + 1;
        if (end < text.size() && text[end] == '\r') {
            size_t crs = end;
            while (crs < text.size() && text[crs] == '\r') ++crs;
            if (crs == text.size() || text[crs] == '\n') next = crs == text.size() ? crs : crs + 1;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = next;
    }
    return lines;
}

// UTF-16 of the given byte order (less its mark) as UTF-8; false when it is
// not valid UTF-16.
bool DecodeUtf16(std::string_view bytes, bool bigEndian, std::string& out) {
    if (bytes.size() % 2 != 0) return false;
    auto unit = [&](size_t at) {
        const auto first = static_cast<uint8_t>(bytes[at]), second = static_cast<uint8_t>(bytes[at + 1]);
        return bigEndian ? static_cast<uint32_t>(first << 8 | second) : static_cast<uint32_t>(second << 8 | first);
    };
    out.clear();
    for (size_t i = 0; i < bytes.size(); i += 2) {
        uint32_t c = unit(i);
        if (c >= 0xDC00 && c < 0xE000) return false;
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 2 >= bytes.size()) return false;
            const uint32_t low = unit(i + 2);
            if (low < 0xDC00 || low >= 0xE000) return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return true;
}

// Whether after is before with at most one line replaced by the written key
// and at most two lines (the section header and the key) added, every other
// line kept byte for byte in its order. The save writes LF endings, and a
// UTF-16 file back in UTF-16 with its mark; its lines are compared as text.
bool KeepsUntouchedLines(std::string_view before, std::string_view after) {
    const bool little = before.substr(0, 2) == "\xFF\xFE" && before.substr(2, 2) != std::string_view("\0\0", 2);
    if (little || before.substr(0, 2) == "\xFE\xFF") {
        std::string oldText, newText;
        if (after.substr(0, 2) != before.substr(0, 2)) return false;
        if (!DecodeUtf16(before.substr(2), !little, oldText) || !DecodeUtf16(after.substr(2), !little, newText))
            return false;
        return KeepsUntouchedLines(oldText, newText);
    }
    const bool bom = before.substr(0, Bom.size()) == Bom;
    if (bom != (after.substr(0, Bom.size()) == Bom)) return false;
    if (bom) {
        before.remove_prefix(Bom.size());
        after.remove_prefix(Bom.size());
    }
    if (!after.empty() && after.back() != '\n') return false;
    if (after.find('\r') != std::string_view::npos) return false;
    const std::vector<std::string_view> old = LinesOf(before), now = LinesOf(after);
    if (now.size() < old.size() || now.size() > old.size() + 2) return false;
    size_t prefix = 0;
    while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    const size_t replaced = old.size() - prefix - suffix;
    const size_t written = now.size() - prefix - suffix;
    if (replaced > 1 || written < 1 || written > 2) return false;
    for (size_t i = prefix; i < prefix + written; ++i) {
        const std::string_view line = now[i];
        const std::string_view ending = "=value";
        const bool key = line.size() > ending.size() && line.substr(line.size() - ending.size()) == ending;
        if (!key && line != "[Fuzz]") return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = ScratchFile();
    WriteFile(name, data, size);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    vcl::TIniFile ini(name);
    std::vector<vcl::String> sections, idents;
    std::vector<std::pair<std::pair<vcl::String, vcl::String>, vcl::String>> values;
    ini.ReadSections(sections);
    for (const vcl::String& section : sections) {
        ini.ReadSection(section, idents);
        for (const vcl::String& ident : idents) {
            values.push_back({{section, ident}, ini.ReadString(section, ident, "")});
            (void)ini.ReadInteger(section, ident, 0);
            (void)ini.ValueExists(section, ident);
        }
        (void)ini.SectionExists(section);
    }
    bool saved = true;
    try {
        ini.WriteString("Fuzz", "Key", "value");
        ini.UpdateFile();
    } catch (const vcl::EIniFileException&) {
        saved = false;
    }
    if (saved) {
        vcl::TIniFile again(name);
        // The key reads back, whatever else the file held.
        if (again.ReadString("Fuzz", "Key", "") != "value") __builtin_trap();
        // Every other value reads as it did.
        for (const auto& [where, value] : values) {
            if (vcl::SameText(where.first, "Fuzz") && vcl::SameText(where.second, "Key")) continue;
            if (again.ReadString(where.first, where.second, "(missing)") != value) __builtin_trap();
        }
        // Untouched lines are written back as they were.
        const std::string output = ReadFile(name);
        if (output != input && !KeepsUntouchedLines(input, output)) __builtin_trap();
    }
    std::remove(name.c_str());
    return 0;
}
