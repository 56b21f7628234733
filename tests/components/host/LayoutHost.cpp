// A small host program, written as a host of the library would write it:
// "save" builds a layout and settings and saves them; "restore", run in a
// fresh process, restores them and prints what it finds.
#include <cstdio>
#include <cstring>

#include "components/untCorvane.h"
#include "vcl/forms/Forms.h"

using namespace vcl;
using namespace untCorvane;

namespace {

// Both modes start from the same IDs 1 and 2; main relies on them when it edits item 1 and feeds
// samples to 1 and 2.
TValueData* CreateData(TComponent* owner) {
    auto* data = new TValueData(owner);
    data->AddItem(1, "First", "This is the first item", "%3.0f");
    data->AddItem(2, "Second", "This is the second item", "%2.1f");
    return data;
}

// The data and the section are set before the area is returned, because main adds or restores
// cells straight afterwards. Both areas share one data object, so the section name is what keeps
// their layouts apart.
TCorvane* CreateArea(TWinControl* parent, TValueData* data, const char* section, TAlign align) {
    auto* area = new TCorvane(parent);
    area->SetData(data);
    area->SetAlign(align);
    area->SetHeight(120);
    area->SetIniSection(section);
    return area;
}

// A row 0 holding IDs 1 and 2 in the first area prints as "[Area1] row0: 1 2"; a row without cells
// would still print its label.
void Print(TValueData* data, TCorvane* area) {
    std::printf("[%s]", area->IniSection().c_str());
    for (int r = 0; r < area->RowCount(); ++r) {
        std::printf(" row%d:", r);
        for (int c = 0; c < area->Rows(r)->CellCount(); ++c) std::printf(" %d", area->Rows(r)->Cells(c)->ID());
    }
    std::printf("\n");
    (void)data;
}

void PrintItems(TValueData* data) {
    // Positions run from 1 to CountItems() here, while rows and cells count from 0; IndexToID
    // turns the position into the ID that GetItem takes.
    for (int i = 1; i <= data->CountItems(); ++i) {
        const TValueItem item = data->GetItem(data->IndexToID(i));
        std::printf("item %d: %g %g %g options %u\n", item.ID, item.Minimum, item.Maximum, item.Step,
                    unsigned(item.Options.ToBits()));
    }
    std::printf("colors %d %d\n", data->FBarLeftColor, data->FHistoryAvgColor);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "save") != 0 && std::strcmp(argv[1], "restore") != 0)) {
        std::fprintf(stderr, "usage: layout_host save|restore\n");
        return 2;
    }
    Application->Initialize();
    const bool save = std::strcmp(argv[1], "save") == 0;
    {
        TWinControl window(nullptr);
        window.SetBounds(0, 0, 400, 300);
        TValueData* data = CreateData(&window);
        if (save) {
            // This is a local copy, so the new maximum, step and options reach the data only
            // through SetItem below.
            TValueItem first = data->GetItem(1);
            first.Maximum = 150.0;
            first.Step = 30.0;
            first.Options = {voBar, voHistory, voMinMax};
            data->SetItem(1, first);
            data->FBarLeftColor = clGreen;
            data->FHistoryAvgColor = clNavy;
        } else {
            data->RestoreOptions();
            data->RestoreColors();
        }
        TCorvane* area1 = CreateArea(&window, data, "Area1", alTop);
        TCorvane* area2 = CreateArea(&window, data, "Area2", alBottom);
        if (save) {
            area1->AddCellAt(0, 1);
            area1->AddCellAt(0, 2);
            area1->AddCellAt(2, 2);
            // CreateData adds no item with ID 7, so this layout includes a cell whose ID has no
            // item behind it.
            area2->AddCellAt(0, 7);
            area2->AddCellAt(0, 1);
        } else {
            area1->RestoreItems();
            area2->RestoreItems();
        }
        // The samples alternate between the items: even i feeds ID 1 with 0, 7, ... 98, odd i
        // feeds ID 2 with 3.5, 10.5, ... 101.5.
        for (int i = 0; i < 30; ++i) data->SetData(1 + i % 2, i * 3.5);
        PrintItems(data);
        Print(data, area1);
        Print(data, area2);
        // The host's order at the end: layouts before their areas go, then
        // options and colours before the data component goes.
        area1->SaveItems();
        delete area1;
        area2->SaveItems();
        delete area2;
        // Both modes reach these saves, so a restore run also writes back what it holds.
        data->SaveOptions();
        data->SaveColors();
    }
    return 0;
}
