// The canvas at device pixel ratios other than 1: bitmaps in device pixels,
// fills and axis-aligned lines on the device edges of their logical edges
// (no gap and no overlap at fractional ratios), text and diagonals drawn
// at the device resolution rather than as blocks of logical pixels.
#include <gtest/gtest.h>
#include <QImage>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "vcl/graphics/Graphics.h"

using namespace vcl;

namespace {

constexpr TColor kBackground = 0x102030;
constexpr TColor kInk = 0x0000C0;
const TColor kStripes[] = {0x00C000, 0xC00000, 0x00A0A0};

QRgb Rgb(TColor c) { return ColorToPixel(c) & 0xFFFFFFu; }
QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

// A bitmap of w x h logical pixels at the ratio, filled with kBackground.
void Prepare(TBitmap& b, double ratio, int w, int h) {
    b.SetPixelRatio(ratio);
    b.SetWidth(w);
    b.SetHeight(h);
    b.Canvas().Brush().SetColor(kBackground);
    b.Canvas().Brush().SetStyle(bsSolid);
    b.Canvas().FillRect(Rect(0, 0, w, h));
}

// How many pixels differ from the pixel at the top left of their n x n
// block: 0 for a picture made of n x n blocks, as a picture drawn at ratio 1
// and copied to n times its size is.
int BlockDifferences(const QImage& image, int n) {
    int differ = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) differ += At(image, x, y) != At(image, x - x % n, y - y % n);
    return differ;
}

// The smallest rectangle holding every pixel that is not kBackground.
TRect InkBounds(const QImage& image) {
    TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y) != Rgb(kBackground)) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r;
}

TEST(PixelRatio, RatiosThatAreNoNumberAboveZeroCountAsOne) {
    struct Case {
        double given, used;
    };
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 1.0},
        {0.0, 1.0},
        {-2.0, 1.0},
        {std::numeric_limits<double>::infinity(), 1.0},
        {1.5, 1.5},
        {0.5, 0.5},
        {100.0, kMostPixelRatio},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalizePixelRatio(c.given), c.used) << c.given;
        TBitmap b;
        b.SetPixelRatio(c.given);
        EXPECT_EQ(b.PixelRatio(), c.used) << c.given;
        EXPECT_EQ(b.Canvas().PixelRatio(), c.used) << c.given;
    }
}

