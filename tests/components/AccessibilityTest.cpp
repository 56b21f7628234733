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
    if (event->type() == QAccessible::TextUpdated)
        value = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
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

    // The texts reported as changed for a control.
    std::vector<QString> TextChanges(TControl* control) const {
        std::vector<QString> texts;
        for (const Reported& r : reported)
            if (r.object == control->Widget() && r.type == QAccessible::TextUpdated)
                texts.push_back(r.value.toString());
        return texts;
    }

    TValueData* data = nullptr;
    TCorvane* area = nullptr;
};

TEST_F(Accessibility, TheTreeNamesEveryCellWithItsCaptionAndTheDigitsItShows) {
    area->AddCellAt(0, 1);
    area->AddCellAt(0, -1);
    area->AddCellAt(1, 2);
    area->AddRow(area);
    data->SetData(1, 150);
    data->SetData(2, 42.25);

    QAccessibleInterface* top = Of(area);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->role(), QAccessible::Grouping);
    EXPECT_EQ(top->text(QAccessible::Name), "Values, 3 rows, 3 cells");
    ASSERT_EQ(top->childCount(), 3);
    struct Expected {
        int row, cell;
        QString name, description, shown;
    };
    const Expected cells[] = {
        {0, 0, "First", "This is the first item", "150"},
        {0, 1, "Empty", "", ""},
        {1, 0, "Second", "This is the second item", "42.3"},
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
        // Read-only text: heard as its name and the digits as drawn, with
        // nothing a reader would offer to raise or lower.
        EXPECT_EQ(cell->role(), QAccessible::EditableText);
        EXPECT_TRUE(cell->state().readOnly);
        EXPECT_EQ(cell->text(QAccessible::Name), e.name);
        EXPECT_EQ(cell->text(QAccessible::Description), e.description);
        EXPECT_EQ(cell->text(QAccessible::Value), e.shown);
        EXPECT_EQ(cell->valueInterface(), nullptr);
        QAccessibleTextInterface* text = cell->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, -1), e.shown);
        EXPECT_EQ(text->characterCount(), e.shown.size());
    }
    QAccessibleInterface* emptyRow = top->child(2);
    EXPECT_EQ(emptyRow->childCount(), 0);
    EXPECT_EQ(emptyRow->text(QAccessible::Description), "Empty: press the Menu key to add a cell");
}

// An empty area says how the keyboard fills it; its name counts what it
// holds.
TEST_F(Accessibility, TheAreaIsNamedByWhatItHolds) {
    QAccessibleInterface* top = Of(area);
    EXPECT_EQ(top->text(QAccessible::Name), "Values, empty");
    EXPECT_EQ(top->text(QAccessible::Description), "Empty: press the Menu key to add a row");
    area->AddCellAt(0, 1);
    EXPECT_EQ(top->text(QAccessible::Name), "Values, 1 row, 1 cell");
    EXPECT_EQ(top->text(QAccessible::Description), "");
    area->AddCellAt(0, 2);
    area->AddCellAt(1, 2);
    EXPECT_EQ(top->text(QAccessible::Name), "Values, 2 rows, 3 cells");
}

// The text follows the cell: a changed value and a display format the
// format routine rejects (no digits drawn, no text); an empty cell drops the
// hint of the item it showed.
TEST_F(Accessibility, TheTextFollowsTheCell) {
    area->AddCellAt(0, 1);
    TValueCell* cell = area->Rows(0)->Cells(0);
    QAccessibleInterface* iface = Of(cell);
    TValueItem item = data->GetItem(1);
    item.Value = 7;
    data->SetItem(1, item);
    EXPECT_EQ(iface->text(QAccessible::Value), "7");
    EXPECT_EQ(iface->textInterface()->text(0, -1), "7");
    item.DisplayFormat = "%d";
    data->SetItem(1, item);
    EXPECT_EQ(iface->text(QAccessible::Value), "");
    area->SelectCell(0, 0);
    area->ChangeCell(area);
    EXPECT_EQ(iface->text(QAccessible::Name), "Empty");
    EXPECT_EQ(iface->text(QAccessible::Description), "");
    EXPECT_EQ(iface->textInterface()->text(0, -1), "");
}

// However fast samples arrive, the focus cell reports its text at once and
// then at most once per interval, the last text winning; cells the keyboard
// is not on report nothing.
TEST_F(Accessibility, OnlyTheFocusCellReportsItsChangesAtMostOncePerInterval) {
    area->AddCellAt(0, 1);
    area->AddCellAt(0, 2);
    area->SetFocus();
    DrainEvents();
    ASSERT_TRUE(area->Focused());
    area->SetFocusCell(0, 0);
    TValueCell* first = area->Rows(0)->Cells(0);
    TValueCell* second = area->Rows(0)->Cells(1);
    QTest::qWait(static_cast<int>(AccessibleValueInterval.count()) + 50);
    reported.clear();
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= 200; ++i) data->SetData(1, i);
    data->SetData(2, 5);
    ASSERT_EQ(TextChanges(first).size(), 1u);
    EXPECT_EQ(TextChanges(first)[0], "1") << "the first change goes at once";

    // The changes in between are gathered into one report with the last.
    ASSERT_TRUE(QTest::qWaitFor([&] { return TextChanges(first).size() == 2; }, 5000));
    EXPECT_GE(clock.elapsed(), AccessibleValueInterval.count());
    EXPECT_EQ(TextChanges(first)[1], "200");

    // Nothing more comes while nothing changes, and nothing at all from the
    // cell the keyboard is not on.
    QTest::qWait(static_cast<int>(2 * AccessibleValueInterval.count()));
    EXPECT_EQ(TextChanges(first).size(), 2u);
    for (const Reported& r : reported) EXPECT_NE(r.object, second->Widget()) << "event " << r.type;
    EXPECT_EQ(Of(second)->text(QAccessible::Value), "5.0") << "a reader still finds its text when it asks";

    // Moved to the second cell, the keyboard hears that one.
    area->SetFocusCell(0, 1);
    QTest::qWait(static_cast<int>(AccessibleValueInterval.count()) + 50);
    reported.clear();
    data->SetData(2, 6);
    data->SetData(1, 7);
    ASSERT_EQ(TextChanges(second).size(), 1u);
    EXPECT_EQ(TextChanges(second)[0], "6.0");
    EXPECT_TRUE(TextChanges(first).empty());
}

// The focus cell changed to another item reports its new name and text.
TEST_F(Accessibility, ACellChangedToAnotherItemReportsItsNameAndText) {
    area->AddCellAt(0, 1);
    data->SetData(2, 7);
    area->SetFocus();
    DrainEvents();
    area->SetFocusCell(0, 0);
    TValueCell* cell = area->Rows(0)->Cells(0);
    QTest::qWait(static_cast<int>(AccessibleValueInterval.count()) + 50);
    reported.clear();
    // What Change cell does with the entry for item 2.
    cell->SetID(2);
    area->Update();
    std::vector<QAccessible::Event> types;
    for (const Reported& r : reported)
        if (r.object == cell->Widget()) types.push_back(r.type);
    EXPECT_EQ(types, (std::vector<QAccessible::Event>{QAccessible::NameChanged, QAccessible::TextUpdated}));
    EXPECT_EQ(Of(cell)->text(QAccessible::Name), "Second");
    EXPECT_EQ(TextChanges(cell).at(0), "7.0");
}

// A cell freed while its report waits is not reported.
TEST_F(Accessibility, AFreedCellReportsNothing) {
    area->AddCellAt(0, 1);
    area->SetFocus();
    DrainEvents();
    area->SetFocusCell(0, 0);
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
