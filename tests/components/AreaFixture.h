// A top-level window on the offscreen screen to put areas in, and a data
// component with two items, as most component tests need.
#pragma once

#include <gtest/gtest.h>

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
