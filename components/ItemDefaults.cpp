/*
 * Builds each item record afresh and returns it by value.
 */
#include "components/ItemDefaults.h"

namespace untCorvane {

TValueItem DefaultValueItem() {
    TValueItem item;
    item.ID = 0;
    item.Maximum = 200.0;
    // With Minimum 0, 200 / 25 gives 8 grid steps.
    item.Step = 25.0;
    item.Options = {voBar, voBarGrid, voBarAvg, voHistory, voHistoryGrid, voHistoryAvg, voMinMax};
    return item;
}

TValueItem EmptyValueItem() { return TValueItem(); }

}  // namespace untCorvane
