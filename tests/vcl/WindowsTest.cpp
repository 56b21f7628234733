// The Windows calls: DrawText's measuring, alignment, clipping, prefixes
// and background, and the rectangle helpers.
#include <gtest/gtest.h>
#include <QImage>

#include <climits>
#include <string>

#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/Windows.h"

using namespace vcl;

namespace {

// Checks DrawText and the rectangle helpers against figures taken from the canvas or worked out by
// hand. Tests that draw or measure start from a fresh Page, a small bitmap with its font, colours
// and background set. Drawing is judged by pictures: against one taken before the call, against a
// second page drawn another way, or pixel by pixel against the background. Measuring is judged by
// the rectangle DrawText writes back and the height it returns, held against TextExtent, TextWidth
// and TextHeight of the same canvas.
constexpr TColor kBackground = 0x203040;
constexpr TColor kInk = 0x0000B0;

struct Page {
    TBitmap bitmap;
    explicit Page(int w = 120, int h = 50) {
        bitmap.SetWidth(w);
        bitmap.SetHeight(h);
        TCanvas& c = bitmap.Canvas();
        c.Brush().SetColor(kBackground);
        c.FillRect(Rect(0, 0, w, h));
        c.Font().SetName("Arial");
        c.Font().SetSize(12);
        c.Font().SetColor(kInk);
        // Set after the fill, so that an opaque text cell comes out yellow and differs from the
        // page behind it.
        c.Brush().SetColor(clYellow);
    }
    TCanvas& Canvas() { return bitmap.Canvas(); }
    // A deep copy, so a picture taken before a call keeps its pixels when the page is drawn on
    // later or goes away.
    QImage Picture() { return bitmap.Image().copy(); }
};

}  // namespace

