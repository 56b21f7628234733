#include <QtGui/private/qguiapplication_p.h>
#include <gtest/gtest.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QElapsedTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <vector>

#include "tests/components/AreaFixture.h"

namespace corvane_test {
namespace {

struct Reported {
    QObject* object;
    QAccessible::Event type;
    QVariant value;
};

std::vector<Reported> reported;

void Record(QAccessibleEvent* event) {
    QVariant value;
    if (event->type() == QAccessible::ValueChanged) value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    reported.push_back({event->object(), event->type(), value});
}

// The platform's accessibility, on as when a screen reader runs; events
// reach the update handler only then.
void SetAccessibilityActive(bool active) {
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(platform, nullptr);
    platform->setActive(active);
    ASSERT_EQ(QAccessible::isActive(), active);
}

// What a screen reader sees: the interfaces of the area's widgets, with the
// events they report caught by an update handler in place of the desktop's
// accessibility bus.
class Accessibility : public AreaFixture {
protected:
    void SetUp() override {
        AreaFixture::SetUp();
        reported.clear();
        QAccessible::installUpdateHandler(&Record);
        SetAccessibilityActive(true);
        data = MakeData();
        area = MakeArea(data, 300, 100);
    }
    void TearDown() override {
        SetAccessibilityActive(false);
        QAccessible::installUpdateHandler(nullptr);
        AreaFixture::TearDown();
    }

    static QAccessibleInterface* Of(TControl* control) {
        return QAccessible::queryAccessibleInterface(control->Widget());
    }

    // The values reported as changed for a control.
    std::vector<QVariant> ValueChanges(TControl* control) const {
        std::vector<QVariant> values;
        for (const Reported& r : reported)
            if (r.object == control->Widget() && r.type == QAccessible::ValueChanged) values.push_back(r.value);
        return values;
    }

    TValueData* data = nullptr;
    TCorvane* area = nullptr;
};

TEST_F(Accessibility, TheTreeNamesEveryCellWithItsCaptionAndValue) {
    area->AddCellAt(0, 1);
    area->AddCellAt(0, -1);
    area->AddCellAt(1, 2);
    area->AddRow(area);
    data->SetData(1, 150);
    data->SetData(2, 42.25);

    QAccessibleInterface* top = Of(area);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->role(), QAccessible::Grouping);
    ASSERT_EQ(top->childCount(), 3);
    struct Expected {
        int row, cell;
        QString name, description, value;
        bool hasValue;
        double current, minimum, maximum;
    };
    const Expected cells[] = {
        {0, 0, "First", "This is the first item", "150", true, 150, 0, 200},
        {0, 1, "Empty", "", "", false, 0, 0, 0},
        {1, 0, "Second", "This is the second item", "42.3", true, 42.25, 0, 200},
    };
    for (const Expected& e : cells) {
        SCOPED_TRACE(e.name.toStdString());
        QAccessibleInterface* row = top->child(e.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::Row);
        EXPECT_EQ(row->text(QAccessible::Name), QString("Row %1").arg(e.row + 1));
        QAccessibleInterface* cell = row->child(e.cell);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell, Of(area->Rows(e.row)->Cells(e.cell))) << "the tree leads to the cell's own interface";
        EXPECT_EQ(cell->role(), QAccessible::ProgressBar);
        EXPECT_EQ(cell->text(QAccessible::Name), e.name);
        EXPECT_EQ(cell->text(QAccessible::Description), e.description);
        EXPECT_EQ(cell->text(QAccessible::Value), e.value);
        QAccessibleValueInterface* value = cell->valueInterface();
        ASSERT_EQ(value != nullptr, e.hasValue);
        if (!value) continue;
        EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), e.current);
        EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), e.minimum);
        EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), e.maximum);
    }
    QAccessibleInterface* emptyRow = top->child(2);
    EXPECT_EQ(emptyRow->childCount(), 0);
    EXPECT_EQ(emptyRow->text(QAccessible::Description), "Right click to add a cell");
}

