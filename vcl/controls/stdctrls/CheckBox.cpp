#include "vcl/controls/StdCtrls.h"

#include <QCheckBox>

#include "vcl/controls/internal/QtConversions.h"

namespace vcl {

namespace {

// A check box whose clicks change the state through the control, so that
// the VCL's order of states and its OnClick apply to the user's clicks too.
// The whole rectangle takes clicks, as a Windows check box does.
class CheckBoxWidget : public QCheckBox {
public:
    TCheckBox* Control = nullptr;

protected:
    void nextCheckState() override {
        if (Control) Control->Toggle();
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

Qt::CheckState ToQtState(TCheckBoxState state) {
    switch (state) {
        case cbChecked:
            return Qt::Checked;
        case cbGrayed:
            return Qt::PartiallyChecked;
        default:
            return Qt::Unchecked;
    }
}

}  // namespace

TCheckBox::TCheckBox(TComponent* owner) : TWidgetControl(owner, new CheckBoxWidget) {
    static_cast<CheckBoxWidget*>(Widget())->Control = this;
    FWidgetClicks = true;
    // Qt fills a check box with the style's button face; the control fills
    // with its own colour, its parent's while ParentColor is set.
    Widget()->setBackgroundRole(QPalette::Window);
    Widget()->setAutoFillBackground(true);
    SetTabStop(true);
    SetBounds(0, 0, 97, 17);
    ApplyPalette();
}

TCheckBox::~TCheckBox() {
    Destroying();
    static_cast<CheckBoxWidget*>(Widget())->Control = nullptr;
}

QCheckBox* TCheckBox::Box() const { return static_cast<QCheckBox*>(Widget()); }

void TCheckBox::SetState(TCheckBoxState state) {
    if (state == FState) return;
    FState = state;
    Box()->setCheckState(ToQtState(state));
    // A form being loaded sets its check boxes before their handlers and
    // the rest of the form exist.
    if (!ComponentState().Contains(csLoading)) Click();
}

void TCheckBox::Toggle() {
    switch (FState) {
        case cbUnchecked:
            SetState(FAllowGrayed ? cbGrayed : cbChecked);
            break;
        case cbChecked:
            SetState(cbUnchecked);
            break;
        case cbGrayed:
            SetState(cbChecked);
            break;
    }
}

void TCheckBox::SetAlignment(TAlignment alignment) {
    if (alignment == taCenter) alignment = taRightJustify;
    FAlignment = alignment;
    Box()->setLayoutDirection(alignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TCheckBox::TextChanged() {
    TWidgetControl::TextChanged();
    Box()->setText(ToQString(Caption()));
}

}  // namespace vcl
