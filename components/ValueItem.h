// Items: one item's settings and its display options.
// Part of the unit untCorvane: programs include components/untCorvane.h.
#pragma once

#include "components/CorvaneDeclarations.h"

namespace untCorvane {

/// The parts of a cell an item may show; an item's TValueOptions says which
/// it shows. The value digits, and the caption when it is not empty, are
/// drawn whatever the options. Nothing but the digits and the caption is
/// drawn while the item's Maximum is not above its Minimum.
enum TValueOption {
    voBar,          ///< The bar from Minimum to Maximum, split at Value into two colours.
    voBarGrid,      ///< Grid lines across the bar every Step above Minimum; only with voBar.
    voBarAvg,       ///< A mark on the bar at Average; only with voBar.
    voHistory,      ///< The graph of the HistoryLength History entries.
    voHistoryGrid,  ///< Horizontal grid lines in the graph every Step; only with voHistory.
    voHistoryAvg,   ///< A horizontal line in the graph at Average; only with voHistory.
    voHistoryLeft,  ///< The graph keeps to the left of the value digits; only with voHistory.
    voMinMax,       ///< Labels for Maximum, Average and Minimum at the left, as far as there is room.
};
/// A set of display options in one byte: bit n for the option with ordinal
/// n, as the settings file writes them (voBar first).
using TValueOptions = Set<TValueOption, 8>;

/// The number of samples an item's history holds.
constexpr Integer HistoryLength = 25;

/// Everything about one item. A plain value: every hand-over (GetItem,
/// SetItem, the options dialog) is a copy, and two records never share
/// state.
///
/// A record made without arguments is the empty item: ID -1, every number
/// 0, no texts and no options, what TValueData::GetItem returns for an ID
/// that is not registered. An item TValueData::AddItem registers starts
/// with the scale 0 to 200 in steps of 25 and every option but
/// voHistoryLeft.
///
/// All numbers are in the item's own units.
struct TValueItem {
    /// The host's identifier, unique within one data component; -1 means no
    /// item. Cells show nothing but their background for a negative ID.
    Integer ID = -1;
    /// The short name: the title in the frame of every cell that shows the
    /// item, and the caption of its entries in the context menu.
    String Caption;
    /// The longer description: the hint of every cell that shows the item
    /// and of its menu entries.
    String Hint;
    /// The format of the value digits, the labels, the options dialog's edits
    /// and the bounds in the settings file: one floating-point conversion in
    /// the format routine's syntax, such as "%3.0f". A cell draws no digits
    /// and no labels for a format the format routine rejects.
    String DisplayFormat;
    /// The latest sample.
    double Value = 0.0;
    /// The lower end of the scale: the left end of the bar, the bottom of the
    /// graph.
    double Minimum = 0.0;
    /// The upper end of the scale. Bar, graph and labels are drawn only while
    /// it is above Minimum.
    double Maximum = 0.0;
    /// The distance between two grid lines; no grid is drawn for a step of 0
    /// or less.
    double Step = 0.0;
    /// The last HistoryLength samples, index 0 the oldest and the last index
    /// the newest. An entry that holds no sample is 0 in a new item and -1
    /// after TValueData::Clear.
    std::array<double, HistoryLength> History{};
    /// The mean of the History entries above 0; the latest sample when no
    /// entry is above 0.
    double Average = 0.0;
    /// Which parts of a cell are drawn.
    TValueOptions Options;
};

}  // namespace untCorvane
