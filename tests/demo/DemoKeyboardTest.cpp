#include <gtest/gtest.h>
#include <QMenu>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <functional>

#include "tests/demo/DemoFixture.h"
#include "vcl/controls/Menus.h"

namespace corvane_test {
namespace {

// The demonstration program driven from the keyboard alone, once its data
// and first area exist: keys go through the form's window, as the platform
// delivers them.
class DemoKeyboard : public DemoForm {
protected:
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form->Widget()->windowHandle(), key, modifiers);
    }

    // Runs `keys` while something `open` reports is there, after `start`
    // opened it; polls, since a key with a modifier processes events before
    // it goes. Returns whether it opened.
    static bool While(const std::function<bool()>& open, const std::function<void()>& start,
                      const std::function<void()>& keys) {
        bool opened = false;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!open()) return;
            poll.stop();
            opened = true;
            keys();
        });
        poll.start();
        start();
        Drain();
        poll.stop();
        return opened;
    }
};

TEST_F(DemoKeyboard, TabReachesAnAreaAndTheKeyboardBuildsItsLayoutAndOpensTheOptions) {
    Start();
    ClickButton(form->btnData);
    ClickButton(form->btn1);
    TCorvane* area = form->Area1();
    ASSERT_NE(area, nullptr);
    QWindow* window = form->Widget()->windowHandle();

    int tabs = 0;
    while (!area->Focused() && tabs < 20) {
        Key(Qt::Key_Tab);
        ++tabs;
    }
    ASSERT_TRUE(area->Focused()) << "twenty Tabs did not reach the area";

    auto menuOpen = [&] { return area->PopupMenu()->ActiveMenu() != nullptr; };
    EXPECT_TRUE(While(
        menuOpen, [&] { Key(Qt::Key_Menu); }, [&] { QTest::keyClick(window, Qt::Key_A); }));
    ASSERT_EQ(area->RowCount(), 1) << "Add row";
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(While(
            menuOpen, [&] { Key(Qt::Key_F10, Qt::ShiftModifier); },
            [&] {
                QTest::keyClick(window, Qt::Key_C);  // Add cell, on "Empty"
                QTest::keyClick(window, Qt::Key_Down);
                if (i == 1) QTest::keyClick(window, Qt::Key_Down);
                QTest::keyClick(window, Qt::Key_Return);
            }));
    ASSERT_EQ(area->Rows(0)->CellCount(), 2);
    EXPECT_EQ(area->Rows(0)->Cells(0)->ID(), 1);
    EXPECT_EQ(area->Rows(0)->Cells(1)->ID(), 2);

    Key(Qt::Key_Right);
    EXPECT_EQ(area->FocusCell(), 1);
    String caption;
    EXPECT_TRUE(While([&] { return OpenDialog(area) != nullptr; }, [&] { Key(Qt::Key_Return); },
                      [&] {
                          TfrmValueOptions* dialog = OpenDialog(area);
                          EXPECT_TRUE(WaitForActiveWindow(dialog->Widget()));
                          caption = dialog->gbxItem->Caption();
                          QTest::keyClick(dialog->Widget()->windowHandle(), Qt::Key_Escape);
                      }));
    EXPECT_EQ(caption, "[Second : This is the second item]");
    EXPECT_EQ(OpenDialog(area), nullptr) << "Esc closed it";
}

}  // namespace
}  // namespace corvane_test
