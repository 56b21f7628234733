/*
 * Checks how an area divides its space among rows and cells, and which of them its commands and
 * hit test pick. The tests build areas in the fixture's window with AddRow() and AddCellAt(), then
 * read back bounds, alignment, IDs and hints. DeleteRow() and DeleteCell() take no position: they
 * act on RowIndex() and CellIndex(), which GetRowCell() sets from the mouse position, so a test
 * that aims at a certain row must move the cursor and call GetRowCell() first.
 */
#include <gtest/gtest.h>
#include <QImage>

#include "components/LayoutLimits.h"
#include "tests/components/AreaFixture.h"

namespace corvane_test {
namespace {

using AreaLayout = AreaFixture;

std::vector<int> RowHeights(TCorvane* area) {
    std::vector<int> heights;
    for (int i = 0; i < area->RowCount(); ++i) heights.push_back(area->Rows(i)->Height());
    return heights;
}

std::vector<int> CellWidths(TValueRow* row) {
    std::vector<int> widths;
    for (int i = 0; i < row->CellCount(); ++i) widths.push_back(row->Cells(i)->Width());
    return widths;
}

TEST_F(AreaLayout, RowsShareTheOuterHeightAndTheLastTakesTheRest) {
    struct Case {
        const char* name;
        TBevelCut outer;
        int bevelWidth;
        int borderWidth;
        std::vector<int> heights;
    };
    // The upper rows get a third of the full height, 100 / 3 = 33, with bevel and border not taken
    // off first. The last row bears the difference: 100 - 66 = 34 when plain, 100 - 2 * 2 - 66 =
    // 30 with the bevel, and 100 - 2 * 5 - 66 = 24 with the border.
    const Case cases[] = {
        {"plain", bvNone, 1, 0, {33, 33, 34}},
        {"raised bevel of 2", bvRaised, 2, 0, {33, 33, 30}},
        {"border of 5", bvNone, 1, 5, {33, 33, 24}},
    };
    TValueData* data = MakeData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCorvane* area = MakeArea(data, 300, 100);
        area->SetBevelOuter(c.outer);
        area->SetBevelWidth(c.bevelWidth);
        area->SetBorderWidth(c.borderWidth);
        for (int i = 0; i < 3; ++i) area->AddRow(area);
        EXPECT_EQ(RowHeights(area), c.heights);
        EXPECT_EQ(area->Rows(0)->Align(), alTop);
        EXPECT_EQ(area->Rows(1)->Align(), alTop);
        EXPECT_EQ(area->Rows(2)->Align(), alClient);
        // Compared with row 0 and not with a fixed number, because bevel and border push the first
        // row down.
        EXPECT_EQ(area->Rows(1)->Top(), area->Rows(0)->Top() + 33);
        // The window would keep the area until TearDown, so it is deleted here to leave the next
        // case a window without it.
        delete area;
    }
}

TEST_F(AreaLayout, CellsShareTheRowWidthAndTheLastTakesTheRest) {
    TValueData* data = MakeData();
    TCorvane* area = MakeArea(data, 250, 60);
    for (int i = 0; i < 4; ++i) area->AddCellAt(0, 1);
    TValueRow* row = area->Rows(0);
    // 250 / 4 = 62 with a remainder of 2, so the last cell starts at 3 * 62 = 186 and gets 250 -
    // 186 = 64.
    EXPECT_EQ(CellWidths(row), (std::vector<int>{62, 62, 62, 64}));
    EXPECT_EQ(row->Cells(3)->Left(), 186);
    // Resizing the area lays everything out again.
    area->SetWidth(100);
    // 100 / 4 leaves no remainder, so the last cell is as wide as the others.
    EXPECT_EQ(CellWidths(row), (std::vector<int>{25, 25, 25, 25}));
}

TEST_F(AreaLayout, TheFirstRowFillsTheArea) {
    TCorvane* area = MakeArea(MakeData(), 300, 100);
    EXPECT_EQ(area->Caption(), "Right click to add a row");
    area->AddRow(area);
    TValueRow* row = area->Rows(0);
    EXPECT_EQ(row->BoundsRect(), Rect(0, 0, 300, 100));
    EXPECT_EQ(row->Caption(), "Right click to add a cell");
    EXPECT_EQ(row->CellCount(), 0);
    EXPECT_EQ(row->Area(), area);
}

TEST_F(AreaLayout, DeletingTheMiddleRowRestacksTheOthers) {
    TCorvane* area = MakeArea(MakeData(), 300, 99);
    // The rows get items 1, 2 and 1: the data component has only two items, so the third row goes
    // back to the first.
    for (int i = 0; i < 3; ++i) area->AddCellAt(i, i + 1 > 2 ? 1 : i + 1);
    TValueRow* first = area->Rows(0);
    TValueRow* third = area->Rows(2);
    // Each row is 99 / 3 = 33 high, so y = 43 lies ten pixels into the middle row.
    Mouse.SetCursorPos(area->ClientToScreen(Point(10, 33 + 10)));
    area->GetRowCell();
    ASSERT_EQ(area->RowIndex(), 1);
    area->DeleteRow(area);
    ASSERT_EQ(area->RowCount(), 2);
    // The remaining rows must be the same objects as before, moved and resized but not made anew.
    EXPECT_EQ(area->Rows(0), first);
    EXPECT_EQ(area->Rows(1), third);
    EXPECT_EQ(first->Align(), alTop);
    EXPECT_EQ(third->Align(), alClient);
    // Two rows now share 99 pixels: the first gets 49 and the last the other 50.
    EXPECT_EQ(first->Height(), 99 / 2);
    EXPECT_EQ(third->Top(), 49);
    EXPECT_EQ(third->Height(), 50);
}

TEST_F(AreaLayout, BeforeTheFirstHitTestTheCommandsActOnTheFirstRowAndCell) {
    TCorvane* area = MakeArea(MakeData());
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    area->AddCellAt(1, 2);
    EXPECT_EQ(area->RowIndex(), 0);
    EXPECT_EQ(area->CellIndex(), 0);
    // No hit test has run, so both indexes are still 0. The cell for item 1 goes and item 2 moves
    // up to index 0; DeleteRow() then removes that whole row, and the former second row, which
    // also shows item 2, becomes the only one and fills the area.
    area->DeleteCell(area);
    ASSERT_EQ(area->Rows(0)->CellCount(), 1);
    EXPECT_EQ(area->Rows(0)->Cells(0)->ID(), 2);
    area->DeleteRow(area);
    ASSERT_EQ(area->RowCount(), 1);
    EXPECT_EQ(area->Rows(0)->Cells(0)->ID(), 2);
    EXPECT_EQ(area->Rows(0)->Align(), alClient);
}

TEST_F(AreaLayout, DeletingTheOnlyCellKeepsTheRow) {
    TCorvane* area = MakeArea(MakeData());
    area->AddCellAt(0, 1);
    area->DeleteCell(area);
    ASSERT_EQ(area->RowCount(), 1);
    EXPECT_EQ(area->Rows(0)->CellCount(), 0);
    area->DeleteCell(area);  // nothing left to delete: nothing happens
    EXPECT_EQ(area->RowCount(), 1);
}

TEST_F(AreaLayout, AddCellAtCreatesMissingRowsAndEmptyCellsForUnknownIds) {
    TValueData* data = MakeData();
    TCorvane* area = MakeArea(data, 300, 90);
    // Asking for row 2 of an empty area makes rows 0 to 2, and only the last of them gets a cell.
    area->AddCellAt(2, 1);
    ASSERT_EQ(area->RowCount(), 3);
    EXPECT_EQ(area->Rows(0)->CellCount(), 0);
    EXPECT_EQ(area->Rows(1)->CellCount(), 0);
    ASSERT_EQ(area->Rows(2)->CellCount(), 1);
    EXPECT_EQ(area->Rows(2)->Cells(0)->ID(), 1);
    EXPECT_EQ(area->Rows(2)->Cells(0)->Hint(), "This is the first item");

    // Item 77 isn't in the data component. The cell is made all the same, but with ID -1 and no
    // hint.
    area->AddCellAt(0, 77);
    EXPECT_EQ(area->Rows(0)->Cells(0)->ID(), -1);
    EXPECT_EQ(area->Rows(0)->Cells(0)->Hint(), "");
}

// The rows AddCellAt makes are laid out as AddRow lays them out one by one,
// also as many as the limit allows (a fuzzed settings file once made
// restoring thousands of rows take minutes).
TEST_F(AreaLayout, RowsMadeInOneGoAreLaidOutAsRowByRow) {
    // A height of 97 doesn't divide evenly by five: four rows of 19 leave 21 for the last, so a
    // slip in handling the remainder would show in the bounds.
    TValueData* data = MakeData();
    TCorvane* byRow = MakeArea(data, 300, 97);
    for (int i = 0; i < 5; ++i) byRow->AddRow(byRow);
    byRow->AddCellAt(4, 1);
    TCorvane* inOneGo = MakeArea(data, 300, 97);
    inOneGo->AddCellAt(4, 1);
    ASSERT_EQ(inOneGo->RowCount(), byRow->RowCount());
    for (int r = 0; r < byRow->RowCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(inOneGo->Rows(r)->Align(), byRow->Rows(r)->Align());
        EXPECT_EQ(inOneGo->Rows(r)->BoundsRect(), byRow->Rows(r)->BoundsRect());
    }

    TCorvane* most = MakeArea(data, 300, 97);
    // MaxRowIndex is itself an accepted index, hence one row more than its value.
    most->AddCellAt(MaxRowIndex, 1);
    ASSERT_EQ(most->RowCount(), MaxRowIndex + 1);
    EXPECT_EQ(most->Rows(MaxRowIndex)->Align(), alClient);
    EXPECT_EQ(most->Rows(MaxRowIndex - 1)->Align(), alTop);
    EXPECT_EQ(most->Rows(MaxRowIndex)->CellCount(), 1);
}

TEST_F(AreaLayout, AddCellAtRefusesWhatItCannotDo) {
    struct Case {
        const char* name;
        bool bound;
        int row;
    };
    // Each refusal must come before any row is made, so the row count stays 0. MaxRowIndex + 1 is
    // the first index past the limit, and for the largest integer even row + 1 would overflow an
    // int.
    const Case cases[] = {
        {"no data component", false, 0},
        {"negative row", true, -1},
        {"row past any real layout", true, MaxRowIndex + 1},
        {"largest integer", true, 2147483647},
    };
    TValueData* data = MakeData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCorvane* area = MakeArea(c.bound ? data : nullptr);
        area->AddCellAt(c.row, 1);
        EXPECT_EQ(area->RowCount(), 0);
        delete area;
    }
}

