// What a cell's paint costs: one cell with every option at two sizes, one
// sample that repaints an area of 4 x 4 cells, and the floor of writing and
// copying the same pixels once.
//
//   corvane_bench [benchmark options]     the benchmarks
//   corvane_bench --paints=N [--size=WxH] exactly N paints of one cell (for
//                                         callgrind; see callgrind.sh)
#include <QApplication>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "components/untCorvane.h"

using namespace untCorvane;

namespace {

void DrainEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// An item with every option on, a caption and a history of varied samples,
// so that every stage of the paint has work to do.
TValueItem BusyItem(Integer id, double phase) {
    TValueItem item;
    item.ID = id;
    item.Caption = "Load " + std::to_string(id);
    item.DisplayFormat = "%3.0f";
    item.Minimum = 0;
    item.Maximum = 200;
    item.Step = 25;
    for (Integer i = 0; i < HistoryLength; ++i)
        item.History[static_cast<std::size_t>(i)] = 100 + 80 * std::sin(phase + i * 0.45) + 15 * std::cos(i * 1.7);
    // The newest sample is the value: three digits, as most values show.
    item.Value = 137 + 40 * std::sin(phase);
    item.History[HistoryLength - 1] = item.Value;
    double sum = 0;
    for (double v : item.History) sum += v;
    item.Average = sum / HistoryLength;
    item.Options = TValueOptions{voBar,         voBarGrid,    voBarAvg,      voHistory,
                                 voHistoryGrid, voHistoryAvg, voHistoryLeft, voMinMax};
    return item;
}

// A shown window holding one area of rows x columns cells, each with a
// client area of width x height, bound to a data component whose items
// 1 .. rows * columns are busy.
class Scene {
public:
    Scene(int rows, int columns, int width, int height, bool shown = true) {
        FWindow = std::make_unique<TWinControl>(nullptr);
        FWindow->SetBounds(0, 0, columns * (width + 8), rows * (height + 8));
        if (shown) FWindow->Show();
        FData = new TValueData(FWindow.get());
        for (int i = 1; i <= rows * columns; ++i) {
            FData->AddItem(i, "Load", "", "%3.0f");
            FData->SetItem(i, BusyItem(i, i * 0.3));
        }
        FArea = new TCorvane(FWindow.get());
        FArea->SetBounds(0, 0, columns * (width + 8), rows * (height + 8));
        FArea->SetData(FData);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) FArea->AddCellAt(r, 1 + r * columns + c);
        DrainEvents();
    }
    ~Scene() {
        FWindow.reset();
        DrainEvents();
    }
    TValueCell* Cell(int row = 0, int column = 0) const { return FArea->Rows(row)->Cells(column); }
    TValueData* Data() const { return FData; }
    bool HasClient(int width, int height) const {
        return Cell()->ClientRect() == Rect(0, 0, width, height);
    }

private:
    std::unique_ptr<TWinControl> FWindow;
    TValueData* FData = nullptr;
    TCorvane* FArea = nullptr;
};

void CellPaint(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Scene scene(1, 1, width, height);
    if (!scene.HasClient(width, height)) {
        state.SkipWithError("the cell does not have the client size asked for");
        return;
    }
    TValueCell* cell = scene.Cell();
    cell->Paint();
    for (auto _ : state) cell->Paint();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CellPaint)->Args({200, 120})->Args({400, 240})->Unit(benchmark::kMicrosecond);

// One sample: SetData repaints all 16 cells of the bound area. With the
// window shown, as in the product, the area's own Update may also repaint
// the window's widgets through Qt; with it hidden only the cells' paints
// are measured.
void SetData16(benchmark::State& state) {
    Scene scene(4, 4, 200, 120, state.range(0) != 0);
    if (!scene.HasClient(200, 120)) {
        state.SkipWithError("the cells do not have the client size asked for");
        return;
    }
    TValueData* data = scene.Data();
    // A cycle of samples, as a slowly moving input gives them.
    std::vector<double> samples;
    for (int i = 0; i < 64; ++i) samples.push_back(100 + 90 * std::sin(i * 0.1));
    for (double v : samples) data->SetData(1, v);
    std::size_t next = 0;
    for (auto _ : state) {
        data->SetData(1, samples[next]);
        next = (next + 1) % samples.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["paints"] = benchmark::Counter(16.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(SetData16)->ArgName("shown")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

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
__attribute__((noinline)) void RunPaints(TValueCell* cell, long count) {
    for (long i = 0; i < count; ++i) cell->Paint();
}

// --paints=N [--size=WxH]: N paints after one that warms the caches.
int PaintsOnly(long count, int width, int height) {
    Scene scene(1, 1, width, height);
    if (!scene.HasClient(width, height)) {
        std::fprintf(stderr, "corvane_bench: no cell of %d x %d\n", width, height);
        return 1;
    }
    scene.Cell()->Paint();
    RunPaints(scene.Cell(), count);
    return 0;
}

bool StartsWith(const char* arg, const char* prefix) { return std::strncmp(arg, prefix, std::strlen(prefix)) == 0; }

}  // namespace

int main(int argc, char** argv) {
    long paints = -1;
    int width = 200, height = 120;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && StartsWith(argv[i], "--paints=")) {
            paints = std::strtol(argv[i] + 9, nullptr, 10);
        } else if (i > 0 && StartsWith(argv[i], "--size=")) {
            if (std::sscanf(argv[i] + 7, "%dx%d", &width, &height) != 2 || width < 0 || height < 0) {
                std::fprintf(stderr, "corvane_bench: --size=WxH expected\n");
                return 2;
            }
        } else {
            rest.push_back(argv[i]);
        }
    }
    // Headless, as the test suite runs; everything else as in the product.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    if (paints >= 0) return PaintsOnly(paints, width, height);

    int benchArgc = static_cast<int>(rest.size());
    benchmark::Initialize(&benchArgc, rest.data());
    if (benchmark::ReportUnrecognizedArguments(benchArgc, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
