// The item options dialog: one item's scale and display options and the palette, with a live preview.
// Part of the unit untCorvane: programs include components/untCorvane.h.
#pragma once

#include "components/CorvaneDeclarations.h"
#include "components/ValueData.h"
#include "components/ValueItem.h"

namespace untCorvane {

/// The item options dialog: one item's scale (minimum, maximum, step) and
/// display options and the data component's seven palette colours, with a
/// live preview of the item as a cell.
///
/// TCorvane::Options makes, fills, shows modally and frees it; a host does
/// not make one itself. It edits FItem, a working copy of the item, which
/// the area writes back on OK (the scale and the options only), and the
/// palette colours in the data component directly, which the area sets
/// back on any other result. Its texts pass through the program's
/// translator (context "TfrmValueOptions"); what is typed into the edits
/// does not. GUI thread.
class TfrmValueOptions : public TForm {
    Q_OBJECT
    /// The control cldColor, published for the form reader.
    Q_PROPERTY(vcl::TColorDialog* cldColor MEMBER cldColor)
    /// The control gbxItem, published for the form reader.
    Q_PROPERTY(vcl::TGroupBox* gbxItem MEMBER gbxItem)
    /// The control cbxBar, published for the form reader.
    Q_PROPERTY(vcl::TCheckBox* cbxBar MEMBER cbxBar)
    /// The control cbxBarAvg, published for the form reader.
    Q_PROPERTY(vcl::TCheckBox* cbxBarAvg MEMBER cbxBarAvg)
    /// The control cbxBarGrid, published for the form reader.
    Q_PROPERTY(vcl::TCheckBox* cbxBarGrid MEMBER cbxBarGrid)
    /// The control cbxHistory, published for the form reader.
    Q_PROPERTY(vcl::TCheckBox* cbxHistory MEMBER cbxHistory)
    /// The control cbxHistoryAvg, published for the form reader.
    Q_PROPERTY(vcl::TCheckBox* cbxHistoryAvg MEMBER cbxHistoryAvg)
    /// The control cbxHistoryGrid, published for the form reader.
    Q_PROPERTY(vcl::TCheckBox* cbxHistoryGrid MEMBER cbxHistoryGrid)
    /// The control cbxHistoryLeft, published for the form reader.
    Q_PROPERTY(vcl::TCheckBox* cbxHistoryLeft MEMBER cbxHistoryLeft)
    /// The control cbxMinMax, published for the form reader.
    Q_PROPERTY(vcl::TCheckBox* cbxMinMax MEMBER cbxMinMax)
    /// The control lblMinimum, published for the form reader.
    Q_PROPERTY(vcl::TLabel* lblMinimum MEMBER lblMinimum)
    /// The control edtMin, published for the form reader.
    Q_PROPERTY(vcl::TEdit* edtMin MEMBER edtMin)
    /// The control lblMaximum, published for the form reader.
    Q_PROPERTY(vcl::TLabel* lblMaximum MEMBER lblMaximum)
    /// The control edtMax, published for the form reader.
    Q_PROPERTY(vcl::TEdit* edtMax MEMBER edtMax)
    /// The control lblStep, published for the form reader.
    Q_PROPERTY(vcl::TLabel* lblStep MEMBER lblStep)
    /// The control edtStep, published for the form reader.
    Q_PROPERTY(vcl::TEdit* edtStep MEMBER edtStep)
    /// The control gbxBar, published for the form reader.
    Q_PROPERTY(vcl::TGroupBox* gbxBar MEMBER gbxBar)
    /// The control btnBarLeft, published for the form reader.
    Q_PROPERTY(vcl::TButton* btnBarLeft MEMBER btnBarLeft)
    /// The control btnBarRight, published for the form reader.
    Q_PROPERTY(vcl::TButton* btnBarRight MEMBER btnBarRight)
    /// The control btnBarAvg, published for the form reader.
    Q_PROPERTY(vcl::TButton* btnBarAvg MEMBER btnBarAvg)
    /// The control btnBarGrid, published for the form reader.
    Q_PROPERTY(vcl::TButton* btnBarGrid MEMBER btnBarGrid)
    /// The control gbxHistory, published for the form reader.
    Q_PROPERTY(vcl::TGroupBox* gbxHistory MEMBER gbxHistory)
    /// The control btnHistoryGraph, published for the form reader.
    Q_PROPERTY(vcl::TButton* btnHistoryGraph MEMBER btnHistoryGraph)
    /// The control btnHistoryAverage, published for the form reader.
    Q_PROPERTY(vcl::TButton* btnHistoryAverage MEMBER btnHistoryAverage)
    /// The control btnHistoryGrid, published for the form reader.
    Q_PROPERTY(vcl::TButton* btnHistoryGrid MEMBER btnHistoryGrid)
    /// The control gbxPreview, published for the form reader.
    Q_PROPERTY(vcl::TGroupBox* gbxPreview MEMBER gbxPreview)
    /// The control Panel1, published for the form reader.
    Q_PROPERTY(vcl::TPanel* Panel1 MEMBER Panel1)
    /// The control Bevel1, published for the form reader.
    Q_PROPERTY(vcl::TBevel* Bevel1 MEMBER Bevel1)
    /// The control Panel2, published for the form reader.
    Q_PROPERTY(vcl::TPanel* Panel2 MEMBER Panel2)
    /// The control btbCancel, published for the form reader.
    Q_PROPERTY(vcl::TBitBtn* btbCancel MEMBER btbCancel)
    /// The control btbOk, published for the form reader.
    Q_PROPERTY(vcl::TBitBtn* btbOk MEMBER btbOk)
    /// The control pnlPreview, published for the form reader.
    Q_PROPERTY(vcl::TPanel* pnlPreview MEMBER pnlPreview)

public:
    /// @name Controls
    /// Made from the form description when the dialog is made.
    /// @{
    TColorDialog* cldColor = nullptr;      ///< The colour dialog the colour buttons open.
    TGroupBox* gbxItem = nullptr;          ///< The item's group, titled "[caption : hint]".
    TCheckBox* cbxBar = nullptr;           ///< voBar; enables cbxBarGrid and cbxBarAvg.
    TCheckBox* cbxBarAvg = nullptr;        ///< voBarAvg.
    TCheckBox* cbxBarGrid = nullptr;       ///< voBarGrid.
    TCheckBox* cbxHistory = nullptr;       ///< voHistory; enables cbxHistoryGrid, cbxHistoryAvg and cbxHistoryLeft.
    TCheckBox* cbxHistoryAvg = nullptr;    ///< voHistoryAvg.
    TCheckBox* cbxHistoryGrid = nullptr;   ///< voHistoryGrid.
    TCheckBox* cbxHistoryLeft = nullptr;   ///< voHistoryLeft.
    TCheckBox* cbxMinMax = nullptr;        ///< voMinMax.
    TLabel* lblMinimum = nullptr;          ///< The label of edtMin.
    TEdit* edtMin = nullptr;               ///< The item's Minimum, in its DisplayFormat.
    TLabel* lblMaximum = nullptr;          ///< The label of edtMax.
    TEdit* edtMax = nullptr;               ///< The item's Maximum, in its DisplayFormat.
    TLabel* lblStep = nullptr;             ///< The label of edtStep.
    TEdit* edtStep = nullptr;              ///< The item's Step, in its DisplayFormat.
    TGroupBox* gbxBar = nullptr;           ///< The group of the bar's colour buttons.
    TButton* btnBarLeft = nullptr;         ///< Edits TValueData::FBarLeftColor.
    TButton* btnBarRight = nullptr;        ///< Edits TValueData::FBarRightColor.
    TButton* btnBarAvg = nullptr;          ///< Edits TValueData::FBarAvgColor.
    TButton* btnBarGrid = nullptr;         ///< Edits TValueData::FBarGridColor.
    TGroupBox* gbxHistory = nullptr;       ///< The group of the history graph's colour buttons.
    TButton* btnHistoryGraph = nullptr;    ///< Edits TValueData::FHistoryGraphColor.
    TButton* btnHistoryAverage = nullptr;  ///< Edits TValueData::FHistoryAvgColor.
    TButton* btnHistoryGrid = nullptr;     ///< Edits TValueData::FHistoryGridColor.
    TGroupBox* gbxPreview = nullptr;       ///< The preview's group.
    TPanel* Panel1 = nullptr;              ///< The bottom strip with the buttons.
    TBevel* Bevel1 = nullptr;              ///< The line above the buttons.
    TPanel* Panel2 = nullptr;              ///< The panel of btbCancel and btbOk.
    TBitBtn* btbCancel = nullptr;          ///< Cancel (Esc): closes the dialog with mrCancel.
    TBitBtn* btbOk = nullptr;              ///< OK (Enter): reads the focused edit, then closes with mrOk.
    TPanel* pnlPreview = nullptr;          ///< Holds the preview area, an area in preview mode with one cell.
    /// @}

