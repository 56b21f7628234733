// Text colours that stay readable on what lies behind them.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <memory>

#include "tests/support/TestSupport.h"
#include "vcl/controls/ExtCtrls.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/graphics/Contrast.h"

using namespace vcl;

namespace {

TEST(Contrast, RatiosOfKnownPairs) {
    struct Case {
        TColor a, b;
        double ratio;
    };
    // The ratio does not depend on the order of the two colours. It is (lighter + 0.05) / (darker
    // + 0.05) in relative luminance: white on black gives 1.05 / 0.05 = 21, and red, at 0.2126,
    // gives 0.2626 / 0.05 = 5.25 against black.
    const Case cases[] = {
        {clBlack, clWhite, 21.0}, {clWhite, clBlack, 21.0}, {clYellow, clYellow, 1.0}, {clYellow, clWhite, 1.07},
        {clAqua, clWhite, 1.25},  {clGray, clBlack, 5.32},  {clNavy, clWhite, 16.0},   {clRed, clBlack, 5.25},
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
    // The last argument lists everything the text may lie on, and its weakest ratio counts. Over
    // 0x353535 and yellow, white drops to 1.07 on the yellow while black keeps about 1.7 on the
    // dark part, so black wins. On mid grey black has 5.32 and white about 3.95.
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
    // A copy with three roles changed; the others keep the values of the palette passed in.
    QPalette dark = from;
    dark.setColor(QPalette::Text, QColor(0xF0, 0xF0, 0xF0));
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    return dark;
}

// Only what the theme chose changes, and only when the theme is dark.
TEST(Contrast, ThemeTextsChangeOnlyOnADarkDesktopAndOnlyInTheThemesColours) {
    // The palette is shared by the whole application, so it is saved here and put back after the
    // last case, or later tests would run on a dark desktop.
    const QPalette saved = QApplication::palette();
    struct Case {
        bool dark;
        TColor text;
        std::initializer_list<TColor> behind;
        TColor drawn;
        const char* why;
    };
    // A text that is left alone comes back as the system colour itself, not as the value it
    // resolves to. 0xF0F0F0 equals the dark theme's text in value but is no system colour, so it
    // stays even on yellow.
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
        // Built from the saved palette each time, never from the current one, so no case depends
        // on the one before it.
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
    // In the dark palette the text is 0xF0F0F0, which reads on the 0x353535 face but not on
    // yellow. The same call after the palette is restored gives the system colour back, so no
    // earlier answer may be kept across a change of theme.
    EXPECT_EQ(ReadableTextColor(clWindowText, {clBtnFace, clYellow}), clBlack);
    QApplication::setPalette(saved);
    EXPECT_EQ(ReadableTextColor(clWindowText, {clBtnFace, clYellow}), clWindowText);
}

}  // namespace

// ---------------------------------------------------------------------------
// The controls on a dark desktop, on a light colour the program chose for
// them: their text, in the theme's near-white, turns black.

namespace {

// Pixels darker than a quarter of the way to white, in the part of the
// control where its caption is drawn: black text on white.
int DarkTextPixels(const TControl* control) {
    QWidget* w = control->Widget();
    // grab draws the widget into a pixmap, so the window need not be shown. The fixed format gives
    // every pixel plain colour values to compare.
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect part = w->rect();
    if (dynamic_cast<const TGroupBox*>(control)) {
        // The caption only: the children and the frame are not its text.
        const QFontMetrics metrics(w->font());
        part = QRect(8, 0, metrics.horizontalAdvance(QString::fromStdString(control->Caption())), metrics.height());
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
        // Right of the box the style draws, which has dark edges of its own.
        QStyleOptionButton option;
        // The style computes the contents area from the widget's state and size, so the option has
        // to be filled from the box first.
        option.initFrom(box);
        part = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    // QRect's right and bottom lie inside the rectangle, hence <= in both loops. A grey of 63
    // counts and 64 does not. A dark face of 0x35, which is 53, would count as well, so the result
    // speaks of text only on a light ground.
    int n = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) n += qGray(image.pixel(x, y)) < 64;
    return n;
}

TEST(Contrast, ControlsOnALightColourOfTheirOwnDrawTheThemesTextInBlack) {
    const QPalette saved = QApplication::palette();
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark theme" : "light theme");
        // Set before the controls are created, so that they start out under the theme being
        // tested.
        QApplication::setPalette(dark ? Dark(saved) : saved);
        auto window = std::make_unique<TWinControl>(nullptr);
        window->SetBounds(0, 0, 400, 200);
        auto* panel = new TPanel(window.get());
        panel->SetParent(window.get());
        panel->SetBounds(0, 0, 120, 40);
        // A bevel has edges of its own, and for a panel the whole area is counted, so they could
        // pass for text.
        panel->SetBevelOuter(bvNone);
        panel->SetCaption("Panel text");
        auto* label = new TLabel(window.get());
        label->SetParent(window.get());
        label->SetBounds(130, 0, 80, 20);
        label->SetCaption("Label text");
        auto* group = new TGroupBox(window.get());
        group->SetParent(window.get());
        group->SetBounds(0, 60, 150, 60);
        group->SetCaption("Group text");
        auto* box = new TCheckBox(group);
        box->SetParent(group);
        box->SetBounds(8, 20, 120, 17);
        box->SetCaption("Check text");
        // The check box is left out on purpose: it takes its white from the group box through
        // ParentColor, which covers an inherited colour too.
        for (TControl* c : std::initializer_list<TControl*>{panel, label, group}) c->SetColor(clWhite);
        box->SetParentColor(true);
        // Settles the expected colour before looking at pixels: in the dark theme the text must
        // turn black, in the light one the theme's own text already reads on white.
        ASSERT_EQ(ReadableTextColor(clWindowText, {clWhite}), dark ? clBlack : clWindowText);
        for (const TControl* c : std::initializer_list<const TControl*>{panel, label, group, box}) {
            SCOPED_TRACE(c->Caption());
            // The dark theme's near-white text has a grey of 240 and adds nothing to the count, so
            // a control that failed to switch would stay below the limit.
            EXPECT_GT(DarkTextPixels(c), 20) << "black text, in either theme";
        }
        // Runs while the window still exists; the window and all it owns go at the end of each
        // round, before the palette changes again.
        corvane_test::DrainEvents();
    }
    QApplication::setPalette(saved);
}

}  // namespace
