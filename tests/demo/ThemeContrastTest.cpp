// The demonstration program on a dark desktop: the system colours follow
// the theme, the palette's bar colours stay what they are, and every text
// (of the cells, of both forms and of the menu) keeps a contrast of at least
// 4.5:1 against what is drawn behind it.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/demo/DemoFixture.h"
#include "vcl/graphics/Contrast.h"

namespace corvane_test {
namespace {

using vcl::TControl;

vcl::TColor ToColor(QRgb p) { return static_cast<vcl::TColor>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16)); }

// A dark theme as desktops have them: light grey text on dark grey.
QPalette DarkPalette() {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x2A, 0x2A, 0x2A), text(0xEE, 0xEE, 0xEE);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, window);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::Button, window);
        p.setColor(g, QPalette::ButtonText, text);
        p.setColor(g, QPalette::Light, QColor(0x5A, 0x5A, 0x5A));
        p.setColor(g, QPalette::Midlight, QColor(0x48, 0x48, 0x48));
        p.setColor(g, QPalette::Mid, QColor(0x28, 0x28, 0x28));
        p.setColor(g, QPalette::Dark, QColor(0x20, 0x20, 0x20));
        p.setColor(g, QPalette::Shadow, QColor(0x10, 0x10, 0x10));
        p.setColor(g, QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
        p.setColor(g, QPalette::ToolTipBase, window);
        p.setColor(g, QPalette::ToolTipText, text);
    }
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, QColor(0x80, 0x80, 0x80));
    return p;
}

// How well the text in part of a picture reads: the colour that covers most
// of the part is what lies behind; the text is the pixel that contrasts most
// with it (the full colour of its strokes). 1 when the part shows one colour.
double TextContrast(const QImage& image, const QRect& part) {
    std::map<QRgb, int> count;
    const QRect r = part.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++count[image.pixel(x, y) | 0xFF000000u];
    if (count.empty()) return 1.0;
    const QRgb behind =
        std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    double best = 1.0;
    for (const auto& [pixel, n] : count) best = std::max(best, vcl::ContrastRatio(ToColor(pixel), ToColor(behind)));
    return best;
}

QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QString Shown(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

struct Reading {
    std::string what;
    double contrast;
};

// The part of each control of a form where its caption is drawn, with how
// well it reads. Disabled controls are left out: their grey is meant to
// read less.
void ReadForm(const vcl::TWinControl* parent, std::vector<Reading>& out) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* c = parent->Controls(i);
        QWidget* w = c->Widget();
        if (!c->Enabled() || !w->isVisible()) continue;
        const QFontMetrics metrics(w->font());
        const QString caption = QString::fromStdString(c->Caption());
        QRect part;
        if (dynamic_cast<const vcl::TGroupBox*>(c)) {
            part = QRect(8, 0, metrics.horizontalAdvance(Shown(caption)), metrics.height());
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            const int tw = metrics.horizontalAdvance(Shown(b->text()));
            const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            const int start = (w->width() - icon - tw) / 2 + icon;
            part = QRect(start, (w->height() - metrics.height()) / 2, tw, metrics.height());
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            QStyleOptionButton option;
            option.initFrom(box);
            part = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        } else if (qobject_cast<QLineEdit*>(w) || dynamic_cast<const vcl::TLabel*>(c)) {
            part = w->rect().adjusted(1, 1, -1, -1);
        }
        auto* edit = qobject_cast<QLineEdit*>(w);
        const bool hasText = edit ? !edit->text().isEmpty() : !caption.isEmpty();
        if (part.isValid() && hasText)
            out.push_back({c->Name() + " '" + c->Caption() + "'", TextContrast(Grab(w), part)});
        if (auto* win = dynamic_cast<const vcl::TWinControl*>(c)) ReadForm(win, out);
    }
}

std::vector<std::string> Unreadable(const std::vector<Reading>& readings) {
    std::vector<std::string> out;
    for (const Reading& r : readings)
        if (r.contrast < vcl::kMinTextContrast) out.push_back(r.what + ": " + std::to_string(r.contrast));
    return out;
}

class DarkTheme : public DemoForm {
protected:
    void SetUp() override {
        saved = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        DemoForm::SetUp();
        // Both items on bars with labels; item 1 at its minimum, so its text
        // lies on the right bar colour alone, item 2 half way.
        WriteSettings(
            "[ValueData]\nOptions1=0 200 25 10000001\nOptions2=0.0 10.0 1.0 10000001\n[Area1]\nItems=0.1 0.2\n");
        Start();
        ClickButton(form->btnData);
        ClickButton(form->btn1);
        DragScrollBar(form->ScrollBar1, 0);
        DragScrollBar(form->ScrollBar2, 50);
    }
    void TearDown() override {
        DemoForm::TearDown();
        QApplication::setPalette(saved);
    }
    QPalette saved;
};

// Where a colour shows in a picture: the smallest rectangle holding all of
// its pixels (empty when none).
QRect Extent(const QImage& image, QRgb colour) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) == colour) r |= QRect(x, y, 1, 1);
    return r;
}

