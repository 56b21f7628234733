// The areas' right-click menu on the real form: what it offers where the
// pointer is, and what its entries do.
#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QTimer>

#include "tests/demo/DemoFixture.h"

namespace corvane_test {
namespace {

// Holds the enabled states the test compares, apart from Add row, which is expected everywhere.
// The checked text is only a borrowed pointer, so whatever it points to has to outlive the
// comparison.
struct Offered {
    bool deleteRow, addCell, changeCell, deleteCell, options;
    const char* checked;  // the checked entry of Change cell; "" for none
    // Compares checked by its characters, since two equal texts may lie at different addresses.
    // Building the string needs a real pointer, so no checked entry is written as "" and not as
    // nullptr.
    bool operator==(const Offered& o) const {
        return deleteRow == o.deleteRow && addCell == o.addCell && changeCell == o.changeCell &&
               deleteCell == o.deleteCell && options == o.options && std::string(checked) == o.checked;
    }
};

// GoogleTest prints both sides of a failed EXPECT_EQ through this operator.
std::ostream& operator<<(std::ostream& os, const Offered& o) {
    return os << "{deleteRow " << o.deleteRow << ", addCell " << o.addCell << ", changeCell " << o.changeCell
              << ", deleteCell " << o.deleteCell << ", options " << o.options << ", checked '" << o.checked << "'}";
}

// What the open menu shows.
struct Shown {
    // Starts false, so a menu that was not read fails the test's check on Add row.
    bool addRow = false;
    Offered offered{false, false, false, false, false, ""};
    // Owns the text of the checked entry; the test points offered.checked at it once the struct
    // has reached its final place.
    std::string checked;
    std::vector<std::string> addCellEntries, changeCellEntries;
};

// A separator becomes "-", so comparing the list also checks where the separators stand.
std::vector<std::string> Texts(QMenu* menu) {
    std::vector<std::string> out;
    for (QAction* a : menu->actions()) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return out;
}

// Reads the entries by position, with the same indexes that the paths for ChooseFromMenu use: 0
// Add row, 1 Delete row, 3 Add cell, 4 Change cell, 5 Delete cell, 7 Options.
Shown Read(QMenu* menu) {
    Shown s;
    const QList<QAction*> a = menu->actions();
    // The indexes below hold for a menu of eight entries; another size returns the defaults
    // instead of reading past the end.
    if (a.size() != 8) return s;
    s.addRow = a[0]->isEnabled();
    QMenu* change = a[4]->menu();
    // Joins the texts of the checked entries, so two checks at once would give, say, "EmptyFirst"
    // and match no expected value.
    for (QAction* entry : change->actions())
        if (entry->isChecked()) s.checked += entry->text().toStdString();
    // The order follows the fields of Offered. The checked text stays "" here, because a pointer
    // into the local s could dangle after the return.
    s.offered = {a[1]->isEnabled(), a[3]->isEnabled(), a[4]->isEnabled(), a[5]->isEnabled(), a[7]->isEnabled(), ""};
    s.addCellEntries = Texts(a[3]->menu());
    s.changeCellEntries = Texts(change);
    return s;
}

// Area 1 restores three rows 32, 32 and 34 pixels high: row 0 with an empty
// cell and a cell for item 2 (167 pixels wide each), row 1 without cells,
// row 2 with a cell for item 1. Area 2 has no rows.
class DemoMenu : public DemoForm {
protected:
    // The settings are written before the program starts, and the data component is created before
    // the areas, since an area made earlier stays unbound.
    void SetUp() override {
        DemoForm::SetUp();
        // An entry is row.item, with -1 for an empty cell. Row 1 has no entry, yet the 2 in "2.1"
        // makes it exist as a row without cells.
        WriteSettings("[Area1]\nItems=0.-1 0.2 2.1\n");
        Start();
        ClickButton(form->btnData);
        ClickButton(form->btn1);
        ClickButton(form->btn2);
        area1 = form->Area1();
        area2 = form->Area2();
    }

