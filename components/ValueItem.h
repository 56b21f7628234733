// Items: one item's settings and its display options.
// Part of the unit untCorvane: programs include components/untCorvane.h.
#pragma once

#include "components/CorvaneDeclarations.h"

namespace untCorvane {

enum TValueOption {
    voBar,          // the bar from Minimum to Maximum, split at Value
    voBarGrid,      // grid lines across the bar every Step
    voBarAvg,       // a mark on the bar at Average
    voHistory,      // the graph of the 25 History entries
    voHistoryGrid,  // horizontal grid lines in the graph every Step
    voHistoryAvg,   // a horizontal line in the graph at Average
    voHistoryLeft,  // the graph keeps to the left of the value digits
    voMinMax,       // labels for Maximum, Average and Minimum
};
// One byte: bit n for the option with ordinal n.
using TValueOptions = Set<TValueOption, 8>;

constexpr Integer HistoryLength = 25;

// Everything about one item. A plain value: every hand-over is a copy.
struct TValueItem {
    Integer ID = -1;
    String Caption;
    String Hint;
    String DisplayFormat;  // one floating-point conversion, such as "%3.0f"
    double Value = 0.0;
    double Minimum = 0.0;
    double Maximum = 0.0;
    double Step = 0.0;
    std::array<double, HistoryLength> History{};  // index 0 the oldest
    double Average = 0.0;
    TValueOptions Options;
};

}  // namespace untCorvane
