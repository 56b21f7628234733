// The canvas: GDI's pixel coverage for fills, frames and lines, text
// placement and measurement, the text caches, bitmaps, copies and the
// system colours.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/internal/CanvasEngine.h"
#include "vcl/graphics/internal/FontCache.h"
#include "vcl/graphics/internal/PixelBuffers.h"

using namespace vcl;

namespace {

constexpr TColor kBackground = 0x102030;  // an explicit colour no test draws with
constexpr TColor kInk = 0x0000C0;

// A bitmap of known size filled with kBackground.
struct Board {
    TBitmap bitmap;
    Board(int w = 40, int h = 30) {
        bitmap.SetWidth(w);
        bitmap.SetHeight(h);
        TCanvas& c = bitmap.Canvas();
        c.Brush().SetColor(kBackground);
        c.FillRect(Rect(0, 0, w, h));
    }
    TCanvas& Canvas() { return bitmap.Canvas(); }
    TColor At(int x, int y) { return Canvas().Pixel(x, y); }
};

// Checks every pixel: those `inside` must have `colour`, all others the
// background. Reports the first few mismatches.
void ExpectCoverage(Board& b, TColor colour, const std::function<bool(int, int)>& inside) {
    int wrong = 0;
    for (int y = 0; y < b.bitmap.Height(); ++y)
        for (int x = 0; x < b.bitmap.Width(); ++x) {
            const TColor want = inside(x, y) ? colour : kBackground;
            if (b.At(x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << b.At(x, y) << ", want " << want;
        }
}

std::function<bool(int, int)> InRect(TRect r) {
    return [r](int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; };
}

bool Unchanged(Board& b, int x, int y) { return b.At(x, y) == kBackground; }

// The pixels that differ from the background, as a rectangle (empty when
// none do).
TRect InkBounds(Board& b) {
    TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < b.bitmap.Height(); ++y)
        for (int x = 0; x < b.bitmap.Width(); ++x)
            if (!Unchanged(b, x, y)) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r.Left == INT_MAX ? TRect{} : r;
}

void SetArial(TCanvas& c, int size) {
    c.Font().SetName("Arial");
    c.Font().SetSize(size);
    c.Font().SetColor(kInk);
}

}  // namespace

// ---------------------------------------------------------------------------
// Fills and frames

TEST(CanvasFill, CoversExactlyTheRectangle) {
    struct Case {
        const char* name;
        TRect rect;
        TRect covered;
    } cases[] = {
        {"inside", Rect(2, 3, 10, 8), Rect(2, 3, 10, 8)},
        {"one pixel", Rect(5, 5, 6, 6), Rect(5, 5, 6, 6)},
        {"empty width", Rect(5, 5, 5, 9), TRect{}},
        {"empty height", Rect(5, 9, 12, 9), TRect{}},
        {"inverted", Rect(10, 8, 2, 3), TRect{}},
        {"over the edges", Rect(-5, -5, 3, 4), Rect(0, 0, 3, 4)},
        {"far outside", Rect(100, 100, 200, 200), TRect{}},
        {"extreme", Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), Rect(0, 0, 40, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        b.Canvas().Brush().SetColor(kInk);
        b.Canvas().FillRect(c.rect);
        ExpectCoverage(b, kInk, InRect(c.covered));
    }
}

TEST(CanvasFill, ClearBrushFillsNothing) {
    Board b;
    b.Canvas().Brush().SetColor(kInk);
    b.Canvas().Brush().SetStyle(bsClear);
    b.Canvas().FillRect(Rect(0, 0, 40, 30));
    b.Canvas().FrameRect(Rect(0, 0, 40, 30));
    ExpectCoverage(b, kInk, [](int, int) { return false; });
}

TEST(CanvasFrame, OutlinesInsideTheRectangleInTheBrushColour) {
    struct Case {
        const char* name;
        TRect rect;
        std::function<bool(int, int)> covered;
    } cases[] = {
        {"box", Rect(2, 3, 10, 8),
         [](int x, int y) {
             const bool in = x >= 2 && x < 10 && y >= 3 && y < 8;
             return in && (x == 2 || x == 9 || y == 3 || y == 7);
         }},
        {"one column", Rect(4, 2, 5, 9), InRect(Rect(4, 2, 5, 9))},
        {"one row", Rect(3, 6, 12, 7), InRect(Rect(3, 6, 12, 7))},
        {"two by two", Rect(3, 3, 5, 5), InRect(Rect(3, 3, 5, 5))},
        {"empty", Rect(3, 3, 3, 9), InRect(TRect{})},
        {"inverted", Rect(10, 8, 2, 3), InRect(TRect{})},
        {"clipped", Rect(-3, -3, 5, 5), [](int x, int y) { return (x == 4 && y < 5) || (y == 4 && x < 5); }},
        {"edges beyond the integer range's ends", Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), InRect(TRect{})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        b.Canvas().Pen().SetColor(clLime);  // must not be used
        b.Canvas().Brush().SetColor(kInk);
        b.Canvas().FrameRect(c.rect);
        ExpectCoverage(b, kInk, c.covered);
    }
}

// ---------------------------------------------------------------------------
// Lines

TEST(CanvasLine, AxisAlignedLinesExcludeTheEndAndSpreadByPenWidth) {
    struct Case {
        TPoint from, to;
    } lines[] = {
        {{10, 5}, {10, 15}},  // down
        {{10, 15}, {10, 5}},  // up
        {{5, 10}, {25, 10}},  // right
        {{25, 10}, {5, 10}},  // left
    };
    for (int width = 1; width <= 4; ++width)
        for (const Case& l : lines) {
            SCOPED_TRACE("width " + std::to_string(width) + " from (" + std::to_string(l.from.X) + "," +
                         std::to_string(l.from.Y) + ") to (" + std::to_string(l.to.X) + "," + std::to_string(l.to.Y) +
                         ")");
            Board b;
            b.Canvas().Pen().SetColor(kInk);
            b.Canvas().Pen().SetWidth(width);
            b.Canvas().MoveTo(l.from.X, l.from.Y);
            b.Canvas().LineTo(l.to.X, l.to.Y);
            EXPECT_EQ(b.Canvas().PenPos(), l.to);
            // Along the line: from the start up to the end, the end left out.
            // Across it: the width pixels from the coordinate less width div 2.
            TRect want;
            if (l.from.X == l.to.X) {
                const int top = l.to.Y > l.from.Y ? l.from.Y : l.to.Y + 1;
                const int bottom = l.to.Y > l.from.Y ? l.to.Y : l.from.Y + 1;
                want = Rect(l.from.X - width / 2, top, l.from.X - width / 2 + width, bottom);
            } else {
                const int left = l.to.X > l.from.X ? l.from.X : l.to.X + 1;
                const int right = l.to.X > l.from.X ? l.to.X : l.from.X + 1;
                want = Rect(left, l.from.Y - width / 2, right, l.from.Y - width / 2 + width);
            }
            ExpectCoverage(b, kInk, InRect(want));
        }
}

TEST(CanvasLine, NothingForZeroLengthOrClearPen) {
    Board b;
    b.Canvas().Pen().SetColor(kInk);
    b.Canvas().Pen().SetWidth(3);
    b.Canvas().MoveTo(7, 7);
    b.Canvas().LineTo(7, 7);
    b.Canvas().Pen().SetStyle(psClear);
    b.Canvas().LineTo(20, 20);
    EXPECT_EQ(b.Canvas().PenPos(), Point(20, 20));
    ExpectCoverage(b, kInk, [](int, int) { return false; });
}

TEST(CanvasLine, DiagonalOnePixelLineStepsFromStartToBeforeEnd) {
    struct Case {
        TPoint from, to;
        std::vector<TPoint> pixels;
    } cases[] = {
        {{2, 2}, {7, 7}, {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}},
        {{7, 7}, {2, 2}, {{7, 7}, {6, 6}, {5, 5}, {4, 4}, {3, 3}}},
        {{2, 5}, {8, 7}, {{2, 5}, {3, 5}, {4, 6}, {5, 6}, {6, 6}, {7, 7}}},
        {{5, 2}, {6, 6}, {{5, 2}, {5, 3}, {6, 4}, {6, 5}}},
        // Mostly outside: only the steps inside the bitmap are drawn.
        {{-1000000000, -1000000000}, {2, 2}, {{0, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.X) + "," + std::to_string(c.from.Y) + " -> " + std::to_string(c.to.X) + "," +
                     std::to_string(c.to.Y));
        Board b;
        b.Canvas().Pen().SetColor(kInk);
        b.Canvas().MoveTo(c.from.X, c.from.Y);
        b.Canvas().LineTo(c.to.X, c.to.Y);
        ExpectCoverage(b, kInk, [&](int x, int y) {
            for (TPoint p : c.pixels)
                if (p.X == x && p.Y == y) return true;
            return false;
        });
    }
}

TEST(CanvasLine, WidePolylineHasNoGapsAtItsJoins) {
    // A zigzag of two-pixel segments, as the history graph draws it.
    const TPoint points[] = {{2, 20}, {8, 5}, {14, 22}, {20, 22}, {26, 4}, {32, 15}};
    Board lines(40, 30);
    lines.Canvas().Pen().SetColor(kInk);
    lines.Canvas().Pen().SetWidth(2);
    lines.Canvas().MoveTo(points[0].X, points[0].Y);
    for (const TPoint& p : points) lines.Canvas().LineTo(p.X, p.Y);
    // Every interior vertex is covered by the round join: the 2 x 2 pixels
    // around it, where the pen's band meets.
    for (int i = 1; i + 1 < 6; ++i)
        for (int dy = -1; dy <= 0; ++dy)
            for (int dx = -1; dx <= 0; ++dx) {
                SCOPED_TRACE("vertex " + std::to_string(i));
                EXPECT_EQ(lines.At(points[i].X + dx, points[i].Y + dy), kInk);
            }
    // The flat end stops at the last point.
    EXPECT_TRUE(Unchanged(lines, 32, 15) && Unchanged(lines, 33, 16));

    // Polyline draws the same path.
    Board poly(40, 30);
    poly.Canvas().Pen().SetColor(kInk);
    poly.Canvas().Pen().SetWidth(2);
    poly.Canvas().Polyline(points, 6);
    EXPECT_TRUE(lines.bitmap.Image() == poly.bitmap.Image());
}

TEST(CanvasLine, WideDiagonalCoversItsStartPixelInEveryDirection) {
    // The history graph's zigzag starts with a steep climb from its oldest
    // sample: (6, 54) to (10, 16) must draw on row 54 as a flat or a
    // downward line draws on its start's row or column.
    struct Case {
        TPoint from, to;
        int width;
    } cases[] = {
        {{6, 54}, {10, 16}, 2},   // steep, upwards
        {{6, 16}, {10, 54}, 2},   // steep, downwards
        {{4, 30}, {36, 24}, 2},   // flat, to the right
        {{36, 24}, {4, 30}, 2},   // flat, to the left
        {{20, 50}, {14, 10}, 2},  // steep, upwards and to the left
        {{6, 54}, {10, 16}, 4},  {{36, 24}, {4, 30}, 4}, {{6, 54}, {10, 16}, 3}, {{6, 54}, {10, 16}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width) + " from (" + std::to_string(c.from.X) + "," +
                     std::to_string(c.from.Y) + ") to (" + std::to_string(c.to.X) + "," + std::to_string(c.to.Y) + ")");
        Board b(40, 60);
        b.Canvas().Pen().SetColor(kInk);
        b.Canvas().Pen().SetWidth(c.width);
        b.Canvas().MoveTo(c.from.X, c.from.Y);
        b.Canvas().LineTo(c.to.X, c.to.Y);
        const bool xMajor = std::abs(c.to.X - c.from.X) >= std::abs(c.to.Y - c.from.Y);
        const bool backwards = xMajor ? c.to.X < c.from.X : c.to.Y < c.from.Y;
        // The start pixel; with an even pen, whose band runs along pixel
        // edges, also the pen's width across the line from the start less
        // width div 2, as an axis-aligned line has them.
        EXPECT_EQ(b.At(c.from.X, c.from.Y), kInk);
        for (int k = 0; c.width % 2 == 0 && k < c.width; ++k) {
            const int across = (xMajor ? c.from.Y : c.from.X) - c.width / 2 + k;
            EXPECT_EQ(xMajor ? b.At(c.from.X, across) : b.At(across, c.from.Y), kInk) << "across " << across;
        }
        // Nothing lies behind the start along the line.
        const TRect ink = InkBounds(b);
        const int startEdge = xMajor ? (backwards ? ink.Right - 1 : ink.Left) : (backwards ? ink.Bottom - 1 : ink.Top);
        EXPECT_EQ(startEdge, xMajor ? c.from.X : c.from.Y);
    }
}

TEST(CanvasLine, MoveToStartsAPathWithoutAJoin) {
    // Two separate segments that meet at (20, 10) are not joined; one path
    // through (20, 10) is.
    auto draw = [](Board& b, bool separate) {
        b.Canvas().Pen().SetColor(kInk);
        b.Canvas().Pen().SetWidth(3);
        b.Canvas().MoveTo(5, 25);
        b.Canvas().LineTo(20, 10);
        if (separate) b.Canvas().MoveTo(20, 10);
        b.Canvas().LineTo(35, 25);
    };
    Board joined, apart;
    draw(joined, false);
    draw(apart, true);
    EXPECT_EQ(apart.At(20, 9), kBackground);
    EXPECT_EQ(joined.At(20, 9), kInk);
}

// ---------------------------------------------------------------------------
// Fonts and text measurement

TEST(CanvasFont, SizeAndHeightConvertAt96Dpi) {
    struct Case {
        int size;
        int height;
        int sizeBack;
    } cases[] = {{8, -11, 8}, {10, -13, 10}, {100, -133, 100}, {41, -55, 41}, {0, 0, 0}, {-5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        TFont f;
        f.SetSize(c.size);
        EXPECT_EQ(f.Height(), c.height);
        EXPECT_EQ(f.PixelSize(), -c.height);
        EXPECT_EQ(f.Size(), c.sizeBack);
    }
    TFont f;
    f.SetHeight(-14);  // 10.5 points: MulDiv rounds the half away from zero
    EXPECT_EQ(f.Size(), 11);
}

TEST(CanvasFont, PositiveHeightIsTheCellHeight) {
    TBitmap b;
    b.SetWidth(10);
    b.SetHeight(10);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(148);
    // Liberation Sans at 133 pixels has a cell of 148 pixels.
    EXPECT_EQ(c.Font().PixelSize(), 133);
    EXPECT_EQ(c.TextHeight("0"), 148);
    EXPECT_EQ(c.Font().Size(), 100);
}

TEST(CanvasText, MeasuresLiberationSansAsQtDoes) {
    TBitmap b;
    TCanvas& c = b.Canvas();
    SetArial(c, 100);
    EXPECT_EQ(c.TextHeight("0"), 148);
    EXPECT_EQ(c.TextWidth("200"), 222);
    EXPECT_EQ(c.TextWidth("0"), 74);
    const char* texts[] = {"0", "200", "123.45", "Gauge 1", "Wg", " x ", "-17.5%", "\xC3\xA4\xC3\xB6\xC3\xBC"};
    for (int size : {6, 8, 10, 41, 48, 49, 100, 150}) {
        c.Font().SetSize(size);
        const QFontMetrics metrics(c.Font().ToQFont());
        for (const char* t : texts) {
            SCOPED_TRACE(std::string(t) + " at " + std::to_string(size));
            const TSize e = c.TextExtent(t);
            EXPECT_EQ(e.cx, c.TextWidth(t));
            EXPECT_EQ(e.cy, c.TextHeight(t));
            EXPECT_EQ(e.cx, metrics.horizontalAdvance(QString::fromUtf8(t)));
            EXPECT_EQ(e.cy, metrics.ascent() + metrics.descent());
        }
    }
}

TEST(CanvasText, NumbersAreLaidOutAsShapingLaysThemOut) {
    // Numbers are laid out from their characters' advances; every glyph
    // must sit where Qt's own text layout puts it.
    const char* texts[] = {"137", " 50", "-1234.567", "1,5", "200.000", "+7 7", "11", "  -0.25"};
    struct Font {
        const char* name;
        int pixels;
    } fonts[] = {{"Arial", 11}, {"Arial", 55}, {"Arial", 133}, {"DejaVu Sans", 11}, {"Liberation Serif", 40}};
    for (const Font& f : fonts) {
        const auto face = text::FindFont(text::FontKey{f.name, f.pixels, 0, false});
        ASSERT_TRUE(face);
        for (const char* t : texts) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(f.pixels) + ": '" + t + "'");
            QTextLayout layout(QString::fromUtf8(t), face->Font);
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(0);
            layout.endLayout();
            std::vector<std::pair<quint32, int>> want;
            for (const QGlyphRun& run : layout.glyphRuns())
                for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
                    want.push_back({run.glyphIndexes()[i], qRound(run.positions()[i].x() * 64)});
            std::sort(want.begin(), want.end(), [](auto& a, auto& b) { return a.second < b.second; });
            const auto shaped = text::Shape(*face, t);
            std::vector<std::pair<quint32, int>> have;
            for (const text::ShapedGlyph& g : shaped->Glyphs) have.push_back({g.Index, g.X64});
            EXPECT_EQ(have, want);
            EXPECT_EQ(shaped->Width, qRound(line.horizontalAdvance()));
        }
    }
}

TEST(CanvasText, PartlyCoveredPixelsBlendAsQtBlendsThem) {
    // Every coverage, in runs of every length from 1 to 9 (the blend goes
    // four, two and one pixel at a time), over varied pixels: each result
    // is Qt's blend of an opaque colour with coverage a, a * colour / 255 +
    // (255 - a) * pixel / 255 per channel, each product rounded as Qt rounds.
    auto byteMul = [](std::uint32_t x, std::uint32_t a) {
        std::uint32_t r = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const std::uint32_t t = ((x >> shift) & 0xFF) * a;
            r |= (((t + (t >> 8) + 0x80) >> 8) & 0xFF) << shift;
        }
        return r;
    };
    std::mt19937 random(5);
    for (int length = 1; length <= 9; ++length) {
        SCOPED_TRACE("runs of " + std::to_string(length));
        // Coverage 1..254 only, so that the whole row is one blended run.
        const int width = 254 / length * length;
        std::vector<std::uint32_t> shape(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) shape[static_cast<std::size_t>(x)] = std::uint32_t(1 + x % 254) << 24;
        // Gaps between the runs, so that each run is one of its own.
        std::vector<std::uint32_t> spaced;
        for (int x = 0; x < width; ++x) {
            if (x > 0 && x % length == 0)
                for (int gap = 0; gap < 3; ++gap) spaced.push_back(0);
            spaced.push_back(shape[static_cast<std::size_t>(x)]);
        }
        const int w = static_cast<int>(spaced.size());
        const raster::CoverageMask mask = raster::MakeMask(spaced.data(), w, 1, w, 0, 0);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w)), before;
        for (std::uint32_t& p : pixels) p = 0xFF000000u | (random() & 0xFFFFFFu);
        before = pixels;
        const raster::Surface surface{pixels.data(), w, 1, w};
        const std::uint32_t colour = 0xFF000000u | (random() & 0xFFFFFFu);
        raster::PaintMask(surface, surface.Bounds(), mask, 0, 0, colour);
        int wrong = 0;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = spaced[static_cast<std::size_t>(x)] >> 24;
            const std::uint32_t old = before[static_cast<std::size_t>(x)];
            const std::uint32_t want = a == 0 ? old : byteMul(colour, a) + byteMul(old, 255 - a);
            if (pixels[static_cast<std::size_t>(x)] != want && ++wrong <= 3)
                ADD_FAILURE() << "x " << x << " coverage " << a << ": " << std::hex
                              << pixels[static_cast<std::size_t>(x)] << ", want " << want;
        }
    }
}

