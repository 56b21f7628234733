#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include <functional>
#include <vector>

#include "tests/components/AreaFixture.h"
#include "vcl/controls/Menus.h"
#include "vcl/controls/StdCtrls.h"

namespace corvane_test {
namespace {

// A window with a button in front of an area 300 x 100 at y 40, so that Tab
// from the button reaches the area. The keys go through the window, as the
// platform delivers them.
class Keyboard : public AreaFixture {
protected:
    void SetUp() override {
        AreaFixture::SetUp();
        button = new TButton(window.get());
        button->SetParent(window.get());
        button->SetBounds(0, 0, 75, 25);
        data = MakeData();
        area = MakeArea(data, 300, 100);
        area->SetTop(40);
        DrainEvents();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window->Widget()->windowHandle(), key, modifiers);
    }

    void TabIntoArea() {
        button->SetFocus();
        DrainEvents();
        ASSERT_TRUE(button->Focused());
        Key(Qt::Key_Tab);
        ASSERT_TRUE(area->Focused());
    }

    // Every control of the area that shows the focus rectangle.
    std::vector<TWinControl*> Framed() const {
        std::vector<TWinControl*> framed;
        if (area->FocusFrame()) framed.push_back(area);
        for (int r = 0; r < area->RowCount(); ++r) {
            TValueRow* row = area->Rows(r);
            if (row->FocusFrame()) framed.push_back(row);
            for (int c = 0; c < row->CellCount(); ++c)
                if (row->Cells(c)->FocusFrame()) framed.push_back(row->Cells(c));
        }
        return framed;
    }

    // Runs `inside` while the context menu is open, after `open` opened it.
    // Returns whether the menu opened.
    bool WithMenu(const std::function<void()>& open, const std::function<void(QMenu*)>& inside) {
        bool opened = false;
        TPopupMenu* menu = area->PopupMenu();
        // Looks for the menu until it is there: sending a key with a
        // modifier processes events before the key itself goes.
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QMenu* active = menu->ActiveMenu();
            if (!active) return;
            poll.stop();
            opened = true;
            inside(active);
            if (menu->ActiveMenu()) active->close();
        });
        poll.start();
        open();
        DrainEvents();
        poll.stop();
        return opened;
    }

    // Runs `inside` while the options dialog is open, after `open` opened
    // it, and then closes it with Esc. Returns whether it opened.
    bool WithDialog(const std::function<void()>& open, const std::function<void(TfrmValueOptions*)>& inside) {
        bool opened = false;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TfrmValueOptions* dialog = DialogOf(area);
            if (!dialog) return;
            poll.stop();
            opened = true;
            EXPECT_TRUE(WaitForActiveWindow(dialog->Widget()));
            inside(dialog);
            QTest::keyClick(dialog->Widget()->windowHandle(), Qt::Key_Escape);
        });
        poll.start();
        open();
        DrainEvents();
        poll.stop();
        return opened;
    }

    static QAction* ActionNamed(QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions())
            if (action->text() == text) return action;
        return nullptr;
    }

    TButton* button = nullptr;
    TValueData* data = nullptr;
    TCorvane* area = nullptr;
};

TEST_F(Keyboard, TabReachesTheAreaAndItsFirstCellShowsTheFocus) {
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    TabIntoArea();
    EXPECT_EQ(area->FocusRow(), 0);
    EXPECT_EQ(area->FocusCell(), 0);
    EXPECT_EQ(Framed(), (std::vector<TWinControl*>{area->Rows(0)->Cells(0)}));
    Key(Qt::Key_Tab);
    EXPECT_FALSE(area->Focused()) << "Tab goes on to the next control";
    EXPECT_TRUE(Framed().empty()) << "without the focus no cell is marked";
}

