// The scenes the benchmarks measure: a shown window holding one area of
// cells bound to a data component, the items they show, and the road a
// sample takes from SetData to the pixels in the window's backing store.
#pragma once

#include <QObject>

#include <memory>
#include <string>

#include "components/untCorvane.h"

namespace corvane_bench {

using namespace untCorvane;

// An item with every option on, a caption and a history of varied samples,
// so that every stage of the paint has work to do.
TValueItem BusyItem(Integer id, double phase, const String& format = "%3.0f");

// Counts the paint events that reach the widgets it watches.
class PaintCounter : public QObject {
public:
    long Count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class Scene {
public:
    // rows x columns cells, each with a client area of width x height. With
    // oneItem every cell shows item 1, the item the samples go to; otherwise
    // cell n shows item n + 1, and a sample to item 1 changes one cell.
    Scene(int rows, int columns, int width, int height, bool oneItem = false, const String& format = "%3.0f");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    TValueCell* Cell(int row = 0, int column = 0) const;
    TValueData* Data() const { return FData; }
    int Cells() const { return FRows * FColumns; }
    // Empty when the scene is as asked for, else what is wrong with it.
    std::string Problem() const;
    long PaintEvents() const { return FCounter.Count; }

    // One sample to item 1 and its road to the backing store: SetData, then
    // the window's pending update, which sends the paint events and flushes.
    void Sample(double value);
    // Delivers the window's pending update.
    static void DeliverUpdates();
    // Whether the window's backing store holds, where the cell lies, exactly
    // the pixels of the cell's surface (checked at device pixel ratio 1).
    bool BackingStoreShows(TValueCell* cell) const;
    // The bytes of the window's backing store image.
    long BackingStoreBytes() const;

private:
    int FRows, FColumns, FWidth, FHeight;
    std::unique_ptr<TWinControl> FWindow;
    TValueData* FData = nullptr;
    TCorvane* FArea = nullptr;
    PaintCounter FCounter;
};

// Waits for the window system to show the window (immediate offscreen).
void WaitUntilExposed(TWinControl& window);

// The process's resident memory in bytes.
long ResidentBytes();

}  // namespace corvane_bench