TEST(CanvasText, SizeZeroOrLessAndEmptyTextMeasureAndDrawNothing) {
    for (int size : {0, -1, -100}) {
        SCOPED_TRACE(size);
        Board b;
        SetArial(b.Canvas(), 10);
        b.Canvas().Font().SetSize(size);
        EXPECT_EQ(b.Canvas().TextExtent("200"), (TSize{0, 0}));
        b.Canvas().Brush().SetColor(kInk);
        b.Canvas().TextOut(2, 2, "200");
        b.Canvas().Brush().SetStyle(bsClear);
        b.Canvas().TextRect(Rect(0, 0, 40, 30), 2, 2, "200");
        EXPECT_EQ(InkBounds(b), TRect{});
    }
    Board b;
    SetArial(b.Canvas(), 10);
    EXPECT_EQ(b.Canvas().TextExtent(""), (TSize{0, 0}));
}

TEST(CanvasText, TopOfTheTextCellIsAtY) {
    // "H" has no descender: its ink ends on the row above the baseline,
    // which lies ascent pixels below y; it starts near x.
    for (int size : {8, 20, 60}) {
        SCOPED_TRACE(size);
        Board b(120, 100);
        SetArial(b.Canvas(), size);
        b.Canvas().Brush().SetStyle(bsClear);
        b.Canvas().TextOut(10, 7, "H");
        const text::FontFace* face = b.Canvas().Engine().Face(b.Canvas().Font());
        ASSERT_NE(face, nullptr);
        const TRect ink = InkBounds(b);
        EXPECT_EQ(ink.Bottom, 7 + face->Ascent);
        EXPECT_GT(ink.Top, 7);
        EXPECT_GE(ink.Left, 10);
        EXPECT_LE(ink.Right, 10 + b.Canvas().TextWidth("H"));
        EXPECT_EQ(b.Canvas().PenPos(), Point(10 + b.Canvas().TextWidth("H"), 7));
    }
}

