// Both forms as the screen shows them: every caption inside its control
// with the style's margins, no control crossing a group's frame, and
// nothing a shade off the group's inside. The suite runs at 96 dpi and once
// more with a font resolution of 144 dpi (see tests/demo/CMakeLists.txt),
// where the forms scale; the captions also at 144 dpi as Qt takes it by
// default, a device pixel ratio of 1.5 over 96 dpi.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

#include <functional>
#include <string>
#include <vector>

#include "tests/demo/DemoFixture.h"
#include "vcl/forms/Forms.h"
#include "vcl/graphics/Contrast.h"

namespace corvane_test {
namespace {

using vcl::TControl;
using vcl::TGroupBox;
using vcl::TWinControl;

// What a caption needs and the room its control gives it, in pixels.
struct Fit {
    std::string control;
    std::string text;
    int need;
    int room;
};

// The caption as it shows: "&x" shows "x", "&&" one "&".
QString Shown(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

int TextWidth(const QWidget* w, const QString& text) { return QFontMetrics(w->font()).horizontalAdvance(Shown(text)); }

// The room a push button leaves its label: the style's contents rectangle
// (inside the frame and the default-button ring), less the glyph and the
// gap the style puts between glyph and text.
Fit ButtonFit(const TControl* control, const QPushButton* b) {
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    if (b->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    if (b->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
    int need = TextWidth(b, b->text());
    if (!b->icon().isNull()) need += b->iconSize().width() + 4;
    return {control->Name(), b->text().toStdString(), need, contents.width()};
}

Fit CheckBoxFit(const TControl* control, const QCheckBox* c) {
    QStyleOptionButton option;
    option.initFrom(c);
    option.text = c->text();
    const QRect contents = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, c);
    return {control->Name(), c->text().toStdString(), TextWidth(c, c->text()), contents.width()};
}

// A group's caption starts 8 pixels in and keeps as much room on the right.
Fit GroupFit(const TGroupBox* group) {
    const int text = TextWidth(group->Widget(), QString::fromStdString(group->Caption()));
    return {group->Name(), group->Caption(), 8 + text + 8, group->Width()};
}

// A label sizes itself to its caption: it must show all of it.
Fit LabelFit(const TControl* label) {
    return {label->Name(), label->Caption(), TextWidth(label->Widget(), QString::fromStdString(label->Caption())),
            label->Width()};
}

// An edit must be high enough for a line of its font inside its frame.
Fit EditFit(const TControl* control, const QLineEdit* e) {
    QStyleOptionFrame option;
    option.initFrom(e);
    option.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e);
    const QRect contents = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
    const int line = QFontMetrics(e->font()).height();
    return {control->Name() + " (height)", e->text().toStdString(), line, contents.height()};
}

void CollectFits(const TWinControl* parent, std::vector<Fit>& fits) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* c = parent->Controls(i);
        QWidget* w = c->Widget();
        if (auto* group = dynamic_cast<const TGroupBox*>(c))
            fits.push_back(GroupFit(group));
        else if (auto* b = qobject_cast<QPushButton*>(w))
            fits.push_back(ButtonFit(c, b));
        else if (auto* box = qobject_cast<QCheckBox*>(w))
            fits.push_back(CheckBoxFit(c, box));
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            fits.push_back(EditFit(c, e));
        else if (dynamic_cast<const vcl::TLabel*>(c))
            fits.push_back(LabelFit(c));
        if (auto* win = dynamic_cast<const TWinControl*>(c)) CollectFits(win, fits);
    }
}

// Captions that need more room than their controls give them, and sibling
// controls whose bounds overlap (a caption running into an edit).
std::vector<std::string> Misfits(const TWinControl* form) {
    std::vector<Fit> fits;
    CollectFits(form, fits);
    std::vector<std::string> misfits;
    for (const Fit& f : fits)
        if (f.need > f.room)
            misfits.push_back(f.control + " '" + f.text + "' needs " + std::to_string(f.need) + " of " +
                              std::to_string(f.room));
    std::vector<const TWinControl*> parents{form};
    for (std::size_t p = 0; p < parents.size(); ++p) {
        const TWinControl* parent = parents[p];
        for (int i = 0; i < parent->ControlCount(); ++i) {
            const TControl* a = parent->Controls(i);
            if (auto* win = dynamic_cast<const TWinControl*>(a)) parents.push_back(win);
            if (a->Align() != vcl::alNone) continue;
            for (int j = i + 1; j < parent->ControlCount(); ++j) {
                const TControl* b = parent->Controls(j);
                if (b->Align() != vcl::alNone) continue;
                const vcl::TRect ra = a->BoundsRect(), rb = b->BoundsRect();
                if (ra.Left < rb.Right && rb.Left < ra.Right && ra.Top < rb.Bottom && rb.Top < ra.Bottom)
                    misfits.push_back(a->Name() + " overlaps " + b->Name());
            }
        }
    }
    return misfits;
}

QRgb Rgb(vcl::TColor color) { return vcl::ColorToPixel(color) | 0xFF000000u; }

// What the screen shows of a group box and everything in it.
QImage Grab(const TControl* control) {
    return control->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Checks one group box as the screen shows it: its children inside the
// frame; the frame's shadow line whole all round except where the caption
// covers it, so nothing drawn over it; and every control that takes its
// parent's colour showing the group's inside at its corners.
void CheckGroup(const TGroupBox* group) {
    SCOPED_TRACE(group->Name());
    const QImage image = Grab(group);
    const int h = QFontMetrics(group->Widget()->font()).height();
    const int w = group->Width(), height = group->Height();
    const int top = h / 2 - 1;
    const QRgb shadow = Rgb(vcl::clBtnShadow);
    const QRgb inside = Rgb(group->Color());
    const int captionEnd =
        group->Caption().empty() ? 0 : 8 + TextWidth(group->Widget(), QString::fromStdString(group->Caption()));
    ASSERT_EQ(image.width(), w);
    ASSERT_EQ(image.height(), height);
    int broken = 0;
    for (int x = 0; x <= w - 2; ++x) {
        if (x < 8 || x >= captionEnd) broken += image.pixel(x, top) != shadow;
        broken += image.pixel(x, height - 2) != shadow;
    }
    for (int y = top; y <= height - 2; ++y) broken += (image.pixel(0, y) != shadow) + (image.pixel(w - 2, y) != shadow);
    EXPECT_EQ(broken, 0) << "pixels of the frame line not in the shadow colour";
    EXPECT_EQ(image.pixel(3, top + 3), inside) << "the inside is the group's colour";

    for (int i = 0; i < group->ControlCount(); ++i) {
        const TControl* c = group->Controls(i);
        SCOPED_TRACE(c->Name());
        const vcl::TRect r = c->BoundsRect();
        EXPECT_GE(r.Top, top + 2) << "below the frame's top line";
        EXPECT_GE(r.Left, 2);
        EXPECT_LE(r.Right, w - 2);
        EXPECT_LE(r.Bottom, height - 2);
        if (!c->ParentColor()) continue;
        // The focused control shows its focus ring round its edge.
        const auto* win = dynamic_cast<const TWinControl*>(c);
        const QRgb corner = win && win->Focused() ? Rgb(vcl::FocusRingColor({c->Color(), group->Color()})) : inside;
        for (const QPoint& p : {QPoint(r.Right - 1, r.Top), QPoint(r.Right - 1, r.Bottom - 1)})
            EXPECT_EQ(image.pixel(p), corner) << "at " << p.x() << "," << p.y();
    }
}

void CheckGroups(const TWinControl* parent) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        if (auto* group = dynamic_cast<const TGroupBox*>(parent->Controls(i))) CheckGroup(group);
        if (auto* win = dynamic_cast<const TWinControl*>(parent->Controls(i))) CheckGroups(win);
    }
}

