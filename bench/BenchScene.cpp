/*
 * Puts up a window with a grid of cells bound to one data component and pushes samples through it
 * synchronously. The constructor fills the items, adds the cells, attaches the paint counter and
 * pumps events until the window is exposed or the wait runs out, so Problem() has to be asked
 * before anything is measured. Sample() then sets a value and delivers the posted repaint before
 * it returns, after which the paint count and the backing store can be read.
 */
#include "bench/BenchScene.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace corvane_bench {

TValueItem BusyItem(Integer id, double phase, const String& format) {
    TValueItem item;
    item.ID = id;
    item.Caption = "Load " + std::to_string(id);
    item.DisplayFormat = format;
    item.Minimum = 0;
    item.Maximum = 200;
    item.Step = 25;
    // The two waves stray at most 95 from 100, so these samples stay between 5 and 195, inside the
    // item's range of 0 to 200.
    for (Integer i = 0; i < HistoryLength; ++i)
        item.History[static_cast<std::size_t>(i)] = 100 + 80 * std::sin(phase + i * 0.45) + 15 * std::cos(i * 1.7);
    // The newest sample is the value: three digits, as most values show.
    item.Value = 137 + 40 * std::sin(phase);
    // Stored before the sum, so that the average counts the shown value and not the wave sample it
    // replaces.
    item.History[HistoryLength - 1] = item.Value;
    double sum = 0;
    for (double v : item.History) sum += v;
    item.Average = sum / HistoryLength;
    item.Options =
        TValueOptions{voBar, voBarGrid, voBarAvg, voHistory, voHistoryGrid, voHistoryAvg, voHistoryLeft, voMinMax};
    return item;
}

// Counts before the widget handles the event; returning false lets the event go on to the widget,
// so it still paints.
bool PaintCounter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint) ++Count;
    return false;
}

Scene::Scene(int rows, int columns, int width, int height, bool oneItem, const String& format)
    : FRows(rows), FColumns(columns), FWidth(width), FHeight(height) {
    // A cell's outer size is its client area and a border of 4 on each side.
    const int outerWidth = columns * (width + 8), outerHeight = rows * (height + 8);
    FWindow = std::make_unique<TWinControl>(nullptr);
    FWindow->SetBounds(0, 0, outerWidth, outerHeight);
    FData = new TValueData(FWindow.get());
    const int items = oneItem ? 1 : rows * columns;
    for (int i = 1; i <= items; ++i) {
        FData->AddItem(i, "Load", "", format);
        FData->SetItem(i, BusyItem(i, i * 0.3, format));
    }
    FArea = new TCorvane(FWindow.get());
    FArea->SetBounds(0, 0, outerWidth, outerHeight);
    FArea->SetData(FData);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) FArea->AddCellAt(r, oneItem ? 1 : 1 + r * columns + c);
    // Attached before Show, so first paints count too. The count is a running total: a caller
    // subtracts an earlier reading.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) Cell(r, c)->Widget()->installEventFilter(&FCounter);
    FWindow->Show();
    WaitUntilExposed(*FWindow);
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

Scene::~Scene() {
    // Reset by hand because FCounter is declared after FWindow and would otherwise be destroyed
    // first, while the widgets it watches still exist.
    FWindow.reset();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TValueCell* Scene::Cell(int row, int column) const { return FArea->Rows(row)->Cells(column); }

std::string Scene::Problem() const {
    for (int r = 0; r < FRows; ++r)
        for (int c = 0; c < FColumns; ++c)
            if (Cell(r, c)->ClientRect() != Rect(0, 0, FWidth, FHeight))
                return "a cell does not have the client size asked for";
    if (!FWindow->Widget()->windowHandle() || !FWindow->Widget()->windowHandle()->isExposed())
        return "the window is not exposed";
    return {};
}

void Scene::DeliverUpdates() { QCoreApplication::sendPostedEvents(); }

void Scene::Sample(double value) {
    FData->SetData(1, value);
    DeliverUpdates();
}

bool Scene::BackingStoreShows(TValueCell* cell) const {
    QWidget* window = FWindow->Widget();
    QBackingStore* store = window->backingStore();
    // The cast below holds only for a raster store, so any other paint device counts as a
    // mismatch.
    if (!store || !store->paintDevice() || store->paintDevice()->devType() != QInternal::Image) return false;
    const QImage& image = *static_cast<const QImage*>(store->paintDevice());
    if (image.devicePixelRatio() != 1.0) return false;
    const QImage& surface = cell->Surface();
    const TPoint origin = cell->ClientOrigin();
    const QPoint at = cell->Widget()->mapTo(window, QPoint(origin.X, origin.Y));
    // The rows below are read through raw pointers, so a cell reaching past the image has to be
    // turned away first.
    if (at.x() < 0 || at.y() < 0 || at.x() + surface.width() > image.width() ||
        at.y() + surface.height() > image.height())
        return false;
    for (int y = 0; y < surface.height(); ++y) {
        const auto* want = reinterpret_cast<const QRgb*>(surface.constScanLine(y));
        const auto* have = reinterpret_cast<const QRgb*>(image.constScanLine(at.y() + y)) + at.x();
        // The mask drops the alpha byte: only the three colour bytes have to match.
        for (int x = 0; x < surface.width(); ++x)
            if ((want[x] & 0xFFFFFFu) != (have[x] & 0xFFFFFFu)) return false;
    }
    return true;
}

long Scene::BackingStoreBytes() const {
    QBackingStore* store = FWindow->Widget()->backingStore();
    if (!store || !store->paintDevice() || store->paintDevice()->devType() != QInternal::Image) return 0;
    return static_cast<long>(static_cast<const QImage*>(store->paintDevice())->sizeInBytes());
}

void WaitUntilExposed(TWinControl& window) {
    QElapsedTimer timer;
    timer.start();
    QWindow* handle = window.Widget()->windowHandle();
    // After 5 seconds the wait ends without an error; Problem() is what reports a window that is
    // still hidden.
    while (handle && !handle->isExposed() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        usleep(1000);
    }
}

long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second field counts resident pages: 1000 pages of 4096 bytes give 4,096,000. A
        // failed read gives 0.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace corvane_bench