TEST(CanvasText, SolidBrushFillsTheTextCellClearBrushLeavesTheBackground) {
    for (TBrushStyle style : {bsSolid, bsClear}) {
        SCOPED_TRACE(style == bsSolid ? "solid" : "clear");
        Board b(80, 40);
        SetArial(b.Canvas(), 12);
        b.Canvas().Brush().SetColor(clYellow);
        b.Canvas().Brush().SetStyle(style);
        b.Canvas().TextOut(5, 6, "Ab1");
        const TRect cell = Rect(5, 6, 5 + b.Canvas().TextWidth("Ab1"), 6 + b.Canvas().TextHeight("Ab1"));
        int yellow = 0, ink = 0, outside = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x) {
                const TColor p = b.At(x, y);
                if (!InRect(cell)(x, y)) {
                    outside += p != kBackground;
                    continue;
                }
                yellow += p == clYellow;
                ink += p == kInk;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(ink, 0);
        if (style == bsSolid) {
            EXPECT_GT(yellow, cell.Width() * cell.Height() / 2);
        } else {
            EXPECT_EQ(yellow, 0);
        }
    }
}

TEST(CanvasText, TextRectClipsToItsRectangle) {
    const TRect clip = Rect(10, 8, 30, 20);
    for (TBrushStyle style : {bsClear, bsSolid}) {
        SCOPED_TRACE(style == bsSolid ? "solid" : "clear");
        Board b(60, 40);
        SetArial(b.Canvas(), 20);
        b.Canvas().Brush().SetColor(clYellow);
        b.Canvas().Brush().SetStyle(style);
        // Starts left of and above the rectangle and runs past it.
        b.Canvas().TextRect(clip, 2, 2, "8888");
        const TRect ink = InkBounds(b);
        EXPECT_EQ(ink, style == bsSolid ? clip : ink);
        EXPECT_GE(ink.Left, clip.Left);
        EXPECT_GE(ink.Top, clip.Top);
        EXPECT_LE(ink.Right, clip.Right);
        EXPECT_LE(ink.Bottom, clip.Bottom);
        // The same text unclipped does reach outside.
        Board free(60, 40);
        SetArial(free.Canvas(), 20);
        free.Canvas().Brush().SetStyle(bsClear);
        free.Canvas().TextOut(2, 2, "8888");
        const TRect all = InkBounds(free);
        EXPECT_TRUE(all.Left < clip.Left && all.Top < clip.Top && all.Right > clip.Right);
        // Inside the rectangle the clipped text is the unclipped text.
        if (style == bsClear) {
            for (int y = clip.Top; y < clip.Bottom; ++y)
                for (int x = clip.Left; x < clip.Right; ++x) ASSERT_EQ(b.At(x, y), free.At(x, y));
        }
    }
}

