// The visual container: areas of rows, rows of cells, their layout, the
// binding to the data component and the hit test.
#include "components/LayoutLimits.h"
#include "components/untCorvane.h"
#include "vcl/Menus.h"

namespace untCorvane {

// ---------------------------------------------------------------------------
// TCorvane

TCorvane::TCorvane(TComponent* owner) : TCustomPanel(owner) {
    FIniSection = "Corvane";
    SetBevelOuter(bvNone);
    SetParent(dynamic_cast<TWinControl*>(owner));
    SetParentColor(true);
    SetTabStop(false);
    FPreview = false;
    SetParentShowHint(true);
    OnDblClick = TNotifyEvent(this, &TCorvane::DoubleClick);
    if (!ComponentState().Contains(csDesigning)) {
        SetCaption("Right click to add a row");
        CreatePopupMenu();
    }
}

TCorvane::~TCorvane() {
    Destroying();
    if (TPopupMenu* menu = PopupMenu()) delete menu;
    if (FData) FData->DelArea(this);
    FData = nullptr;
}

TValueRow* TCorvane::Rows(Integer index) const { return static_cast<TValueRow*>(Controls(index)); }

void TCorvane::SetData(TValueData* Value) {
    if (Value == FData) return;
    if (FData) FData->DelArea(this);
    if (Value) Value->AddArea(this);
    FData = Value;
    Update();
}

void TCorvane::Update() {
    TCustomPanel::Update();
    for (Integer r = 0; r < RowCount(); ++r) {
        TValueRow* row = Rows(r);
        for (Integer c = 0; c < row->CellCount(); ++c) row->Cells(c)->Paint();
    }
}

void TCorvane::Resize() {
    const Integer n = RowCount();
    if (n == 0) return;
    // One alignment pass for all the rows rather than one per row: an area
    // may hold thousands of them.
    DisableAlign();
    for (Integer i = 0; i < n; ++i) Rows(i)->SetHeight(Height() / n);
    EnableAlign();
}

void TCorvane::GetRowCell() {
    FCursorPos = Mouse.CursorPos();
    FRowIndex = -1;
    FCellIndex = -1;
    for (Integer i = 0; i < RowCount(); ++i) {
        const TPoint p = Rows(i)->ScreenToClient(FCursorPos);
        if (p.Y > 0 && p.Y < Rows(i)->Height()) {
            FRowIndex = i;
            break;
        }
    }
    if (FRowIndex < 0) return;
    TValueRow* row = Rows(FRowIndex);
    for (Integer j = 0; j < row->CellCount(); ++j) {
        // The cell's client area starts inside its border while its width
        // is the outer one, so the test is shifted by the border.
        const TPoint p = row->Cells(j)->ScreenToClient(FCursorPos);
        if (p.X > 0 && p.X < row->Cells(j)->Width()) {
            FCellIndex = j;
            break;
        }
    }
}

void TCorvane::AddRow(TObject* /*Sender*/) {
    for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->SetAlign(alTop);
    auto* row = new TValueRow(this);
    row->FArea = this;
    Resize();
}

void TCorvane::DeleteRow(TObject* /*Sender*/) {
    if (FRowIndex < 0 || FRowIndex >= RowCount()) return;
    delete Rows(FRowIndex);
    const Integer n = RowCount();
    for (Integer i = 0; i < n; ++i) Rows(i)->SetAlign(i < n - 1 ? alTop : alClient);
    Resize();
}

void TCorvane::DeleteCell(TObject* /*Sender*/) {
    if (FRowIndex < 0 || FCellIndex < 0 || FRowIndex >= RowCount()) return;
    TValueRow* row = Rows(FRowIndex);
    if (FCellIndex >= row->CellCount()) return;
    delete row->Cells(FCellIndex);
    const Integer n = row->CellCount();
    for (Integer i = 0; i < n; ++i) row->Cells(i)->SetAlign(i < n - 1 ? alLeft : alClient);
    row->Resize();
}

void TCorvane::AddCellAt(Integer RowIndex, Integer ID) {
    if (RowIndex < 0 || RowIndex > MaxRowIndex || !FData) return;
    const Integer missing = RowIndex - RowCount() + 1;
    for (Integer i = 0; i < missing; ++i) AddRow(this);
    Rows(RowIndex)->AddCell(FData->ValidID(ID) ? ID : -1);
    Update();
}

// ---------------------------------------------------------------------------
// TValueRow

TValueRow::TValueRow(TComponent* owner) : TPanel(owner) {
    SetAlign(alClient);
    SetBevelOuter(bvNone);
    SetParent(dynamic_cast<TWinControl*>(owner));
    SetParentColor(true);
    FArea = dynamic_cast<TCorvane*>(owner);
    SetCaption("Right click to add a cell");
}

TValueCell* TValueRow::Cells(Integer index) const { return static_cast<TValueCell*>(Controls(index)); }

void TValueRow::AddCell(Integer ID) {
    for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->SetAlign(alLeft);
    auto* cell = new TValueCell(this);
    cell->FArea = FArea;
    if (FArea) cell->OnDblClick = TNotifyEvent(FArea, &TCorvane::DoubleClick);
    // A new cell already holds ID 0, so SetID alone would skip item 0 and
    // leave that cell without its item's hint.
    cell->BindItem(ID);
    Resize();
}

void TValueRow::Resize() {
    const Integer n = CellCount();
    if (n == 0) return;
    for (Integer i = 0; i < n; ++i) Cells(i)->SetWidth(Width() / n);
}

// ---------------------------------------------------------------------------
// TValueCell

TValueCell::TValueCell(TComponent* owner) : TCustomControl(owner) {
    // Every paint draws the whole cell, so its pixels need not stay beside
    // the window's once shown.
    SetKeepSurface(false);
    SetAlign(alClient);
    SetBorderWidth(4);
    SetParent(dynamic_cast<TWinControl*>(owner));
    SetParentColor(true);
}

void TValueCell::SetID(Integer ID) {
    if (ID == FID) return;
    BindItem(ID);
}

void TValueCell::BindItem(Integer ID) {
    if (!FArea || !FArea->Data()) return;
    FID = ID;
    SetHint(FArea->Data()->GetItem(ID).Hint);
}

}  // namespace untCorvane
