/*
 * Draws a caption, can fit its own size to it, and lets the caption's access key move the focus to
 * another control. Changes that affect the size go through AdjustBounds, which measures the
 * caption in the current font; those that affect only the drawing just ask for a repaint, and
 * TextFlags turns the settings into Qt flags for Paint. The label and its focus control are tied
 * by free notifications, so either may be freed first. While tied, the control also carries the
 * shown caption as its accessible name.
 */
#include "vcl/controls/StdCtrls.h"

#include <QFontMetrics>
#include <QPainter>
#include <QShortcutEvent>
#include <QWidget>

#include <algorithm>
#include <climits>

#include "vcl/controls/Accessibility.h"
#include "vcl/controls/internal/AccessMarks.h"
#include "vcl/controls/internal/QtConversions.h"
#include "vcl/graphics/Contrast.h"

namespace vcl {

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 17); }

// The focus control may outlive the label, so the tie is undone here: SetFocusControl withdraws
// the notification on both sides and resets the control's accessible name.
TLabel::~TLabel() {
    Destroying();
    SetFocusControl(nullptr);
}

void TLabel::SetAlignment(TAlignment alignment) {
    if (alignment == FAlignment) return;
    FAlignment = alignment;
    Invalidate();
}

void TLabel::SetAutoSize(bool autoSize) {
    if (autoSize == FAutoSize) return;
    FAutoSize = autoSize;
    // Turning the property off leaves the last size in place, since AdjustBounds then returns at
    // once.
    AdjustBounds();
}

void TLabel::SetLayout(TTextLayout layout) {
    if (layout == FLayout) return;
    FLayout = layout;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
    if (value == FShowAccelChar) return;
    FShowAccelChar = value;
    UpdateAccessKey();
    AdjustBounds();
    Invalidate();
}

void TLabel::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    Invalidate();
}

void TLabel::SetWordWrap(bool value) {
    if (value == FWordWrap) return;
    FWordWrap = value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetFocusControl(TWinControl* control) {
    if (control == FFocusControl) return;
    // The old control is let go before the pointer moves, as nothing here could reach it
    // afterwards.
    if (FFocusControl) {
        FFocusControl->RemoveFreeNotification(this);
        SetAccessibleName(FFocusControl, String());
    }
    FFocusControl = control;
    if (control) control->FreeNotification(this);
    NameFocusControl();
}

void TLabel::NameFocusControl() {
    // The label names the control it leads to, for a screen reader too.
    if (FFocusControl) SetAccessibleName(FFocusControl, ShownText());
}

String TLabel::ShownText() const {
    if (!FShowAccelChar) return Caption();
    // Read as the caption is measured, pairs of "&" from the left.
    return WithoutAccessMarks(ToQString(Caption())).toStdString();
}

bool TLabel::GetAccessibleInfo(TAccessibleInfo& Info) {
    Info.Role = arLabel;
    Info.Name = ShownText();
    return true;
}

void TLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    // Cleared directly and not through SetFocusControl, which would call into a control that may
    // already be partly destroyed.
    if (operation == opRemove && component && component == FFocusControl) FFocusControl = nullptr;
}

void TLabel::TextChanged() {
    TGraphicControl::TextChanged();
    UpdateAccessKey();
    AdjustBounds();
    NameFocusControl();
}

void TLabel::FontChanged() {
    TGraphicControl::FontChanged();
    AdjustBounds();
}

void TLabel::Loaded() {
    // The base call comes first: TComponent::Loaded clears csLoading, and AdjustBounds does
    // nothing while that is set. The measuring skipped during loading is then done once.
    TGraphicControl::Loaded();
    AdjustBounds();
}

int TLabel::TextFlags() const {
    // Tabs, wrapping and access marks are treated as in the wrapped branch of AdjustBounds; if
    // they differed, the text could outgrow the box measured for it.
    int flags = Qt::TextExpandTabs;
    if (FWordWrap) flags |= Qt::TextWordWrap;
    if (FShowAccelChar) flags |= Qt::TextShowMnemonic;
    switch (FAlignment) {
        case taRightJustify:
            flags |= Qt::AlignRight;
            break;
        case taCenter:
            flags |= Qt::AlignHCenter;
            break;
        default:
            flags |= Qt::AlignLeft;
            break;
    }
    switch (FLayout) {
        case tlCenter:
            flags |= Qt::AlignVCenter;
            break;
        case tlBottom:
            flags |= Qt::AlignBottom;
            break;
        default:
            flags |= Qt::AlignTop;
            break;
    }
    return flags;
}

