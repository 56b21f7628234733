// How a group box shows: a frame whose top line runs at half the caption's
// height, the caption on the box's colour over that line, the inside in the
// box's own colour.
#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <memory>

#include "tests/support/TestSupport.h"
#include "vcl/controls/StdCtrls.h"

namespace {

using namespace vcl;

QRgb Rgb(TColor color) { return ColorToPixel(color) | 0xFF000000u; }

TEST(GroupBoxPaint, TheFrameRunsAtHalfTheCaptionsHeightWithTheCaptionOverIt) {
    struct Case {
        bool ctl3D;
        const char* caption;
        TColor color;
    };
    const Case cases[] = {
        {true, "Ba&r colors", clBtnFace},
        {false, "Ba&r colors", clBtnFace},
        {true, "", clBtnFace},
        {true, "Preview", 0x00C0FFC0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.ctl3D ? "3-D" : "flat") << " '" << c.caption << "'");
        auto window = std::make_unique<TWinControl>(nullptr);
        window->SetBounds(0, 0, 300, 100);
        auto* group = new TGroupBox(window.get());
        group->SetParent(window.get());
        group->SetBounds(10, 10, 233, 50);
        TFont font;
        font.SetName("Arial");
        font.SetHeight(-11);
        group->SetFont(font);
        group->SetCtl3D(c.ctl3D);
        group->SetCaption(c.caption);
        group->SetColor(c.color);
        auto* box = new TCheckBox(window.get());
        box->SetParent(group);
        box->SetBounds(150, 20, 60, 17);
        box->SetCaption("Box");
        const QImage image = group->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int h = QFontMetrics(group->Widget()->font()).height();
        const int top = h / 2 - 1;
        const int w = 233, height = 50;
        const QRgb line = Rgb(c.ctl3D ? clBtnShadow : clWindowFrame);
        const QRgb inside = Rgb(c.color);
        // The outer line all round: left, right (one in from the edge with
        // the 3-D look, whose highlight takes the last column) and bottom.
        const int right = c.ctl3D ? w - 2 : w - 1;
        const int bottom = c.ctl3D ? height - 2 : height - 1;
        int left = 0, rightBroken = 0, bottomBroken = 0;
        for (int y = top; y <= bottom; ++y) {
            left += image.pixel(0, y) != line;
            rightBroken += image.pixel(right, y) != line;
        }
        for (int x = 0; x <= right; ++x) bottomBroken += image.pixel(x, bottom) != line;
        EXPECT_EQ(left, 0) << "pixels off the left line";
        EXPECT_EQ(rightBroken, 0) << "pixels off the right line";
        EXPECT_EQ(bottomBroken, 0) << "pixels off the bottom line";
        if (c.ctl3D) {
            const QRgb highlight = Rgb(clBtnHighlight);
            EXPECT_EQ(image.pixel(1, top + 1), highlight);
            EXPECT_EQ(image.pixel(w - 1, height - 1), highlight);
        }
        EXPECT_EQ(image.pixel(0, top - 1), inside) << "nothing above the line";
        EXPECT_EQ(image.pixel(w / 2, height / 2), inside) << "the inside is the box's own colour";
        EXPECT_EQ(image.pixel(150 + 59, 20), inside) << "a check box taking the group's colour shows it";
        EXPECT_EQ(image.pixel(150 + 59, 20 + 16), inside);
        // The top line is whole but where the caption covers it.
        const int captionEnd =
            *c.caption ? 8 + QFontMetrics(group->Widget()->font()).horizontalAdvance(QString(c.caption).remove('&'))
                       : 8;
        int topBroken = 0;
        for (int x = 0; x <= right; ++x)
            if (x < 8 || x >= captionEnd) topBroken += image.pixel(x, top) != line;
        EXPECT_EQ(topBroken, 0) << "pixels off the top line, outside the caption";
        int covered = 0;
        for (int x = 8; x < captionEnd; ++x) covered += image.pixel(x, top) != line;
        // (A grey pixel of a letter may happen to match the line's colour.)
        EXPECT_GE(covered, (captionEnd - 8) * 3 / 4) << "the caption's background covers the line";
        corvane_test::DrainEvents();
    }
}

}  // namespace