TEST(DrawText, CalcRectMeasuresWithoutDrawing) {
    struct Case {
        const char* text;
        const char* measuredAs;  // the text whose extent the rectangle gets
        UINT flags;
    } cases[] = {
        {"Caption", "Caption", DT_SINGLELINE},    {"&File", "File", DT_SINGLELINE},
        {"A&&B", "A&B", DT_SINGLELINE},           {"A&&B", "A&&B", DT_SINGLELINE | DT_NOPREFIX},
        {"Trailing&", "Trailing", DT_SINGLELINE}, {"Right", "Right", DT_SINGLELINE | DT_RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Page page;
        const QImage before = page.Picture();
        int changes = 0;
        page.Canvas().OnChange = [&] { ++changes; };
        TRect r = Rect(8, 3, 0, 17);
        const Integer height = DrawText(page.Canvas().Handle(), c.text, -1, &r, c.flags | DT_CALCRECT);
        const TSize e = page.Canvas().TextExtent(c.measuredAs);
        EXPECT_EQ(r, Rect(8, 3, 8 + e.cx, 3 + e.cy));
        EXPECT_EQ(height, e.cy);
        EXPECT_EQ(changes, 0);
        EXPECT_TRUE(page.Picture() == before);
    }
}

// A single line measured in the middle or at the bottom of the rectangle
// gives the offset from its top to the bottom of the text, and 1 where that
// is 0, as Win32 does (Wine's user32 tests, "When offset to top is zero,
// return 1"); the rectangle's bottom becomes the text's.
TEST(DrawText, AMeasuredLineInTheMiddleOrAtTheBottomGivesItsOffsetFromTheTop) {
    Page page;
    const Integer h = page.Canvas().TextHeight("Text");
    ASSERT_GT(h, 1);
    struct Case {
        const char* name;
        TRect rect;
        UINT flags;
        Integer answer, bottom;
    } cases[] = {
        {"empty, at the bottom", Rect(0, 0, 0, 0), DT_BOTTOM, 1, 0},
        {"empty at 100, at the bottom", Rect(0, 100, 0, 100), DT_BOTTOM, 1, 100},
        {"a line high, in the middle", Rect(0, h, 0, 0), DT_VCENTER, 1, h},
        {"taller, at the bottom", Rect(0, 10, 50, 40), DT_BOTTOM, 30, 40},
        {"at the top", Rect(0, 0, 0, 0), DT_TOP, h, h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRect r = c.rect;
        EXPECT_EQ(DrawText(page.Canvas().Handle(), "Text", -1, &r, DT_SINGLELINE | DT_CALCRECT | c.flags), c.answer);
        EXPECT_EQ(r.Top, c.rect.Top);
        EXPECT_EQ(r.Bottom, c.bottom);
        // Drawn rather than measured, the same answer.
        TRect drawn = c.rect;
        EXPECT_EQ(DrawText(page.Canvas().Handle(), "Text", -1, &drawn, DT_SINGLELINE | c.flags), c.answer);
    }
}

TEST(DrawText, CountLimitsTheTextAndLinesStackWithoutSingleLine) {
    Page page;
    TRect r = Rect(0, 0, 0, 0);
    // The count of 5 stops the text after "Gauge", so the space and the digits add no width.
    DrawText(page.Canvas().Handle(), "Gauge 12", 5, &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(r.Right, page.Canvas().TextWidth("Gauge"));
    r = Rect(0, 0, 0, 0);
    // Both "\n" and "\r\n" end a line, which makes three lines here; the rectangle takes the width
    // of the widest.
    const Integer h = DrawText(page.Canvas().Handle(), "one\nlonger line\r\nx", -1, &r, DT_CALCRECT);
    EXPECT_EQ(h, 3 * page.Canvas().TextHeight("x"));
    EXPECT_EQ(r, Rect(0, 0, page.Canvas().TextWidth("longer line"), h));
    // One pixel more than "one two" needs, so "three" has to wrap and the height becomes two
    // lines.
    r = Rect(0, 0, page.Canvas().TextWidth("one two") + 1, 0);
    DrawText(page.Canvas().Handle(), "one two three", -1, &r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(r.Bottom, 2 * page.Canvas().TextHeight("x"));
    // A rectangle as wide as the integers go holds every word on one line.
    r = Rect(INT_MIN, 0, INT_MAX, 0);
    // Right less Left is 4294967295 here, too much for a 32-bit int; a width that wrapped round
    // would break the line after a word.
    EXPECT_EQ(DrawText(page.Canvas().Handle(), "one two three", -1, &r, DT_CALCRECT | DT_WORDBREAK),
              page.Canvas().TextHeight("x"));
}

// DrawText puts its text where TextOut at the aligned position puts it,
// with the same opaque text-cell background for a solid brush. The box is
// 100 x 40 at 10, 5; "Wq 42" in 12-point Arial is 46 x 17 here.
TEST(DrawText, AlignsLikeTextOutAtTheComputedPosition) {
    const TRect box = Rect(10, 5, 110, 45);
    struct Case {
        const char* name;
        UINT flags;
        TBrushStyle brush;
        // Centred, x is 10 + (100 - 46) / 2 = 37; to the right it is 110 - 46 = 64. Vertically
        // centred, y is 5 + (40 - 17) / 2 = 16, the half pixel dropped; at the bottom it is 45 -
        // 17 = 28.
        int x, y;    // where the text goes
        // For "vcentre" that is 16 + 17 - 5 = 28, for "bottom right" 28 + 17 - 5 = 40, so the
        // result exceeds the text height once the text moves down.
        int result;  // the height returned: the text's bottom less the box's top
    } cases[] = {
        {"left top", DT_SINGLELINE, bsSolid, 10, 5, 17},
        {"centre", DT_SINGLELINE | DT_CENTER, bsSolid, 37, 5, 17},
        {"right", DT_SINGLELINE | DT_RIGHT, bsClear, 64, 5, 17},
        {"vcentre", DT_SINGLELINE | DT_VCENTER | DT_CENTER, bsSolid, 37, 16, 28},
        {"bottom right", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, bsClear, 64, 28, 40},
        {"right to left reading", DT_SINGLELINE | DT_RTLREADING, bsSolid, 10, 5, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* text = "Wq 42";
        Page drawn, expected;
        // The positions in the table hold only for these measurements. With other font metrics the
        // test stops here instead of failing later on pictures.
        ASSERT_EQ(expected.Canvas().TextWidth(text), 46);
        ASSERT_EQ(expected.Canvas().TextHeight(text), 17);
        drawn.Canvas().Brush().SetStyle(c.brush);
        expected.Canvas().Brush().SetStyle(c.brush);
        TRect r = box;
        const Integer result = DrawText(drawn.Canvas().Handle(), text, -1, &r, c.flags);
        // Without DT_CALCRECT the rectangle is input only.
        EXPECT_EQ(r, box);
        expected.Canvas().TextOut(c.x, c.y, text);
        EXPECT_TRUE(drawn.Picture() == expected.Picture());
        EXPECT_EQ(result, c.result);
    }
}

TEST(DrawText, ClipsToTheRectangleUnlessNoClip) {
    const TRect box = Rect(20, 10, 40, 20);
    for (UINT extra : {UINT(0), DT_NOCLIP}) {
        SCOPED_TRACE(extra ? "noclip" : "clipped");
        Page page;
        TRect r = box;
        // With a clear brush no text cell is painted, so a pixel that differs from the background
        // is ink.
        page.Canvas().Brush().SetStyle(bsClear);
        DrawText(page.Canvas().Handle(), "WWWWWW", -1, &r, DT_SINGLELINE | DT_VCENTER | extra);
        int outside = 0;
        const QImage img = page.Picture();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // Right and Bottom are exclusive: column 40 and row 20 already count as outside.
                const bool in = x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom;
                if (!in && page.Canvas().Pixel(x, y) != kBackground) ++outside;
            }
        if (extra) {
            EXPECT_GT(outside, 0);
        } else {
            EXPECT_EQ(outside, 0);
        }
    }
}

TEST(DrawText, PrefixMarksTheAccessKeyAndDoubledAmpersandShowsOne) {
    // Draws on a new page each time with a clear brush, so two pictures differ only where their
    // ink does.
    auto draw = [](const char* text, UINT flags) {
        Page page;
        page.Canvas().Brush().SetStyle(bsClear);
        TRect r = Rect(5, 5, 115, 45);
        DrawText(page.Canvas().Handle(), text, -1, &r, DT_SINGLELINE | flags);
        return page.Picture();
    };
    const QImage plain = draw("File", DT_NOPREFIX);
    const QImage marked = draw("&File", 0);
    // Without this check the loop below would pass even if no mark were drawn, as it tests only
    // pixels that differ.
    EXPECT_FALSE(plain == marked);
    // The mark is a line under the "F" only: below the text's ink, within
    // the width of "F".
    Page probe;
    const int fWidth = probe.Canvas().TextWidth("F");
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != marked.pixel(x, y)) {
                EXPECT_GE(x, 5);
                EXPECT_LT(x, 5 + fWidth);
                // Any row from half the line height down is accepted, so the test does not depend
                // on the exact place of the line.
                EXPECT_GE(y, 5 + probe.Canvas().TextHeight("F") / 2);
            }
    // The pair yields one "&" and no underline, or the pictures would differ.
    EXPECT_TRUE(draw("A&&B", 0) == draw("A&B", DT_NOPREFIX));
}

// As Win32's DrawTextA: a count of 0 leaves everything as it was; an empty
// text is one empty line, measured with no width.
TEST(DrawText, ACountOfZeroDoesNothingAndAnEmptyTextIsOneEmptyLine) {
    struct Case {
        const char* text;
        Integer count;
        UINT flags;
        bool lineHigh;  // returns the line height (else 0)
        TRect after;    // the rectangle 10, 10, 100, 100 afterwards
    };
    const TRect untouched = Rect(10, 10, 100, 100);
    // Measured on a page of its own; each case's Page has the same font, so the height holds for
    // them all.
    const Integer h = Page().Canvas().TextHeight("Wg");
    // For an empty text with DT_CALCRECT the bottom depends on DT_SINGLELINE: with it the
    // rectangle becomes one line high, without it the bottom falls to the top, though the line
    // height is returned in both cases.
    const Case cases[] = {
        {"text", 0, DT_CALCRECT, false, untouched},
        {"text", 0, DT_CALCRECT | DT_SINGLELINE, false, untouched},
        {"", 0, DT_CALCRECT, false, untouched},
        {"", 0, DT_CALCRECT | DT_SINGLELINE, false, untouched},
        {"text", 0, 0, false, untouched},
        {"text", 0, DT_SINGLELINE | DT_VCENTER, false, untouched},
        {"", 0, 0, false, untouched},
        {"", -1, DT_CALCRECT, true, Rect(10, 10, 10, 10)},
        {"", -1, DT_CALCRECT | DT_SINGLELINE, true, Rect(10, 10, 10, 10 + h)},
        {"", 5, DT_CALCRECT | DT_SINGLELINE, true, Rect(10, 10, 10, 10 + h)},
        {"", -1, 0, true, untouched},
        {"", -1, DT_SINGLELINE | DT_VCENTER, true, untouched},
        // Not empty, though it shows nothing: one line, measured as lines are.
        {"&", -1, DT_CALCRECT, true, Rect(10, 10, 10, 10 + h)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "' count " << c.count << " flags " << c.flags);
        Page page;
        const QImage before = page.Picture();
        int changes = 0;
        page.Canvas().OnChange = [&] { ++changes; };
        TRect r = untouched;
        EXPECT_EQ(DrawText(page.Canvas().Handle(), c.text, c.count, &r, c.flags), c.lineHigh ? h : 0);
        EXPECT_EQ(r, c.after);
        EXPECT_EQ(changes, 0) << "nothing is drawn";
        // The brush is still solid yellow, so this also shows that an empty line paints no text
        // cell.
        EXPECT_TRUE(page.Picture() == before);
    }
}

TEST(DrawText, NothingWithoutAFontSizeOrAHandle) {
    Page page;
    page.Canvas().Font().SetSize(0);
    const QImage before = page.Picture();
    TRect r = Rect(0, 0, 100, 40);
    EXPECT_EQ(DrawText(page.Canvas().Handle(), "text", -1, &r, DT_SINGLELINE), 0);
    EXPECT_TRUE(page.Picture() == before);
    r = Rect(3, 4, 0, 0);
    DrawText(page.Canvas().Handle(), "text", -1, &r, DT_SINGLELINE | DT_CALCRECT);
    // With no font size the text measures 0 x 0, and the rectangle shrinks to its top left corner.
    EXPECT_EQ(r, Rect(3, 4, 3, 4));
    // A null handle and a null rectangle each give 0.
    EXPECT_EQ(DrawText(nullptr, "text", -1, &r, DT_SINGLELINE), 0);
    EXPECT_EQ(DrawText(page.Canvas().Handle(), "text", -1, nullptr, DT_SINGLELINE), 0);
}

TEST(Rects, InflateAndOffset) {
    TRect r = Rect(0, 5, 100, 60);
    // Negative amounts shrink: each side moves inwards, so the width loses 2 x 3 and the height 2
    // x 6.
    InflateRect(r, -3, -6);
    EXPECT_EQ(r, Rect(3, 11, 97, 54));
    OffsetRect(r, -1, 3);
    EXPECT_EQ(r, Rect(2, 14, 96, 57));
    // No wrap-around at the ends of the integer range.
    TRect far = Rect(INT_MIN + 1, 0, INT_MAX - 1, 1);
    // The left edge would pass INT_MIN by 4 and the right edge INT_MAX by 4; each stops at the
    // limit.
    InflateRect(far, 5, 0);
    EXPECT_EQ(far, Rect(INT_MIN, 0, INT_MAX, 1));
    OffsetRect(far, INT_MAX, 0);
    // Right was already at the limit, so moving it further must leave it there.
    EXPECT_EQ(far.Right, INT_MAX);
}