// The canvas paints text from its own glyph masks. Below Qt's glyph cache
// size they hold what Qt's glyph cache holds, and the blend may round a
// level differently. Above it they hold Qt's outline fill of one glyph at
// the same position within a pixel; Qt flattens curves in floating point at
// the absolute position, so a few edge pixels may differ by a few levels.
TEST(CanvasText, GlyphMasksMatchQtDrawingAtEverySize) {
    for (int pixels : {11, 13, 40, 64, 65, 100, 133, 180, 300}) {
        SCOPED_TRACE(pixels);
        const std::string text = "-1234567.890";
        TBitmap bitmap;
        TCanvas& canvas = bitmap.Canvas();
        canvas.Font().SetName("Arial");
        canvas.Font().SetHeight(-pixels);
        canvas.Font().SetColor(0x30A050);
        const int w = canvas.TextWidth(text) + 20, h = canvas.TextHeight(text) + 10;
        bitmap.SetWidth(w);
        bitmap.SetHeight(h);
        // Twice, so that the second pass comes from the cache.
        for (int pass = 0; pass < 2; ++pass) {
            canvas.Brush().SetStyle(bsSolid);
            canvas.Brush().SetColor(0xE0F0FF);
            canvas.FillRect(Rect(0, 0, w, h));
            canvas.Brush().SetStyle(bsClear);
            canvas.TextOut(7, 3, text);
        }

        const QRgb paper = qRgb(0xFF, 0xF0, 0xE0);
        QImage reference(w, h, QImage::Format_RGB32);
        reference.fill(paper);
        {
            QPainter p(&reference);
            const QFont font = canvas.Font().ToQFont();
            p.setFont(font);
            p.setPen(QColor(0x50, 0xA0, 0x30));
            p.drawText(QPointF(7, 3 + QFontMetrics(font).ascent()), QString::fromStdString(text));
        }
        const QImage& mine = bitmap.Image();
        int inked = 0, differing = 0, worst = 0, inkOnOneSideOnly = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb a = mine.pixel(x, y), b = reference.pixel(x, y);
                inked += b != paper;
                inkOnOneSideOnly += (a == paper) != (b == paper);
                if (a == b) continue;
                ++differing;
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_GT(inked, 0);
        if (pixels <= 64) {
            EXPECT_LE(worst, 1);
        } else {
            EXPECT_LE(worst, 4);
            EXPECT_LE(differing * 50, inked);
            EXPECT_EQ(inkOnOneSideOnly, 0);
        }
    }
}

