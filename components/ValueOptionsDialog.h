// The item options dialog: one item's scale and display options and the palette, with a live preview.
// Part of the unit untCorvane: programs include components/untCorvane.h.
#pragma once

#include "components/CorvaneDeclarations.h"
#include "components/ValueData.h"
#include "components/ValueItem.h"

namespace untCorvane {

class TfrmValueOptions : public TForm {
    Q_OBJECT
    Q_PROPERTY(vcl::TColorDialog* cldColor MEMBER cldColor)
    Q_PROPERTY(vcl::TGroupBox* gbxItem MEMBER gbxItem)
    Q_PROPERTY(vcl::TCheckBox* cbxBar MEMBER cbxBar)
    Q_PROPERTY(vcl::TCheckBox* cbxBarAvg MEMBER cbxBarAvg)
    Q_PROPERTY(vcl::TCheckBox* cbxBarGrid MEMBER cbxBarGrid)
    Q_PROPERTY(vcl::TCheckBox* cbxHistory MEMBER cbxHistory)
    Q_PROPERTY(vcl::TCheckBox* cbxHistoryAvg MEMBER cbxHistoryAvg)
    Q_PROPERTY(vcl::TCheckBox* cbxHistoryGrid MEMBER cbxHistoryGrid)
    Q_PROPERTY(vcl::TCheckBox* cbxHistoryLeft MEMBER cbxHistoryLeft)
    Q_PROPERTY(vcl::TCheckBox* cbxMinMax MEMBER cbxMinMax)
    Q_PROPERTY(vcl::TLabel* lblMinimum MEMBER lblMinimum)
    Q_PROPERTY(vcl::TEdit* edtMin MEMBER edtMin)
    Q_PROPERTY(vcl::TLabel* lblMaximum MEMBER lblMaximum)
    Q_PROPERTY(vcl::TEdit* edtMax MEMBER edtMax)
    Q_PROPERTY(vcl::TLabel* lblStep MEMBER lblStep)
    Q_PROPERTY(vcl::TEdit* edtStep MEMBER edtStep)
    Q_PROPERTY(vcl::TGroupBox* gbxBar MEMBER gbxBar)
    Q_PROPERTY(vcl::TButton* btnBarLeft MEMBER btnBarLeft)
    Q_PROPERTY(vcl::TButton* btnBarRight MEMBER btnBarRight)
    Q_PROPERTY(vcl::TButton* btnBarAvg MEMBER btnBarAvg)
    Q_PROPERTY(vcl::TButton* btnBarGrid MEMBER btnBarGrid)
    Q_PROPERTY(vcl::TGroupBox* gbxHistory MEMBER gbxHistory)
    Q_PROPERTY(vcl::TButton* btnHistoryGraph MEMBER btnHistoryGraph)
    Q_PROPERTY(vcl::TButton* btnHistoryAverage MEMBER btnHistoryAverage)
    Q_PROPERTY(vcl::TButton* btnHistoryGrid MEMBER btnHistoryGrid)
    Q_PROPERTY(vcl::TGroupBox* gbxPreview MEMBER gbxPreview)
    Q_PROPERTY(vcl::TPanel* Panel1 MEMBER Panel1)
    Q_PROPERTY(vcl::TBevel* Bevel1 MEMBER Bevel1)
    Q_PROPERTY(vcl::TPanel* Panel2 MEMBER Panel2)
    Q_PROPERTY(vcl::TBitBtn* btbCancel MEMBER btbCancel)
    Q_PROPERTY(vcl::TBitBtn* btbOk MEMBER btbOk)
    Q_PROPERTY(vcl::TPanel* pnlPreview MEMBER pnlPreview)

public:
    TColorDialog* cldColor = nullptr;
    TGroupBox* gbxItem = nullptr;
    TCheckBox* cbxBar = nullptr;
    TCheckBox* cbxBarAvg = nullptr;
    TCheckBox* cbxBarGrid = nullptr;
    TCheckBox* cbxHistory = nullptr;
    TCheckBox* cbxHistoryAvg = nullptr;
    TCheckBox* cbxHistoryGrid = nullptr;
    TCheckBox* cbxHistoryLeft = nullptr;
    TCheckBox* cbxMinMax = nullptr;
    TLabel* lblMinimum = nullptr;
    TEdit* edtMin = nullptr;
    TLabel* lblMaximum = nullptr;
    TEdit* edtMax = nullptr;
    TLabel* lblStep = nullptr;
    TEdit* edtStep = nullptr;
    TGroupBox* gbxBar = nullptr;
    TButton* btnBarLeft = nullptr;
    TButton* btnBarRight = nullptr;
    TButton* btnBarAvg = nullptr;
    TButton* btnBarGrid = nullptr;
    TGroupBox* gbxHistory = nullptr;
    TButton* btnHistoryGraph = nullptr;
    TButton* btnHistoryAverage = nullptr;
    TButton* btnHistoryGrid = nullptr;
    TGroupBox* gbxPreview = nullptr;
    TPanel* Panel1 = nullptr;
    TBevel* Bevel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TBitBtn* btbCancel = nullptr;
    TBitBtn* btbOk = nullptr;
    TPanel* pnlPreview = nullptr;

    // The owner must be the TCorvane that opens the dialog.
    explicit TfrmValueOptions(TComponent* owner);

    // Takes the font and the first colour for the dialog; the second colour
    // has no effect.
    void UpdateAppearance(const TFont& font, TColor color, TColor secondColor);
    // Repaints the preview cell with the working copy.
    void Preview();

    Q_INVOKABLE void FormCreate(vcl::TObject* Sender);
    Q_INVOKABLE void FormShow(vcl::TObject* Sender);
    Q_INVOKABLE void cbxBarClick(vcl::TObject* Sender);
    Q_INVOKABLE void cbxBarAvgClick(vcl::TObject* Sender);
    Q_INVOKABLE void cbxBarGridClick(vcl::TObject* Sender);
    Q_INVOKABLE void cbxHistoryClick(vcl::TObject* Sender);
    Q_INVOKABLE void cbxHistoryAvgClick(vcl::TObject* Sender);
    Q_INVOKABLE void cbxHistoryGridClick(vcl::TObject* Sender);
    Q_INVOKABLE void cbxHistoryLeftClick(vcl::TObject* Sender);
    Q_INVOKABLE void cbxMinMaxClick(vcl::TObject* Sender);
    Q_INVOKABLE void edtMinExit(vcl::TObject* Sender);
    Q_INVOKABLE void edtMaxExit(vcl::TObject* Sender);
    Q_INVOKABLE void edtStepExit(vcl::TObject* Sender);
    Q_INVOKABLE void btnBarLeftClick(vcl::TObject* Sender);
    Q_INVOKABLE void btnBarRightClick(vcl::TObject* Sender);
    Q_INVOKABLE void btnBarAvgClick(vcl::TObject* Sender);
    Q_INVOKABLE void btnBarGridClick(vcl::TObject* Sender);
    Q_INVOKABLE void btnHistoryGraphClick(vcl::TObject* Sender);
    Q_INVOKABLE void btnHistoryAverageClick(vcl::TObject* Sender);
    Q_INVOKABLE void btnHistoryGridClick(vcl::TObject* Sender);

    // The data component of the area that opened the dialog, and the
    // working copy of the edited item.
    TValueData* FData = nullptr;
    TValueItem FItem;

protected:
    // A data component freed while the dialog is open closes the dialog
    // (as Cancel) and is not touched again.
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
