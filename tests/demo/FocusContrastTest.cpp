// Every focus indicator of the demonstration form and the options dialog,
// measured from pixels on a light and a dark theme: the pixels a control
// changes to its indicator's colour when it takes the focus contrast at
// least 3:1 with what half of them or more showed before (a default
// button's frame lies under the rest of its ring), and every one of them
// with the unchanged pixels right beside it (and with the parent's colour
// outside the control).
#include <gtest/gtest.h>
#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/demo/DemoFixture.h"
#include "vcl/controls/internal/ControlHooks.h"
#include "vcl/graphics/Contrast.h"

namespace corvane_test {
namespace {

vcl::TColor ToColor(QRgb p) { return static_cast<vcl::TColor>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16)); }

double Ratio(QRgb a, QRgb b) { return vcl::ContrastRatio(ToColor(a), ToColor(b)); }

QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

struct Indicator {
    int pixels = 0;            // pixels of the indicator's colour that focusing changed
    double againstBefore = 0;  // the contrast with what they were, that half of them reach
    double beside = 0;         // the least contrast with an unchanged neighbour or the colour outside
};

// The indicator is the colour focusing changes most pixels to (a caret, a
// selection or a style's tint may change a few more); `outside` is the
// colour around the control, beside its edge pixels.
Indicator Measure(const QImage& unfocused, const QImage& focused, QRgb outside) {
    Indicator m;
    const int w = focused.width(), h = focused.height();
    auto changed = [&](int x, int y) { return focused.pixel(x, y) != unfocused.pixel(x, y); };
    std::map<QRgb, int> count;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (changed(x, y)) ++count[focused.pixel(x, y)];
    if (count.empty()) return m;
    const QRgb ring =
        std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    std::vector<double> before;
    m.beside = 21;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!changed(x, y) || focused.pixel(x, y) != ring) continue;
            before.push_back(Ratio(ring, unfocused.pixel(x, y)));
            const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dx[k], ny = y + dy[k];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    m.beside = std::min(m.beside, Ratio(ring, outside));
                else if (!changed(nx, ny))
                    m.beside = std::min(m.beside, Ratio(ring, focused.pixel(nx, ny)));
            }
        }
    m.pixels = static_cast<int>(before.size());
    std::sort(before.begin(), before.end());
    m.againstBefore = before[before.size() / 2];
    return m;
}

QPalette DarkPalette() {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x2A, 0x2A, 0x2A), text(0xEE, 0xEE, 0xEE);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::Base, base);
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
    }
    return p;
}

class FocusContrast : public DemoForm, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        saved = QApplication::palette();
        if (GetParam()) QApplication::setPalette(DarkPalette());
        DemoForm::SetUp();
        WriteSettings(
            "[ValueData]\nOptions1=0 200 25 11111111\nOptions2=0.0 10.0 1.0 11111111\n[Area1]\nItems=0.1 0.2\n");
        Start();
        ClickButton(form->btnData);
        ClickButton(form->btn1);
    }
    void TearDown() override {
        DemoForm::TearDown();
        QApplication::setPalette(saved);
    }

    // Focuses a control and measures the change it shows; `shown` is the
    // widget whose picture changes (a cell for an area).
    Indicator Focus(vcl::TWinControl* control, QWidget* shown, QRgb outside, const std::function<void()>& then = {}) {
        const QImage before = Grab(shown);
        control->SetFocus();
        DrainEvents();
        if (then) then();
        DrainEvents();
        EXPECT_TRUE(control->Focused()) << control->Name();
        return Measure(before, Grab(shown), outside);
    }

    void Expect(const std::string& what, const Indicator& m) {
        SCOPED_TRACE(what);
        EXPECT_GT(m.pixels, 20) << "a visible indicator";
        EXPECT_GE(m.againstBefore, vcl::kMinNonTextContrast) << "against the unfocused pixels";
        EXPECT_GE(m.beside, vcl::kMinNonTextContrast) << "against what lies beside it";
    }

    QPalette saved;
};

QRgb ColourOf(vcl::TColor c) { return vcl::ColorToPixel(c) | 0xFF000000u; }

TEST_P(FocusContrast, EveryControlOfTheMainFormShowsItsFocus) {
    const QRgb panel = ColourOf(form->Panel1->Color());
    std::vector<vcl::TWinControl*> controls = {form->btnData,   form->btn1,       form->btn2,      form->btnClear,
                                               form->btnRandom, form->ScrollBar1, form->ScrollBar2};
    for (vcl::TWinControl* c : controls) {
        // The focus goes elsewhere first, so the picture before is unfocused.
        form->btnData->SetFocus();
        if (c == form->btnData) form->btn1->SetFocus();
        DrainEvents();
        Expect(c->Name(), Focus(c, c->Widget(), panel));
    }
    // The area shows its focus on its focus cell.
    TCorvane* area = form->Area1();
    form->btnData->SetFocus();
    DrainEvents();
    TValueCell* cell = area->Rows(0)->Cells(0);
    Expect("Area1's focus cell", Focus(area, cell->Widget(), ColourOf(area->Color())));
}

TEST_P(FocusContrast, EveryControlOfTheOptionsDialogShowsItsFocusAtOnce) {
    TCorvane* area = form->Area1();
    bool looked = false;
    EXPECT_TRUE(DoubleClick(form, area, area->Rows(0)->Cells(0), 40, 20, [&](TfrmValueOptions* dialog) {
        // The control that has the focus as the dialog opens shows it
        // before any key is pressed.
        QWidget* first = QApplication::focusWidget();
        ASSERT_NE(first, nullptr);
        const vcl::TControl* firstControl = vcl::FindControl(first);
        ASSERT_NE(firstControl, nullptr);
        const QImage shownFocused = Grab(first);
        const QRgb box = ColourOf(dialog->gbxItem->Color());
        std::vector<vcl::TWinControl*> controls = {dialog->cbxBar,         dialog->cbxBarAvg, dialog->cbxBarGrid,
                                                   dialog->cbxHistory,     dialog->edtMin,    dialog->btnBarLeft,
                                                   dialog->btnHistoryGrid, dialog->btbCancel, dialog->btbOk,
                                                   dialog->cbxMinMax,      dialog->edtStep};
        dialog->btnBarRight->SetFocus();
        DrainEvents();
        const QImage shownUnfocused = Grab(first);
        Expect(firstControl->Name() + " as the dialog opens", Measure(shownUnfocused, shownFocused, box));
        for (vcl::TWinControl* c : controls) {
            dialog->btnBarRight->SetFocus();
            DrainEvents();
            Expect(c->Name(), Focus(c, c->Widget(), ColourOf(c->Parent()->Color())));
        }
        looked = true;
    }));
    EXPECT_TRUE(looked);
}

INSTANTIATE_TEST_SUITE_P(Themes, FocusContrast, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace corvane_test
