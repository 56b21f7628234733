// What building and freeing a layout costs, counted rather than timed: the
// row layouts a restore runs, the geometry changes its cells go through,
// and the notifications that freeing sends. Each grows with the number of
// rows or cells, never with its square. (Times are in bench/.)
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <set>

#include "tests/components/AreaFixture.h"
#include "vcl/core/SysUtils.h"

namespace corvane_test {
namespace {

// An area that counts its row layouts.
class TCountingArea : public TCorvane {
public:
    using TCorvane::TCorvane;
    int RowLayouts = 0;

protected:
    void Resize() override {
        ++RowLayouts;
        TCorvane::Resize();
    }
};

// Counts the size changes the platform delivers to widgets while it lives.
class ResizeCounter : public QObject {
public:
    ResizeCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~ResizeCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int Resizes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched->isWidgetType()) ++Resizes;
        return false;
    }
};

// Counts what happens to widgets on their way to the screen: widgets moved
// to another parent once made, and moves or size changes of widgets already shown
// (each of those is redrawn where it was and where it goes).
class ShownWidgetCounter : public QObject {
public:
    ShownWidgetCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~ShownWidgetCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int ParentChanges = 0;
    int ChangesWhileShown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        switch (event->type()) {
            case QEvent::Create:
                FMade.insert(watched);
                break;
            case QEvent::ParentChange:
                if (FMade.count(watched)) ++ParentChanges;
                break;
            case QEvent::Show:
                FShown.insert(watched);
                break;
            case QEvent::Move:
            case QEvent::Resize:
                if (FShown.count(watched)) ++ChangesWhileShown;
                break;
            default:
                break;
        }
        return false;
    }

private:
    std::set<QObject*> FMade;
    std::set<QObject*> FShown;
};

// A component that counts, into a variable that outlives it, the removals
// of other components it is told of.
class TRemovalCounter : public TComponent {
public:
    TRemovalCounter(TComponent* owner, int& removals) : TComponent(owner), FRemovals(removals) {}

protected:
    void Notification(TComponent* component, TOperation operation) override {
        if (operation == opRemove && component != this) ++FRemovals;
        TComponent::Notification(component, operation);
    }

private:
    int& FRemovals;
};

class LayoutCost : public AreaFixture {
protected:
    static std::string Path() { return ChangeFileExt(ExecutablePath(), ".ini"); }

    // A stored layout of rows x columns cells showing item 1.
    static void StoreLayout(int rows, int columns) {
        std::string value;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) value += (value.empty() ? "" : " ") + std::to_string(r) + ".1";
        WriteFile(Path(), "[Area1]\nItems=" + value + "\n");
    }

    TCountingArea* MakeCountingArea(int width, int height) {
        auto* area = new TCountingArea(window.get());
        area->SetBounds(0, 0, width, height);
        area->SetData(MakeData());
        area->SetIniSection("Area1");
        DrainEvents();
        area->RowLayouts = 0;
        return area;
    }
};

// Restoring many rows lays them out once, not once per row added.
TEST_F(LayoutCost, ARestoreLaysTheRowsOutOnce) {
    for (int rows : {10, 300}) {
        SCOPED_TRACE(rows);
        StoreLayout(rows, 1);
        TCountingArea* area = MakeCountingArea(300, 600);
        area->RestoreItems();
        ASSERT_EQ(area->RowCount(), rows);
        EXPECT_EQ(area->RowLayouts, 1);
        // Laid out as row by row would have laid them: equal shares, the
        // last row taking the rest.
        for (int r = 0; r + 1 < rows; ++r) ASSERT_EQ(area->Rows(r)->Height(), 600 / rows) << r;
        EXPECT_EQ(area->Rows(rows - 1)->BoundsRect().Bottom, 600);
        delete area;
    }
}

// A command is one layout too: AddCellAt making many rows at once, and
// each of the menu's row commands.
TEST_F(LayoutCost, EachCommandLaysTheRowsOutOnce) {
    TCountingArea* area = MakeCountingArea(300, 600);
    area->AddCellAt(200, 1);
    ASSERT_EQ(area->RowCount(), 201);
    EXPECT_EQ(area->RowLayouts, 1);
    area->AddRow(area);
    EXPECT_EQ(area->RowLayouts, 2);
    area->DeleteRow(area);
    EXPECT_EQ(area->RowLayouts, 3);
    EXPECT_EQ(area->RowCount(), 201);
}

// Each cell of a restored row changes its size a few times, however many
// cells the row has (laying the row out again for every cell added made
// it a number of times that grew with the row).
TEST_F(LayoutCost, ARestoredRowsCellsChangeSizeAFewTimesEach) {
    for (int cells : {20, 80}) {
        SCOPED_TRACE(cells);
        StoreLayout(1, cells);
        TCountingArea* area = MakeCountingArea(8 * 80, 60);
        ResizeCounter counter;
        area->RestoreItems();
        DrainEvents();
        TValueRow* row = area->Rows(0);
        ASSERT_EQ(row->CellCount(), cells);
        EXPECT_LE(counter.Resizes, 3 * (cells + 2));
        for (int c = 0; c + 1 < cells; ++c) ASSERT_EQ(row->Cells(c)->Width(), row->Width() / cells) << c;
        EXPECT_EQ(row->Cells(cells - 1)->BoundsRect().Right, row->ClientWidth());
        delete area;
    }
}

// The rows and cells of a restore into a shown area are made in their
// parents' widgets and laid out before they are shown: none is moved to
// another parent, and none is moved or sized once on the screen.
TEST_F(LayoutCost, ARestoreShowsEachCellOnceInItsPlace) {
    StoreLayout(3, 40);
    TCountingArea* area = MakeCountingArea(8 * 40, 90);
    ShownWidgetCounter counter;
    area->RestoreItems();
    DrainEvents();
    ASSERT_EQ(area->RowCount(), 3);
    EXPECT_EQ(counter.ParentChanges, 0);
    EXPECT_EQ(counter.ChangesWhileShown, 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 40; ++c) ASSERT_TRUE(area->Rows(r)->Cells(c)->Widget()->isVisible()) << r << "." << c;
    EXPECT_EQ(area->Rows(2)->Cells(39)->BoundsRect().Right, area->Rows(2)->ClientWidth());
    delete area;
}

// Freeing an area tells no one of each cell's end who is going with it:
// telling every remaining sibling of every cell freed was a number of
// notifications that grew with the square of the row. A live owner still
// passes a removal down to what it owns, as the VCL does.
TEST_F(LayoutCost, FreeingARowTellsWhatGoesWithItNothingOfEachCell) {
    StoreLayout(2, 200);
    TCountingArea* area = MakeCountingArea(300, 60);
    area->RestoreItems();
    // A focused area marks its focus cell and asks to hear of its end; this
    // test counts only what freeing the row itself passes on.
    area->Widget()->clearFocus();
    ASSERT_FALSE(area->Focused());
    int inFirstRow = 0, inSecondRow = 0;
    new TRemovalCounter(area->Rows(0), inFirstRow);
    new TRemovalCounter(area->Rows(1), inSecondRow);
    delete area->Rows(0);
    EXPECT_EQ(inFirstRow, 0) << "told of its own row's cells while they all go";
    EXPECT_EQ(inSecondRow, 1) << "told of the row freed beside its own";
    delete area;
    EXPECT_EQ(inSecondRow, 1);
}

}  // namespace
}  // namespace corvane_test
