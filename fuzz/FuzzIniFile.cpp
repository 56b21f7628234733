// TIniFile reading any bytes: the file is parsed, every section and key is
// read back, one key is written and the image is saved again; a save that
// reports success must have written the key where a fresh reader finds it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "vcl/IniFiles.h"

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = ScratchFile();
    WriteFile(name, data, size);
    vcl::TIniFile ini(name);
    std::vector<vcl::String> sections, idents;
    ini.ReadSections(sections);
    for (const vcl::String& section : sections) {
        ini.ReadSection(section, idents);
        for (const vcl::String& ident : idents) {
            (void)ini.ReadString(section, ident, "");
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
    // A save that reports success must have written the key so that it
    // reads back, whatever else the file held.
    if (saved) {
        vcl::TIniFile again(name);
        if (again.ReadString("Fuzz", "Key", "") != "value") __builtin_trap();
    }
    std::remove(name.c_str());
    return 0;
}
