// A form designed in Qt Designer with a CorvaneWidget, compiled by uic
// (fixtures/ValuesForm.ui): the properties set in Designer reach the area,
// and the area works in the form's layout.
#include <gtest/gtest.h>
#include <QCursor>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include "components/untCorvane.h"
#include "tests/support/TestSupport.h"
#include "ui_ValuesForm.h"

namespace {

using namespace untCorvane;

TEST(UiForm, TheDesignedPropertiesReachTheAreaAndTheAreaWorksInTheForm) {
    corvane_test::RemoveOwnSettingsFile();
    QWidget form;
    Ui::ValuesForm ui;
    ui.setupUi(&form);
    TCorvane* area = ui.values->area();
    EXPECT_EQ(area->IniSection(), "Processor");
    EXPECT_EQ(area->BevelOuter(), bvRaised);
    EXPECT_EQ(area->BevelInner(), bvLowered);
    EXPECT_EQ(area->BevelWidth(), 2);
    EXPECT_EQ(area->BorderStyle(), bsSingle);
    EXPECT_EQ(area->BorderWidth(), 3);
    // A form made by uic runs with the area's run-time behaviour.
    EXPECT_NE(area->PopupMenu(), nullptr);

    TValueData data(nullptr);
    data.AddItem(1, "Load", "Processor load in per cent", "%3.0f");
    ui.values->setData(&data);
    area->AddCellAt(0, 1);
    form.show();
    form.resize(700, 500);
    corvane_test::DrainEvents();
    EXPECT_EQ(area->Width(), ui.values->width());
    EXPECT_EQ(area->Height(), ui.values->height());
    data.SetData(1, 75.0);

    bool opened = false;
    QTimer::singleShot(0, &form, [&] {
        for (int i = 0; i < area->ComponentCount(); ++i)
            if (auto* dialog = dynamic_cast<TfrmValueOptions*>(area->Components(i))) {
                opened = true;
                dialog->SetModalResult(mrCancel);
            }
    });
    TValueCell* cell = area->Rows(0)->Cells(0);
    const QPoint at(30, 30);
    QCursor::setPos(cell->Widget()->mapToGlobal(at));
    QTest::mouseDClick(cell->Widget(), Qt::LeftButton, Qt::NoModifier, at);
    corvane_test::DrainEvents();
    EXPECT_TRUE(opened);
    corvane_test::RemoveOwnSettingsFile();
}

}  // namespace
