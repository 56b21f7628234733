// What a screen reader learns about areas, rows and cells.
#include "components/Corvane.h"
#include "components/ValueCell.h"
#include "components/ValueRow.h"
#include "vcl/core/SysUtils.h"

namespace untCorvane {

namespace {

// The value as the cell's digits show it, without the padding a width in
// the display format adds; nothing when the format is rejected, as the
// painter then draws no digits.
String DigitsOf(const TValueItem& item) {
    try {
        return Trim(Format(item.DisplayFormat, {item.Value}));
    } catch (const EConvertError&) {
        return String();
    }
}

String Counted(Integer n, const char* one, const char* many) { return Format("%d %s", {n, n == 1 ? one : many}); }

}  // namespace

bool TCorvane::GetAccessibleInfo(TAccessibleInfo& Info) {
    Info.Role = arGrouping;
    // The area is named by what it holds, so that a reader entering it
    // hears its size before its first cell.
    if (FPreview) {
        Info.Name = "Preview";
        return true;
    }
    const String name = Hint().empty() ? String("Values") : Hint();
    if (RowCount() == 0) {
        Info.Name = name + ", empty";
        // The caption tells the mouse's way; the keyboard has its own.
        Info.Description = "Empty: press the Menu key to add a row";
    } else {
        Integer cells = 0;
        for (Integer i = 0; i < RowCount(); ++i) cells += Rows(i)->CellCount();
        Info.Name = name + ", " + Counted(RowCount(), "row", "rows") + ", " + Counted(cells, "cell", "cells");
    }
    Info.Focused = FFramed == this;
    if (FFramed && FFramed != this) Info.FocusPart = FFramed;
    return true;
}

bool TValueRow::GetAccessibleInfo(TAccessibleInfo& Info) {
    Info.Role = arRow;
    Integer index = 0;
    if (FArea)
        while (index < FArea->RowCount() && FArea->Rows(index) != this) ++index;
    Info.Name = Format("Row %d", {index + 1});
    if (CellCount() == 0) Info.Description = "Empty: press the Menu key to add a cell";
    Info.Focused = FArea && FArea->FFramed == this;
    return true;
}

bool TValueCell::GetAccessibleInfo(TAccessibleInfo& Info) {
    Info.Role = arValue;
    Info.Focused = FArea && FArea->FFramed == this;
    // What the painter shows: nothing of an item for an empty cell or an
    // area without a data component, the dialog's working copy in preview.
    TValueItem item;
    if (FID >= 0 && FArea && FArea->FData) {
        if (FArea->FPreview) {
            if (!FArea->PreviewItem(item)) item = TValueItem();
        } else {
            item = FArea->FData->GetItem(FID);
        }
    }
    if (item.ID < 0) {
        // The cell's hint may be that of an item it does not show, which
        // would mislead.
        Info.Name = "Empty";
        return true;
    }
    // The preview is one cell of the dialog, not a second live item.
    Info.Name = FArea->FPreview ? String("Preview") : item.Caption;
    Info.Description = Hint();
    Info.ValueText = DigitsOf(item);
    return true;
}

}  // namespace untCorvane
