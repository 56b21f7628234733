// A row of an area.
// Part of the unit untCorvane: programs include components/untCorvane.h.
#pragma once

#include "components/CorvaneDeclarations.h"

namespace untCorvane {

class TValueRow : public TPanel {
    Q_OBJECT
public:
    explicit TValueRow(TComponent* owner);

    TCorvane* Area() const { return FArea; }
    Integer CellCount() const { return ControlCount(); }
    TValueCell* Cells(Integer index) const;
    // Appends a cell showing ID at the right end.
    void AddCell(Integer ID);

    // For screen readers: "Row n", counted from 1.
    bool GetAccessibleInfo(TAccessibleInfo& Info) override;

protected:
    // Lays the cells out in equal shares of the outer width; the last cell
    // takes what is left.
    void Resize() override;
    // The area keeps its focus cell on the cells there are.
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
