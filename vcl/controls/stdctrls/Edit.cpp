#include "vcl/controls/StdCtrls.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

#include "vcl/controls/internal/QtConversions.h"

namespace vcl {

namespace {

// A line edit that leaves the text unselected on keyboard focus when the
// control's AutoSelect is off (Qt selects it by itself).
class EditWidget : public QLineEdit {
public:
    TEdit* Control = nullptr;

protected:
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        const Qt::FocusReason r = e->reason();
        if (Control && !Control->AutoSelect() &&
            (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason))
            deselect();
    }
};

}  // namespace

TEdit::TEdit(TComponent* owner) : TWidgetControl(owner, new EditWidget) {
    static_cast<EditWidget*>(Widget())->Control = this;
    SetColor(clWindow);
    SetTabStop(true);
    SetMaxLength(0);
    SetBounds(0, 0, 121, 25);
    AdjustHeight();
    QObject::connect(Line(), &QLineEdit::textChanged, this,
                     [this](const QString& text) { SetCaption(text.toStdString()); });
    ApplyPalette();
}

TEdit::~TEdit() {
    Destroying();
    QObject::disconnect(Widget(), nullptr, this, nullptr);
    static_cast<EditWidget*>(Widget())->Control = nullptr;
}

QLineEdit* TEdit::Line() const { return static_cast<QLineEdit*>(Widget()); }

void TEdit::SetMaxLength(Integer length) {
    FMaxLength = std::max(length, 0);
    // Qt's own limit is the most a line edit holds.
    Line()->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
}

bool TEdit::ReadOnly() const { return Line()->isReadOnly(); }

void TEdit::SetReadOnly(bool readOnly) { Line()->setReadOnly(readOnly); }

void TEdit::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    AdjustHeight();
}

void TEdit::SetBorderStyle(TBorderStyle style) {
    FBorderStyle = style == bsNone ? bsNone : bsSingle;
    Line()->setFrame(FBorderStyle == bsSingle);
}

bool TEdit::Modified() const { return Line()->isModified(); }

void TEdit::SetModified(bool modified) { Line()->setModified(modified); }

void TEdit::SelectAll() { Line()->selectAll(); }

void TEdit::ClearSelection() {
    if (Line()->hasSelectedText() && !Line()->isReadOnly()) Line()->del();
}

Integer TEdit::SelStart() const {
    return Line()->hasSelectedText() ? Line()->selectionStart() : Line()->cursorPosition();
}

void TEdit::SetSelStart(Integer start) {
    Line()->deselect();
    Line()->setCursorPosition(std::clamp(start, 0, static_cast<Integer>(Line()->text().size())));
}

Integer TEdit::SelLength() const { return Line()->selectionLength(); }

void TEdit::SetSelLength(Integer length) {
    const Integer start = SelStart();
    Line()->setSelection(start, std::max(length, 0));
}

String TEdit::SelText() const { return Line()->selectedText().toStdString(); }

void TEdit::Change() { OnChange(this); }

void TEdit::TextChanged() {
    TWidgetControl::TextChanged();
    const QString text = ToQString(Caption());
    if (Line()->text() != text) {
        const QSignalBlocker quiet(Line());
        Line()->setText(text);
    }
    // The widget cut the text to MaxLength: the control holds what it shows,
    // and reports that one change.
    if (Line()->text() != text) {
        SetCaption(Line()->text().toStdString());
        return;
    }
    if (!ComponentState().Contains(csLoading)) Change();
}

void TEdit::FontChanged() {
    TWidgetControl::FontChanged();
    AdjustHeight();
}

void TEdit::ApplyPalette() {
    TWidgetControl::ApplyPalette();
    QPalette palette = Line()->palette();
    palette.setColor(QPalette::Base, ToQColor(Color()));
    Line()->setPalette(palette);
}

void TEdit::Loaded() {
    TWidgetControl::Loaded();
    AdjustHeight();
}

void TEdit::AdjustHeight() {
    if (!FAutoSize || ComponentState().Contains(csLoading)) return;
    // The VCL's rule: the font's line height plus four pixels of border and
    // margin above and below (three without the 3-D look).
    const QFontMetrics metrics(Font().ToQFont());
    SetHeight(metrics.height() + (Ctl3D() ? 8 : 6));
}

}  // namespace vcl
