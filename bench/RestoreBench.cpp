// What restoring a stored layout costs, and freeing it again: one row of
// many cells, many rows of ten cells, each restored from the settings file
// by RestoreItems into an area of a shown window, as a host restores it.
//
//   corvane_restore_bench [benchmark options]
//
// RestoreCells/cells:N is one row of N cells, RestoreRows/rows:R one of R
// rows of ten cells each; Free... frees such an area once the event loop has
// shown it, SaveCells saves one. Only the restore (or the free, or the
// save) is timed: making the window, the area and the settings file is not.
// shown_ms is what the event loop takes afterwards to show the new cells.
// The application starts as a vcl program's does (Application->Initialize,
// with Qt's own message loop); CORVANE_EVENT_LOOP=glib measures it on
// GLib's loop, which a Qt program that makes its own QApplication has.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "components/untCorvane.h"
#include "vcl/core/SysUtils.h"
#include "vcl/files/IniFiles.h"
#include "vcl/forms/Forms.h"

using namespace untCorvane;

namespace {

void DrainEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The "Items" value of rows x columns cells, the cells showing items 1 and 2
// in turn.
String ItemsValue(int rows, int columns) {
    String value;
    value.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns) * 6);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (!value.empty()) value += ' ';
            value += std::to_string(r) + "." + std::to_string(1 + (r + c) % 2);
        }
    return value;
}

void WriteLayout(int rows, int columns) {
    TIniFile ini(ChangeFileExt(ExecutablePath(), ".ini"));
    ini.WriteString("Bench", "Items", ItemsValue(rows, columns));
    ini.UpdateFile();
}

// A shown window the size of a large form with a data component of two
// items; areas come and go in it.
class Host {
public:
    Host() {
        FWindow = std::make_unique<TWinControl>(nullptr);
        FWindow->SetBounds(0, 0, 1000, 700);
        FWindow->Show();
        FData = new TValueData(FWindow.get());
        FData->AddItem(1, "First", "This is the first item", "%3.0f");
        FData->AddItem(2, "Second", "This is the second item", "%2.1f");
        DrainEvents();
    }
    ~Host() {
        FWindow.reset();
        DrainEvents();
    }

    TCorvane* NewArea() {
        auto* area = new TCorvane(FWindow.get());
        area->SetAlign(alClient);
        area->SetData(FData);
        area->SetIniSection("Bench");
        return area;
    }

private:
    std::unique_ptr<TWinControl> FWindow;
    TValueData* FData = nullptr;
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Run(benchmark::State& state, int rows, int columns, bool timeTheFree) {
    WriteLayout(rows, columns);
    Host host;
    for (auto _ : state) {
        TCorvane* area = host.NewArea();
        auto start = std::chrono::steady_clock::now();
        area->RestoreItems();
        const double restore = Seconds(start);
        if (area->RowCount() != rows || area->Rows(rows - 1)->CellCount() != columns) {
            state.SkipWithError("the layout did not restore");
            delete area;
            break;
        }
        // What the event loop does next (polishing and painting the new
        // widgets) happens before anyone can free the area again.
        start = std::chrono::steady_clock::now();
        DrainEvents();
        const double shown = Seconds(start);
        start = std::chrono::steady_clock::now();
        delete area;
        const double free = Seconds(start);
        state.SetIterationTime(timeTheFree ? free : restore);
        state.counters["shown_ms"] += shown * 1e3;
        DrainEvents();
    }
    state.counters["shown_ms"] /= static_cast<double>(state.iterations());
    state.counters["cells"] = rows * columns;
}

// Saving the layout, as a host does before it frees the area.
void SaveCells(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    WriteLayout(1, cells);
    Host host;
    TCorvane* area = host.NewArea();
    area->RestoreItems();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        area->SaveItems();
        state.SetIterationTime(Seconds(start));
    }
    delete area;
    state.counters["cells"] = cells;
}

void RestoreCells(benchmark::State& state) { Run(state, 1, static_cast<int>(state.range(0)), false); }
void RestoreRows(benchmark::State& state) { Run(state, static_cast<int>(state.range(0)), 10, false); }
void FreeCells(benchmark::State& state) { Run(state, 1, static_cast<int>(state.range(0)), true); }
void FreeRows(benchmark::State& state) { Run(state, static_cast<int>(state.range(0)), 10, true); }

BENCHMARK(RestoreCells)
    ->ArgName("cells")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RestoreRows)->ArgName("rows")->Arg(100)->Arg(999)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FreeCells)->ArgName("cells")->Arg(1000)->Arg(10000)->Arg(20000)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(SaveCells)->ArgName("cells")->Arg(10000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FreeRows)->ArgName("rows")->Arg(100)->Arg(999)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Headless, as the test suite runs; everything else as in the product.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(ChangeFileExt(ExecutablePath(), ".ini").c_str());
    return 0;
}
