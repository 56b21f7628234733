// The visual container: areas of rows, rows of cells, their layout, the
// binding to the data component and the hit test.
#include "components/Corvane.h"
#include "components/LayoutLimits.h"
#include "components/ValueCell.h"
#include "components/ValueRow.h"
#include "vcl/controls/Menus.h"
#include "vcl/core/MainThread.h"
#include "vcl/core/SysUtils.h"
#include "vcl/graphics/Windows.h"

namespace untCorvane {

// ---------------------------------------------------------------------------
// TCorvane

TCorvane::TCorvane(TComponent* owner) : TCustomPanel(owner) {
    CheckMainThread("TCorvane::Create");
    FIniSection = "Corvane";
    SetBevelOuter(bvNone);
    SetParent(dynamic_cast<TWinControl*>(owner));
    SetParentColor(true);
    // A tab stop, so that the keyboard reaches the cells.
    SetTabStop(true);
    SetParentShowHint(true);
    OnDblClick = TNotifyEvent(this, &TCorvane::DoubleClick);
    if (!ComponentState().Contains(csDesigning)) {
        SetCaption(TranslateText("TCorvane", "Right click to add a row"));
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
    CheckMainThread("TCorvane::SetData");
    if (Value == FData) return;
    if (FData) FData->DelArea(this);
    if (Value) Value->AddArea(this);
    FData = Value;
    Update();
}

void TCorvane::Update() {
    CheckMainThread("TCorvane::Update");
    // Each cell whose picture a paint would change is marked; the one
    // UpdateNow below then paints them into the window one after the other
    // and puts the window on the screen, before this returns. A cell that
    // is not on the screen (its window hidden, never shown) is painted when
    // it is shown or its canvas is asked for.
    // A frame counts from the start of the repaint, not its end, so that
    // repaints from other threads keep the screen's pace.
    FLastUpdate = std::chrono::steady_clock::now();
    if (FFrameTimer) FFrameTimer->SetEnabled(false);
    FRefreshing = true;
    for (Integer r = 0; r < RowCount(); ++r) {
        TValueRow* row = Rows(r);
        for (Integer c = 0; c < row->CellCount(); ++c) {
            // A cell without a client area has nothing to show: an area of
            // thousands of cells is mostly such cells.
            TValueCell* cell = row->Cells(c);
            if (cell->ClientWidth() > 0 && cell->ClientHeight() > 0) {
                cell->Refresh();
                NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, cell, OBJID_CLIENT, CHILDID_SELF);
            }
        }
    }
    // Also what the area's own window had pending, as the inherited Update
    // would paint it.
    UpdateNow();
    FRefreshing = false;
}

void TCorvane::UpdateAtNextFrame() {
    CheckMainThread("TCorvane::UpdateAtNextFrame");
    const auto frame = std::chrono::duration<double>(1.0 / RefreshRate());
    const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(
        FLastUpdate + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame) -
        std::chrono::steady_clock::now());
    if (wait.count() <= 0) {
        Update();
        return;
    }
    if (!FFrameTimer) {
        // Owned here rather than by the area, so that it stands in none of
        // the area's component lists.
        FFrameTimer = std::make_unique<TTimer>(nullptr);
        FFrameTimer->SetEnabled(false);
        FFrameTimer->SetOnTimer(TNotifyEvent(this, &TCorvane::FrameDue));
    }
    if (FFrameTimer->Enabled()) return;
    FFrameTimer->SetInterval(static_cast<Integer>((wait.count() + 999) / 1000));
    FFrameTimer->SetEnabled(true);
}

void TCorvane::FrameDue(TObject* /*Sender*/) { Update(); }

void TCorvane::Resize() {
    const Integer n = RowCount();
    if (n == 0) return;
    // One alignment pass for all the rows rather than one per row: an area
    // may hold thousands of them.
    DisableAlign();
    for (Integer i = 0; i < n; ++i) Rows(i)->SetHeight(Height() / n);
    EnableAlign();
}