class FormFit : public DemoForm {
protected:
    // A layout with a cell for item 1 to double-click.
    void StartWithACell() {
        WriteSettings("[Area1]\nItems=0.1\n");
        Start();
        ClickButton(form->btnData);
        ClickButton(form->btn1);
    }

    // Opens the options dialog on the cell and runs `check` while it is open.
    void WithDialog(const std::function<void(TfrmValueOptions*)>& check) {
        TCorvane* area = form->Area1();
        ASSERT_NE(area, nullptr);
        ASSERT_EQ(area->RowCount(), 1);
        bool checked = false;
        const bool opened = DoubleClick(form, area, area->Rows(0)->Cells(0), 40, 20, [&](TfrmValueOptions* dialog) {
            ASSERT_EQ(dialog->gbxItem->Caption(), "[First : This is the first item]");
            check(dialog);
            checked = true;
        });
        EXPECT_TRUE(opened);
        EXPECT_TRUE(checked);
    }
};

TEST_F(FormFit, EveryCaptionOfTheMainFormFitsInEachOfItsStates) {
    Start();
    EXPECT_EQ(Misfits(form), std::vector<std::string>{}) << "at start";
    ClickButton(form->btnData);
    ClickButton(form->btnRandom);
    ClickButton(form->btn1);
    ClickButton(form->btn2);
    ASSERT_EQ(form->btnRandom->Caption(), "Manual");
    ASSERT_EQ(form->btn1->Caption(), "Free 1");
    EXPECT_EQ(Misfits(form), std::vector<std::string>{}) << "with the data, both areas and the timers running";
}

