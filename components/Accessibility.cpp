// What a screen reader learns about areas, rows and cells.
#include "components/untCorvane.h"
#include "vcl/SysUtils.h"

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

}  // namespace

bool TCorvane::GetAccessibleInfo(TAccessibleInfo& Info) {
    Info.Role = arGrouping;
    Info.Name = Hint();
    // The caption shows only while there are no rows.
    if (RowCount() == 0) Info.Description = Caption();
    Info.Focused = FFramed == this;
    return true;
}

bool TValueRow::GetAccessibleInfo(TAccessibleInfo& Info) {
    Info.Role = arRow;
    Integer index = 0;
    if (FArea)
        while (index < FArea->RowCount() && FArea->Rows(index) != this) ++index;
    Info.Name = Format("Row %d", {index + 1});
    if (CellCount() == 0) Info.Description = Caption();
    Info.Focused = FArea && FArea->FFramed == this;
    return true;
}

bool TValueCell::GetAccessibleInfo(TAccessibleInfo& Info) {
    Info.Role = arProgressBar;
    Info.Focused = FArea && FArea->FFramed == this;
    Info.Description = Hint();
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
        Info.Name = "Empty";
        return true;
    }
    Info.Name = item.Caption;
    Info.ValueText = DigitsOf(item);
    Info.HasValue = true;
    Info.Value = item.Value;
    Info.Minimum = item.Minimum;
    Info.Maximum = item.Maximum;
    return true;
}

}  // namespace untCorvane