// Digits and labels lie on the bar; the caption on the cell's colour above
// the frame. The bar keeps its colours, the cell its theme colour.
TEST_F(DarkTheme, TheCellsTextsReadOnTheBarsAndTheCaptionOnTheCell) {
    TCorvane* area = form->Area1();
    ASSERT_NE(area, nullptr);
    struct Case {
        int cell;
        bool yellow;  // item 2 stands half way: part of its text is on the left bar
    };
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.cell);
        TValueCell* cell = area->Rows(0)->Cells(c.cell);
        const QImage picture = Picture(cell);
        const QRect aqua = Extent(picture, BarRightRgb);
        const QRect yellow = Extent(picture, BarLeftRgb);
        ASSERT_GT(aqua.width(), 40) << "the aqua bar keeps its colour";
        EXPECT_GE(TextContrast(picture, aqua), vcl::kMinTextContrast) << "the text on the right bar";
        EXPECT_EQ(yellow.isValid(), c.yellow);
        if (c.yellow) {
            EXPECT_GE(TextContrast(picture, yellow), vcl::kMinTextContrast) << "the text on the left bar";
        }
        const int h = QFontMetrics(cell->Font().ToQFont()).height();
        EXPECT_GE(TextContrast(picture, QRect(8, 0, 30, h)), vcl::kMinTextContrast) << "the caption";
    }
}

// The theme changes how texts are drawn, not the colours the program keeps:
// the seven palette colours save as the same numbers.
TEST_F(DarkTheme, ThePaletteColoursKeepTheirNumbers) {
    ClickButton(form->btnData);
    EXPECT_NE(Settings().find("Colors=65535 16776960 -2147483633 8421504 255 8421504 16711680\n"), std::string::npos)
        << Settings();
}

TEST_F(DarkTheme, EveryTextOfTheMainFormReads) {
    std::vector<Reading> readings;
    ReadForm(form, readings);
    EXPECT_GE(readings.size(), 7u);
    EXPECT_EQ(Unreadable(readings), std::vector<std::string>{});
}

TEST_F(DarkTheme, EveryTextOfTheOptionsDialogReads) {
    TCorvane* area = form->Area1();
    ASSERT_NE(area, nullptr);
    bool read = false;
    EXPECT_TRUE(DoubleClick(form, area, area->Rows(0)->Cells(0), 40, 20, [&](TfrmValueOptions* dialog) {
        std::vector<Reading> readings;
        ReadForm(dialog, readings);
        EXPECT_GE(readings.size(), 20u);
        EXPECT_EQ(Unreadable(readings), std::vector<std::string>{});
        read = true;
    }));
    EXPECT_TRUE(read);
}

TEST_F(DarkTheme, EveryEntryOfTheMenuReads) {
    TCorvane* area = form->Area1();
    ASSERT_NE(area, nullptr);
    std::vector<Reading> readings;
    EXPECT_TRUE(RightClick(form, area->Rows(0)->Cells(0), 40, 20, [&](QMenu* menu) {
        ASSERT_NE(menu, nullptr);
        const QImage picture = Grab(menu);
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isEnabled())
                readings.push_back({a->text().toStdString(), TextContrast(picture, menu->actionGeometry(a))});
    }));
    EXPECT_GE(readings.size(), 4u);
    EXPECT_EQ(Unreadable(readings), std::vector<std::string>{});
}

}  // namespace
}  // namespace corvane_test

namespace corvane_test {
namespace {

// In a light theme nothing is redrawn: not even digits that read poorly on
// bar colours the user chose dark keep anything but their colour.
using LightTheme = DemoForm;

TEST_F(LightTheme, DigitsOnDarkBarsTheUserChoseStayInTheThemesText) {
    constexpr vcl::TColor navy = 0x800000;
    WriteSettings(
        "[ValueData]\nOptions1=0 200 25 10000001\n"
        "Colors=8388608 8388608 -2147483633 8421504 255 8421504 16711680\n[Area1]\nItems=0.1\n");
    Start();
    ClickButton(form->btnData);
    ClickButton(form->btn1);
    DragScrollBar(form->ScrollBar1, 150);
    ASSERT_LT(vcl::ContrastRatio(vcl::clWindowText, navy), vcl::kMinTextContrast);
    const QImage picture = Picture(form->Area1()->Rows(0)->Cells(0));
    EXPECT_GT(CountColour(picture, vcl::ColorToPixel(navy) | 0xFF000000u), 1000);
    EXPECT_GT(CountColour(picture, vcl::ColorToPixel(vcl::clWindowText) | 0xFF000000u), 50)
        << "the digits in the theme's text colour";
    EXPECT_EQ(CountColour(picture.copy(Extent(picture, vcl::ColorToPixel(navy) | 0xFF000000u)), 0xFFFFFFFFu), 0)
        << "no digit on the bar turned white";
}

}  // namespace
}  // namespace corvane_test