TEST(PixelRatio, EveryEdgeRoundsToTheNearestDeviceEdgeAHalfUp) {
    struct Case {
        Integer x;
        double ratio;
        Integer device;
    };
    const Case cases[] = {
        {7, 1.0, 7},
        {5, 2.0, 10},
        {3, 1.5, 5},
        {1, 1.5, 2},
        {2, 1.5, 3},
        {1, 1.25, 1},
        {2, 1.25, 3},
        {3, 1.25, 4},
        {1, 1.75, 2},
        {2, 1.75, 4},
        {-1, 1.5, -1},
        {-3, 1.5, -4},
        {4, 3.0, 12},
        {INT_MAX, 2.0, INT_MAX},
        {INT_MIN, 2.0, INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(ToDevice(c.x, c.ratio), c.device) << c.x << " at " << c.ratio;
    EXPECT_EQ(ToDevice(Rect(1, 2, 3, 4), 1.5), Rect(2, 3, 5, 6));
}

class AtRatio : public ::testing::TestWithParam<double> {};

INSTANTIATE_TEST_SUITE_P(Ratios, AtRatio, ::testing::Values(1.0, 1.25, 1.5, 1.75, 2.0, 3.0));

TEST_P(AtRatio, ABitmapHoldsItsLogicalSizeInDevicePixels) {
    const double r = GetParam();
    TBitmap b;
    b.SetPixelRatio(r);
    b.SetWidth(37);
    b.SetHeight(23);
    EXPECT_EQ(b.Width(), 37);
    EXPECT_EQ(b.Height(), 23);
    EXPECT_EQ(b.Image().width(), ToDevice(37, r));
    EXPECT_EQ(b.Image().height(), ToDevice(23, r));
    EXPECT_EQ(b.Image().devicePixelRatio(), r);
}

TEST_P(AtRatio, NeighbouringFillsMeetWithNoGapAndNoOverlap) {
    const double r = GetParam();
    // Columns and rows of every width from 1 to 4 logical pixels, so that
    // every fraction of a device pixel turns up at some edge.
    std::vector<Integer> xs{0}, ys{0};
    for (int i = 0; xs.back() < 40; ++i) xs.push_back(xs.back() + 1 + (i * 7) % 4);
    for (int i = 0; ys.back() < 20; ++i) ys.push_back(ys.back() + 1 + (i * 5) % 4);
    TBitmap b;
    Prepare(b, r, xs.back() + 3, ys.back() + 3);
    for (std::size_t j = 0; j + 1 < ys.size(); ++j)
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            b.Canvas().Brush().SetColor(kStripes[(i + 2 * j) % 3]);
            b.Canvas().FillRect(Rect(xs[i], ys[j], xs[i + 1], ys[j + 1]));
        }
    const QImage& image = b.Image();
    // Every device pixel belongs to the one fill whose device edges hold
    // it; past the last edge the background shows.
    std::size_t j = 0;
    for (int y = 0; y < image.height(); ++y) {
        while (j + 1 < ys.size() && y >= ToDevice(ys[j + 1], r)) ++j;
        std::size_t i = 0;
        for (int x = 0; x < image.width(); ++x) {
            while (i + 1 < xs.size() && x >= ToDevice(xs[i + 1], r)) ++i;
            const bool inside = i + 1 < xs.size() && j + 1 < ys.size();
            ASSERT_EQ(At(image, x, y), inside ? Rgb(kStripes[(i + 2 * j) % 3]) : Rgb(kBackground))
                << "device pixel " << x << ", " << y << " at " << r;
        }
    }
}

TEST_P(AtRatio, FramesAndAxisAlignedLinesCoverTheScaledRectangles) {
    const double r = GetParam();
    TBitmap b;
    Prepare(b, r, 40, 20);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(kInk);
    c.FrameRect(Rect(3, 2, 17, 11));
    c.Pen().SetColor(kInk);
    c.Pen().SetWidth(3);
    c.MoveTo(22, 1);  // covers columns 21..23, rows 1..12
    c.LineTo(22, 13);
    c.Pen().SetWidth(2);
    c.MoveTo(37, 16);  // leftwards: covers columns 26..37, rows 15..16
    c.LineTo(25, 16);
    const TRect framed[] = {Rect(3, 2, 17, 3), Rect(3, 10, 17, 11), Rect(3, 2, 4, 11), Rect(16, 2, 17, 11)};
    // A pen's lines are round(width * r) device pixels across, from the
    // device edge of the logical one; along the line edge for edge.
    auto across = [r](int width) { return std::max(1, static_cast<int>(std::floor(width * r + 0.5))); };
    const TRect down = ToDevice(Rect(21, 1, 24, 13), r), left = ToDevice(Rect(26, 15, 38, 17), r);
    const TRect lines[] = {Rect(down.Left, down.Top, down.Left + across(3), down.Bottom),
                           Rect(left.Left, left.Top, left.Right, left.Top + across(2))};
    const QImage& image = b.Image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            bool ink = false;
            for (const TRect& l : framed) {
                const TRect d = ToDevice(l, r);
                ink = ink || (x >= d.Left && x < d.Right && y >= d.Top && y < d.Bottom);
            }
            for (const TRect& d : lines) ink = ink || (x >= d.Left && x < d.Right && y >= d.Top && y < d.Bottom);
            ASSERT_EQ(At(image, x, y), ink ? Rgb(kInk) : Rgb(kBackground)) << "device pixel " << x << ", " << y;
        }
}