void TCorvane::ChildrenAligned() {
    for (Integer i = 0; i < RowCount(); ++i) Rows(i)->LayOutCells();
}

void TCorvane::GetRowCell() {
    CheckMainThread("TCorvane::GetRowCell");
    // Where the pointer was when the click or the menu request that runs
    // the test happened: the pointer may have moved since, and a program
    // may send the event itself.
    FCursorPos = Mouse.MessagePos();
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

void TCorvane::AddRow(TObject* Sender) {
    CheckMainThread("TCorvane::AddRow");
    {
        TLayoutBatch batch(this);
        // Owned and parented by this area, which the row takes as its own.
        new TValueRow(this);
        RowsChanged();
    }
    LayoutChanged(Sender);
}

void TCorvane::DeleteRow(TObject* Sender) {
    CheckMainThread("TCorvane::DeleteRow");
    if (FRowIndex < 0 || FRowIndex >= RowCount()) return;
    {
        TLayoutBatch batch(this);
        delete Rows(FRowIndex);
        RowsChanged();
    }
    LayoutChanged(Sender);
}

void TCorvane::DeleteCell(TObject* Sender) {
    CheckMainThread("TCorvane::DeleteCell");
    if (FRowIndex < 0 || FCellIndex < 0 || FRowIndex >= RowCount()) return;
    TValueRow* row = Rows(FRowIndex);
    if (FCellIndex >= row->CellCount()) return;
    {
        TLayoutBatch batch(this);
        row->CellsChanged();
        delete row->Cells(FCellIndex);
    }
    LayoutChanged(Sender);
}

void TCorvane::LayoutChanged(TObject* Sender) {
    // The rows AddCellAt and RestoreItems add on their way are the host's
    // doing, not a command's.
    if (Sender != this && OnLayoutChange) OnLayoutChange(this);
}

void TCorvane::CellClick(TObject* Sender) {
    auto* cell = dynamic_cast<TValueCell*>(Sender);
    Integer row = -1;
    Integer index = -1;
    if (!cell || !OnCellClick || !CellPosition(cell, row, index)) return;
    OnCellClick(this, row, index, cell->ID());
}

bool TCorvane::CellPosition(const TValueCell* cell, Integer& row, Integer& index) const {
    for (Integer r = 0; r < RowCount(); ++r) {
        TValueRow* candidate = Rows(r);
        for (Integer c = 0; c < candidate->CellCount(); ++c)
            if (candidate->Cells(c) == cell) {
                row = r;
                index = c;
                return true;
            }
    }
    return false;
}

void TCorvane::AddCellAt(Integer RowIndex, Integer ID) {
    CheckMainThread("TCorvane::AddCellAt");
    if (!FData) return;
    AddStoredCell(RowIndex, ID);
}

void TCorvane::AddStoredCell(Integer RowIndex, Integer ID) {
    if (RowIndex < 0 || RowIndex > MaxRowIndex) return;
    TLayoutBatch batch(this);
    const Integer missing = RowIndex - RowCount() + 1;
    for (Integer i = 0; i < missing; ++i) AddRow(this);
    // Without a data component nothing says which IDs exist: the cell keeps
    // the one it was given and shows its background until it is bound, as
    // the cells of an area whose data component was freed do.
    Rows(RowIndex)->AddCell(!FData || FData->ValidID(ID) ? ID : -1);
    UpdateWhenLaidOut();
}

void TCorvane::BeginLayout() {
    if (FLayoutDepth++ == 0) DisableAlign();
}

void TCorvane::EndLayout() {
    if (--FLayoutDepth > 0) return;
    const Integer n = RowCount();
    if (FRowsChanged) {
        FRowsChanged = false;
        for (Integer i = 0; i < n; ++i) Rows(i)->SetAlign(i < n - 1 ? alTop : alClient);
        Resize();
    }
    // The rows first, so that each row lays its cells out in its final
    // width, once (ChildrenAligned), and only then are the new ones shown.
    EnableAlign();
    if (FUpdatePending) {
        FUpdatePending = false;
        Update();
    }
}

}  // namespace untCorvane
