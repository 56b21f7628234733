#include <gtest/gtest.h>

#include <memory>

#include "tests/components/AreaFixture.h"

namespace corvane_test {
namespace {

// Counts how often the data component asks the area to repaint.
class CountingArea : public TCorvane {
public:
    using TCorvane::TCorvane;
    void Update() override {
        ++updates;
        // The base call stays in, so a counted area still does its normal update work.
        TCorvane::Update();
    }
    int updates = 0;
};

TEST(ValueItem, DefaultAndEmptyItemsDiffer) {
    TValueData data(nullptr);
    data.AddItem(7, "Seven", "Hint", "%3.0f");
    const TValueItem item = data.GetItem(7);
    EXPECT_EQ(item.ID, 7);
    EXPECT_EQ(item.Caption, "Seven");
    EXPECT_EQ(item.Minimum, 0.0);
    EXPECT_EQ(item.Maximum, 200.0);
    EXPECT_EQ(item.Step, 25.0);
    EXPECT_EQ(item.Options.ToBits(), 191);
    for (double h : item.History) EXPECT_EQ(h, 0.0);

    // ID 8 was never added. The lookup returns a blank item marked by ID -1, and its scale is 0
    // rather than the default 200, so a caller has to check the ID before using the scale.
    const TValueItem empty = data.GetItem(8);
    EXPECT_EQ(empty.ID, -1);
    EXPECT_TRUE(empty.Caption.empty() && empty.Hint.empty() && empty.DisplayFormat.empty());
    EXPECT_EQ(empty.Maximum, 0.0);
    EXPECT_EQ(empty.Step, 0.0);
    EXPECT_TRUE(empty.Options.Empty());
}

// Every field of the two fixed records, the ones the test above leaves out
// too: a default written in one place only must still reach both records.
TEST(ValueItem, DefaultAndEmptyItemsHoldEveryField) {
    TValueData data(nullptr);
    data.AddItem(0, "", "", "");
    struct Case {
        const char* name;
        TValueItem item;
        Integer id;
        double maximum, step;
        unsigned options;
    };
    const Case cases[] = {
        {"default item", data.GetItem(0), 0, 200.0, 25.0, 191},
        {"empty item", data.GetItem(5), -1, 0.0, 0.0, 0},
        {"record made without arguments", TValueItem(), -1, 0.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item.ID, c.id);
        EXPECT_TRUE(c.item.Caption.empty() && c.item.Hint.empty() && c.item.DisplayFormat.empty());
        EXPECT_EQ(c.item.Value, 0.0);
        EXPECT_EQ(c.item.Minimum, 0.0);
        EXPECT_EQ(c.item.Maximum, c.maximum);
        EXPECT_EQ(c.item.Step, c.step);
        for (double h : c.item.History) EXPECT_EQ(h, 0.0);
        EXPECT_EQ(c.item.Average, 0.0);
        EXPECT_EQ(c.item.Options.ToBits(), c.options);
    }
}

TEST(ValueItem, CopiesShareNothing) {
    TValueData data(nullptr);
    data.AddItem(1, "First", "Hint", "%3.0f");
    // Held as a caller may hold it: should GetItem hand out the stored item
    // rather than a copy, the changes below would show through.
    const TValueItem& held = data.GetItem(1);
    TValueItem copy = data.GetItem(1);
    copy.Caption = "Changed";
    copy.History[3] = 99.0;
    EXPECT_EQ(data.GetItem(1).Caption, "First");
    EXPECT_EQ(data.GetItem(1).History[3], 0.0);

    // The stored item changes: samples arrive, the item is registered anew.
    data.SetData(1, 42.0);
    data.AddItem(1, "Renamed", "Other hint", "%1.0f");
    EXPECT_EQ(held.Caption, "First");
    EXPECT_EQ(held.DisplayFormat, "%3.0f");
    EXPECT_EQ(held.Value, 0.0);
    EXPECT_EQ(held.History[24], 0.0);
    EXPECT_EQ(copy.History[24], 0.0);

    // What SetItem stores is its own: the item it was given may change.
    TValueItem given = data.GetItem(1);
    given.Maximum = 500.0;
    given.History[0] = 5.0;
    // The values at the time of this call are what count: Maximum 500 and History[0] 5 are stored,
    // while the edits below touch only the local item.
    data.SetItem(1, given);
    given.Maximum = 1.0;
    given.Caption = "Later";
    given.History.fill(7.0);
    const TValueItem stored = data.GetItem(1);
    EXPECT_EQ(stored.Maximum, 500.0);
    EXPECT_EQ(stored.Caption, "Renamed");
    EXPECT_EQ(stored.History[0], 5.0);
    EXPECT_EQ(stored.History[1], 0.0);
}

TEST(ValueData, SamplesShiftHistoryAndAverageOnlyPositiveEntries) {
    TValueData data(nullptr);
    data.AddItem(1, "First", "", "%3.0f");
    // The newest sample goes in at index 24 and the older ones move down, so these four end up at
    // 21 to 24. Only 10 and 20 are above zero, which gives (10 + 20) / 2 = 15. Dividing by all 25
    // entries would give 1.
    for (double v : {10.0, 20.0, 0.0, -5.0}) data.SetData(1, v);
    const TValueItem item = data.GetItem(1);
    EXPECT_EQ(item.Value, -5.0);
    EXPECT_EQ(item.History[21], 10.0);
    EXPECT_EQ(item.History[22], 20.0);
    EXPECT_EQ(item.History[23], 0.0);
    EXPECT_EQ(item.History[24], -5.0);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(item.History[i], 0.0);
    EXPECT_EQ(item.Average, 15.0);
}

TEST(ValueData, AverageFallsBackToTheSampleWhenNothingIsAboveZero) {
    TValueData data(nullptr);
    data.AddItem(1, "First", "", "%3.0f");
    data.SetData(1, 4.0);
    // Clear fills the history with -1, not 0, and drops the earlier 4.0, so no old entry can enter
    // a later average.
    data.Clear();
    TValueItem item = data.GetItem(1);
    EXPECT_EQ(item.Value, 0.0);
    EXPECT_EQ(item.Average, 0.0);
    for (double h : item.History) EXPECT_EQ(h, -1.0);
    EXPECT_EQ(item.Maximum, 200.0) << "Clear keeps the scale";

    // The history now holds 24 times -1 and one -3. With no entry above zero there is nothing to
    // divide by, so the average is the sample itself.
    data.SetData(1, -3.0);
    item = data.GetItem(1);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(item.History[i], -1.0);
    EXPECT_EQ(item.History[24], -3.0);
    EXPECT_EQ(item.Average, -3.0);
    // This is the only positive entry, so the average is 6 / 1 and the -3 before it has no weight.
    data.SetData(1, 6.0);
    EXPECT_EQ(data.GetItem(1).Average, 6.0);

    TValueData zeros(nullptr);
    zeros.AddItem(1, "", "", "%3.0f");
    // 25 samples replace the whole history, so the fallback is also tried with nothing but real
    // zeros.
    for (int i = 0; i < 25; ++i) zeros.SetData(1, 0.0);
    EXPECT_EQ(zeros.GetItem(1).Average, 0.0);
}

TEST(ValueData, AddingAnIdAgainResetsItInPlace) {
    TValueData data(nullptr);
    data.AddItem(1, "First", "", "%3.0f");
    data.AddItem(2, "Second", "", "%2.1f");
    data.SetData(1, 50.0);
    TValueItem changed = data.GetItem(1);
    changed.Maximum = 10.0;
    // Moves the maximum away from its default, so that the 200 expected below can come only from
    // the second AddItem.
    data.SetItem(1, changed);
    data.AddItem(1, "Again", "New hint", "%1.0f");
    ASSERT_EQ(data.CountItems(), 2);
    EXPECT_EQ(data.IndexToID(1), 1);
    EXPECT_EQ(data.IndexToID(2), 2);
    const TValueItem item = data.GetItem(1);
    EXPECT_EQ(item.Caption, "Again");
    EXPECT_EQ(item.Hint, "New hint");
    EXPECT_EQ(item.Value, 0.0);
    EXPECT_EQ(item.Maximum, 200.0);
}

TEST(ValueData, IndexToIdOutsideTheListIsMinusOne) {
    TValueData data(nullptr);
    data.AddItem(5, "", "", "");
    data.AddItem(3, "", "", "");
    // Positions count from 1 and follow the order of adding, not the IDs: 5 comes before 3.
    EXPECT_EQ(data.IndexToID(0), -1);
    EXPECT_EQ(data.IndexToID(1), 5);
    EXPECT_EQ(data.IndexToID(2), 3);
    EXPECT_EQ(data.IndexToID(3), -1);
    EXPECT_EQ(data.IndexToID(-7), -1);
}

TEST(ValueData, UnregisteredIdsChangeNothing) {
    TValueData data(nullptr);
    data.AddItem(1, "First", "", "%3.0f");
    TValueItem stranger = data.GetItem(1);
    stranger.ID = 9;
    data.SetItem(9, stranger);
    EXPECT_FALSE(data.ValidID(9));
    EXPECT_EQ(data.CountItems(), 1);
}

using ValueDataAreas = AreaFixture;

TEST_F(ValueDataAreas, SamplesRepaintBoundAreasButUnknownIdsDoNot) {
    TValueData* data = MakeData();
    auto* area = new CountingArea(window.get());
    area->SetData(data);
    // Binding may itself call Update, so the count is taken afterwards and the checks compare
    // against it.
    const int afterBinding = area->updates;
    data->SetData(1, 5.0);
    EXPECT_EQ(area->updates, afterBinding + 1);
    data->SetData(42, 5.0);
    EXPECT_EQ(area->updates, afterBinding + 1);
    data->Clear();
    EXPECT_EQ(area->updates, afterBinding + 2);
    data->AddItem(3, "", "", "");
    data->SetItem(3, data->GetItem(3));
    EXPECT_EQ(area->updates, afterBinding + 2) << "AddItem and SetItem repaint nothing";
}

TEST_F(ValueDataAreas, SlotsAreReusedLowestFirstAndNeverShrink) {
    TValueData* data = MakeData();
    TCorvane* a = MakeArea(data);
    TCorvane* b = MakeArea(data);
    ASSERT_EQ(data->AreaSlotCount(), 2);
    // Unbinding empties slot 0 but does not close the gap, so b keeps slot 1.
    a->SetData(nullptr);
    EXPECT_EQ(data->AreaSlot(0), nullptr);
    EXPECT_EQ(data->AreaSlotCount(), 2);
    TCorvane* c = MakeArea(data);
    EXPECT_EQ(data->AreaSlot(0), c);
    EXPECT_EQ(data->AreaSlot(1), b);
    data->AddArea(c);
    EXPECT_EQ(data->AreaSlotCount(), 2) << "an area stands in one slot only";
    // The area a gave up its slot when it was unbound, so removing it again finds nothing to
    // clear.
    data->DelArea(a);
    EXPECT_EQ(data->AreaSlotCount(), 2);
}

TEST_F(ValueDataAreas, UpdateAreasRepaintsInSlotOrder) {
    TValueData* data = MakeData();
    std::vector<TCorvane*> order;
    struct OrderArea : TCorvane {
        OrderArea(TComponent* owner, std::vector<TCorvane*>* log) : TCorvane(owner), log(log) {}
        void Update() override {
            // Records the call instead of passing it to the base class, so the log shows just who
            // was called and when.
            if (log) log->push_back(this);
        }
        std::vector<TCorvane*>* log;
    };
    auto* a = new OrderArea(window.get(), &order);
    auto* b = new OrderArea(window.get(), &order);
    a->SetData(data);
    b->SetData(data);
    // Frees slot 0 for c. Slot order is then c, b although b was created first, which tells the
    // two orders apart.
    a->SetData(nullptr);
    auto* c = new OrderArea(window.get(), &order);
    c->SetData(data);
    // Drops whatever the binding steps logged, leaving only the calls made by UpdateAreas.
    order.clear();
    data->UpdateAreas();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], c);
    EXPECT_EQ(order[1], b);
}

