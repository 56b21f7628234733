// A cell: one item's value, bar, history graph and labels.
// Part of the unit untCorvane: programs include components/untCorvane.h.
#pragma once

#include "components/CorvaneDeclarations.h"

namespace untCorvane {

class TValueCell : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(int ID READ ID WRITE SetID)
    Q_CLASSINFO("default:BorderWidth", "0")

public:
    explicit TValueCell(TComponent* owner);

    Integer ID() const { return FID; }
    // Shows another item and takes its hint; nothing when the ID is the
    // same or the area has no data component.
    void SetID(Integer ID);
    TCorvane* Area() const { return FArea; }

    void Paint() override;
    // Whether the cell's picture is what a paint would draw now: its item,
    // palette, size, colours and fonts are those of its last paint, and
    // nothing has drawn on it or invalidated it since.
    bool PictureIsCurrent();

    // For screen readers: a progress bar named by the item's caption
    // ("Empty" for an empty cell), described by its hint, with the value as
    // the digits show it and the item's range.
    bool GetAccessibleInfo(TAccessibleInfo& Info) override;

private:
    // Takes the ID, and the item's hint when the area has a data component.
    void BindItem(Integer ID);
    // What a paint draws from now; false when it draws nothing (a preview
    // whose dialog shows no item).
    bool PaintRecord(TCellPaintRecord& record);
    // The area's refresh: marks the cell for painting, with what it is to
    // draw from, when its picture is not current.
    void Refresh();

    Integer FID = 0;
    TCorvane* FArea = nullptr;
    // What the last paint drew from (see the cell painter).
    std::shared_ptr<TCellPaintRecord> FLastPaint;
    // What the area's refresh found the cell is to draw from; the paint it
    // brings about takes it, rather than gathering it again.
    std::shared_ptr<TCellPaintRecord> FNextPaint;
    bool FNextPaintReady = false;
    friend class TValueRow;
    friend class TCorvane;
};

}  // namespace untCorvane
