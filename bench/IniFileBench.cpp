// What listing a settings file's sections and keys costs as the file grows:
// both lists must stay linear in the number of names (100,000 sections once
// took 20 s), and so must reading a file of that size.
//
//   corvane_ini_bench [benchmark options]
#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

#include "vcl/files/IniFiles.h"

namespace {

// A file of count sections "[Section<i>]", each with one key, or of one
// section with count keys.
std::string WriteFile(const QTemporaryDir& dir, const std::string& text) {
    const std::string path = dir.filePath("bench.ini").toStdString();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

std::string ManySections(std::int64_t count) {
    std::string text;
    for (std::int64_t i = 0; i < count; ++i) text += "[Section" + std::to_string(i) + "]\nk=v\n";
    return text;
}

std::string ManyKeys(std::int64_t count) {
    std::string text = "[Section]\n";
    for (std::int64_t i = 0; i < count; ++i) text += "Key" + std::to_string(i) + "=v\n";
    return text;
}

void BM_ReadSections(benchmark::State& state) {
    QTemporaryDir dir;
    const vcl::TIniFile ini(WriteFile(dir, ManySections(state.range(0))));
    std::vector<vcl::String> sections;
    for (auto _ : state) {
        ini.ReadSections(sections);
        benchmark::DoNotOptimize(sections.data());
    }
    if (sections.size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("wrong section count");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadSections)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ReadSection(benchmark::State& state) {
    QTemporaryDir dir;
    const vcl::TIniFile ini(WriteFile(dir, ManyKeys(state.range(0))));
    std::vector<vcl::String> idents;
    for (auto _ : state) {
        ini.ReadSection("Section", idents);
        benchmark::DoNotOptimize(idents.data());
    }
    if (idents.size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("wrong key count");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadSection)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ReadFile(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = WriteFile(dir, ManySections(state.range(0)));
    for (auto _ : state) {
        const vcl::TIniFile ini(path);
        benchmark::DoNotOptimize(&ini);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadFile)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
