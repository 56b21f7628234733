// The item options dialog and the two commands of the area that open it.
#include <array>
#include <utility>

#include "components/Corvane.h"
#include "components/ValueCell.h"
#include "components/ValueOptionsDialog.h"
#include "components/ValueRow.h"
#include "vcl/controls/Accessibility.h"
#include "vcl/controls/Menus.h"
#include "vcl/core/MainThread.h"
#include "vcl/core/SysUtils.h"

namespace untCorvane {

namespace {

// The palette as it was when the dialog opened (PaletteColorsOf), so that a
// dialog that is not confirmed leaves the colours as it found them.
void RestorePalette(TValueData& data, const TPaletteColors& colors) {
    for (std::size_t i = 0; i < PaletteSlots.size(); ++i) data.*PaletteSlots[i] = colors[i];
}

// A bound formatted for an edit. A display format the format routine
// rejects leaves the edit empty rather than failing the dialog.
String FormattedBound(const TValueItem& item, double value) {
    try {
        return Trim(Format(item.DisplayFormat, {value}));
    } catch (const EConvertError&) {
        return String();
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// TCorvane: opening the dialog

void TCorvane::DoubleClick(TObject* Sender) {
    CheckMainThread("TCorvane::DoubleClick");
    if (FPreview) return;
    GetRowCell();
    if (auto* cell = dynamic_cast<TValueCell*>(Sender); cell && OnCellDblClick) {
        Integer row = -1;
        Integer index = -1;
        if (CellPosition(cell, row, index)) {
            // The host's handler may free the area.
            const TComponentRef<TCorvane> self(this);
            OnCellDblClick(this, row, index, cell->ID());
            if (!self) return;
        }
    }
    Options(Sender);
}

void TCorvane::Options(TObject* /*Sender*/) {
    CheckMainThread("TCorvane::Options");
    if (FRowIndex < 0 || !FData || FCellIndex < 0) return;
    if (FRowIndex >= RowCount() || FCellIndex >= Rows(FRowIndex)->CellCount()) return;
    const Integer ID = Rows(FRowIndex)->Cells(FCellIndex)->ID();
    if (!FData->ValidID(ID)) return;

    auto* dialog = new TfrmValueOptions(this);
    dialog->UpdateAppearance(Font(), Color(), clWhite);
    dialog->FItem = dialog->FData->GetItem(ID);
    const TPaletteColors opened = PaletteColorsOf(*dialog->FData);
    // While the dialog is modal the program may free the area (and with it
    // the dialog, which then closes), the data component, or both.
    const TComponentRef<TCorvane> self(this);
    const TComponentRef<TfrmValueOptions> open(dialog);
    const TComponentRef<TValueData> data(dialog->FData);
    const TModalResult result = dialog->ShowModal();
    const bool accepted = result == mrOk && self && open && data;
    if (accepted) {
        // Only what the dialog edits goes back: samples that arrived while
        // it was open stay in the item.
        TValueItem item = data.Get()->GetItem(ID);
        item.Minimum = dialog->FItem.Minimum;
        item.Maximum = dialog->FItem.Maximum;
        item.Step = dialog->FItem.Step;
        item.Options = dialog->FItem.Options;
        data.Get()->SetItem(ID, item);
    } else if (data) {
        RestorePalette(*data.Get(), opened);
    }
    if (open) delete dialog;
    if (!self) {
        if (data) data.Get()->UpdateAreas();
        return;
    }
    Update();
    if (FData) FData->UpdateAreas();
    if (accepted && OnOptionsAccept) OnOptionsAccept(this, ID);
}

bool TCorvane::PreviewItem(TValueItem& item) const {
    TComponent* panel = Owner();
    auto* dialog = panel ? dynamic_cast<TfrmValueOptions*>(panel->Owner()) : nullptr;
    if (!dialog) return false;
    item = dialog->FItem;
    return true;
}

// ---------------------------------------------------------------------------
// TfrmValueOptions

TfrmValueOptions::TfrmValueOptions(TComponent* owner) : TForm(owner) { InitInheritedComponent(); }

void TfrmValueOptions::FormCreate(TObject* /*Sender*/) {
    auto* area = dynamic_cast<TCorvane*>(Owner());
    FData = area ? area->Data() : nullptr;
    auto* preview = new TCorvane(pnlPreview);
    preview->FPreview = true;
    // A picture of the item, not a place for the keyboard.
    preview->SetTabStop(false);
    preview->SetAlign(alClient);
    // Not through the Data property: the preview is not one of the data
    // component's areas and does not repaint with its samples.
    preview->FData = FData;
    if (FData) FData->FreeNotification(this);
    delete preview->PopupMenu();
    // The form's own texts in the program's language; what the user types
    // into the edits is not a text of the form.
    SetCaption(TranslateText("TfrmValueOptions", Caption()));
    for (Integer i = 0; i < ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(Components(i));
        if (!control || dynamic_cast<TEdit*>(control)) continue;
        control->SetCaption(TranslateText("TfrmValueOptions", control->Caption()));
        control->SetHint(TranslateText("TfrmValueOptions", control->Hint()));
    }
    // Enter in an edit presses OK while the edit still has the focus, so
    // its exit handler has not read it yet: OK reads it first.
    btbOk->OnClick = TNotifyEvent(this, &TfrmValueOptions::btbOkClick);
}

void TfrmValueOptions::FormShow(TObject* /*Sender*/) {
    auto* preview = static_cast<TCorvane*>(pnlPreview->Controls(0));
    preview->AddCellAt(0, FItem.ID);
    gbxItem->SetCaption(Format("[%s : %s]", {FItem.Caption, FItem.Hint}));
    const TValueOptions o = FItem.Options;
    cbxBar->SetChecked(o.Contains(voBar));
    cbxBarGrid->SetChecked(o.Contains(voBarGrid));
    cbxBarAvg->SetChecked(o.Contains(voBarAvg));
    cbxHistory->SetChecked(o.Contains(voHistory));
    cbxHistoryGrid->SetChecked(o.Contains(voHistoryGrid));
    cbxHistoryAvg->SetChecked(o.Contains(voHistoryAvg));
    cbxHistoryLeft->SetChecked(o.Contains(voHistoryLeft));
    edtMin->SetText(FormattedBound(FItem, FItem.Minimum));
    edtMax->SetText(FormattedBound(FItem, FItem.Maximum));
    edtStep->SetText(FormattedBound(FItem, FItem.Step));
    cbxMinMax->SetChecked(o.Contains(voMinMax));
    cbxBarClick(this);
    cbxHistoryClick(this);
    cldColor->CustomColors().Clear();
    cldColor->CustomColors().Add(Format("ColorA=%x", {ColorToRGB(clBtnFace)}));
    NameForReader();
}

void TfrmValueOptions::NameForReader() {
    // "Average" and "Grid" stand in both lines of options: each box is
    // heard with the option its line belongs to.
    SetAccessibleName(cbxBarAvg, "Bar: Average");
    SetAccessibleName(cbxBarGrid, "Bar: Grid");
    SetAccessibleName(cbxHistoryAvg, "History: Average");
    SetAccessibleName(cbxHistoryGrid, "History: Grid");
    SetAccessibleName(cbxHistoryLeft, "History: Left");
    // A colour button shows its colour; a reader hears it.
    if (!FData) return;
    const std::pair<TButton*, TColor> buttons[] = {
        {btnBarLeft, FData->FBarLeftColor},
        {btnBarRight, FData->FBarRightColor},
        {btnBarAvg, FData->FBarAvgColor},
        {btnBarGrid, FData->FBarGridColor},
        {btnHistoryGraph, FData->FHistoryGraphColor},
        {btnHistoryAverage, FData->FHistoryAvgColor},
        {btnHistoryGrid, FData->FHistoryGridColor},
    };
    for (const auto& [button, color] : buttons) SetAccessibleName(button, button->Caption() + ": " + ColorName(color));
}

void TfrmValueOptions::Notification(TComponent* component, TOperation operation) {
    TForm::Notification(component, operation);
    if (operation != opRemove || !component || component != FData) return;
    FData = nullptr;
    if (pnlPreview && pnlPreview->ControlCount() > 0)
        if (auto* preview = dynamic_cast<TCorvane*>(pnlPreview->Controls(0))) preview->FData = nullptr;
    SetModalResult(mrCancel);
}

void TfrmValueOptions::UpdateAppearance(const TFont& font, TColor color, TColor /*secondColor*/) {
    Font().Assign(font);
    SetColor(color);
}

void TfrmValueOptions::Preview() {
    if (pnlPreview->ControlCount() > 0) pnlPreview->Controls(0)->Update();
}

void TfrmValueOptions::OptionClicked(TCheckBox* box, TValueOption option) {
    if (box->Checked())
        FItem.Options.Include(option);
    else
        FItem.Options.Exclude(option);
}

void TfrmValueOptions::cbxBarClick(TObject* /*Sender*/) {
    OptionClicked(cbxBar, voBar);
    cbxBarGrid->SetEnabled(cbxBar->Checked());
    cbxBarAvg->SetEnabled(cbxBar->Checked());
    Preview();
}

void TfrmValueOptions::cbxHistoryClick(TObject* /*Sender*/) {
    OptionClicked(cbxHistory, voHistory);
    cbxHistoryGrid->SetEnabled(cbxHistory->Checked());
    cbxHistoryAvg->SetEnabled(cbxHistory->Checked());
    cbxHistoryLeft->SetEnabled(cbxHistory->Checked());
    Preview();
}

void TfrmValueOptions::cbxBarAvgClick(TObject*) { OptionClicked(cbxBarAvg, voBarAvg), Preview(); }
void TfrmValueOptions::cbxBarGridClick(TObject*) { OptionClicked(cbxBarGrid, voBarGrid), Preview(); }
void TfrmValueOptions::cbxHistoryAvgClick(TObject*) { OptionClicked(cbxHistoryAvg, voHistoryAvg), Preview(); }
void TfrmValueOptions::cbxHistoryGridClick(TObject*) { OptionClicked(cbxHistoryGrid, voHistoryGrid), Preview(); }
void TfrmValueOptions::cbxHistoryLeftClick(TObject*) { OptionClicked(cbxHistoryLeft, voHistoryLeft), Preview(); }
void TfrmValueOptions::cbxMinMaxClick(TObject*) { OptionClicked(cbxMinMax, voMinMax), Preview(); }

void TfrmValueOptions::BoundExited(TEdit* edit, double TValueItem::*bound) {
    double value = 0.0;
    if (TryStrToFloat(edit->Text(), value))
        FItem.*bound = value;
    else
        edit->SetText(FormattedBound(FItem, FItem.*bound));
    Preview();
}

void TfrmValueOptions::btbOkClick(TObject* /*Sender*/) {
    for (TEdit* edit : {edtMin, edtMax, edtStep})
        if (edit->Focused()) edit->OnExit(edit);
}

void TfrmValueOptions::edtMinExit(TObject*) { BoundExited(edtMin, &TValueItem::Minimum); }
void TfrmValueOptions::edtMaxExit(TObject*) { BoundExited(edtMax, &TValueItem::Maximum); }
void TfrmValueOptions::edtStepExit(TObject*) { BoundExited(edtStep, &TValueItem::Step); }

void TfrmValueOptions::ColorClicked(TColor TValueData::*color) {
    if (FData) {
        cldColor->SetColor(FData->*color);
        // The colour dialog runs a loop of its own, in which the program may
        // free this dialog (with its area) or the data component.
        const TComponentRef<TfrmValueOptions> self(this);
        const bool chosen = cldColor->Execute();
        if (!self) return;
        if (chosen && FData) FData->*color = cldColor->Color();
        NameForReader();
    }
    Preview();
}

void TfrmValueOptions::btnBarLeftClick(TObject*) { ColorClicked(&TValueData::FBarLeftColor); }
void TfrmValueOptions::btnBarRightClick(TObject*) { ColorClicked(&TValueData::FBarRightColor); }
void TfrmValueOptions::btnBarAvgClick(TObject*) { ColorClicked(&TValueData::FBarAvgColor); }
void TfrmValueOptions::btnBarGridClick(TObject*) { ColorClicked(&TValueData::FBarGridColor); }
void TfrmValueOptions::btnHistoryGraphClick(TObject*) { ColorClicked(&TValueData::FHistoryGraphColor); }
void TfrmValueOptions::btnHistoryAverageClick(TObject*) { ColorClicked(&TValueData::FHistoryAvgColor); }
void TfrmValueOptions::btnHistoryGridClick(TObject*) { ColorClicked(&TValueData::FHistoryGridColor); }

}  // namespace untCorvane
