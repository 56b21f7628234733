#include "components/ItemDefaults.h"

namespace untCorvane {

TValueItem DefaultValueItem() {
    TValueItem item;
    item.ID = 0;
    item.Value = 0.0;
    item.Minimum = 0.0;
    item.Maximum = 200.0;
    item.Step = 25.0;
    item.History.fill(0.0);
    item.Average = 0.0;
    item.Options = {voBar, voBarGrid, voBarAvg, voHistory, voHistoryGrid, voHistoryAvg, voMinMax};
    return item;
}

TValueItem EmptyValueItem() {
    TValueItem item;
    item.ID = -1;
    item.History.fill(0.0);
    return item;
}

}  // namespace untCorvane