TEST(CanvasText, CachesStayWithinTheirCaps) {
    std::mt19937 random(12345);
    const char alphabet[] = "0123456789.-+%abcdefXYZ \xC3\xA4";
    Board b(200, 100);
    b.Canvas().Font().SetName("Arial");
    b.Canvas().Brush().SetStyle(bsClear);
    for (int i = 0; i < 10000; ++i) {
        std::string s;
        const int length = 1 + static_cast<int>(random() % 12);
        for (int k = 0; k < length; ++k) s += alphabet[random() % (sizeof(alphabet) - 1)];
        s += std::to_string(i);
        // A new size every ten strings: mostly label sizes, some digit
        // sizes, three times a huge one.
        if (i % 10 == 0) {
            const int pick = static_cast<int>(random() % 10);
            const int pixels = i % 3330 == 3320 ? 1000 + static_cast<int>(random() % 1001)
                               : pick == 0      ? 65 + static_cast<int>(random() % 140)
                                                : static_cast<int>(random() % 65);
            b.Canvas().Font().SetHeight(-pixels);
        }
        b.Canvas().TextOut(static_cast<int>(random() % 200) - 50, static_cast<int>(random() % 100) - 50, s);
        if (i % 500 == 0 || i == 9999) {
            const text::CacheStats st = text::Stats();
            ASSERT_LE(st.Fonts, st.FontCap);
            ASSERT_LE(st.Layouts, st.LayoutCap);
            ASSERT_LE(st.LayoutBytes, st.LayoutByteCap);
            ASSERT_LE(st.Glyphs, st.GlyphCap);
            ASSERT_LE(st.GlyphBytes, st.GlyphByteCap);
        }
    }
    const text::CacheStats st = text::Stats();
    // The caches were used to their limits, not bypassed.
    EXPECT_EQ(st.Fonts, st.FontCap);
    EXPECT_GT(st.Layouts, st.LayoutCap / 2);
    EXPECT_TRUE(st.Glyphs > st.GlyphCap / 2 || st.GlyphBytes > st.GlyphByteCap / 2);
    // Clearing them leaves drawing working.
    text::ClearCaches();
    EXPECT_EQ(text::Stats().Fonts, 0u);
    SetArial(b.Canvas(), 100);
    EXPECT_EQ(b.Canvas().TextWidth("200"), 222);
}

