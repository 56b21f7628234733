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

// A dark theme as desktops have them, in the roles the system colours
// come from.
QPalette Dark(const QPalette& from) {
    QPalette dark = from;
    dark.setColor(QPalette::Text, QColor(0xF0, 0xF0, 0xF0));
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    return dark;
}

// Only what the theme chose changes, and only when the theme is dark.
TEST(Contrast, ThemeTextsChangeOnlyOnADarkDesktopAndOnlyInTheThemesColours) {
    const QPalette saved = QApplication::palette();
    struct Case {
        bool dark;
        TColor text;
        std::initializer_list<TColor> behind;
        TColor drawn;
        const char* why;
    };
    const Case cases[] = {
        {true, clWindowText, {clYellow, clAqua}, clBlack, "the theme's near-white text on the bars"},
        {true, clWindowText, {clBtnFace}, clWindowText, "the theme's text on its own face"},
        {true, clWindowText, {clWhite}, clBlack, "the theme's text on a white the program chose"},
        {true, 0xF0F0F0, {clYellow}, 0xF0F0F0, "a colour the program chose stays"},
        {false, clWindowText, {clNavy}, clWindowText, "a light theme draws as it always did, readable or not"},
        {false, clGrayText, {clBtnFace}, clGrayText, "nor does it touch grey text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QApplication::setPalette(c.dark ? Dark(saved) : saved);
        EXPECT_EQ(DarkTheme(), c.dark);
        EXPECT_EQ(ThemeTextColor(c.text, c.behind), c.drawn);
    }
    QApplication::setPalette(saved);
}

// System colours are compared as the theme resolves them now.
TEST(Contrast, SystemColoursAreResolvedThroughThePalette) {
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(Dark(saved));
    EXPECT_EQ(ReadableTextColor(clWindowText, {clBtnFace}), clWindowText);
    EXPECT_EQ(ReadableTextColor(clWindowText, {clBtnFace, clYellow}), clBlack);
    QApplication::setPalette(saved);
    EXPECT_EQ(ReadableTextColor(clWindowText, {clBtnFace, clYellow}), clWindowText);
}

}  // namespace
