#include "vcl/controls/StdCtrls.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPainter>

#include "vcl/controls/internal/AccessMarks.h"
#include "vcl/controls/internal/QtConversions.h"
#include "vcl/graphics/Contrast.h"

namespace vcl {

TGroupBox::TGroupBox(TComponent* owner) : TWidgetControl(owner, new QGroupBox) {
    Widget()->setAutoFillBackground(true);
    SetBounds(0, 0, 185, 105);
    ApplyPalette();
}

TGroupBox::~TGroupBox() { Destroying(); }

void TGroupBox::AdjustClientRect(TRect& rect) const {
    const QFontMetrics metrics(Font().ToQFont());
    rect.Top += metrics.height();
    InflateRect(rect, -1, -1);
    if (Ctl3D()) InflateRect(rect, -1, -1);
}

void TGroupBox::TextChanged() {
    TWidgetControl::TextChanged();
    static_cast<QGroupBox*>(Widget())->setTitle(ToQString(Caption()));
}

void TGroupBox::FontChanged() {
    TWidgetControl::FontChanged();
    Realign();
}

// As a Windows group box draws itself: the whole box in its colour, an
// etched frame whose top line runs through the middle of the caption's
// height, and the caption from 8 pixels in, on the box's colour over the
// line. The style's own group box would put the frame below the caption
// and shade its inside, so children placed for this frame would cross the
// line and fill lighter patches on the shade.
void TGroupBox::Paint() {
    QWidget* w = Widget();
    QPainter painter(w);
    const QColor color = ToQColor(Color());
    painter.fillRect(w->rect(), color);
    const QFont font = Font().ToQFont();
    const QFontMetrics metrics(font);
    const int h = metrics.height();
    const auto frame = [&painter](const QRect& r, const QColor& c) {
        if (r.width() <= 0 || r.height() <= 0) return;
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
    };
    // The frame's outer rectangle, corners included: from the row at half
    // the caption's height less one to the last row and column. The 3-D
    // look draws a shadow outline and, one pixel right and down, a
    // highlight outline.
    QRect r(QPoint(0, h / 2 - 1), QPoint(Width() - 1, Height() - 1));
    if (Ctl3D()) {
        frame(r.adjusted(1, 1, 0, 0), ToQColor(clBtnHighlight));
        frame(r.adjusted(0, 0, -1, -1), ToQColor(clBtnShadow));
    } else {
        frame(r, ToQColor(clWindowFrame));
    }
    if (Caption().empty()) return;
    const QString caption = ToQString(Caption());
    const QRect text(8, 0, metrics.horizontalAdvance(WithoutAccessMarks(caption)), h);
    painter.fillRect(text, color);
    painter.setFont(font);
    painter.setPen(ToQColor(Enabled() ? ThemeTextColor(Font().Color(), {Color()}) : clGrayText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine, caption);
}

bool TGroupBox::WidgetEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::Paint:
            Paint();
            return true;
        case QEvent::Shortcut:
            // The caption's access key enters the group at its first control.
            if (TWinControl* first = FindNextControl(this, nullptr, true, true))
                first->Widget()->setFocus(Qt::ShortcutFocusReason);
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // The frame is the group box's own: a click on it clicks the group
            // box and goes no further up.
            TWidgetControl::WidgetEvent(event);
            event->accept();
            return true;
        default:
            return TWidgetControl::WidgetEvent(event);
    }
}

}  // namespace vcl
