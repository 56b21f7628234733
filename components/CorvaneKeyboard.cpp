// The keyboard in an area: the focus cell and its focus rectangle, the
// arrow keys that move it, the context menu opened from the keyboard, Enter
// for the options dialog, and the host's way to choose the cell the
// commands act on.
#include <algorithm>

#include "components/Corvane.h"
#include "components/ValueCell.h"
#include "components/ValueRow.h"
#include "vcl/controls/Menus.h"
#include "vcl/graphics/Windows.h"

namespace untCorvane {

void TCorvane::SelectCell(Integer Row, Integer Cell) {
    FRowIndex = -1;
    FCellIndex = -1;
    if (Row < 0 || Row >= RowCount()) return;
    FRowIndex = Row;
    if (Cell >= 0 && Cell < Rows(Row)->CellCount()) FCellIndex = Cell;
}

void TCorvane::SetFocusCell(Integer Row, Integer Cell) {
    FFocusRow = Row;
    FFocusCell = Cell;
    UpdateFocusFrame();
}

void TCorvane::ClampFocus() {
    if (RowCount() == 0) {
        FFocusRow = -1;
        FFocusCell = -1;
        return;
    }
    FFocusRow = std::clamp(FFocusRow, 0, RowCount() - 1);
    const Integer cells = Rows(FFocusRow)->CellCount();
    FFocusCell = cells == 0 ? -1 : std::clamp(FFocusCell, 0, cells - 1);
}

TWinControl* TCorvane::FocusControl() const {
    if (FFocusRow < 0) return const_cast<TCorvane*>(this);
    TValueRow* row = Rows(FFocusRow);
    if (FFocusCell < 0) return row;
    return row->Cells(FFocusCell);
}

void TCorvane::UpdateFocusFrame() {
    ClampFocus();
    TWinControl* target = Focused() && !FPreview ? FocusControl() : nullptr;
    if (target == FFramed) return;
    if (FFramed) {
        // A row or cell being freed has left its parent already and shows
        // nothing.
        if (FFramed == this || FFramed->Parent()) FFramed->SetFocusFrame(false);
        if (FFramed != this) FFramed->RemoveFreeNotification(this);
    }
    FFramed = target;
    if (!FFramed) return;
    FFramed->SetFocusFrame(true);
    if (FFramed != this) FFramed->FreeNotification(this);
    // The platform tells the focus an area takes, on its focus cell, once
    // the area has it; this tells the moves within the area.
    if (!FEntering) NotifyWinEvent(EVENT_OBJECT_FOCUS, FFramed, OBJID_CLIENT, CHILDID_SELF);
}

void TCorvane::KeyDown(Word& Key, TShiftState Shift) {
    TCustomPanel::KeyDown(Key, Shift);
    if (!WantsKey(Key, Shift)) return;
    ClampFocus();
    switch (Key) {
        case VK_LEFT:
            if (FFocusCell > 0) --FFocusCell;
            break;
        case VK_RIGHT:
            ++FFocusCell;
            break;
        case VK_UP:
            if (FFocusRow > 0) --FFocusRow;
            break;
        case VK_DOWN:
            ++FFocusRow;
            break;
        case VK_RETURN:
            Key = 0;
            SelectCell(FFocusRow, FFocusCell);
            Options(this);
            return;
        default:
            return;
    }
    Key = 0;
    // Moves past the last cell or row are taken back here.
    UpdateFocusFrame();
}

bool TCorvane::WantsKey(Word Key, TShiftState Shift) const {
    // A preview is a picture, and an area being designed is edited by the
    // designer, not used.
    if (FPreview || ComponentState().Contains(csDesigning) || !Shift.Empty()) return false;
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN || Key == VK_RETURN;
}

void TCorvane::DoContextPopup(TPoint MousePos, bool& Handled) {
    TCustomPanel::DoContextPopup(MousePos, Handled);
    // From the mouse the menu opens at the pointer and finds its cell there.
    if (Handled || MousePos != Point(-1, -1)) return;
    TPopupMenu* menu = PopupMenu();
    if (!menu) return;
    ClampFocus();
    SelectCell(FFocusRow, FFocusCell);
    TWinControl* at = FocusControl();
    const TPoint screen = at->ClientToScreen(Point(at->ClientWidth() / 2, at->ClientHeight() / 2));
    // The program may free the area while its menu is open.
    const TComponentRef<TCorvane> self(this);
    FPopupFromKeyboard = true;
    try {
        PopupMenuAt(menu, screen);
    } catch (...) {
        if (self) FPopupFromKeyboard = false;
        throw;
    }
    if (self) FPopupFromKeyboard = false;
    Handled = true;
}

void TCorvane::DoEnter() {
    TCustomPanel::DoEnter();
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FEntering};
    FEntering = true;
    UpdateFocusFrame();
}

void TCorvane::DoExit() {
    TCustomPanel::DoExit();
    UpdateFocusFrame();
}

void TCorvane::ChildrenChanged() {
    TCustomPanel::ChildrenChanged();
    UpdateFocusFrame();
}

void TValueRow::ChildrenChanged() {
    TPanel::ChildrenChanged();
    if (FArea) FArea->UpdateFocusFrame();
}

void TCorvane::Notification(TComponent* component, TOperation operation) {
    TCustomPanel::Notification(component, operation);
    if (operation == opRemove && component && component == FFramed) FFramed = nullptr;
}

}  // namespace untCorvane
