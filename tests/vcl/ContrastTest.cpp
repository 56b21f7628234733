// Text colours that stay readable on what lies behind them.
#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

#include "vcl/Contrast.h"

using namespace vcl;

namespace {

TEST(Contrast, RatiosOfKnownPairs) {
    struct Case {
        TColor a, b;
        double ratio;
    };
    const Case cases[] = {
        {clBlack, clWhite, 21.0},   {clWhite, clBlack, 21.0}, {clYellow, clYellow, 1.0},
        {clYellow, clWhite, 1.07},  {clAqua, clWhite, 1.25},  {clGray, clBlack, 5.32},
        {clNavy, clWhite, 16.0},    {clRed, clBlack, 5.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a << " on " << c.b);
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01);
    }
}

TEST(Contrast, ATextThatReadsWellKeepsItsColourAndOneThatDoesNotTurnsBlackOrWhite) {
    struct Case {
        TColor text;
        std::initializer_list<TColor> behind;
        TColor drawn;
        const char* why;
    };
    const Case cases[] = {
        {clBlack, {clYellow, clAqua, clSilver}, clBlack, "the light theme's text on the default bars"},
        {0xF0F0F0, {clYellow}, clBlack, "near-white text on the yellow bar"},
        {0xF0F0F0, {clAqua}, clBlack, "near-white text on the aqua bar"},
        {0xF0F0F0, {0x353535}, 0xF0F0F0, "a dark theme's text on its own window"},
        {0x353535, {0x303030}, clWhite, "dark text on a dark window"},
        {clRed, {clBlue}, clWhite, "red on blue is too weak, white reads best"},
        {clGray, {clGray}, clBlack, "mid grey on itself: black contrasts more than white"},
        {0xF0F0F0, {0x353535, clYellow}, clBlack, "over dark and yellow, the worse of the two decides"},
        {clBlue, {clWhite, clYellow}, clBlue, "blue reads on both"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ReadableTextColor(c.text, c.behind), c.drawn);
    }
}

// System colours are compared as the theme resolves them now.
TEST(Contrast, SystemColoursAreResolvedThroughThePalette) {
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Text, QColor(0xF0, 0xF0, 0xF0));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    QApplication::setPalette(dark);
    EXPECT_EQ(ReadableTextColor(clWindowText, {clBtnFace}), clWindowText);
    EXPECT_EQ(ReadableTextColor(clWindowText, {clBtnFace, clYellow}), clBlack);
    QApplication::setPalette(saved);
    EXPECT_EQ(ReadableTextColor(clWindowText, {clBtnFace, clYellow}), clWindowText);
}

}  // namespace
