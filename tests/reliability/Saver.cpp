// A program that saves a settings file over and over and prints each
// generation once its save has completed, for the kill and concurrency
// tests.
//
//   settings_saver ini FILE [COUNT]
//     Each generation g writes the keys of the sections [A] and [B] (gen=g
//     and twenty lines that name g) with one TIniFile and one UpdateFile.
//     The first generation follows the one in the file, so a saver started
//     again after a kill carries on. It prints "ready" before the first
//     save. Without COUNT it runs until killed.
//   settings_saver keys FILE PREFIX COUNT
//     Save i (from 1 to COUNT) adds the key PREFIX<i>=<i> to the section
//     [Keys] with one TIniFile and one UpdateFile, so that two savers of
//     one file lose nothing of each other only when they exclude each
//     other.
//   settings_saver components SUFFIX COUNT
//     Each generation g sets the first bar colour of a data component
//     (section "Data<SUFFIX>") and the item of an area's one cell (section
//     "Area<SUFFIX>") to g, then saves them with SaveColors and SaveItems,
//     in the settings file next to this program.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "components/untCorvane.h"
#include "vcl/files/IniFiles.h"

using namespace untCorvane;

namespace {

constexpr int KeysPerSection = 20;

std::string Line(long long generation, int key) {
    // Long enough that a torn write would show inside a line.
    return "generation " + std::to_string(generation) + " key " + std::to_string(key) +
           " ................................................................";
}

int SaveIni(const std::string& file, long long count) {
    long long generation = vcl::TIniFile(file).ReadInteger("A", "gen", 0);
    std::printf("ready\n");
    std::fflush(stdout);
    for (long long done = 0; count < 0 || done < count; ++done) {
        ++generation;
        vcl::TIniFile ini(file);
        for (const char* section : {"A", "B"}) {
            ini.WriteString(section, "gen", std::to_string(generation));
            for (int k = 0; k < KeysPerSection; ++k)
                ini.WriteString(section, "k" + std::to_string(k), Line(generation, k));
        }
        ini.UpdateFile();
        std::printf("%lld\n", generation);
        std::fflush(stdout);
    }
    return 0;
}

int SaveKeys(const std::string& file, const std::string& prefix, long long count) {
    for (long long i = 1; i <= count; ++i) {
        vcl::TIniFile ini(file);
        ini.WriteString("Keys", prefix + std::to_string(i), std::to_string(i));
        ini.UpdateFile();
    }
    return 0;
}

int SaveComponents(int argc, char** argv, const std::string& suffix, long long count) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    TWinControl window(nullptr);
    window.SetBounds(0, 0, 200, 100);
    auto* data = new TValueData(&window);
    data->SetIniSection("Data" + suffix);
    data->AddItem(1, "First", "The first item", "%3.0f");
    auto* area = new TCorvane(&window);
    area->SetBounds(0, 0, 200, 100);
    area->SetData(data);
    area->SetIniSection("Area" + suffix);
    area->AddCellAt(0, 1);
    for (long long generation = 1; generation <= count; ++generation) {
        data->FBarLeftColor = static_cast<TColor>(generation);
        area->Rows(0)->Cells(0)->SetID(static_cast<Integer>(generation));
        data->SaveColors();
        area->SaveItems();
        std::printf("%lld\n", generation);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc >= 3 && std::strcmp(argv[1], "ini") == 0)
            return SaveIni(argv[2], argc >= 4 ? std::atoll(argv[3]) : -1);
        if (argc >= 5 && std::strcmp(argv[1], "keys") == 0) return SaveKeys(argv[2], argv[3], std::atoll(argv[4]));
        if (argc >= 4 && std::strcmp(argv[1], "components") == 0)
            return SaveComponents(argc, argv, argv[2], std::atoll(argv[3]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: settings_saver ini FILE [COUNT] | keys FILE PREFIX COUNT | components SUFFIX COUNT\n");
    return 2;
}