    TCorvane* area1 = nullptr;
    TCorvane* area2 = nullptr;
};

TEST_F(DemoMenu, ARightClickOffersTheCommandsForThePlaceUnderThePointer) {
    ASSERT_EQ(LayoutOf(area1), "0.-1 0.2 2.1");
    ASSERT_EQ(area1->RowCount(), 3);
    TValueRow* row0 = area1->Rows(0);
    ASSERT_EQ(row0->Height(), 32);
    ASSERT_EQ(area1->Rows(2)->Height(), 34);
    const int cell1 = row0->Cells(1)->Left();  // the left edge of the cell for item 2
    ASSERT_EQ(cell1, 167);
    struct Case {
        const vcl::TControl* control;
        int x, y;  // in the control's client coordinates
        Offered offered;
        const char* why;
    };
    // With the second cell's left edge at 167, x = 167 to 170 still acts on the first cell, 171 on
    // none and 172 on the second. The texts count columns from 1, so an offset of 4 is column 5.
    const Case cases[] = {
        {row0, 80, 16, {true, true, true, true, false, "Empty"}, "an empty cell"},
        {row0, 250, 16, {true, true, true, true, true, "Second"}, "a cell that shows item 2"},
        {area1->Rows(2), 80, 17, {true, true, true, true, true, "First"}, "a cell that shows item 1"},
        {area1->Rows(1), 80, 16, {true, true, false, false, false, ""}, "a row without cells"},
        {row0, 80, 0, {false, false, false, false, false, ""}, "the top pixel line of the first row"},
        {area1->Rows(2), 80, 0, {false, false, false, false, false, ""}, "the top pixel line of the last row"},
        {area1->Rows(2), 80, 1, {true, true, true, true, true, "First"}, "the line below it"},
        {row0,
         cell1 + 0,
         16,
         {true, true, true, true, false, "Empty"},
         "column 1 of a cell acts on the one to its left"},
        {row0,
         cell1 + 3,
         16,
         {true, true, true, true, false, "Empty"},
         "column 4 of a cell acts on the one to its left"},
        {row0, cell1 + 4, 16, {true, true, false, false, false, ""}, "column 5 of a cell is no cell"},
        {row0, cell1 + 5, 16, {true, true, true, true, true, "Second"}, "column 6 is the cell"},
        {row0, 4, 16, {true, true, false, false, false, ""}, "the first five columns of a row's first cell"},
        {row0, 5, 16, {true, true, true, true, false, "Empty"}, "column 6 of the first cell"},
        {area2, 100, 40, {false, false, false, false, false, ""}, "an area without rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Shown shown;
        const bool opened = RightClick(form, c.control, c.x, c.y, [&](QMenu* menu) {
            // Without a menu, shown keeps its defaults and the checks below fail.
            if (menu) shown = Read(menu);
        });
        ASSERT_TRUE(opened);
        EXPECT_TRUE(shown.addRow);
        // Set only now, as shown is no longer copied or moved and the pointer stays valid for the
        // comparison.
        shown.offered.checked = shown.checked.c_str();
        EXPECT_EQ(shown.offered, c.offered);
        const std::vector<std::string> entries{"Empty", "-", "First", "Second"};
        EXPECT_EQ(shown.addCellEntries, entries);
        EXPECT_EQ(shown.changeCellEntries, entries);
    }
}

// The steps build on one another, so their order matters. In a path such as "3/2" the separator
// counts as index 1, which puts First at 2 and Second at 3.
TEST_F(DemoMenu, TheEntriesChosenEditTheLayoutThatClosingSaves) {
    auto layout2 = [&] { return LayoutOf(area2); };
    ASSERT_TRUE(ChooseFromMenu(form, area2, 100, 40, "0"));  // Add row
    ASSERT_EQ(area2->RowCount(), 1);
    TValueRow* row = area2->Rows(0);
    ASSERT_TRUE(ChooseFromMenu(form, row, 100, 40, "3/3"));  // Add cell > Second
    EXPECT_EQ(layout2(), "0.2");
    ASSERT_TRUE(ChooseFromMenu(form, row->Cells(0), 50, 40, "3/0"));  // Add cell > Empty
    EXPECT_EQ(layout2(), "0.2 0.-1") << "appended at the right end";
    ASSERT_TRUE(ChooseFromMenu(form, row->Cells(1), 50, 40, "4/2"));  // Change cell > First
    EXPECT_EQ(layout2(), "0.2 0.1");
    EXPECT_EQ(row->Cells(1)->Hint(), "This is the first item");
    // Choosing the item already shown must neither clear the cell nor switch to another item.
    ASSERT_TRUE(ChooseFromMenu(form, row->Cells(0), 50, 40, "4/3"));  // Change cell > Second, as it is
    EXPECT_EQ(layout2(), "0.2 0.1");
    // x = 4 lies within the first five columns, which belong to no cell.
    EXPECT_FALSE(ChooseFromMenu(form, row, 4, 40, "5")) << "Delete cell is off where no cell is";
    ASSERT_TRUE(ChooseFromMenu(form, row->Cells(0), 50, 40, "5"));  // Delete cell
    EXPECT_EQ(layout2(), "0.1");
    ASSERT_TRUE(ChooseFromMenu(form, row->Cells(0), 50, 40, "0"));  // Add row
    ASSERT_EQ(area2->RowCount(), 2);
    // The rows share the area's 98 pixels: two get 49 each, while area 1's three get 32, 32 and 98
    // - 64 = 34.
    EXPECT_EQ(area2->Rows(0)->Height(), 49);
    ASSERT_TRUE(ChooseFromMenu(form, area2->Rows(1), 50, 20, "1"));  // Delete row
    EXPECT_EQ(area2->RowCount(), 1);
    EXPECT_EQ(area2->Rows(0)->Height(), 98) << "the last row fills the area again";

    // Options opens the dialog for the cell's item once the menu is gone.
    std::string title;
    // The dialog is modal, so the timer has to run before Options is chosen; its ticks are what
    // reach the dialog and close it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (TfrmValueOptions* dialog = OpenDialog(area2)) {
            // Stopped before Cancel is clicked, so that a later tick does not handle the same
            // dialog twice.
            poll.stop();
            title = dialog->gbxItem->Caption();
            ClickButton(dialog->btbCancel);
        }
    });
    poll.start(5);
    ASSERT_TRUE(ChooseFromMenu(form, area2->Rows(0)->Cells(0), 50, 40, "7"));
    poll.stop();
    EXPECT_EQ(title, "[First : This is the first item]");
    EXPECT_EQ(OpenDialog(area2), nullptr);

    // Emptying a cell of area 1 through the menu.
    ASSERT_TRUE(ChooseFromMenu(form, area1->Rows(2)->Cells(0), 50, 10, "4/0"));  // Change cell > Empty
    // Change cell to Empty keeps the cell with -1, whereas Delete cell removes it from the layout.
    EXPECT_EQ(LayoutOf(area1), "0.-1 0.2 2.-1");
    Close();
    const std::string saved = Settings();
    // The search text includes the section name and the line end, so a longer layout or one saved
    // under the other area does not match.
    EXPECT_NE(saved.find("[Area1]\nItems=0.-1 0.2 2.-1\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[Area2]\nItems=0.1\n"), std::string::npos) << saved;
}

}  // namespace
}  // namespace corvane_test
