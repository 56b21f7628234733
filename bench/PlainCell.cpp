/*
 * Draws one item from scratch on every paint event, deriving the whole layout from the widget's
 * size and the font heights. SetItem stores a copy and requests a repaint; paintEvent then works
 * from back to front: face, frame, bar, grid, history graph, labels, value and caption. Frac turns
 * values into positions and Number turns them into text.
 */
#include "bench/PlainCell.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace corvane_bench {

using namespace untCorvane;

namespace {

// The lowest byte is red, so 0x00FFFF is yellow, 0xFFFF00 cyan and 0xFF0000 blue.
QColor Bgr(unsigned c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

double Frac(double x, const TValueItem& item) {
    // In a range of 0 to 200, 150 gives 0.75. An empty range can give 0/0, which is not a number
    // and would pass through clamp, so it becomes 0 first.
    const double f = (x - item.Minimum) / (item.Maximum - item.Minimum);
    return std::clamp(std::isnan(f) ? 0.0 : f, 0.0, 1.0);
}

QString Number(const TValueItem& item, double v) {
    char text[64];
    std::snprintf(text, sizeof text, item.DisplayFormat.c_str(), v);
    return QString::fromLatin1(text);
}

}  // namespace

// Qt no longer clears the background with this attribute, so paintEvent has to cover every pixel;
// its first fillRect does.
PlainCell::PlainCell() { setAttribute(Qt::WA_OpaquePaintEvent); }

void PlainCell::SetItem(const TValueItem& item) {
    FItem = item;
    // Only posts a repaint: several calls before the events are delivered end in one paint,
    // showing the last item.
    update();
}

void PlainCell::paintEvent(QPaintEvent*) {
    const TValueItem& item = FItem;
    QPainter p(this);
    const QColor face = palette().color(QPalette::Button);
    p.fillRect(rect(), face);
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    p.setFont(font);
    const int h = QFontMetrics(font).height();
    // The etched frame and the inside.
    const QRect R(0, h / 2 - 1, width() - 1, height() - h / 2);
    // The light rectangle lies one pixel down and right, and the dark one is drawn over it; the
    // offset gives the etched look.
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(R.adjusted(1, 1, 0, 0));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(R.adjusted(0, 0, -1, -1));
    // With a 200 x 120 widget and h = 14, R starts at 6 and A is 189 x 97 at (4, 16).
    const QRect A(4, R.top() + h / 2 + 3, width() - 7 - 4, height() - R.top() - h - 3);
    p.fillRect(A, face);
    // The bar, its grid and its average mark.
    const int split = static_cast<int>(std::lround(A.width() * Frac(item.Value, item)));
    p.fillRect(QRect(A.left(), A.top(), split, A.height()), Bgr(0x00FFFF));
    p.fillRect(QRect(A.left() + split, A.top(), A.width() - split, A.height()), Bgr(0xFFFF00));
    const int n = static_cast<int>(std::lround((item.Maximum - item.Minimum) / item.Step));
    p.setPen(QPen(face, 1));
    for (int i = 0; i <= n; ++i) {
        const int x = A.left() + static_cast<int>(std::lround((A.width() - 2) * i / double(n)));
        p.drawLine(x, A.top(), x, A.bottom());
    }
    p.setPen(QPen(Bgr(0x808080), 3));
    const int ax = A.left() + static_cast<int>(std::lround(A.width() * Frac(item.Average, item)));
    p.drawLine(ax, A.top() + 1, ax, A.bottom() - 2);
    // The value's size, fitted from a measurement at 100 points.
    QFont digits("Arial");
    digits.setPixelSize(133);
    const QString sizing = Number(item, std::max(item.Maximum, item.Value));
    const QFontMetrics m100(digits);
    // 133 pixels are about 100 points at 96 dpi, so hs and ws are point sizes. The smaller one
    // wins and is turned back into pixels in whole numbers: 50 gives 66. The lower bound of 1
    // keeps the size valid in a tiny cell.
    const int hs = static_cast<int>(std::lround((A.height() - 8) * 140.0 / m100.height()));
    const int ws = static_cast<int>(std::lround((A.width() - 8) * 100.0 / m100.horizontalAdvance(sizing)));
    digits.setPixelSize(std::max(1, std::min(hs, ws) * 96 / 72));
    const QFontMetrics fitted(digits);
    // The history graph, left of the value's column.
    const QRect G(A.left(), A.top(), A.width() - fitted.horizontalAdvance(sizing) - 4, A.height());
    const int gh = G.height() - 4;
    // The y axis points down, so 0 maps near the bottom: for G 97 high at 16, 0 gives 111 and 1
    // gives 18.
    auto y = [&](double q) { return G.bottom() - 1 - static_cast<int>(std::lround(gh * q)); };
    p.setPen(QPen(Bgr(0x808080), 1));
    for (int i = 0; i <= n; ++i) p.drawLine(G.left() + 2, y(i / double(n)), G.right() - 1, y(i / double(n)));
    p.setPen(QPen(Bgr(0xFF0000), 2));
    p.drawLine(G.left() + 2, y(Frac(item.Average, item)), G.right() - 1, y(Frac(item.Average, item)));
    QPolygon graph;
    // Dividing by 24 puts sample 24 at the right end, which suits a history of 25 samples.
    for (int i = 0; i < HistoryLength; ++i)
        graph << QPoint(G.left() + 2 + static_cast<int>(std::lround(i * (G.width() - 4) / 24.0)),
                        y(Frac(item.History[static_cast<std::size_t>(i)], item)));
    p.setPen(QPen(Bgr(0x0000FF), 2));
    p.drawPolyline(graph);
    // The labels, the value and the caption.
    p.setClipRect(A);
    p.setPen(Qt::black);
    const QString max = Number(item, item.Maximum);
    const QFontMetrics small(font);
    p.drawText(QRect(4, A.top() + 2, A.width(), h), Qt::AlignLeft | Qt::AlignTop, max);
    p.drawText(QRect(4, A.top() + (A.height() - h) / 2, small.horizontalAdvance(max), h), Qt::AlignRight | Qt::AlignTop,
               Number(item, item.Average));
    p.drawText(QRect(4, A.bottom() - 1 - h, small.horizontalAdvance(max), h), Qt::AlignRight | Qt::AlignTop,
               Number(item, item.Minimum));
    p.setFont(digits);
    const QString value = Number(item, item.Value);
    p.drawText(QRect(A.left(), A.top() + (A.height() - 8 - fitted.height()) / 2, A.width() - 4, fitted.height()),
               Qt::AlignRight | Qt::AlignTop, value);
    p.setClipping(false);
    p.setFont(font);
    const QString caption = QString::fromStdString(item.Caption);
    const QRect C(8, 0, small.horizontalAdvance(caption), h);
    // The caption sits across the frame's top line; filling its box first cuts the gap. The clip
    // had to go before this, as the box lies above A.
    p.fillRect(C, face);
    p.drawText(C, Qt::AlignLeft | Qt::AlignTop, caption);
}

}  // namespace corvane_bench