// Row 0 holds three cells, row 1 one, row 2 none.
TEST_F(Keyboard, ArrowKeysMoveTheFocusCellWithinTheCellsThereAre) {
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    area->AddCellAt(0, -1);
    area->AddCellAt(1, 1);
    area->AddRow(area);
    TabIntoArea();
    struct Step {
        Qt::Key key;
        int row, cell;
        const char* why;
    };
    const Step steps[] = {
        {Qt::Key_Right, 0, 1, "right within the row"},
        {Qt::Key_Right, 0, 2, "to the last cell"},
        {Qt::Key_Right, 0, 2, "the last cell stays"},
        {Qt::Key_Down, 1, 0, "down to the nearest cell of a shorter row"},
        {Qt::Key_Down, 2, -1, "a row without cells is focused as a whole"},
        {Qt::Key_Down, 2, -1, "the last row stays"},
        {Qt::Key_Right, 2, -1, "nothing to the right in an empty row"},
        {Qt::Key_Up, 1, 0, "up from an empty row to the first cell"},
        {Qt::Key_Up, 0, 0, "up keeps the column"},
        {Qt::Key_Left, 0, 0, "the first cell stays"},
        {Qt::Key_Up, 0, 0, "the first row stays"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        Key(s.key);
        EXPECT_EQ(area->FocusRow(), s.row);
        EXPECT_EQ(area->FocusCell(), s.cell);
        TValueRow* row = area->Rows(s.row);
        TWinControl* expected = s.cell >= 0 ? static_cast<TWinControl*>(row->Cells(s.cell)) : row;
        EXPECT_EQ(Framed(), (std::vector<TWinControl*>{expected}));
    }
    EXPECT_TRUE(area->Focused()) << "the arrow keys stay in the area";
}

TEST_F(Keyboard, AnAreaWithoutRowsIsFocusedAsAWhole) {
    EXPECT_EQ(area->FocusRow(), -1);
    EXPECT_EQ(area->FocusCell(), -1);
    TabIntoArea();
    EXPECT_EQ(area->FocusRow(), -1);
    EXPECT_EQ(area->FocusCell(), -1);
    EXPECT_EQ(Framed(), (std::vector<TWinControl*>{area}));
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) Key(key);
    EXPECT_EQ(area->FocusRow(), -1);
    EXPECT_FALSE(WithDialog([&] { Key(Qt::Key_Return); }, [](TfrmValueOptions*) {}));
    area->AddRow(area);
    EXPECT_EQ(area->FocusRow(), 0) << "a new row takes the focus over";
    EXPECT_EQ(area->FocusCell(), -1);
    EXPECT_EQ(Framed(), (std::vector<TWinControl*>{area->Rows(0)}));
    area->AddCellAt(0, 1);
    EXPECT_EQ(area->FocusCell(), 0) << "and its first cell";
    EXPECT_EQ(Framed(), (std::vector<TWinControl*>{area->Rows(0)->Cells(0)}));
}

// The frame is the style's focus rectangle in the cell's border: the border
// changes and the item's picture stays as it is.
TEST_F(Keyboard, TheFocusRectangleIsDrawnInTheCellsBorderOnly) {
    area->AddCellAt(0, 1);
    data->SetData(1, 50);
    TValueCell* cell = area->Rows(0)->Cells(0);
    DrainEvents();
    const QImage plain = cell->Widget()->grab().toImage();
    TabIntoArea();
    DrainEvents();
    const QImage framed = cell->Widget()->grab().toImage();
    ASSERT_EQ(plain.size(), framed.size());
    const QRect client(4, 4, cell->ClientWidth(), cell->ClientHeight());
    int inBorder = 0, inClient = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != framed.pixel(x, y)) ++(client.contains(x, y) ? inClient : inBorder);
    EXPECT_GT(inBorder, 0) << "the focus rectangle shows";
    EXPECT_EQ(inClient, 0) << "the cell's picture is not drawn over";
}