TEST_P(AtRatio, PixelReadsTheDevicePixelAtTheScaledPosition) {
    const double r = GetParam();
    TBitmap b;
    Prepare(b, r, 30, 20);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(kInk);
    c.FillRect(Rect(5, 4, 6, 5));
    EXPECT_EQ(c.Pixel(5, 4), kInk);
    EXPECT_EQ(c.Pixel(4, 4), kBackground);
    EXPECT_EQ(c.Pixel(6, 4), kBackground);
    EXPECT_EQ(c.Pixel(5, 5), kBackground);
    EXPECT_EQ(c.Pixel(30, 0), -1);
    EXPECT_EQ(c.Pixel(0, -1), -1);
    // Over a picture with text and a diagonal, every logical read is the
    // device pixel at the device position.
    c.Font().SetName("DejaVu Sans");
    c.Font().SetHeight(-11);
    c.Font().SetColor(kStripes[1]);
    c.Brush().SetStyle(bsClear);
    c.TextOut(2, 6, "Ag8");
    c.MoveTo(0, 19);
    c.LineTo(29, 0);
    const QImage image = b.Image();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const QRgb p = At(image, ToDevice(x, r), ToDevice(y, r));
            ASSERT_EQ(c.Pixel(x, y), TColor(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16))) << x << ", " << y;
        }
}

TEST_P(AtRatio, TextIsMeasuredInLogicalPixelsAndDrawnAtTheDeviceSize) {
    const double r = GetParam();
    auto draw = [](TBitmap& b, double ratio) {
        Prepare(b, ratio, 80, 30);
        TCanvas& c = b.Canvas();
        c.Font().SetName("DejaVu Sans");
        c.Font().SetHeight(-13);
        c.Font().SetColor(kInk);
        c.Brush().SetStyle(bsClear);
        c.TextOut(4, 6, "Ag8");
    };
    TBitmap one, scaled;
    draw(one, 1.0);
    draw(scaled, r);
    EXPECT_EQ(scaled.Canvas().TextWidth("Ag8"), one.Canvas().TextWidth("Ag8"));
    EXPECT_EQ(scaled.Canvas().TextHeight("Ag8"), one.Canvas().TextHeight("Ag8"));
    // The ink is the 1x ink's scaled size and place, within a device pixel
    // or two of hinting per edge.
    const TRect a = InkBounds(one.Image()), d = InkBounds(scaled.Image());
    ASSERT_LT(a.Left, a.Right);
    const double slack = 1.0 + r;
    EXPECT_NEAR(d.Left, a.Left * r, slack);
    EXPECT_NEAR(d.Top, a.Top * r, slack);
    EXPECT_NEAR(d.Right, a.Right * r, slack);
    EXPECT_NEAR(d.Bottom, a.Bottom * r, slack);
    // Nothing is drawn outside the clip's device rectangle.
    TCanvas& c = scaled.Canvas();
    c.Brush().SetColor(kBackground);
    c.Brush().SetStyle(bsSolid);
    c.FillRect(Rect(0, 0, 80, 30));
    c.Brush().SetStyle(bsClear);
    const TRect clip = Rect(7, 9, 19, 15);
    c.TextRect(clip, 4, 6, "Ag8");
    const TRect inked = InkBounds(scaled.Image()), box = ToDevice(clip, r);
    EXPECT_GE(inked.Left, box.Left);
    EXPECT_GE(inked.Top, box.Top);
    EXPECT_LE(inked.Right, box.Right);
    EXPECT_LE(inked.Bottom, box.Bottom);
}

// Ratios at which the logical font size, place and bitmap size below are
// whole numbers.
class AtExactRatio : public ::testing::TestWithParam<double> {};

INSTANTIATE_TEST_SUITE_P(Ratios, AtExactRatio, ::testing::Values(1.25, 1.5, 2.0, 3.0));

