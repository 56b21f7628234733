#include <algorithm>

#include "components/ItemDefaults.h"
#include "components/untCorvane.h"

namespace untCorvane {

TValueData::TValueData(TComponent* owner) : TComponent(owner) {}

TValueData::~TValueData() {
    // Every bound area lets go of this component before it is gone; the
    // area's setter empties the slot and repaints its cells as empty.
    for (size_t slot = 0; slot < FAreas.size(); ++slot)
        if (TCorvane* area = FAreas[slot]) area->SetData(nullptr);
}

TValueItem* TValueData::Find(Integer ID) {
    for (TValueItem& item : FItems)
        if (item.ID == ID) return &item;
    return nullptr;
}

const TValueItem* TValueData::Find(Integer ID) const {
    for (const TValueItem& item : FItems)
        if (item.ID == ID) return &item;
    return nullptr;
}

void TValueData::AddItem(Integer ID, const String& Caption, const String& Hint, const String& DisplayFormat) {
    if (!ValidID(ID)) {
        TValueItem placeholder;
        placeholder.ID = ID;
        FItems.push_back(placeholder);
    }
    TValueItem item = DefaultValueItem();
    item.ID = ID;
    item.Caption = Caption;
    item.Hint = Hint;
    item.DisplayFormat = DisplayFormat;
    SetItem(ID, item);
}

TValueItem TValueData::GetItem(Integer ID) const {
    if (const TValueItem* item = Find(ID)) return *item;
    return EmptyValueItem();
}

void TValueData::SetItem(Integer ID, const TValueItem& Item) {
    if (TValueItem* item = Find(ID)) *item = Item;
}

bool TValueData::ValidID(Integer ID) const { return Find(ID) != nullptr; }

Integer TValueData::IndexToID(Integer Index) const {
    if (Index < 1 || Index > CountItems()) return -1;
    return FItems[static_cast<size_t>(Index - 1)].ID;
}

Integer TValueData::CountItems() const { return static_cast<Integer>(FItems.size()); }

void TValueData::SetData(Integer ID, double Value) {
    if (!ValidID(ID)) return;
    TValueItem item = GetItem(ID);
    item.Value = Value;
    std::copy(item.History.begin() + 1, item.History.end(), item.History.begin());
    item.History[HistoryLength - 1] = Value;
    double sum = 0.0;
    Integer count = 0;
    for (double sample : item.History) {
        if (sample > 0.0) {
            sum += sample;
            ++count;
        }
    }
    item.Average = count > 0 ? sum / count : Value;
    SetItem(ID, item);
    UpdateAreas();
}

void TValueData::Clear() {
    for (TValueItem& item : FItems) {
        item.Value = 0.0;
        item.Average = 0.0;
        item.History.fill(-1.0);
    }
    UpdateAreas();
}

void TValueData::UpdateAreas() {
    // An area's repaint cannot change the slots, but index rather than
    // iterate so that it would stay safe if it did.
    for (size_t slot = 0; slot < FAreas.size(); ++slot)
        if (TCorvane* area = FAreas[slot]) area->Update();
}

void TValueData::AddArea(TCorvane* Area) {
    if (!Area) return;
    if (std::find(FAreas.begin(), FAreas.end(), Area) != FAreas.end()) return;
    auto empty = std::find(FAreas.begin(), FAreas.end(), nullptr);
    if (empty != FAreas.end())
        *empty = Area;
    else
        FAreas.push_back(Area);
}

void TValueData::DelArea(TCorvane* Area) {
    for (TCorvane*& slot : FAreas)
        if (slot == Area) slot = nullptr;
}

TCorvane* TValueData::AreaSlot(Integer slot) const {
    if (slot < 0 || slot >= AreaSlotCount()) return nullptr;
    return FAreas[static_cast<size_t>(slot)];
}

}  // namespace untCorvane
