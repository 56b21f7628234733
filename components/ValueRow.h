// A row of an area.
// Part of the unit untCorvane: programs include components/untCorvane.h.
#pragma once

#include "components/CorvaneDeclarations.h"

namespace untCorvane {

/// A row of an area: a panel of cells side by side, the first added at the
/// left. Made by the area's commands, AddCellAt and RestoreItems; owned by
/// its area and owning its cells. While it has no cells it shows "Right
/// click to add a cell". GUI thread.
class TValueRow : public TPanel {
    Q_OBJECT
public:
    /// An empty row owned by owner and shown in it, filling what the rows
    /// above it leave; its area is owner when that is a TCorvane. Areas make
    /// their rows themselves (TCorvane::AddRow).
    explicit TValueRow(TComponent* owner);

    /// The area the row belongs to; nullptr for a row made outside an area.
    TCorvane* Area() const { return FArea; }
    /// The number of cells.
    Integer CellCount() const { return ControlCount(); }
    /// The cell at a position from 0, the leftmost first; nullptr outside 0
    /// to CellCount() - 1.
    TValueCell* Cells(Integer index) const;
    /// Appends a cell showing the item ID at the right end, with the item's
    /// hint; the ID is not checked against the data component (the area's
    /// callers pass a registered ID or -1). It is laid out at once, or when
    /// the area's command or restore that adds it is done; the caller
    /// repaints.
    void AddCell(Integer ID);

    /// For screen readers: "Row n", counted from 1, described with how to
    /// add a cell from the keyboard while it has none.
    bool GetAccessibleInfo(TAccessibleInfo& Info) override;

protected:
    /// Lays the cells out in equal shares of the outer width; the last cell
    /// takes what is left.
    void Resize() override;
    /// The area keeps its focus cell on the cells there are.
    void ChildrenChanged() override;

private:
    // The cells are laid out again when the area's layout is done: every
    // cell but the last aligned alLeft, the last alClient, in equal shares.
    void CellsChanged();
    void LayOutCells();

    TCorvane* FArea = nullptr;
    bool FCellsChanged = false;
    friend class TCorvane;
};

}  // namespace untCorvane
