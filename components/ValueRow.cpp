// The rows of an area: their cells and their layout.
#include "components/ValueRow.h"
#include "components/Corvane.h"
#include "components/LayoutLimits.h"
#include "components/ValueCell.h"
#include "vcl/controls/Menus.h"
#include "vcl/core/MainThread.h"
#include "vcl/core/SysUtils.h"
#include "vcl/graphics/Windows.h"

namespace untCorvane {

TValueRow::TValueRow(TComponent* owner) : TPanel(owner, dynamic_cast<TWinControl*>(owner)) {
    SetAlign(alClient);
    SetBevelOuter(bvNone);
    SetParent(dynamic_cast<TWinControl*>(owner));
    SetParentColor(true);
    FArea = dynamic_cast<TCorvane*>(owner);
    SetCaption(TranslateText("TCorvane", "Right click to add a cell"));
}

TValueCell* TValueRow::Cells(Integer index) const { return static_cast<TValueCell*>(Controls(index)); }

void TValueRow::AddCell(Integer ID) {
    TCorvane::TLayoutBatch batch(FArea);
    CellsChanged();
    auto* cell = new TValueCell(this);
    cell->FArea = FArea;
    if (FArea) {
        cell->OnDblClick = TNotifyEvent(FArea, &TCorvane::DoubleClick);
        cell->OnClick = TNotifyEvent(FArea, &TCorvane::CellClick);
    }
    // A new cell already holds ID 0, so SetID alone would skip item 0 and
    // leave that cell without its item's hint.
    cell->BindItem(ID);
    // A row outside an area has no batch to wait for.
    if (!FArea) LayOutCells();
}

void TValueRow::CellsChanged() {
    if (FCellsChanged) return;
    FCellsChanged = true;
    DisableAlign();
}

void TValueRow::LayOutCells() {
    if (!FCellsChanged) return;
    FCellsChanged = false;
    const Integer n = CellCount();
    for (Integer i = 0; i < n; ++i) Cells(i)->SetAlign(i < n - 1 ? alLeft : alClient);
    Resize();
    EnableAlign();
}

void TValueRow::Resize() {
    const Integer n = CellCount();
    if (n == 0) return;
    // One alignment pass for all the cells rather than one per cell.
    DisableAlign();
    for (Integer i = 0; i < n; ++i) Cells(i)->SetWidth(Width() / n);
    EnableAlign();
}

}  // namespace untCorvane
