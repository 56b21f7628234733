// A window with a data component and an area bound to it, for the source
// tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "components/untCorvane.h"
#include "sources/untSources.h"
#include "tests/sources/ServerSupport.h"
#include "tests/support/TestSupport.h"

namespace corvane_test {

class SourceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<vcl::TWinControl>(nullptr);
        window->SetBounds(0, 0, 640, 200);
        window->Show();
        data = new untCorvane::TValueData(window.get());
        area = new untCorvane::TCorvane(window.get());
        area->SetBounds(0, 0, 640, 200);
        area->SetData(data);
    }
    void TearDown() override {
        window.reset();
        DrainEvents();
    }

    bool WaitFor(const std::function<bool()>& condition, int seconds = 20) {
        return WaitUntil(condition, std::chrono::seconds(seconds));
    }
    untCorvane::TValueItem Item(vcl::Integer id) const { return data->GetItem(id); }
    // The hint of the first cell that shows the item.
    std::string CellHint(vcl::Integer id) const {
        for (vcl::Integer r = 0; r < area->RowCount(); ++r)
            for (vcl::Integer c = 0; c < area->Rows(r)->CellCount(); ++c)
                if (area->Rows(r)->Cells(c)->ID() == id) return area->Rows(r)->Cells(c)->Hint();
        return "(no cell)";
    }
    // Shows its caption only.
    bool CaptionOnly(vcl::Integer id) const {
        const untCorvane::TValueItem item = Item(id);
        return item.DisplayFormat.empty() && item.Options == untCorvane::TValueOptions{};
    }

    std::unique_ptr<vcl::TWinControl> window;
    untCorvane::TValueData* data = nullptr;
    untCorvane::TCorvane* area = nullptr;
};

}  // namespace corvane_test
