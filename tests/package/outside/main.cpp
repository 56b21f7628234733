// Uses the data component of an installed Corvane: registers an item,
// feeds it samples and prints what it holds.
#include <cstdio>

#include "components/untCorvane.h"

int main() {
    untCorvane::TValueData data(nullptr);
    data.AddItem(7, "Load", "Processor load", "%3.0f");
    for (double sample : {1.0, 2.0, 3.0}) data.SetData(7, sample);
    const untCorvane::TValueItem item = data.GetItem(7);
    std::printf("item %d %s: value %g, average %g\n", item.ID, item.Caption.c_str(), item.Value, item.Average);
    return item.Value == 3.0 && item.Average == 2.0 ? 0 : 1;
}