void TLabel::AdjustBounds() {
    if (!FAutoSize || ComponentState().Contains(csLoading)) return;
    QString text = ToQString(Caption());
    // An empty caption still measures one line, as DrawText does.
    if (text.isEmpty() || (FShowAccelChar && text == QLatin1String("&"))) text += QLatin1Char(' ');
    const QFontMetrics metrics(Font().ToQFont());
    Integer width = 0;
    Integer height = 0;
    if (FWordWrap) {
        int flags = Qt::TextExpandTabs | Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        if (FShowAccelChar) flags |= Qt::TextShowMnemonic;
        // The present width is the wrapping limit, at least 1 so that the rectangle is never
        // empty. The height is in effect unlimited, yet leaves room for sums on the edges without
        // overflow.
        const QRect bounds = metrics.boundingRect(QRect(0, 0, std::max(Width(), 1), INT_MAX / 2), flags, text);
        width = bounds.width();
        height = std::max(bounds.height(), metrics.height());
    } else {
        // DrawText's measure: each line as wide as the advances of its
        // characters, each as high as the font's line.
        const QString shown = FShowAccelChar ? WithoutAccessMarks(text) : text;
        const QStringList lines = shown.split(QLatin1Char('\n'));
        for (QString line : lines) {
            // A line ending in CR LF is split at the LF, and the CR left over must not add to the
            // width.
            line.remove(QLatin1Char('\r'));
            width = std::max(width, static_cast<Integer>(metrics.horizontalAdvance(line)));
        }
        // Empty lines count too: "A\n\nB" is three lines, 48 pixels high in a font whose line is
        // 16.
        height = static_cast<Integer>(lines.size()) * metrics.height();
    }
    // Example for right-justified text: at left 100 and width 65, a new width of 40 moves the left
    // to 125, so the right edge stays at 165.
    Integer left = Left();
    // A right-justified label grows and shrinks to the left.
    if (FAlignment == taRightJustify) left += Width() - width;
    SetBounds(left, Top(), width, height);
}

void TLabel::UpdateAccessKey() {
    QWidget* w = Widget();
    // The old shortcut is released first, or the previous caption's key would still reach this
    // label. An id of 0 means that none is held.
    if (FAccessKeyId != 0) {
        w->releaseShortcut(FAccessKeyId);
        FAccessKeyId = 0;
    }
    if (!FShowAccelChar) return;
    const QKeySequence key = QKeySequence::mnemonic(ToQString(Caption()));
    if (!key.isEmpty()) FAccessKeyId = w->grabShortcut(key, Qt::WindowShortcut);
}

void TLabel::Paint() {
    QWidget* w = Widget();
    QPainter painter(w);
    if (!FTransparent) painter.fillRect(w->rect(), ToQColor(Color()));
    if (Caption().empty()) return;
    painter.setFont(Font().ToQFont());
    // A transparent label shows its parent behind the text.
    const TColor behind = FTransparent && Parent() ? Parent()->Color() : Color();
    painter.setPen(ToQColor(Enabled() ? ThemeTextColor(Font().Color(), {behind}) : clGrayText));
    painter.drawText(w->rect(), TextFlags(), ToQString(Caption()));
}

bool TLabel::WidgetEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::Paint:
            Paint();
            return true;
        case QEvent::Shortcut:
            // Only the shortcut held by this label is claimed, and it is claimed even when there
            // is no control able to take the focus.
            if (static_cast<QShortcutEvent*>(event)->shortcutId() == FAccessKeyId && FAccessKeyId != 0) {
                if (FFocusControl && FFocusControl->CanFocus())
                    FFocusControl->Widget()->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
            return false;
        default:
            return TGraphicControl::WidgetEvent(event);
    }
}

}  // namespace vcl