    /// A dialog made from its form description; owner must be the TCorvane
    /// that opens it, whose data component it edits.
    explicit TfrmValueOptions(TComponent* owner);

    /// Takes the font for the dialog and the first colour as its colour;
    /// the second colour has no effect. Controls that take their parent's
    /// font and colour follow.
    void UpdateAppearance(const TFont& font, TColor color, TColor secondColor);
    /// Repaints the preview cell with the working copy and the current
    /// palette.
    void Preview();

    /// @name Event handlers
    /// Named in the form description.
    /// @{

    /// OnCreate: takes the owner's data component, makes the preview area
    /// (no menu, no tab stop, not bound to the data component, so samples do
    /// not repaint it) and translates the dialog's texts.
    Q_INVOKABLE void FormCreate(vcl::TObject* Sender);
    /// OnShow: adds the preview's cell and sets the title, the check boxes,
    /// the edits (in the item's DisplayFormat; empty for a format that is
    /// rejected) and which boxes are enabled from FItem.
    Q_INVOKABLE void FormShow(vcl::TObject* Sender);
    /// Sets voBar from the box, enables the bar's dependent boxes (which
    /// keep their checks), repaints the preview.
    Q_INVOKABLE void cbxBarClick(vcl::TObject* Sender);
    /// Sets voBarAvg from the box; repaints the preview.
    Q_INVOKABLE void cbxBarAvgClick(vcl::TObject* Sender);
    /// Sets voBarGrid from the box; repaints the preview.
    Q_INVOKABLE void cbxBarGridClick(vcl::TObject* Sender);
    /// Sets voHistory from the box, enables the history's dependent boxes
    /// (which keep their checks), repaints the preview.
    Q_INVOKABLE void cbxHistoryClick(vcl::TObject* Sender);
    /// Sets voHistoryAvg from the box; repaints the preview.
    Q_INVOKABLE void cbxHistoryAvgClick(vcl::TObject* Sender);
    /// Sets voHistoryGrid from the box; repaints the preview.
    Q_INVOKABLE void cbxHistoryGridClick(vcl::TObject* Sender);
    /// Sets voHistoryLeft from the box; repaints the preview.
    Q_INVOKABLE void cbxHistoryLeftClick(vcl::TObject* Sender);
    /// Sets voMinMax from the box; repaints the preview.
    Q_INVOKABLE void cbxMinMaxClick(vcl::TObject* Sender);
    /// Reads edtMin into FItem.Minimum in the locale's notation, without a
    /// range check; a text that does not convert is replaced by the
    /// formatted Minimum. Repaints the preview.
    Q_INVOKABLE void edtMinExit(vcl::TObject* Sender);
    /// Reads edtMax into FItem.Maximum, as edtMinExit.
    Q_INVOKABLE void edtMaxExit(vcl::TObject* Sender);
    /// Reads edtStep into FItem.Step, as edtMinExit.
    Q_INVOKABLE void edtStepExit(vcl::TObject* Sender);
    /// Edits the bar's left colour in the colour dialog, into the data
    /// component at once when confirmed; repaints the preview.
    Q_INVOKABLE void btnBarLeftClick(vcl::TObject* Sender);
    /// Edits the bar's right colour, as btnBarLeftClick.
    Q_INVOKABLE void btnBarRightClick(vcl::TObject* Sender);
    /// Edits the bar's average colour, as btnBarLeftClick.
    Q_INVOKABLE void btnBarAvgClick(vcl::TObject* Sender);
    /// Edits the bar's grid colour, as btnBarLeftClick.
    Q_INVOKABLE void btnBarGridClick(vcl::TObject* Sender);
    /// Edits the history graph's colour, as btnBarLeftClick.
    Q_INVOKABLE void btnHistoryGraphClick(vcl::TObject* Sender);
    /// Edits the history graph's average colour, as btnBarLeftClick.
    Q_INVOKABLE void btnHistoryAverageClick(vcl::TObject* Sender);
    /// Edits the history graph's grid colour, as btnBarLeftClick.
    Q_INVOKABLE void btnHistoryGridClick(vcl::TObject* Sender);
    /// @}

    /// The data component of the area that opened the dialog; not owned.
    /// nullptr once that data component is freed, which closes the dialog
    /// as Cancel.
    TValueData* FData = nullptr;
    /// The working copy of the edited item, which the preview shows.
    TValueItem FItem;

protected:
    /// A data component freed while the dialog is open closes the dialog
    /// (as Cancel) and is not touched again.
    void Notification(TComponent* component, TOperation operation) override;

private:
    // Reads the edit that has the focus, as leaving it would.
    void btbOkClick(TObject* Sender);
    void OptionClicked(TCheckBox* box, TValueOption option);
    void BoundExited(TEdit* edit, double TValueItem::*bound);
    void ColorClicked(TColor TValueData::*color);
    // What a screen reader hears for controls whose captions repeat.
    void NameForReader();
};

}  // namespace untCorvane