// The Menu key and Shift+F10 open the menu at the focus cell, and its
// commands act on that cell, wherever the pointer is.
TEST_F(Keyboard, TheMenuKeyAndShiftF10OpenTheMenuForTheFocusCell) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    const Case cases[] = {{Qt::Key_Menu, Qt::NoModifier, "Menu"}, {Qt::Key_F10, Qt::ShiftModifier, "Shift+F10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (area->RowCount() > 0) {
            area->SelectCell(0, -1);
            area->DeleteRow(area);
        }
        area->AddCellAt(0, 1);
        area->AddCellAt(0, 2);
        TValueCell* second = area->Rows(0)->Cells(1);
        // The pointer rests on the first cell.
        Mouse.SetCursorPos(area->ClientToScreen(Point(75, 50)));
        TabIntoArea();
        Key(Qt::Key_Right);
        const TPoint centre = second->ClientToScreen(Point(second->ClientWidth() / 2, second->ClientHeight() / 2));
        const bool opened =
            WithMenu([&] { Key(c.key, c.modifiers); },
                     [&](QMenu* menu) {
                         EXPECT_EQ(menu->pos(), QPoint(centre.X, centre.Y)) << "the menu opens at the focus cell";
                         EXPECT_EQ(area->RowIndex(), 0);
                         EXPECT_EQ(area->CellIndex(), 1);
                         EXPECT_TRUE(area->PopupMenu()->Items()->Items(7)->Enabled()) << "Options, for item 2";
                         ActionNamed(menu, "D&elete cell")->trigger();
                     });
        EXPECT_TRUE(opened);
        ASSERT_EQ(area->Rows(0)->CellCount(), 1);
        EXPECT_EQ(area->Rows(0)->Cells(0)->ID(), 1) << "the focus cell went, not the one under the pointer";
        EXPECT_EQ(Framed(), (std::vector<TWinControl*>{area->Rows(0)->Cells(0)})) << "the focus moves to what is left";
        EXPECT_TRUE(area->Focused()) << "the area keeps the focus through its menu";
    }
}

// With the focus in the area, a right click still acts on the cell under
// the pointer.
TEST_F(Keyboard, ARightClickStillActsOnTheCellUnderThePointer) {
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    TabIntoArea();
    Key(Qt::Key_Right);
    const TPoint screen = area->ClientToScreen(Point(75, 50));
    Mouse.SetCursorPos(screen);
    const QPoint inWindow = window->Widget()->mapFromGlobal(QPoint(screen.X, screen.Y));
    const bool opened = WithMenu(
        [&] { QTest::mouseClick(window->Widget()->windowHandle(), Qt::RightButton, Qt::NoModifier, inWindow); },
        [&](QMenu* menu) { ActionNamed(menu, "D&elete cell")->trigger(); });
    EXPECT_TRUE(opened);
    ASSERT_EQ(area->Rows(0)->CellCount(), 1);
    EXPECT_EQ(area->Rows(0)->Cells(0)->ID(), 2);
}

TEST_F(Keyboard, EnterOpensTheOptionsForTheFocusCell) {
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    area->AddCellAt(0, -1);
    TabIntoArea();
    Key(Qt::Key_Right);
    String caption;
    EXPECT_TRUE(WithDialog([&] { Key(Qt::Key_Return); },
                           [&](TfrmValueOptions* dialog) { caption = dialog->gbxItem->Caption(); }));
    EXPECT_EQ(caption, "[Second : This is the second item]");
    // The desktop activates the window again once its dialog is gone; the
    // area has the focus there, and its focus cell the mark.
    window->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
    EXPECT_TRUE(area->Focused());
    EXPECT_EQ(Framed(), (std::vector<TWinControl*>{area->Rows(0)->Cells(1)}));
    Key(Qt::Key_Right);
    EXPECT_FALSE(WithDialog([&] { Key(Qt::Key_Return); }, [](TfrmValueOptions*) {})) << "an empty cell has none";
}

// In a window with a default button, Enter in the area is still the
// area's; the arrow keys too.
TEST_F(Keyboard, EnterInTheAreaIsNotTheDefaultButtons) {
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    button->SetDefault(true);
    int clicks = 0;
    button->OnClick = TNotifyEvent(std::function<void(TObject*)>([&](TObject*) { ++clicks; }));
    TabIntoArea();
    Key(Qt::Key_Right);
    EXPECT_EQ(area->FocusCell(), 1);
    EXPECT_TRUE(WithDialog([&] { Key(Qt::Key_Return); }, [](TfrmValueOptions*) {}));
    EXPECT_EQ(clicks, 0);
}