// The description follows the cell: a changed item, a changed range and a
// display format the format routine rejects (no digits drawn, no value
// text).
TEST_F(Accessibility, TheDescriptionFollowsTheCell) {
    area->AddCellAt(0, 1);
    TValueCell* cell = area->Rows(0)->Cells(0);
    QAccessibleInterface* iface = Of(cell);
    TValueItem item = data->GetItem(1);
    item.Minimum = -10;
    item.Maximum = 10;
    item.Value = 7;
    data->SetItem(1, item);
    EXPECT_DOUBLE_EQ(iface->valueInterface()->minimumValue().toDouble(), -10);
    EXPECT_DOUBLE_EQ(iface->valueInterface()->maximumValue().toDouble(), 10);
    EXPECT_EQ(iface->text(QAccessible::Value), "7");
    item.DisplayFormat = "%d";
    data->SetItem(1, item);
    EXPECT_EQ(iface->text(QAccessible::Value), "");
    area->SelectCell(0, 0);
    area->ChangeCell(area);
    EXPECT_EQ(iface->text(QAccessible::Name), "Empty");
    EXPECT_EQ(iface->valueInterface(), nullptr);
}

// However fast samples arrive, a cell reports its value at once and then
// at most once per interval, the last value winning.
TEST_F(Accessibility, ValueChangesAreReportedAtMostOncePerIntervalWithTheLastValue) {
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    TValueCell* first = area->Rows(0)->Cells(0);
    TValueCell* second = area->Rows(0)->Cells(1);
    // The new cells have told their items; the samples come later.
    QTest::qWait(static_cast<int>(AccessibleValueInterval.count()) + 50);
    reported.clear();
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= 200; ++i) data->SetData(1, i);
    data->SetData(2, 5);
    ASSERT_EQ(ValueChanges(first).size(), 1u);
    EXPECT_EQ(ValueChanges(first)[0].toDouble(), 1.0) << "the first change goes at once";
    EXPECT_EQ(ValueChanges(second).size(), 1u) << "each cell keeps its own interval";

    // The changes in between are gathered into one report with the last.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ValueChanges(first).size() == 2; }, 5000));
    EXPECT_GE(clock.elapsed(), AccessibleValueInterval.count());
    EXPECT_EQ(ValueChanges(first)[1].toDouble(), 200.0);
    EXPECT_EQ(ValueChanges(second).size(), 1u) << "a cell shows nothing new on repaints of an unchanged value";

    // Nothing more comes while nothing changes.
    QTest::qWait(static_cast<int>(2 * AccessibleValueInterval.count()));
    EXPECT_EQ(ValueChanges(first).size(), 2u);
}

// A cell that shows another item reports its new name and value.
TEST_F(Accessibility, ACellChangedToAnotherItemReportsItsNameAndValue) {
    area->AddCellAt(0, 1);
    data->SetData(2, 7);
    TValueCell* cell = area->Rows(0)->Cells(0);
    QTest::qWait(static_cast<int>(AccessibleValueInterval.count()) + 50);
    reported.clear();
    // What Change cell does with the entry for item 2.
    cell->SetID(2);
    area->Update();
    std::vector<QAccessible::Event> types;
    for (const Reported& r : reported)
        if (r.object == cell->Widget()) types.push_back(r.type);
    EXPECT_EQ(types, (std::vector<QAccessible::Event>{QAccessible::NameChanged, QAccessible::ValueChanged}));
    EXPECT_EQ(Of(cell)->text(QAccessible::Name), "Second");
    EXPECT_EQ(ValueChanges(cell).at(0).toDouble(), 7.0);
}

// A cell freed while its report waits is not reported.
TEST_F(Accessibility, AFreedCellReportsNothing) {
    area->AddCellAt(0, 1);
    TValueCell* cell = area->Rows(0)->Cells(0);
    QObject* widget = cell->Widget();
    data->SetData(1, 1);
    data->SetData(1, 2);  // waits for the interval
    area->SelectCell(0, 0);
    area->DeleteCell(area);
    const size_t before = reported.size();
    QTest::qWait(static_cast<int>(2 * AccessibleValueInterval.count()));
    for (size_t i = before; i < reported.size(); ++i)
        EXPECT_NE(reported[i].object, widget) << "event " << reported[i].type;
}

// The focus cell is the focused part of the area for a screen reader too.
TEST_F(Accessibility, TheFocusCellIsReportedAsFocused) {
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    area->SetFocus();
    DrainEvents();
    ASSERT_TRUE(area->Focused());
    area->SetFocusCell(0, 1);
    TValueCell* second = area->Rows(0)->Cells(1);
    EXPECT_TRUE(Of(second)->state().focused);
    EXPECT_FALSE(Of(area->Rows(0)->Cells(0))->state().focused);
    bool focusReported = false;
    for (const Reported& r : reported)
        if (r.object == second->Widget() && r.type == QAccessible::Focus) focusReported = true;
    EXPECT_TRUE(focusReported);
}

}  // namespace
}  // namespace corvane_test
