// The focus ring every focusable control shows (internal to the vcl layer):
// a solid two-pixel outline, so that it reads on any theme, unlike the
// styles' dotted or tinted ones.
#pragma once

#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include "vcl/core/Types.h"
#include "vcl/graphics/Contrast.h"
#include "vcl/graphics/Graphics.h"

namespace vcl {

// Covers the two outermost pixel rings of `outer`.
inline void PaintFocusRing(QPainter& painter, const QRect& outer, TColor color) {
    const auto rgb = static_cast<unsigned>(ColorToRGB(color));
    const QColor c(static_cast<int>(rgb & 0xFFu), static_cast<int>((rgb >> 8) & 0xFFu),
                   static_cast<int>((rgb >> 16) & 0xFFu));
    constexpr int w = 2;
    if (outer.width() <= 2 * w || outer.height() <= 2 * w) {
        painter.fillRect(outer, c);
        return;
    }
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), w), c);
    painter.fillRect(QRect(outer.left(), outer.bottom() - w + 1, outer.width(), w), c);
    painter.fillRect(QRect(outer.left(), outer.top() + w, w, outer.height() - 2 * w), c);
    painter.fillRect(QRect(outer.right() - w + 1, outer.top() + w, w, outer.height() - 2 * w), c);
}

// The focus ring just inside the widget: two pixels wide, in a colour that
// stands out from the control's colour beside it on either side. In a
// control with a non-client border it stays within the border, so the
// client area's pixels are never drawn over.
inline void PaintFocusFrame(QPainter& painter, QWidget* widget, const TRect& client, TColor background) {
    const QRect all = widget->rect();
    painter.save();
    const QRect inside(client.Left, client.Top, client.Width(), client.Height());
    if (inside != all && !inside.isEmpty()) painter.setClipRegion(QRegion(all) - QRegion(inside));
    PaintFocusRing(painter, all.adjusted(1, 1, -1, -1), FocusRingColor({background}));
    painter.restore();
}

}  // namespace vcl
