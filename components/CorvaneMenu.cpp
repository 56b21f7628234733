// The right-click menu with which the user edits an area's layout.
#include "components/Corvane.h"
#include "components/ValueCell.h"
#include "components/ValueRow.h"
#include "vcl/controls/Menus.h"
#include "vcl/core/MainThread.h"
#include "vcl/core/SysUtils.h"

namespace untCorvane {

namespace {

// Positions of the top-level entries.
enum MenuEntry {
    // These numbers must match the order in which CreatePopupMenu adds the entries. Separators
    // take positions too, so 2 and 6 are skipped. PopupMenuPopup finds entries by these positions
    // alone, and an entry added or moved there needs its number changed here.
    meAddRow = 0,
    meDeleteRow = 1,
    meAddCell = 3,
    meChangeCell = 4,
    meDeleteCell = 5,
    meOptions = 7,
};

constexpr Integer SeparatorTag = -2;
// The same value as the ID of a cell without an item, so the "Empty" entry can be matched against
// a cell like any item entry.
constexpr Integer EmptyCellTag = -1;

TMenuItem* NewEntry(TComponent* owner, const String& caption, const String& hint, Integer tag, TNotifyEvent onClick) {
    auto* item = new TMenuItem(owner);
    item->SetCaption(caption);
    item->SetHint(hint);
    item->SetTag(tag);
    item->OnClick = std::move(onClick);
    return item;
}

// An entry of the menu's own, its texts in the program's language.
TMenuItem* OwnEntry(TComponent* owner, const char* caption, const char* hint, Integer tag, TNotifyEvent onClick) {
    // Only the menu's fixed texts are translated here. Item captions and hints go straight to
    // NewEntry and appear as the data component holds them.
    return NewEntry(owner, TranslateText("TCorvane", caption), TranslateText("TCorvane", hint), tag,
                    std::move(onClick));
}

// The "Empty" entry and the separator every cell submenu starts with.
void AddSubmenuHead(TMenuItem* parent, TNotifyEvent onClick) {
    parent->Add(OwnEntry(parent, "Empty", "Empty cell", EmptyCellTag, std::move(onClick)));
    parent->Add(NewEntry(parent, "-", "", SeparatorTag, nullptr));
}

}  // namespace

// The area owns the menu and the menu owns its top-level entries, so they are freed along with
// their owners. The two cell submenus get only their heads here; PopupMenuPopup adds the items.
void TCorvane::CreatePopupMenu() {
    auto* menu = new TPopupMenu(this);
    SetPopupMenu(menu);
    menu->OnPopup = TNotifyEvent(this, &TCorvane::PopupMenuPopup);
    TMenuItem* items = menu->Items();
    items->Add(OwnEntry(menu, "&Add row", "Add a row to this area", 0, TNotifyEvent(this, &TCorvane::AddRow)));
    items->Add(OwnEntry(menu, "&Delete row", "Delete this row", 0, TNotifyEvent(this, &TCorvane::DeleteRow)));
    items->Add(NewEntry(menu, "-", "", 0, nullptr));
    TMenuItem* addCell = OwnEntry(menu, "Add &cell", "Add a cell to this row", 0, nullptr);
    items->Add(addCell);
    AddSubmenuHead(addCell, TNotifyEvent(this, &TCorvane::AddCell));
    TMenuItem* changeCell = OwnEntry(menu, "C&hange cell", "Change the contents of this cell", 0, nullptr);
    items->Add(changeCell);
    AddSubmenuHead(changeCell, TNotifyEvent(this, &TCorvane::ChangeCell));
    items->Add(OwnEntry(menu, "D&elete cell", "Delete this cell", 0, TNotifyEvent(this, &TCorvane::DeleteCell)));
    items->Add(NewEntry(menu, "-", "", 0, nullptr));
    items->Add(OwnEntry(menu, "&Options", "Set item options", 0, TNotifyEvent(this, &TCorvane::Options)));
}

void TCorvane::PopupMenuPopup(TObject* /*Sender*/) {
    CheckMainThread("TCorvane::PopupMenuPopup");
    TPopupMenu* menu = PopupMenu();
    if (!menu) return;
    // Opened from the keyboard, the menu is for the focus cell, which is
    // selected already.
    if (!FPopupFromKeyboard) GetRowCell();
    const bool rowFound = FRowIndex >= 0;
    const bool cellFound = rowFound && FCellIndex >= 0;
    // -2 stands for no cell, -1 for an empty cell, and 0 or above for an item's ID. Options
    // therefore needs more than a found cell: an empty one has no item to set.
    const Integer compareID = cellFound ? Rows(FRowIndex)->Cells(FCellIndex)->ID() : -2;
    TMenuItem* items = menu->Items();
    items->Items(meDeleteRow)->SetEnabled(rowFound);
    items->Items(meAddCell)->SetEnabled(rowFound);
    items->Items(meChangeCell)->SetEnabled(FCellIndex >= 0);
    items->Items(meDeleteCell)->SetEnabled(FCellIndex >= 0);
    items->Items(meOptions)->SetEnabled(cellFound && compareID >= 0);
    if (!FData) return;
    TMenuItem* addCell = items->Items(meAddCell);
    TMenuItem* changeCell = items->Items(meChangeCell);
    // The item entries are added once, the first time there are items.
    if (addCell->Count() == 2) {
        // A count of two means that only the submenu head is there. Both submenus are filled in
        // the same pass, so the count of one speaks for both. If there are no items yet, the count
        // stays at two and the next opening tries again.
        for (const TValueItem& item : FData->Items()) {
            addCell->Add(NewEntry(addCell, item.Caption, item.Hint, item.ID, TNotifyEvent(this, &TCorvane::AddCell)));
            changeCell->Add(
                NewEntry(changeCell, item.Caption, item.Hint, item.ID, TNotifyEvent(this, &TCorvane::ChangeCell)));
        }
    }
    // Every entry is set, not just the matching one, which clears the mark left by the previous
    // opening. For a cell with ID 3 the entry tagged 3 is checked; for an empty cell it is
    // "Empty", tagged -1.
    for (Integer i = 0; i < changeCell->Count(); ++i) {
        TMenuItem* entry = changeCell->Items(i);
        entry->SetChecked(entry->Tag() == compareID);
    }
}

void TCorvane::AddCell(TObject* Sender) {
    CheckMainThread("TCorvane::AddCell");
    // The row was chosen when the menu opened, so its index is tested against the rows there are
    // now.
    if (FRowIndex < 0 || FRowIndex >= RowCount() || !FData) return;
    auto* entry = dynamic_cast<TMenuItem*>(Sender);
    const Integer ID = entry ? entry->Tag() : -1;
    // The "Empty" entry, a sender that is not a menu item and an ID the data component rejects all
    // end as -1, an empty cell.
    Rows(FRowIndex)->AddCell(FData->ValidID(ID) ? ID : -1);
    Update();
    LayoutChanged(Sender);
}

void TCorvane::ChangeCell(TObject* Sender) {
    CheckMainThread("TCorvane::ChangeCell");
    if (FRowIndex < 0 || FCellIndex < 0 || FRowIndex >= RowCount() || !FData) return;
    TValueRow* row = Rows(FRowIndex);
    if (FCellIndex >= row->CellCount()) return;
    auto* entry = dynamic_cast<TMenuItem*>(Sender);
    const Integer ID = entry ? entry->Tag() : -1;
    TValueCell* cell = row->Cells(FCellIndex);
    // Kept so that LayoutChanged is called only for a real change: choosing the entry already
    // checked leaves the ID as it was.
    const Integer before = cell->ID();
    cell->SetID(FData->ValidID(ID) ? ID : -1);
    Update();
    if (cell->ID() != before) LayoutChanged(Sender);
}

}  // namespace untCorvane
