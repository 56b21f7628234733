/*
 * Checks an area's context menu: which entries it has, which are enabled or checked for the place
 * under the pointer, and what the cell commands change. Except in the right-click test, the menu
 * is not shown: a test fills the area, puts the cursor somewhere and calls PopupMenuPopup itself,
 * and only then reads the entries or clicks them. That order matters, because the popup handler
 * looks up the row and cell under the cursor and the commands go on using them. Entries are
 * reached by position, so inserting or moving one means changing the indices throughout.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include "tests/components/AreaFixture.h"
#include "vcl/controls/Menus.h"

namespace corvane_test {
namespace {

using ContextMenu = AreaFixture;

// The enabled flags of the entries that depend on the place, in menu order. The initialisers in
// the tests are positional, so a new flag must be added in the same place in StateOf and in each
// case.
struct MenuState {
    bool deleteRow, addCell, changeCell, deleteCell, options;
    bool operator==(const MenuState&) const = default;
};

// Lets a failed EXPECT_EQ print the flags by name; it has to stay in MenuState's namespace for
// gtest to find it.
std::ostream& operator<<(std::ostream& os, const MenuState& s) {
    return os << "{deleteRow " << s.deleteRow << ", addCell " << s.addCell << ", changeCell " << s.changeCell
              << ", deleteCell " << s.deleteCell << ", options " << s.options << "}";
}

MenuState StateOf(TCorvane* area) {
    // Positions 2 and 6 are separators, and 0, Add row, is left out because it does not vary in
    // the cases compared.
    TMenuItem* items = area->PopupMenu()->Items();
    return {items->Items(1)->Enabled(), items->Items(3)->Enabled(), items->Items(4)->Enabled(),
            items->Items(5)->Enabled(), items->Items(7)->Enabled()};
}

std::vector<std::string> Captions(TMenuItem* item) {
    std::vector<std::string> out;
    for (int i = 0; i < item->Count(); ++i) out.push_back(item->Items(i)->Caption());
    return out;
}

// The tag of the one checked entry of the Change cell submenu; -99 for none.
int CheckedTag(TCorvane* area) {
    TMenuItem* change = area->PopupMenu()->Items()->Items(4);
    // The start value must differ from each tag in use: item IDs, -1 for Empty and -2 for the
    // separator.
    int tag = -99;
    for (int i = 0; i < change->Count(); ++i)
        if (change->Items(i)->Checked()) {
            EXPECT_EQ(tag, -99) << "more than one entry checked";
            tag = change->Items(i)->Tag();
        }
    return tag;
}

TEST_F(ContextMenu, TheMenuHasItsEntriesInOrder) {
    TCorvane* area = MakeArea(MakeData());
    TMenuItem* items = area->PopupMenu()->Items();
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"&Add row", "&Delete row", "-", "Add &cell", "C&hange cell",
                                                         "D&elete cell", "-", "&Options"}));
    EXPECT_EQ(items->Items(0)->Hint(), "Add a row to this area");
    EXPECT_EQ(items->Items(7)->Hint(), "Set item options");
    EXPECT_EQ(Captions(items->Items(3)), (std::vector<std::string>{"Empty", "-"}));
    // The tag is the ID the entry stands for; -1 is also the ID of an empty cell.
    EXPECT_EQ(items->Items(3)->Items(0)->Tag(), -1);
    EXPECT_EQ(items->Items(3)->Items(1)->Tag(), -2);
}

// Which commands apply where the pointer is. The area is 300 x 100 with
// row 0 holding an empty cell and a cell for item 2 (150 pixels each), and
// row 1 without cells.
TEST_F(ContextMenu, EntriesAreEnabledAndCheckedForThePlaceUnderThePointer) {
    TValueData* data = MakeData();
    TCorvane* area = MakeArea(data, 300, 100);
    // The data has no item 99, so this cell comes out empty, and the call also creates row 0.
    area->AddCellAt(0, 99);
    area->AddCellAt(0, 2);
    area->AddRow(area);
    struct Case {
        int x, y;
        MenuState state;
        int checked;
        const char* why;
    };
    // Two rows share the height of 100, so y 25 lies in row 0 and y 75 in row 1. The second cell
    // starts at x 150: x 151 still counts for cell 0, x 154 for no cell, and x 200 for cell 1.
    const Case cases[] = {
        {200, 25, {true, true, true, true, true}, 2, "a cell showing item 2"},
        {50, 25, {true, true, true, true, false}, -1, "an empty cell"},
        // Without a cell the comparison ID is -2, the separators' tag: the
        // separator takes the mark, which a separator does not show.
        {100, 75, {true, true, false, false, false}, -2, "a row without cells"},
        {50, 0, {false, false, false, false, false}, -2, "the top pixel line of row 0"},
        {151, 25, {true, true, true, true, false}, -1, "first columns of the item cell act on the cell to its left"},
        {154, 25, {true, true, false, false, false}, -2, "the fifth column of a cell is no cell"},
        {2, 25, {true, true, false, false, false}, -2, "the first five columns of a row's first cell"},
    };
    // One menu serves all cases, so each pass also shows that the previous mark was cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Mouse.SetCursorPos(area->ClientToScreen(Point(c.x, c.y)));
        area->PopupMenuPopup(area);
        EXPECT_EQ(StateOf(area), c.state);
        EXPECT_EQ(CheckedTag(area), c.checked);
    }
}

TEST_F(ContextMenu, AnAreaWithoutRowsOffersOnlyAddRow) {
    TCorvane* area = MakeArea(MakeData());
    Mouse.SetCursorPos(area->ClientToScreen(Point(20, 20)));
    area->PopupMenuPopup(area);
    EXPECT_EQ(StateOf(area), (MenuState{false, false, false, false, false}));
    EXPECT_TRUE(area->PopupMenu()->Items()->Items(0)->Enabled());
}

TEST_F(ContextMenu, TheItemListIsFilledOnceWithTheItemsKnownThen) {
    auto* data = new TValueData(window.get());
    TCorvane* area = MakeArea(data);
    area->PopupMenuPopup(area);  // no items yet: nothing is added
    // The two are "Empty" and the separator. A popup that finds no items does not count as the
    // filling, so the next one can still do it.
    EXPECT_EQ(area->PopupMenu()->Items()->Items(3)->Count(), 2);
    data->AddItem(1, "First", "This is the first item", "%3.0f");
    data->AddItem(2, "Second", "This is the second item", "%2.1f");
    area->PopupMenuPopup(area);
    // Added after the list was filled, so "Third" must not appear in either submenu.
    data->AddItem(3, "Third", "", "%3.0f");
    area->PopupMenuPopup(area);
    for (int entry : {3, 4}) {
        TMenuItem* sub = area->PopupMenu()->Items()->Items(entry);
        EXPECT_EQ(Captions(sub), (std::vector<std::string>{"Empty", "-", "First", "Second"}));
        EXPECT_EQ(sub->Items(2)->Tag(), 1);
        EXPECT_EQ(sub->Items(3)->Hint(), "This is the second item");
    }
}

TEST_F(ContextMenu, AddCellAndChangeCellActOnTheCellFoundWhenTheMenuOpened) {
    TValueData* data = MakeData();
    TCorvane* area = MakeArea(data, 300, 100);
    area->AddCellAt(0, 1);
    // The only cell fills the whole area, so its middle is (150, 50).
    Mouse.SetCursorPos(area->ClientToScreen(Point(150, 50)));
    area->PopupMenuPopup(area);
    TMenuItem* add = area->PopupMenu()->Items()->Items(3);
    TMenuItem* change = area->PopupMenu()->Items()->Items(4);
    add->Items(3)->Click();  // "Second"
    add->Items(0)->Click();  // "Empty"
    // The cell from the setup plus the two just added; new cells go to the end of the row.
    ASSERT_EQ(area->Rows(0)->CellCount(), 3);
    EXPECT_EQ(area->Rows(0)->Cells(1)->ID(), 2);
    EXPECT_EQ(area->Rows(0)->Cells(2)->ID(), -1);

    // The pointer was on cell 0 when the menu opened.
    change->Items(3)->Click();
    EXPECT_EQ(area->Rows(0)->Cells(0)->ID(), 2);
    EXPECT_EQ(area->Rows(0)->Cells(0)->Hint(), "This is the second item");
    area->Rows(0)->Cells(0)->SetHint("changed by hand");
    change->Items(3)->Click();  // the same ID again: nothing changes, not even the hint
    EXPECT_EQ(area->Rows(0)->Cells(0)->Hint(), "changed by hand");
    // A sender that is not a menu entry means an empty cell.
    area->ChangeCell(area);
    EXPECT_EQ(area->Rows(0)->Cells(0)->ID(), -1);
    // A null sender counts as "Empty" too, and the new cell becomes the fourth, at index 3.
    area->AddCell(nullptr);
    EXPECT_EQ(area->Rows(0)->Cells(3)->ID(), -1);
}

TEST_F(ContextMenu, WithoutADataComponentCellEntriesChangeNothing) {
    TValueData* data = MakeData();
    TCorvane* area = MakeArea(data, 300, 100);
    area->AddCellAt(0, 1);
    Mouse.SetCursorPos(area->ClientToScreen(Point(150, 50)));
    // This popup, with data still bound, fills the submenus, marks item 1 and finds cell 0; the
    // checks below rely on all three.
    area->PopupMenuPopup(area);
    area->SetData(nullptr);
    area->PopupMenuPopup(area);
    EXPECT_EQ(CheckedTag(area), 1) << "without data the marks stay as they were";
    area->PopupMenu()->Items()->Items(3)->Items(0)->Click();
    area->PopupMenu()->Items()->Items(4)->Items(0)->Click();
    EXPECT_EQ(area->Rows(0)->CellCount(), 1);
    EXPECT_EQ(area->Rows(0)->Cells(0)->ID(), 1);
    area->PopupMenu()->Items()->Items(5)->Click();  // Delete cell still works
    EXPECT_EQ(area->Rows(0)->CellCount(), 0);
}

// A right click on the real window opens the area's menu at the pointer,
// and choosing an entry runs its command after the menu has closed.
TEST_F(ContextMenu, ARightClickOpensTheMenuAndAChosenEntryRuns) {
    TValueData* data = MakeData();
    TCorvane* area = MakeArea(data, 300, 100);
    area->AddCellAt(0, 1);
    corvane_test::DrainEvents();
    const TPoint local = Point(150, 50);
    const TPoint screen = area->ClientToScreen(local);
    Mouse.SetCursorPos(screen);
    TPopupMenu* menu = area->PopupMenu();
    bool sawMenu = false;
    // Queued before the click so that it runs while the menu is open. A failed ASSERT leaves only
    // the lambda, and sawMenu then stays false for the check at the end.
    QTimer::singleShot(0, window->Widget(), [&] {
        QMenu* open = menu->ActiveMenu();
        ASSERT_NE(open, nullptr);
        sawMenu = true;
        // "&Add row" is the first action.
        open->actions().at(0)->trigger();
        // Triggering an action from code does not close a QMenu, so it is closed here.
        open->close();
    });
    // The click is sent to the top-level window and needs its coordinates, not the area's.
    const QPoint inWindow = window->Widget()->mapFromGlobal(QPoint(screen.X, screen.Y));
    QTest::mouseClick(window->Widget()->windowHandle(), Qt::RightButton, Qt::NoModifier, inWindow);
    corvane_test::DrainEvents();
    EXPECT_TRUE(sawMenu);
    // One row came from AddCellAt and one from the triggered "Add row"; the row index is still
    // that of the row clicked.
    EXPECT_EQ(area->RowCount(), 2);
    EXPECT_EQ(area->RowIndex(), 0);
}

}  // namespace
}  // namespace corvane_test