// ---------------------------------------------------------------------------
// Bitmaps, copies, change notification

TEST(Bitmap, NewPixelsAreWhiteAndResizingKeepsThePicture) {
    TBitmap b;
    EXPECT_TRUE(b.Image().isNull());
    b.SetWidth(5);
    EXPECT_TRUE(b.Image().isNull());
    b.SetHeight(4);
    ASSERT_EQ(b.Image().size(), QSize(5, 4));
    EXPECT_EQ(b.Image().format(), QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(b.Canvas().Pixel(x, y), clWhite);
    b.Canvas().Brush().SetColor(kInk);
    b.Canvas().FillRect(Rect(0, 0, 5, 4));
    b.SetWidth(8);
    EXPECT_EQ(b.Canvas().Pixel(4, 3), kInk);
    EXPECT_EQ(b.Canvas().Pixel(5, 0), clWhite);
    EXPECT_EQ(b.Canvas().Pixel(8, 0), -1);
    b.SetHeight(-3);
    EXPECT_EQ(b.Height(), 0);
    EXPECT_TRUE(b.Image().isNull());
    b.Canvas().FillRect(Rect(0, 0, 5, 5));  // draws nothing, does not fail
}

TEST(Bitmap, ACopyTakenBeforeDrawingKeepsItsPixels) {
    TBitmap b;
    b.SetWidth(4);
    b.SetHeight(4);
    const QImage before = b.Image();
    b.Canvas().Brush().SetColor(kInk);
    b.Canvas().FillRect(Rect(0, 0, 4, 4));
    EXPECT_EQ(before.pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(b.Canvas().Pixel(1, 1), kInk);
}

// A bitmap holds its fills back and paints only what later fills leave
// visible; whatever the order of fills, lines and reads, the pixels are
// those of painting every fill at once.
TEST(Bitmap, HeldBackFillsGiveThePixelsOfImmediateFills) {
    std::mt19937 random(7);
    const int w = 37, h = 23;
    Board b(w, h);
    std::vector<TColor> expected(static_cast<std::size_t>(w * h), kBackground);
    for (int step = 0; step < 400; ++step) {
        const int kind = static_cast<int>(random() % 10);
        const TColor colour = static_cast<TColor>(random() % 0x1000000);
        if (kind < 7) {
            const int l = static_cast<int>(random() % (w + 10)) - 5, t = static_cast<int>(random() % (h + 10)) - 5;
            const TRect r = Rect(l, t, l + static_cast<int>(random() % 30), t + static_cast<int>(random() % 20));
            b.Canvas().Brush().SetColor(colour);
            b.Canvas().FillRect(r);
            for (int y = std::max(0, r.Top); y < std::min(h, r.Bottom); ++y)
                for (int x = std::max(0, r.Left); x < std::min(w, r.Right); ++x)
                    expected[static_cast<std::size_t>(y * w + x)] = colour;
        } else if (kind < 9) {
            // A one-pixel line across: it must land on the fills before it.
            const int y = static_cast<int>(random() % h);
            b.Canvas().Pen().SetColor(colour);
            b.Canvas().Pen().SetWidth(1);
            b.Canvas().MoveTo(0, y);
            b.Canvas().LineTo(w, y);
            for (int x = 0; x < w; ++x) expected[static_cast<std::size_t>(y * w + x)] = colour;
        } else {
            const int x = static_cast<int>(random() % w), y = static_cast<int>(random() % h);
            ASSERT_EQ(b.At(x, y), expected[static_cast<std::size_t>(y * w + x)]) << "step " << step;
        }
    }
    const QImage& image = b.bitmap.Image();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TColor c = expected[static_cast<std::size_t>(y * w + x)];
            ASSERT_EQ(image.pixel(x, y), ColorToPixel(c)) << x << "," << y;
        }
}

TEST(Bitmap, PixelsComeBackToABoundedPoolForTheNextBitmap) {
    if (!pixels::Stats().Pooled) GTEST_SKIP() << "every image has pixels of its own under AddressSanitizer";
    // A bitmap's pixels, once nobody holds them, serve the next bitmap of
    // that size; a burst of many leaves no more than the pool's bounds.
    const uchar* first = nullptr;
    {
        TBitmap b;
        b.SetWidth(123);
        b.SetHeight(45);
        first = b.Image().constBits();
    }
    {
        TBitmap b;
        b.SetWidth(123);
        b.SetHeight(45);
        EXPECT_EQ(b.Image().constBits(), first);
    }
    {
        std::vector<std::unique_ptr<TBitmap>> many;
        for (int i = 0; i < 300; ++i) {
            many.push_back(std::make_unique<TBitmap>());
            many.back()->SetWidth(64);
            many.back()->SetHeight(64 + i % 3);
            many.back()->Canvas().Brush().SetColor(clRed);
            many.back()->Canvas().FillRect(Rect(0, 0, 64, 64));
        }
    }
    const pixels::PoolStats stats = pixels::Stats();
    EXPECT_LE(stats.Buffers, stats.MostBuffers);
    EXPECT_LE(stats.Bytes, stats.MostBytes);
    EXPECT_GT(stats.Buffers, 0u);
}

TEST(CanvasCopy, AWholeCopyIsIndependentOfItsSource) {
    // Copying a whole bitmap onto a whole image of its size may share the
    // pixels; drawing into either afterwards must not show in the other.
    Board source(6, 5), dest(6, 5);
    source.Canvas().Brush().SetColor(kInk);
    source.Canvas().FillRect(Rect(0, 0, 6, 5));
    dest.Canvas().CopyRect(Rect(0, 0, 6, 5), source.Canvas(), Rect(0, 0, 6, 5));
    source.Canvas().Brush().SetColor(clLime);
    source.Canvas().FillRect(Rect(0, 0, 3, 5));
    EXPECT_EQ(dest.At(1, 1), kInk);
    dest.Canvas().Brush().SetColor(clAqua);
    dest.Canvas().FillRect(Rect(3, 0, 6, 5));
    EXPECT_EQ(source.At(4, 1), kInk);
    EXPECT_EQ(source.At(1, 1), clLime);
    EXPECT_EQ(dest.At(1, 1), kInk);
    EXPECT_EQ(dest.At(4, 1), clAqua);
}

TEST(CanvasCopy, CopiesAndScalesPixels) {
    Board source(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            source.Canvas().Brush().SetColor(x + 16 * y);
            source.Canvas().FillRect(Rect(x, y, x + 1, y + 1));
        }
    struct Case {
        const char* name;
        TRect dest, src;
        std::function<TColor(int, int)> expect;  // kBackground where nothing lands
    } cases[] = {
        {"same size", Rect(2, 3, 6, 7), Rect(1, 1, 5, 5),
         [](int x, int y) { return InRect(Rect(2, 3, 6, 7))(x, y) ? TColor((x - 1) + 16 * (y - 2)) : kBackground; }},
        {"source past its edge", Rect(0, 0, 4, 4), Rect(6, 6, 10, 10),
         [](int x, int y) { return x < 2 && y < 2 ? TColor((x + 6) + 16 * (y + 6)) : kBackground; }},
        {"dest past its edge", Rect(-2, -2, 2, 2), Rect(0, 0, 4, 4),
         [](int x, int y) { return x < 2 && y < 2 ? TColor((x + 2) + 16 * (y + 2)) : kBackground; }},
        {"doubled", Rect(0, 0, 8, 8), Rect(0, 0, 4, 4),
         [](int x, int y) { return x < 8 && y < 8 ? TColor(x / 2 + 16 * (y / 2)) : kBackground; }},
        {"empty", Rect(0, 0, 0, 8), Rect(0, 0, 4, 4), [](int, int) { return kBackground; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board dest(10, 10);
        dest.Canvas().CopyRect(c.dest, source.Canvas(), c.src);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) ASSERT_EQ(dest.At(x, y), c.expect(x, y)) << x << "," << y;
    }
}

TEST(CanvasCopy, OverlappingCopyWithinOneBitmap) {
    for (int shift : {-2, 2}) {
        SCOPED_TRACE(shift);
        Board b(12, 12);
        for (int y = 0; y < 12; ++y) {
            b.Canvas().Brush().SetColor(y + 1);
            b.Canvas().FillRect(Rect(0, y, 12, y + 1));
        }
        b.Canvas().CopyRect(Rect(0, 2 + shift, 12, 10 + shift), b.Canvas(), Rect(0, 2, 12, 10));
        for (int y = 2 + shift; y < 10 + shift; ++y) EXPECT_EQ(b.At(5, y), y - shift + 1);
    }
}

TEST(CanvasChange, EveryDrawingOperationNotifies) {
    Board b;
    int changes = 0;
    b.Canvas().OnChange = [&] { ++changes; };
    TCanvas& c = b.Canvas();
    SetArial(c, 8);
    const std::function<void()> operations[] = {
        [&] { c.FillRect(Rect(0, 0, 2, 2)); },
        [&] { c.FrameRect(Rect(0, 0, 5, 5)); },
        [&] { c.LineTo(10, 10); },
        [&] { c.TextOut(1, 1, "a"); },
        [&] { c.TextRect(Rect(0, 0, 9, 9), 1, 1, "a"); },
        [&] { c.CopyRect(Rect(0, 0, 3, 3), c, Rect(3, 3, 6, 6)); },
        [&] {
            const TPoint p[] = {{0, 0}, {4, 9}};
            c.Polyline(p, 2);
        },
    };
    for (const auto& op : operations) {
        const int before = changes;
        op();
        EXPECT_EQ(changes, before + 1);
    }
    const int before = changes;
    c.MoveTo(3, 3);
    c.TextExtent("abc");
    EXPECT_EQ(changes, before);
}

// ---------------------------------------------------------------------------
// System colours

class SystemColours : public ::testing::Test {
protected:
    void SetUp() override { FSaved = QApplication::palette(); }
    void TearDown() override { QApplication::setPalette(FSaved); }
    QPalette FSaved;
};

TEST_F(SystemColours, FollowTheApplicationPaletteAtDrawingTime) {
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Button, QColor(0x11, 0x22, 0x33));
    p.setColor(QPalette::Light, QColor(0x44, 0x55, 0x66));
    p.setColor(QPalette::Base, QColor(0x77, 0x88, 0x99));
    p.setColor(QPalette::Text, QColor(0x01, 0x02, 0x03));
    p.setColor(QPalette::Shadow, QColor(0x0A, 0x0B, 0x0C));
    p.setColor(QPalette::Highlight, QColor(0xAA, 0xBB, 0xCC));
    p.setColor(QPalette::ToolTipBase, QColor(0xDD, 0xEE, 0xFF));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x12, 0x34, 0x56));
    QApplication::setPalette(p);
    struct Case {
        TColor system;
        TColor rgb;
    } cases[] = {{clBtnFace, 0x332211},    {clBtnHighlight, 0x665544}, {clWindow, 0x998877},
                 {clWindowText, 0x030201}, {clWindowFrame, 0x0C0B0A},  {clHighlight, 0xCCBBAA},
                 {clInfoBk, 0xFFEEDD},     {clGrayText, 0x563412},     {clRed, clRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.system);
        EXPECT_EQ(ColorToRGB(c.system), c.rgb);
    }
    EXPECT_EQ(ColorToPixel(clBtnFace), 0xFF112233u);

    // A brush holding a system colour paints what the palette says when it
    // paints.
    Board b;
    b.Canvas().Brush().SetColor(clBtnFace);
    b.Canvas().FillRect(Rect(0, 0, 1, 1));
    p.setColor(QPalette::Button, QColor(0x20, 0x20, 0x20));
    QApplication::setPalette(p);
    b.Canvas().FillRect(Rect(1, 0, 2, 1));
    EXPECT_EQ(b.At(0, 0), 0x332211);
    EXPECT_EQ(b.At(1, 0), 0x202020);
}

