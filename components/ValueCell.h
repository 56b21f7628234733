// A cell: one item's value, bar, history graph and labels.
// Part of the unit untCorvane: programs include components/untCorvane.h.
#pragma once

#include "components/CorvaneDeclarations.h"

namespace untCorvane {

/// A cell: one item drawn in full (its caption in the frame, value digits
/// sized to the cell, bar, history graph, averages, grids and labels, as
/// the item's options say). Made by the row's AddCell, owned by its row.
/// A cell with a negative ID, or in an area without a data component, shows
/// its background alone. GUI thread.
class TValueCell : public TCustomControl {
    Q_OBJECT
    /// The non-client border in pixels around the picture; the constructor
    /// sets 4 (the declared default is 0).
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    /// The ID of the item the cell shows (ID()); always stored.
    Q_PROPERTY(int ID READ ID WRITE SetID)
    Q_CLASSINFO("default:BorderWidth", "0")

public:
    /// A cell owned by owner (a row) and shown in it, with ID 0, a 4-pixel
    /// border and the parent's colour. Rows make their cells themselves
    /// (TValueRow::AddCell).
    explicit TValueCell(TComponent* owner);

    /// The ID of the item the cell shows; -1 for an empty cell.
    Integer ID() const { return FID; }
    /// Shows another item and takes its hint (empty for an ID that is not
    /// registered); nothing when the ID is the same or the area has no data
    /// component. The ID is not checked, and nothing is repainted.
    void SetID(Integer ID);
    /// The area the cell belongs to; nullptr for a cell made outside one.
    TCorvane* Area() const { return FArea; }

    /// Draws the item, composed off-screen and copied onto the cell in one
    /// operation. A paint whose inputs (item, palette, size, colours, fonts)
    /// are those of the last one, on a picture nothing has touched since,
    /// leaves the picture as it is. In the options dialog's preview the
    /// item is the dialog's working copy.
    void Paint() override;
    /// Whether the cell's picture is what a paint would draw now: its item,
    /// palette, size, colours and fonts are those of its last paint, and
    /// nothing has drawn on it or invalidated it since.
    bool PictureIsCurrent();

    /// For screen readers: a value named by the item's caption ("Empty" for
    /// an empty cell, "Preview" in the options dialog), described by its
    /// hint, with the value as the digits show it.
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
