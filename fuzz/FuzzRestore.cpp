// RestoreColors, RestoreOptions and RestoreItems reading any value for their
// keys, with items registered. The input holds three values separated by
// line breaks (colours, options of item 1, an area's items). The documented
// outcome of a malformed value is EConvertError; nothing else may escape.
#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "components/untCorvane.h"
#include "vcl/files/IniFiles.h"

using namespace untCorvane;

namespace {

std::string SettingsFile() { return vcl::ChangeFileExt(vcl::ExecutablePath(), ".ini"); }

// The three values without line breaks: the settings writer refuses them,
// and a value read from a file never holds one.
std::string Field(const uint8_t*& data, size_t& size) {
    std::string out;
    while (size > 0) {
        const char c = static_cast<char>(*data++);
        --size;
        if (c == '\n') break;
        if (c != '\r') out.push_back(c);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string colors = Field(data, size);
    const std::string options = Field(data, size);
    const std::string items = Field(data, size);
    std::remove(SettingsFile().c_str());
    try {
        vcl::TIniFile ini(SettingsFile());
        ini.WriteString("ValueData", "Colors", colors);
        ini.WriteString("ValueData", "Options1", options);
        ini.WriteString("ValueData", "Options2", items);
        ini.WriteString("Corvane", "Items", items);
        ini.UpdateFile();
    } catch (const vcl::EIniFileException&) {
        return 0;  // a value the file cannot hold (a key line read as a header)
    }
    vcl::TWinControl window(nullptr);
    window.SetBounds(0, 0, 300, 200);
    auto* valueData = new TValueData(&window);
    valueData->AddItem(1, "First", "The first item", "%3.0f");
    valueData->AddItem(2, "Second", "The second item", "%2.1f");
    valueData->RestoreColors();
    try {
        valueData->RestoreOptions();
    } catch (const vcl::EConvertError&) {
    }
    auto* area = new TCorvane(&window);
    area->SetBounds(0, 0, 300, 200);
    area->SetData(valueData);
    try {
        area->RestoreItems();
    } catch (const vcl::EConvertError&) {
    }
    area->Update();
    // What was restored must save again.
    area->SaveItems();
    valueData->SaveOptions();
    valueData->SaveColors();
    std::remove(SettingsFile().c_str());
    return 0;
}
