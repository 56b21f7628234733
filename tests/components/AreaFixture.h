// A top-level window on the offscreen screen to put areas in, and a data
// component with two items, as most component tests need.
#pragma once

#include <gtest/gtest.h>
#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include <memory>

#include "components/untCorvane.h"
#include "tests/support/TestSupport.h"

namespace corvane_test {

using namespace untCorvane;

// The options dialog an area opened and still owns, or nullptr.
inline TfrmValueOptions* DialogOf(TCorvane* area) {
    for (int i = 0; i < area->ComponentCount(); ++i)
        if (auto* dialog = dynamic_cast<TfrmValueOptions*>(area->Components(i))) return dialog;
    return nullptr;
}

// How many pixels of the cell's surface the backing store of its window
// does not show as they are where the cell lies (-1 when there is no
// backing store image); at any device pixel ratio.
inline int PixelsNotShown(TValueCell* cell) {
    QWidget* top = cell->Widget()->window();
    QBackingStore* store = top->backingStore();
    if (!store || !store->paintDevice() || store->paintDevice()->devType() != QInternal::Image) return -1;
    const QImage& shown = *static_cast<const QImage*>(store->paintDevice());
    const QImage surface = cell->Surface().copy();
    const double ratio = surface.devicePixelRatio();
    const TPoint origin = cell->ClientOrigin();
    const QPoint at = cell->Widget()->mapTo(top, QPoint(origin.X, origin.Y));
    const int left = ToDevice(at.x(), ratio), topEdge = ToDevice(at.y(), ratio);
    if (left + surface.width() > shown.width() || topEdge + surface.height() > shown.height()) return -1;
    int differ = 0;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            differ += (surface.pixel(x, y) & 0xFFFFFFu) != (shown.pixel(left + x, topEdge + y) & 0xFFFFFFu);
    return differ;
}

class AreaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RemoveOwnSettingsFile();
        window = std::make_unique<TWinControl>(nullptr);
        window->SetBounds(0, 0, 600, 400);
        window->Show();
    }
    void TearDown() override {
        window.reset();
        DrainEvents();
        RemoveOwnSettingsFile();
    }

    // A data component owned by the window, with the items 1 "First" and
    // 2 "Second".
    TValueData* MakeData() {
        auto* data = new TValueData(window.get());
        data->AddItem(1, "First", "This is the first item", "%3.0f");
        data->AddItem(2, "Second", "This is the second item", "%2.1f");
        return data;
    }

    // An area in the window at the given bounds, bound to data.
    TCorvane* MakeArea(TValueData* data, int width = 300, int height = 100) {
        auto* area = new TCorvane(window.get());
        area->SetBounds(0, 0, width, height);
        area->SetData(data);
        return area;
    }

    // The screen point of a pixel given in the window's client coordinates.
    TPoint OnScreen(const TControl* control, int x, int y) const { return control->ClientToScreen(Point(x, y)); }

    std::unique_ptr<TWinControl> window;
};

}  // namespace corvane_test