TEST_F(ValueDataAreas, FreeingTheDataUnbindsEveryAreaButCellsKeepTheirIds) {
    TValueData* data = MakeData();
    TCorvane* first = MakeArea(data);
    TCorvane* second = MakeArea(data);
    first->AddCellAt(0, 1);
    second->AddCellAt(0, 2);
    // The areas outlive the data here, so its destructor has to reset their pointers, or they
    // would keep pointing at freed memory.
    delete data;
    EXPECT_EQ(first->Data(), nullptr);
    EXPECT_EQ(second->Data(), nullptr);
    // The cells painted as empty when they were unbound, but they still
    // know their items, so binding again shows them.
    EXPECT_EQ(first->Rows(0)->Cells(0)->ID(), 1);
    EXPECT_EQ(second->Rows(0)->Cells(0)->ID(), 2);
    TValueData* again = MakeData();
    first->SetData(again);
    EXPECT_EQ(again->AreaSlot(0), first);
}

TEST_F(ValueDataAreas, FreeingAnAreaUnregistersIt) {
    TValueData* data = MakeData();
    TCorvane* area = MakeArea(data);
    delete area;
    EXPECT_EQ(data->AreaSlot(0), nullptr);
    // Slot 0 is still there but null, so the pass over the slots has to skip it.
    data->SetData(1, 3.0);  // must not reach the freed area
}

}  // namespace
}  // namespace corvane_test