TEST_F(FormFit, EveryCaptionOfTheOptionsDialogFits) {
    StartWithACell();
    WithDialog([](TfrmValueOptions* dialog) { EXPECT_EQ(Misfits(dialog), std::vector<std::string>{}); });
}

TEST_F(FormFit, NoControlOfTheOptionsDialogCrossesAGroupFrameOrShowsAPatch) {
    StartWithACell();
    WithDialog([](TfrmValueOptions* dialog) { CheckGroups(dialog); });
}

// At a font resolution above the forms' own they grow with their font;
// at theirs they stay exactly as designed.
TEST_F(FormFit, TheFormsScaleWithTheFontResolution) {
    StartWithACell();
    const int dpi = vcl::ScreenPixelsPerInch();
    const int designed = 13;  // TextHeight of both descriptions
    const int textHeight = QFontMetrics(form->Font().ToQFont()).height();
    EXPECT_EQ(form->PixelsPerInch(), std::max(dpi, 96));
    if (dpi <= 96) {
        EXPECT_EQ(form->Font().Height(), -11);
        EXPECT_EQ(form->ClientWidth(), 342);
        EXPECT_EQ(form->btnData->Width(), 65);
    } else {
        // The client area grows with the font, and so do the size limits,
        // which here make the form a little wider still.
        const auto scaled = [&](int v) { return (v * textHeight + designed / 2) / designed; };
        EXPECT_EQ(form->Font().Height(), -(11 * dpi + 48) / 96);
        EXPECT_EQ(form->TextHeight(), textHeight);
        EXPECT_EQ(form->Constraints().MinWidth(), scaled(350));
        EXPECT_EQ(form->Constraints().MinHeight(), scaled(300));
        EXPECT_EQ(form->ClientWidth(), std::max(scaled(342), scaled(350) - (form->Width() - form->ClientWidth())));
        EXPECT_EQ(form->ClientHeight(), std::max(scaled(275), scaled(300) - (form->Height() - form->ClientHeight())));
        EXPECT_EQ(form->btnData->Width(), scaled(4 + 65) - scaled(4));
    }
    TCorvane* area = form->Area1();
    ASSERT_NE(area, nullptr);
    const bool opened = DoubleClick(form, area, area->Rows(0)->Cells(0), 40, 20, [&](TfrmValueOptions* dialog) {
        const int dialogText = QFontMetrics(dialog->Font().ToQFont()).height();
        if (dpi <= 96) {
            EXPECT_EQ(dialog->ClientWidth(), 492);
            EXPECT_EQ(dialog->gbxItem->Height(), 93);
        } else {
            EXPECT_EQ(dialog->ClientWidth(), (492 * dialogText + designed / 2) / designed);
            EXPECT_GT(dialog->gbxItem->Height(), 93);
        }
    });
    EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace corvane_test