TEST_F(AreaLayout, ACellForItemZeroTakesItsHint) {
    TValueData* data = MakeData();
    // Zero is an ordinary ID; the mark of an empty cell is -1.
    data->AddItem(0, "Zero", "This is item zero", "%3.0f");
    TCorvane* area = MakeArea(data);
    area->AddCellAt(0, 0);
    EXPECT_EQ(area->Rows(0)->Cells(0)->ID(), 0);
    EXPECT_EQ(area->Rows(0)->Cells(0)->Hint(), "This is item zero");
}

TEST_F(AreaLayout, SetIdNeedsADataComponent) {
    TValueData* data = MakeData();
    TCorvane* area = MakeArea(data);
    area->AddCellAt(0, 1);
    TValueCell* cell = area->Rows(0)->Cells(0);
    cell->SetID(2);
    EXPECT_EQ(cell->Hint(), "This is the second item");
    area->SetData(nullptr);
    // Without a data component SetID() changes nothing, so both the ID and the hint of item 2
    // remain.
    cell->SetID(1);
    EXPECT_EQ(cell->ID(), 2);
    EXPECT_EQ(cell->Hint(), "This is the second item");
}

TEST_F(AreaLayout, UnbindingKeepsEveryCellsIdAndRebindingShowsThemAgain) {
    TValueData* data = MakeData();
    TCorvane* area = MakeArea(data);
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    area->SetData(nullptr);
    // The IDs must outlive the binding, or binding again would have nothing to show.
    EXPECT_EQ(area->Rows(0)->Cells(0)->ID(), 1);
    EXPECT_EQ(area->Rows(0)->Cells(1)->ID(), 2);
    area->SetData(data);
    EXPECT_EQ(area->Rows(0)->Cells(0)->ID(), 1);
}

