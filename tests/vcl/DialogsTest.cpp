/*
 * Tests the colour chooser that TColorDialog opens, and the name=value list behind its custom
 * colours. Execute does not return until the chooser is closed, so a test queues a callback first;
 * it finds the open QColorDialog, reads or changes it and accepts or rejects it. Execute then
 * returns, and the test compares the dialog's Color and CustomColors with what the callback did. A
 * callback that left the chooser open would leave Execute waiting. The string list is also tested
 * alone, without a window.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QColorDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

#include "tests/support/TestSupport.h"
#include "vcl/controls/ExtCtrls.h"
#include "vcl/core/SysUtils.h"
#include "vcl/forms/Dialogs.h"
#include "vcl/forms/Forms.h"

namespace {

using namespace vcl;

class ColorDialog : public ::testing::Test {
protected:
    void TearDown() override { corvane_test::DrainEvents(); }

    // Runs Execute while `act` handles the open chooser as the user would.
    bool ExecuteWith(std::function<void(QColorDialog*)> act) { return ExecuteWith(dialog, std::move(act)); }
    static bool ExecuteWith(TColorDialog& target, std::function<void(QColorDialog*)> act) {
        // Ties the queued callback to this call: if Execute returned before the timer fired,
        // destroying the context cancels a callback that refers to locals already gone.
        QObject context;
        bool seen = false;
        QTimer::singleShot(0, &context, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* chooser = qobject_cast<QColorDialog*>(w);
                if (!chooser || !chooser->isVisible()) continue;
                // Stays false when no visible chooser is found or when it is not modal, so the
                // check after Execute catches both.
                seen = chooser->isModal();
                act(chooser);
                return;
            }
        });
        const bool result = target.Execute();
        EXPECT_TRUE(seen);
        return result;
    }

    TColorDialog dialog{nullptr};
};

TEST_F(ColorDialog, AcceptingReturnsTrueAndTheChosenColour) {
    // A TColor holds blue, green, red from the high byte down: 0x00336699 is red 99, green 66,
    // blue 33. The colour chosen below comes back the same way, 10 20 30 as 0x00302010.
    dialog.SetColor(0x00336699);
    QColor opened;
    const bool ok = ExecuteWith([&](QColorDialog* chooser) {
        opened = chooser->currentColor();
        chooser->setCurrentColor(QColor(0x10, 0x20, 0x30));
        chooser->accept();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(opened, QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(dialog.Color(), 0x00302010);
}

TEST_F(ColorDialog, RejectingReturnsFalseAndKeepsTheColourAndList) {
    dialog.SetColor(clRed);
    dialog.CustomColors().Add("ColorA=808080");
    const bool ok = ExecuteWith([](QColorDialog* chooser) {
        // Changed before the reject, so that a dialog copying the colour back regardless would
        // fail.
        chooser->setCurrentColor(Qt::green);
        chooser->reject();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(dialog.Color(), clRed);
    EXPECT_EQ(dialog.CustomColors().Count(), 1);
}

TEST_F(ColorDialog, CustomColoursFillTheChoosersSlots) {
    // clBtnFace is resolved to its plain colour value first, because the list entry needs
    // hexadecimal digits.
    const TColor face = ColorToRGB(clBtnFace);
    dialog.CustomColors().Clear();
    dialog.CustomColors().Add(Format("ColorA=%x", {face}));
    // The lower-case name must still find slot C, and 0000FF is red here, since the digits run
    // blue, green, red.
    dialog.CustomColors().Add("colorc=0000FF");
    dialog.CustomColors().Add("ColorD=not hex");
    QColor slots[4];
    ExecuteWith([&](QColorDialog* chooser) {
        for (int i = 0; i < 4; ++i) slots[i] = QColorDialog::customColor(i);
        chooser->accept();
    });
    EXPECT_EQ(slots[0], QColor::fromRgb(ColorToPixel(clBtnFace)));
    // ColorB is not in the list and ColorD does not parse; both slots come out white.
    EXPECT_EQ(slots[1], QColor(Qt::white));
    EXPECT_EQ(slots[2], QColor(0xFF, 0, 0));
    EXPECT_EQ(slots[3], QColor(Qt::white));
    // On OK the list holds all sixteen slots, as the chooser left them.
    EXPECT_EQ(dialog.CustomColors().Values("ColorA"), IntToHex(face, 6));
    EXPECT_EQ(dialog.CustomColors().Values("ColorC"), "0000FF");
    EXPECT_EQ(dialog.CustomColors().Values("ColorP"), "FFFFFF");
    EXPECT_EQ(dialog.CustomColors().Count(), 16);
}

TEST_F(ColorDialog, ShowAndCloseEventsFrameTheModalPhase) {
    std::string log;
    dialog.OnShow = TNotifyEvent([&](TObject*) { log += "show "; });
    dialog.OnClose = TNotifyEvent([&](TObject*) { log += "close"; });
    ExecuteWith([&](QColorDialog* chooser) {
        log += "open ";
        chooser->reject();
    });
    EXPECT_EQ(log, "show open close");
}

TEST_F(ColorDialog, TheChooserBelongsToTheWindowOfItsOwnersForm) {
    // Two forms shown, the second the active one; the dialog belongs to the
    // first or to a panel on it.
    auto* first = new TForm(nullptr);
    auto* second = new TForm(nullptr);
    auto* panel = new TPanel(first);
    panel->SetParent(first);
    first->Show();
    second->Show();
    struct Case {
        const char* why;
        TComponent* owner;
        TForm* expected;
    };
    const Case cases[] = {
        {"owned by a form", first, first},
        {"owned by a control on a form", panel, first},
        {"owned by nothing: the active form", nullptr, second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The third case depends on which form is active, and an earlier round may have changed
        // that, so each round activates the second form and waits for it.
        second->Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(second->Widget()));
        auto* owned = new TColorDialog(c.owner);
        QWindow* parent = nullptr;
        ExecuteWith(*owned, [&](QColorDialog* chooser) {
            // The owner shows as the transient parent of the native window, which can only be read
            // while the chooser is open.
            parent = chooser->windowHandle() ? chooser->windowHandle()->transientParent() : nullptr;
            chooser->reject();
        });
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent, c.expected->Widget()->windowHandle());
        delete owned;
    }
    delete first;
    delete second;
}

TEST(StringList, NamesAndValues) {
    TStrings list;
    list.Add("ColorA=808080");
    list.Add("plain");
    // Names match without regard to case, and the whole entry is replaced, so the new spelling of
    // the name stays too.
    list.SetValues("colora", "C0C0C0");
    list.SetValues("ColorB", "FFFFFF");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Strings(0), "colora=C0C0C0");
    EXPECT_EQ(list.Values("COLORA"), "C0C0C0");
    EXPECT_EQ(list.Names(1), "");
    EXPECT_EQ(list.Values("plain"), "");
    // An empty value deletes the entry: "plain" moves to index 0 and ColorB to 1, which makes 2
    // the first index out of range.
    list.SetValues("ColorA", "");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.IndexOfName("ColorB"), 1);
    EXPECT_THROW(list.Strings(2), EStringListError);
    EXPECT_THROW(list.Delete(-1), EStringListError);
}

}  // namespace
