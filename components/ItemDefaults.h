// The two records of fixed content, for the inside of the component unit.
#pragma once

#include "components/ValueItem.h"

namespace untCorvane {

// ID 0, no texts, scale 0 to 200 in steps of 25, every option but
// voHistoryLeft. AddItem starts every item from it. Only what differs from
// the empty item is set here: TValueItem's own initializers hold the rest.
TValueItem DefaultValueItem();

// What GetItem returns for an ID that is not registered: ID -1, every
// number 0, no texts, no options; a TValueItem as its initializers make it.
TValueItem EmptyValueItem();

}  // namespace untCorvane
