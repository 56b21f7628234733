// A cell's Paint of an item whose every field comes from the fuzzer: the
// bounds, step, value and average (any double, with NaN, the infinities and
// the extremes made likely), the 25 history entries, the options, the
// caption and the display format, at any client size from 0 x 0 to
// 2000 x 2000. A paint runs on every sample, so it must never fail.
#include <fuzzer/FuzzedDataProvider.h>
#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include "components/untCorvane.h"

using namespace untCorvane;

namespace {

double AnyDouble(FuzzedDataProvider& in) {
    static const double special[] = {
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        0.0,
        -0.0,
        1.0,
        -1.0,
        25.0,
        100.0,
        200.0,
        1e9,
        -1e9,
        1e300,
    };
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
            return special[in.ConsumeIntegralInRange<size_t>(0, std::size(special) - 1)];
        case 1:
            return in.ConsumeIntegralInRange<int>(-1000, 1000);
        case 2:
            return in.ConsumeFloatingPointInRange<double>(-1e6, 1e6);
        default: {
            double raw = 0.0;
            const auto bytes = in.ConsumeBytes<uint8_t>(sizeof raw);
            if (!bytes.empty()) std::memcpy(&raw, bytes.data(), bytes.size());
            return raw;
        }
    }
}

TWinControl* window = nullptr;
TValueData* valueData = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    window = new TWinControl(nullptr);
    window->SetBounds(0, 0, 2100, 2100);
    window->Show();
    valueData = new TValueData(window);
    valueData->AddItem(1, "Load", "Processor load in per cent", "%3.0f");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int width = in.ConsumeIntegralInRange<int>(0, 2000);
    const int height = in.ConsumeIntegralInRange<int>(0, 2000);
    TValueItem item = valueData->GetItem(1);
    item.Minimum = AnyDouble(in);
    item.Maximum = AnyDouble(in);
    item.Step = AnyDouble(in);
    item.Value = AnyDouble(in);
    item.Average = AnyDouble(in);
    const int filled = in.ConsumeIntegralInRange<int>(0, HistoryLength);
    for (int k = 0; k < filled; ++k) item.History[k] = AnyDouble(in);
    for (int k = filled; k < HistoryLength; ++k) item.History[k] = 0.0;
    item.Options = TValueOptions::FromBits(in.ConsumeIntegral<uint8_t>());
    item.Caption = in.ConsumeRandomLengthString(32);
    item.DisplayFormat = in.ConsumeRandomLengthString(64);
    valueData->SetItem(1, item);

    auto* area = new TCorvane(window);
    area->SetBounds(0, 0, width + 8, height + 8);
    area->SetData(valueData);
    area->AddCellAt(0, 1);
    area->Rows(0)->Cells(0)->Paint();
    delete area;
    return 0;
}
