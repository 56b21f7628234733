// A Qt program may free any widget at any time: a tab closed, a window torn
// down by a timer. Freed while its options dialog or its context menu is
// open, a CorvaneWidget closes them and nothing touches what was freed (the
// suite also runs under AddressSanitizer). And the hit test takes the place
// an event carries, not wherever the pointer happens to be.
#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <memory>

#include "components/untCorvane.h"
#include "qt/CorvaneWidget.h"
#include "tests/support/TestSupport.h"
#include "vcl/controls/Menus.h"

namespace {

using namespace untCorvane;

constexpr int kMenuOptions = 7;

class HostWindow : public ::testing::Test {
protected:
    void SetUp() override {
        corvane_test::RemoveOwnSettingsFile();
        window = std::make_unique<QMainWindow>();
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        view = new CorvaneWidget;
        layout->addWidget(view);
        window->setCentralWidget(central);
        data.reset(new TValueData(nullptr));
        data->AddItem(1, "Load", "Processor load in per cent", "%3.0f");
        data->AddItem(2, "Memory", "Memory in use", "%3.0f");
        view->setData(data.get());
        view->area()->AddCellAt(0, 1);
        view->area()->AddCellAt(0, 2);
        window->resize(600, 300);
        window->show();
        corvane_test::DrainEvents();
        // Far from every cell: a test that finds a cell found it by the
        // event's place.
        QCursor::setPos(window->mapToGlobal(QPoint(-500, -500)));
    }
    void TearDown() override {
        window.reset();
        data.reset();
        corvane_test::DrainEvents();
        corvane_test::RemoveOwnSettingsFile();
    }
    TValueCell* Cell(int index) const { return view->area()->Rows(0)->Cells(index); }
    TfrmValueOptions* OpenDialog() const {
        for (int i = 0; i < view->area()->ComponentCount(); ++i)
            if (auto* dialog = dynamic_cast<TfrmValueOptions*>(view->area()->Components(i))) return dialog;
        return nullptr;
    }
    // A right click on a cell, as the platform delivers it: to the cell's
    // widget, which passes it up to the area.
    void RightClick(QWidget* target, QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
    }

    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<TValueData> data;
    CorvaneWidget* view = nullptr;
    QObject timers;
};

TEST_F(HostWindow, FreedWhileItsOptionsDialogIsOpenTheDialogClosesAndNothingIsTouched) {
    const TPaletteColors colors = PaletteColorsOf(*data);
    QPointer<QWidget> dialogWindow;
    QPointer<CorvaneWidget> guard(view);
    bool opened = false;
    QTimer::singleShot(0, &timers, [&] {
        TfrmValueOptions* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        opened = dialog->Visible();
        dialogWindow = dialog->Widget();
        // A colour changed in the dialog that is never confirmed.
        data->FBarLeftColor = 0x123456;
        delete view;
    });
    view->area()->SelectCell(0, 1);
    view->area()->Options(nullptr);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(dialogWindow.isNull());
    // Closed as Cancel: the palette is as the dialog found it, and the data
    // component goes on working for the areas there are.
    EXPECT_EQ(PaletteColorsOf(*data), colors);
    EXPECT_EQ(data->AreaSlot(0), nullptr);
    data->SetData(1, 12.0);
    EXPECT_EQ(data->GetItem(1).Value, 12.0);
}

TEST_F(HostWindow, FreedWhileTheColourDialogOfItsOptionsIsOpenEverythingCloses) {
    QPointer<CorvaneWidget> guard(view);
    bool colourDialogOpen = false;
    QTimer::singleShot(0, &timers, [&] {
        TfrmValueOptions* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        QTimer::singleShot(0, &timers, [&] {
            colourDialogOpen =
                QApplication::activeModalWidget() && QApplication::activeModalWidget()->inherits("QColorDialog");
            delete view;
        });
        // The colour button: the colour dialog's own loop runs in here.
        dialog->btnBarLeftClick(dialog);
    });
    view->area()->SelectCell(0, 0);
    view->area()->Options(nullptr);
    EXPECT_TRUE(colourDialogOpen);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    data->SetData(1, 3.0);
}

TEST_F(HostWindow, TheDataFreedWhileTheOptionsDialogIsOpenClosesTheDialog) {
    bool stillOpen = false;
    QTimer::singleShot(0, &timers, [&] {
        ASSERT_NE(OpenDialog(), nullptr);
        data.reset();
        // The dialog closes by itself; it is closed here only when it did
        // not, so that the test ends either way. The widget is the timer's
        // context: it does not outlive the window.
        QTimer::singleShot(0, view, [&] {
            if (TfrmValueOptions* dialog = OpenDialog()) {
                stillOpen = true;
                dialog->SetModalResult(mrCancel);
            }
        });
    });
    view->area()->SelectCell(0, 0);
    view->area()->Options(nullptr);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_EQ(view->data(), nullptr);
    view->area()->Update();
    view->repaint();
}

// The menu asked for with the mouse and with the keyboard: either way,
// freeing the widget while it is open closes it.
enum class MenuFrom { Mouse, Keyboard };

class FreedWithItsMenuOpen : public HostWindow, public ::testing::WithParamInterface<MenuFrom> {};

TEST_P(FreedWithItsMenuOpen, TheMenuClosesAndNothingIsTouched) {
    QPointer<CorvaneWidget> guard(view);
    QPointer<QMenu> menu;
    TPopupMenu* popup = view->area()->PopupMenu();
    ASSERT_NE(popup, nullptr);
    QTimer::singleShot(0, &timers, [&] {
        menu = popup->ActiveMenu();
        ASSERT_FALSE(menu.isNull());
        EXPECT_TRUE(menu->isVisible());
        delete view;
    });
    if (GetParam() == MenuFrom::Mouse) {
        RightClick(Cell(1)->Widget(), QPoint(30, 30));
    } else {
        view->area()->SetFocus();
        ASSERT_TRUE(view->area()->Focused());
        QTest::keyClick(view->area()->Widget(), Qt::Key_Menu);
    }
    EXPECT_TRUE(guard.isNull());
    // The menu lived on the stack of the call that showed it: it is gone.
    EXPECT_TRUE(menu.isNull());
    corvane_test::DrainEvents();
    data->SetData(2, 7.0);
}

INSTANTIATE_TEST_SUITE_P(CorvaneWidget, FreedWithItsMenuOpen, ::testing::Values(MenuFrom::Mouse, MenuFrom::Keyboard),
                         [](const ::testing::TestParamInfo<MenuFrom>& info) {
                             return std::string(info.param == MenuFrom::Mouse ? "Mouse" : "Keyboard");
                         });

// ---------------------------------------------------------------------------
// The place an event carries

TEST_F(HostWindow, AContextMenuEventAtACellActsOnThatCell) {
    bool optionsEnabled = false;
    QTimer::singleShot(0, &timers, [&] {
        TPopupMenu* popup = view->area()->PopupMenu();
        optionsEnabled = popup->Items()->Items(kMenuOptions)->Enabled();
        if (QMenu* menu = popup->ActiveMenu()) menu->close();
    });
    RightClick(Cell(1)->Widget(), QPoint(30, 30));
    EXPECT_EQ(view->area()->RowIndex(), 0);
    EXPECT_EQ(view->area()->CellIndex(), 1);
    EXPECT_TRUE(optionsEnabled);
}

TEST_F(HostWindow, ADoubleClickEventOnACellOpensItsItemsOptions) {
    Integer shown = -1;
    QTimer::singleShot(0, &timers, [&] {
        if (TfrmValueOptions* dialog = OpenDialog()) {
            shown = dialog->FItem.ID;
            dialog->SetModalResult(mrCancel);
        }
    });
    QTest::mouseDClick(Cell(1)->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    corvane_test::DrainEvents();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(view->area()->CellIndex(), 1);
}

TEST_F(HostWindow, AMenuAskedForFromTheKeyboardOpensAtTheFocusCell) {
    view->area()->SetFocus();
    ASSERT_TRUE(view->area()->Focused());
    view->area()->SetFocusCell(0, 1);
    QRect menuAt;
    bool optionsEnabled = false;
    QTimer::singleShot(0, &timers, [&] {
        TPopupMenu* popup = view->area()->PopupMenu();
        optionsEnabled = popup->Items()->Items(kMenuOptions)->Enabled();
        if (QMenu* menu = popup->ActiveMenu()) {
            menuAt = menu->geometry();
            menu->close();
        }
    });
    // As the platform sends it for the Menu key: to the focus widget, at a
    // place of its own choosing (the middle of the area).
    QWidget* area = view->area()->Widget();
    const QPoint centre = area->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, area->mapToGlobal(centre));
    QApplication::sendEvent(area, &event);
    QWidget* cell = Cell(1)->Widget();
    const QRect cellOnScreen(cell->mapToGlobal(QPoint(0, 0)), cell->size());
    EXPECT_TRUE(cellOnScreen.contains(menuAt.topLeft())) << "menu at " << menuAt.x() << ", " << menuAt.y();
    EXPECT_EQ(view->area()->CellIndex(), 1);
    EXPECT_TRUE(optionsEnabled);
}

}  // namespace
