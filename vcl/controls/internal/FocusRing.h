// The focus ring every focusable control shows (internal to the vcl layer):
// a solid two-pixel outline, so that it reads on any theme, unlike the
// styles' dotted or tinted ones.
#pragma once

#include <QPainter>
#include <QRect>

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

}  // namespace vcl