// A host chooses the cell the commands act on without the pointer.
TEST_F(Keyboard, SelectCellSetsWhatTheHitTestWouldLeave) {
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    area->AddRow(area);
    struct Case {
        int row, cell;
        int rowIndex, cellIndex;
    };
    const Case cases[] = {
        {0, 1, 0, 1},   {0, 0, 0, 0},   {1, 0, 1, -1},   {0, 2, 0, -1},
        {0, -1, 0, -1}, {2, 0, -1, -1}, {-1, 0, -1, -1}, {-5, -5, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "SelectCell(" << c.row << ", " << c.cell << ")");
        area->SelectCell(c.row, c.cell);
        EXPECT_EQ(area->RowIndex(), c.rowIndex);
        EXPECT_EQ(area->CellIndex(), c.cellIndex);
    }
    Mouse.SetCursorPos(area->ClientToScreen(Point(75, 25)));
    area->SelectCell(0, 1);
    area->ChangeCell(area);  // not a menu entry: the cell becomes empty
    area->DeleteCell(area);
    ASSERT_EQ(area->Rows(0)->CellCount(), 1);
    EXPECT_EQ(area->Rows(0)->Cells(0)->ID(), 1) << "cell 1 changed and went, the one under the pointer stays";
    area->SelectCell(1, -1);
    area->DeleteRow(area);
    EXPECT_EQ(area->RowCount(), 1);
}

// Freeing the marked cell or row moves the mark to what is left.
TEST_F(Keyboard, TheFocusFollowsDeletedCellsAndRows) {
    area->AddCellAt(0, 1);
    area->AddCellAt(1, 1);
    area->AddCellAt(1, 2);
    TabIntoArea();
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    delete area->Rows(1)->Cells(1);
    EXPECT_EQ(area->FocusCell(), 0);
    EXPECT_EQ(Framed(), (std::vector<TWinControl*>{area->Rows(1)->Cells(0)}));
    delete area->Rows(1)->Cells(0);
    EXPECT_EQ(Framed(), (std::vector<TWinControl*>{area->Rows(1)}));
    delete area->Rows(1);
    EXPECT_EQ(Framed(), (std::vector<TWinControl*>{area->Rows(0)->Cells(0)}));
    delete area->Rows(0);
    EXPECT_EQ(Framed(), (std::vector<TWinControl*>{area}));
}

// An area being designed is the designer's: its keys do nothing.
TEST_F(Keyboard, AnAreaBeingDesignedTakesNoKeys) {
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    TabIntoArea();
    area->SetDesigning(true);
    Key(Qt::Key_Right);
    EXPECT_EQ(area->FocusCell(), 0);
    EXPECT_FALSE(WithDialog([&] { Key(Qt::Key_Return); }, [](TfrmValueOptions*) {}));
}

// The preview of the options dialog is a picture: Tab passes it by.
TEST_F(Keyboard, ThePreviewIsNoTabStop) {
    area->AddCellAt(0, 1);
    TabIntoArea();
    bool previewTabStop = true;
    EXPECT_TRUE(WithDialog([&] { Key(Qt::Key_Return); },
                           [&](TfrmValueOptions* dialog) {
                               previewTabStop = static_cast<TCorvane*>(dialog->pnlPreview->Controls(0))->TabStop();
                           }));
    EXPECT_FALSE(previewTabStop);
}

// With the keyboard alone: Tab to the area, add a row and a cell for item
// "First" through the menu, and open the options for that cell.
TEST_F(Keyboard, AKeyboardAloneBuildsALayoutAndOpensTheOptions) {
    TabIntoArea();
    QWindow* handle = window->Widget()->windowHandle();
    EXPECT_TRUE(WithMenu([&] { Key(Qt::Key_Menu); }, [&](QMenu*) { QTest::keyClick(handle, Qt::Key_A); }));
    ASSERT_EQ(area->RowCount(), 1);
    EXPECT_TRUE(WithMenu([&] { Key(Qt::Key_F10, Qt::ShiftModifier); },
                         [&](QMenu*) {
                             QTest::keyClick(handle, Qt::Key_C);  // "Add &cell" opens its submenu on "Empty"
                             QTest::keyClick(handle, Qt::Key_Down);
                             QTest::keyClick(handle, Qt::Key_Return);
                         }));
    ASSERT_EQ(area->Rows(0)->CellCount(), 1);
    EXPECT_EQ(area->Rows(0)->Cells(0)->ID(), 1);
    EXPECT_EQ(area->FocusCell(), 0) << "the new cell has the focus";
    String caption;
    EXPECT_TRUE(WithDialog([&] { Key(Qt::Key_Return); },
                           [&](TfrmValueOptions* dialog) { caption = dialog->gbxItem->Caption(); }));
    EXPECT_EQ(caption, "[First : This is the first item]");
}

}  // namespace
}  // namespace corvane_test