TEST_F(AreaLayout, AnEmptyCellPaintsItsBackgroundOnly) {
    TValueData* data = MakeData();
    TCorvane* area = MakeArea(data, 200, 80);
    area->AddCellAt(0, 5);  // not registered: an empty cell
    TValueCell* cell = area->Rows(0)->Cells(0);
    cell->Paint();
    const QImage& surface = cell->Surface();
    // The surface is 8 pixels smaller than the cell each way, here 192 x 72. The loops below
    // sample every seventh pixel of it, which is 308 points.
    ASSERT_EQ(surface.width(), cell->Width() - 8);
    ASSERT_EQ(surface.height(), cell->Height() - 8);
    const QRgb background = ColorToPixel(cell->Color());
    for (int y = 0; y < surface.height(); y += 7)
        for (int x = 0; x < surface.width(); x += 7) ASSERT_EQ(surface.pixel(x, y), background) << x << "," << y;
}

// The hit test over an area 300 x 100 at the window's origin: row 0 holds
// three cells of 100 pixels, row 1 one cell.
TEST_F(AreaLayout, HitTestFindsRowsByYAndCellsByXInsideTheirBorder) {
    TValueData* data = MakeData();
    TCorvane* area = MakeArea(data, 300, 100);
    for (int i = 0; i < 3; ++i) area->AddCellAt(0, 1);
    area->AddCellAt(1, 2);
    struct Case {
        int x, y, row, cell;
        const char* why;
    };
    // The row depends on y alone, so a point left of the area still finds row 0. A row's top pixel
    // line misses: y = 0 and y = 50 find nothing. Cells are shifted to the right: cell 1 starts at
    // x = 100, but 100 to 103 still count as cell 0, 104 as no cell, and 105 is the first column
    // of cell 1.
    const Case cases[] = {
        {50, 0, -1, -1, "top pixel line of row 0"},
        {50, 50, -1, -1, "top pixel line of row 1"},
        {50, 25, 0, 0, "inside cell 0"},
        {4, 25, 0, -1, "fifth column of the first cell"},
        {0, 25, 0, -1, "first column of the first cell"},
        {5, 25, 0, 0, "sixth column of the first cell"},
        {103, 25, 0, 0, "fourth column of cell 1 belongs to cell 0"},
        {100, 25, 0, 0, "first column of cell 1 belongs to cell 0"},
        {104, 25, 0, -1, "fifth column of cell 1"},
        {105, 25, 0, 1, "sixth column of cell 1"},
        {299, 25, 0, 2, "last column of the last cell"},
        {150, 75, 1, 0, "row 1"},
        {150, 99, 1, 0, "last line of row 1"},
        {150, 150, -1, -1, "below the area"},
        {-20, 25, 0, -1, "left of the area, beside row 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Mouse.SetCursorPos(area->ClientToScreen(Point(c.x, c.y)));
        area->GetRowCell();
        EXPECT_EQ(area->RowIndex(), c.row);
        EXPECT_EQ(area->CellIndex(), c.cell);
        // GetRowCell() also stores the screen position it tested, on a miss as well as on a hit.
        EXPECT_EQ(area->CursorPos(), Mouse.CursorPos());
    }
}

TEST_F(AreaLayout, TheAreaIsAWindowedPanelInItsOwner) {
    TCorvane* area = MakeArea(MakeData());
    // MakeArea() passes the window as owner only, so the area itself must have taken it as parent.
    EXPECT_EQ(area->Parent(), window.get());
    EXPECT_EQ(area->Owner(), window.get());
    EXPECT_EQ(area->BevelOuter(), bvNone);
    EXPECT_TRUE(area->ParentColor());
    EXPECT_EQ(area->IniSection(), "Corvane");
    EXPECT_NE(area->PopupMenu(), nullptr);
    EXPECT_TRUE(area->Showing());
}

}  // namespace
}  // namespace corvane_test
