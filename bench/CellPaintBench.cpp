// What a sample costs on its whole road: SetData, the cell's paint, the
// widget's paint event and the pixels in the window's backing store; at two
// cell sizes, with text never drawn before, on areas of 16 and 64 cells, in
// the plain Qt way for comparison, and against the floor of writing and
// copying the same pixels once, all in one run.
//
//   corvane_bench [benchmark options]      the benchmarks
//   corvane_bench --paints=N [--size=WxH]  exactly N whole-path samples of
//                                          one cell (for callgrind.sh)
//   --platform=NAME   the Qt platform (offscreen unless given; xcb needs a
//                     display, as under Xvfb)
//   --dpr=2           a device pixel ratio of 2 (QT_SCALE_FACTOR): the
//                     canvas draws in device pixels, copied one to one
//                     into the backing store
//
// On the console, the table ends with the whole road's ratios to the floor
// of the same size measured in the same run (the medians when repeated),
// beside their targets: machines differ in their floor, the ratios are what
// a target can say.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchScene.h"
#include "bench/PlainCell.h"

using namespace corvane_bench;

namespace {

// A cycle of samples, as a slowly moving input gives them.
std::vector<double> Samples() {
    std::vector<double> samples;
    for (int i = 0; i < 64; ++i) samples.push_back(100 + 90 * std::sin(i * 0.1));
    return samples;
}

bool Usable(benchmark::State& state, const Scene& scene) {
    const std::string problem = scene.Problem();
    if (problem.empty()) return true;
    state.SkipWithError(problem.c_str());
    return false;
}

// Checks after a run that every sample reached the cell's paint event and
// the backing store shows the cell's last picture.
void CheckDelivered(benchmark::State& state, const Scene& scene, long paintEvents, long wanted) {
    if (paintEvents < wanted)
        state.SkipWithError("a sample did not reach the widget's paint event");
    else if (!scene.BackingStoreShows(scene.Cell()) && qApp->devicePixelRatio() == 1.0)
        state.SkipWithError("the backing store does not show the cell's picture");
    state.counters["paint_events"] = benchmark::Counter(double(paintEvents) / double(state.iterations()));
}

// Resident memory per cell of 200 x 120: what an area of 64 shown cells,
// after a cycle of samples, adds to the process, the window's backing store
// included (Qt keeps one for the window, 4 bytes per device pixel). With
// distinct items a sample changes one cell; with one item in every cell
// each sample has 64 new pictures on their way to the screen at once. Runs
// first, after a one-cell scene has loaded the fonts and glyphs, so that
// no memory freed by other benchmarks is counted as reused.
void ResidentPerCell(benchmark::State& state) {
    for (auto _ : state) {
        {
            Scene warm(1, 1, 200, 120, true);
            warm.Sample(50);
        }
        malloc_trim(0);
        const long before = ResidentBytes();
        Scene scene(8, 8, 200, 120, state.range(0) != 0);
        if (!Usable(state, scene)) return;
        // A second of samples: what building the area took for a moment
        // is given back.
        QElapsedTimer timer;
        timer.start();
        for (std::size_t i = 0; timer.elapsed() < 1100; ++i) {
            scene.Sample(Samples()[i % 64]);
            usleep(2000);
        }
        for (double v : Samples()) scene.Sample(v);
        const double cells = scene.Cells();
        state.counters["kB_per_cell"] = double(ResidentBytes() - before) / 1024.0 / cells;
        // What stays once the heap has given back the memory it keeps free.
        malloc_trim(0);
        state.counters["kB_per_cell_trimmed"] = double(ResidentBytes() - before) / 1024.0 / cells;
        state.counters["backing_store_kB_per_cell"] = double(scene.BackingStoreBytes()) / 1024.0 / cells;
    }
}
BENCHMARK(ResidentPerCell)
    ->ArgName("one_item")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

// Samples the scene once per iteration, after a round that fills the
// history and the caches; returns the paint events the timed samples
// reached.
long TimeSamples(benchmark::State& state, Scene& scene) {
    const std::vector<double> samples = Samples();
    for (double v : samples) scene.Sample(v);
    const long before = scene.PaintEvents();
    std::size_t next = 0;
    for (auto _ : state) {
        scene.Sample(samples[next]);
        next = (next + 1) % samples.size();
    }
    return scene.PaintEvents() - before;
}

// One cell, a new sample each time: SetData to the pixels in the backing
// store.
void WholePath(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Scene scene(1, 1, width, height);
    if (!Usable(state, scene)) return;
    const long delivered = TimeSamples(state, scene);
    CheckDelivered(state, scene, delivered, static_cast<long>(state.iterations()));
}
BENCHMARK(WholePath)->Args({200, 120})->Args({400, 240})->UseRealTime()->Unit(benchmark::kMicrosecond);

// The cell's Paint alone (composition and the copy onto its surface), for
// the share of the whole path that is the painter's.
void CellPaint(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Scene scene(1, 1, width, height);
    if (!Usable(state, scene)) return;
    TValueData* data = scene.Data();
    const std::vector<double> samples = Samples();
    std::size_t next = 0;
    TValueItem item = data->GetItem(1);
    for (auto _ : state) {
        // A new value outside the timing (SetItem repaints nothing), so that
        // every paint composes.
        state.PauseTiming();
        item.Value = samples[next];
        next = (next + 1) % samples.size();
        data->SetItem(1, item);
        state.ResumeTiming();
        scene.Cell()->Paint();
    }
}
BENCHMARK(CellPaint)->Args({200, 120})->Args({400, 240})->Unit(benchmark::kMicrosecond);

// A whole path whose value, average and sizing texts were never drawn
// before: "%7.3f" of a value that moves by 0.001 every sample.
void FreshText(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Scene scene(1, 1, width, height, false, "%7.3f");
    if (!Usable(state, scene)) return;
    const long before = scene.PaintEvents();
    long i = 0;
    for (auto _ : state) {
        scene.Sample(1.0 + std::fmod(0.001 * double(i++), 198.0));
    }
    CheckDelivered(state, scene, scene.PaintEvents() - before, static_cast<long>(state.iterations()));
}
BENCHMARK(FreshText)->Args({200, 120})->Args({400, 240})->UseRealTime()->Unit(benchmark::kMicrosecond);

// Timed by the wall clock: under a real X server part of the road runs in
// the server's process.
//
// One sample on an area of cells of 200 x 120, including the repaint. With
// distinct items (as a host shows them) the sample changes one cell; with
// one item in every cell it changes them all.
void Sample(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool oneItem = state.range(1) != 0;
    Scene scene(side, side, 200, 120, oneItem);
    if (!Usable(state, scene)) return;
    const long delivered = TimeSamples(state, scene);
    const long changed = oneItem ? scene.Cells() : 1;
    CheckDelivered(state, scene, delivered, changed * static_cast<long>(state.iterations()));
    state.counters["samples_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Sample)
    ->ArgNames({"cells_side", "one_item"})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({8, 0})
    ->Args({8, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The cell drawn with plain QPainter calls in its widget's paint event,
// the same road from a new sample to the backing store.
void PlainQPainter(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    QWidget window;
    window.setGeometry(0, 0, width + 8, height + 8);
    auto* cell = new PlainCell;
    cell->setParent(&window);
    cell->setGeometry(4, 4, width, height);
    window.show();
    const std::vector<double> samples = Samples();
    TValueItem item = BusyItem(1, 0.3);
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    std::size_t next = 0;
    for (auto _ : state) {
        item.Value = samples[next];
        next = (next + 1) % samples.size();
        cell->SetItem(item);
        Scene::DeliverUpdates();
    }
}
BENCHMARK(PlainQPainter)->Args({200, 120})->Args({400, 240})->UseRealTime()->Unit(benchmark::kMicrosecond);

// The floor: writing every pixel of the cell once and copying them once.
void Floor(benchmark::State& state) {
    const std::size_t pixels = static_cast<std::size_t>(state.range(0)) * static_cast<std::size_t>(state.range(1));
    std::vector<std::uint32_t> bitmap(pixels), surface(pixels);
    for (auto _ : state) {
        std::memset(bitmap.data(), 0x7F, pixels * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
        std::memcpy(surface.data(), bitmap.data(), pixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Floor)->Args({200, 120})->Args({400, 240})->Unit(benchmark::kMicrosecond);

// Kept out of line so that callgrind can count exactly what it runs.
__attribute__((noinline)) void RunSamples(Scene& scene, const std::vector<double>& samples, long count) {
    for (long i = 0; i < count; ++i) scene.Sample(samples[static_cast<std::size_t>(i) % samples.size()]);
}

// --paints=N [--size=WxH]: N whole-path samples after a cycle that warms
// the caches.
int PaintsOnly(long count, int width, int height) {
    Scene scene(1, 1, width, height);
    if (!scene.Problem().empty()) {
        std::fprintf(stderr, "corvane_bench: %s\n", scene.Problem().c_str());
        return 1;
    }
    const std::vector<double> samples = Samples();
    for (double v : samples) scene.Sample(v);
    const long before = scene.PaintEvents();
    RunSamples(scene, samples, count);
    if (scene.PaintEvents() - before != count) {
        std::fprintf(stderr, "corvane_bench: %ld paint events for %ld samples\n", scene.PaintEvents() - before, count);
        return 1;
    }
    return 0;
}

// The console's table, then the ratios of the whole road to the floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate;
            if (median && run.aggregate_name != "median") continue;
            Time& time = FTimes[run.run_name.function_name + "/" + run.run_name.args];
            // A median stands for its repetitions; without repetitions the
            // one run is all there is.
            if (time.Median && !median) continue;
            time.Seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            time.Median = median;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        struct Target {
            const char* Name;
            const char* Args;
            double Most;  // 0: no target
        };
        const Target targets[] = {{"WholePath", "200/120", 5.5},
                                  {"WholePath", "400/240", 2.6},
                                  {"FreshText", "200/120", 6.7},
                                  {"FreshText", "400/240", 0}};
        std::ostream& out = GetOutputStream();
        bool header = false;
        for (const Target& target : targets) {
            const auto road = FTimes.find(std::string(target.Name) + "/" + target.Args);
            const auto floor = FTimes.find(std::string("Floor/") + target.Args);
            if (road == FTimes.end() || floor == FTimes.end() || floor->second.Seconds <= 0) continue;
            if (!header) {
                out << "\nThe whole road against the floor of the same size, in this run (wall time"
                    << (floor->second.Median ? ", medians" : "") << "):\n";
                header = true;
            }
            const double ratio = road->second.Seconds / floor->second.Seconds;
            char line[200];
            std::snprintf(line, sizeof line, "  %-10s %-8s %6.2f us / %5.2f us = %5.2f x floor", target.Name,
                          target.Args, road->second.Seconds * 1e6, floor->second.Seconds * 1e6, ratio);
            out << line;
            if (target.Most > 0) {
                std::snprintf(line, sizeof line, "   target <= %.1f x   %s", target.Most,
                              ratio <= target.Most ? "ok" : "MISSED");
                out << line;
            }
            out << "\n";
        }
    }

private:
    struct Time {
        double Seconds = 0;
        bool Median = false;
    };
    std::map<std::string, Time> FTimes;
};

bool StartsWith(const char* arg, const char* prefix) { return std::strncmp(arg, prefix, std::strlen(prefix)) == 0; }

}  // namespace

int main(int argc, char** argv) {
    long paints = -1;
    int width = 200, height = 120;
    std::string platform = "offscreen";
    int dpr = 1;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && StartsWith(argv[i], "--paints=")) {
            paints = std::strtol(argv[i] + 9, nullptr, 10);
        } else if (i > 0 && StartsWith(argv[i], "--size=")) {
            if (std::sscanf(argv[i] + 7, "%dx%d", &width, &height) != 2 || width < 0 || height < 0) {
                std::fprintf(stderr, "corvane_bench: --size=WxH expected\n");
                return 2;
            }
        } else if (i > 0 && StartsWith(argv[i], "--platform=")) {
            platform = argv[i] + 11;
        } else if (i > 0 && StartsWith(argv[i], "--dpr=")) {
            dpr = static_cast<int>(std::strtol(argv[i] + 6, nullptr, 10));
            if (dpr < 1 || dpr > 4) {
                std::fprintf(stderr, "corvane_bench: --dpr=1..4 expected\n");
                return 2;
            }
        } else {
            rest.push_back(argv[i]);
        }
    }
    // A screen large enough for 64 cells, at 96 dpi and the ratio asked for;
    // everything else as in the product.
    QTemporaryDir scratch;
    if (platform == "offscreen") {
        const QString config = scratch.path() + "/offscreen.json";
        QFile f(config);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"windowFrameMargins": false, "screens": [{"name": "screen0", "x": 0, "y": 0, )"
                    R"("width": 3840, "height": 2160, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
        f.close();
        platform += ":configfile=" + config.toStdString();
    }
    // Qt's own scaling, which gives the window a backing store in device
    // pixels on every platform.
    if (dpr != 1)
        setenv("QT_SCALE_FACTOR", std::to_string(dpr).c_str(), 1);
    else
        unsetenv("QT_SCALE_FACTOR");
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    unsetenv("QT_QPA_PLATFORMTHEME");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    if (paints >= 0) return PaintsOnly(paints, width, height);

    // The ratios on the console only: another format is for a program to
    // read, and it has the times.
    bool console = true;
    for (int i = 1; i < static_cast<int>(rest.size()); ++i)
        if (StartsWith(rest[static_cast<std::size_t>(i)], "--benchmark_format=") &&
            std::strcmp(rest[static_cast<std::size_t>(i)] + 19, "console") != 0)
            console = false;
    int benchArgc = static_cast<int>(rest.size());
    benchmark::Initialize(&benchArgc, rest.data());
    if (benchmark::ReportUnrecognizedArguments(benchArgc, rest.data())) return 1;
    benchmark::AddCustomContext("platform", QApplication::platformName().toStdString());
    benchmark::AddCustomContext("device_pixel_ratio", std::to_string(app.devicePixelRatio()));
    if (console) {
        RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                     : benchmark::ConsoleReporter::OO_None);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