TEST_P(AtExactRatio, GlyphsTooLargeToCacheLandAtTheirDevicePlace) {
    const double r = GetParam();
    // The same device font at the same device place: at ratio 1 a font of
    // 6000 pixels, at the ratio one of 6000 / r logical pixels; both too
    // large for the glyph cache, drawn from their outlines.
    auto draw = [](TBitmap& b, double ratio) {
        const auto logical = [ratio](int device) { return static_cast<int>(std::lround(device / ratio)); };
        Prepare(b, ratio, logical(90), logical(90));
        TCanvas& c = b.Canvas();
        c.Font().SetName("DejaVu Sans");
        c.Font().SetHeight(-logical(6000));
        c.Font().SetColor(kInk);
        c.Brush().SetStyle(bsClear);
        // A full block, whose top left corner lies in the bitmap.
        c.TextOut(logical(60), logical(30), "\xE2\x96\x88");
    };
    TBitmap one, at;
    draw(one, 1.0);
    draw(at, r);
    const QImage& a = one.Image();
    const QImage& d = at.Image();
    ASSERT_EQ(a.size(), d.size());
    const TRect ink = InkBounds(a);
    ASSERT_LT(ink.Left, ink.Right) << "the test's glyph misses the bitmap";
    int differ = 0;
    for (int j = 0; j < a.height(); ++j)
        for (int i = 0; i < a.width(); ++i) differ += At(a, i, j) != At(d, i, j);
    EXPECT_EQ(differ, 0);
}

class AtWholeRatio : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Ratios, AtWholeRatio, ::testing::Values(2, 3));

TEST_P(AtWholeRatio, TextAndDiagonalsAreNotBlocksOfLogicalPixels) {
    const int n = GetParam();
    TBitmap b;
    Prepare(b, n, 60, 30);
    TCanvas& c = b.Canvas();
    c.Font().SetName("DejaVu Sans");
    c.Font().SetHeight(-11);
    c.Font().SetColor(kInk);
    c.Brush().SetStyle(bsClear);
    c.TextOut(2, 2, "Ag8");
    EXPECT_GT(BlockDifferences(b.Image(), n), 30 * n);

    Prepare(b, n, 60, 30);
    c.Pen().SetColor(kInk);
    c.Pen().SetWidth(1);
    c.MoveTo(2, 3);
    c.LineTo(50, 20);
    const QImage& image = b.Image();
    EXPECT_GT(BlockDifferences(image, n), 20 * n);
    // The line is a band of n device pixels along the scaled centre line
    // from the centre of the first logical pixel to that of the last.
    const double x1 = 2.5 * n, y1 = 3.5 * n, x2 = 50.5 * n, y2 = 20.5 * n;
    const double len = std::hypot(x2 - x1, y2 - y1);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (At(image, x, y) != Rgb(kInk)) continue;
            ++ink;
            const double px = x + 0.5 - x1, py = y + 0.5 - y1;
            const double across = std::abs(px * (y2 - y1) - py * (x2 - x1)) / len;
            EXPECT_LE(across, n / 2.0 + 1.0) << x << ", " << y;
        }
    EXPECT_NEAR(ink, len * n, len * n * 0.15);
}

TEST_P(AtWholeRatio, ABitmapOfAnotherRatioKeepsItsPictureScaled) {
    const int n = GetParam();
    TBitmap b;
    Prepare(b, 1.0, 10, 8);
    b.Canvas().Brush().SetColor(kInk);
    b.Canvas().FillRect(Rect(2, 3, 5, 4));
    b.SetPixelRatio(n);
    ASSERT_EQ(b.Image().width(), 10 * n);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(b.Canvas().Pixel(x, y), (x >= 2 && x < 5 && y == 3) ? kInk : kBackground) << x << ", " << y;
    EXPECT_EQ(BlockDifferences(b.Image(), n), 0);
}

}  // namespace