TEST_F(SystemColours, LightThemeLooksLikeWindows) {
    // The harness runs with Qt's standard light palette: there the 3D edges
    // are white and grey around a light grey face.
    const TColor face = ColorToRGB(clBtnFace), light = ColorToRGB(clBtnHighlight), dark = ColorToRGB(clBtnShadow);
    auto grey = [](TColor c) { return ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3; };
    EXPECT_GT(grey(light), grey(face));
    EXPECT_GT(grey(face), grey(dark));
    EXPECT_GE(grey(light), 0xF0);
}

namespace {

// A font handed from a control to a canvas or a dialog must arrive whole.
TEST(FontAssign, CopiesEveryAttribute) {
    vcl::TFont source;
    source.SetName("Courier New");
    source.SetSize(17);
    source.SetColor(vcl::clRed);
    source.SetStyle(vcl::TFontStyles{vcl::fsBold, vcl::fsItalic});
    source.SetPitch(vcl::fpFixed);
    source.SetCharset(vcl::GraphicsTypes::ANSI_CHARSET);
    vcl::TFont copy;
    copy.Assign(source);
    EXPECT_EQ(copy.Name(), "Courier New");
    EXPECT_EQ(copy.Size(), 17);
    EXPECT_EQ(copy.Height(), source.Height());
    EXPECT_EQ(copy.Color(), vcl::clRed);
    EXPECT_EQ(copy.Style(), source.Style());
    EXPECT_EQ(copy.Pitch(), vcl::fpFixed);
    EXPECT_EQ(copy.Charset(), vcl::GraphicsTypes::ANSI_CHARSET);
}

}  // namespace
