// The options dialog opened by a double click on a cell of the real form:
// what OK keeps, what Cancel, Esc and closing the window put back.
#include <gtest/gtest.h>
#include <QApplication>
#include <QColorDialog>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include "tests/demo/DemoFixture.h"
#include "vcl/forms/Forms.h"

namespace corvane_test {
namespace {

// Area 1 restores row 0 with cells for items 1 and 2 and row 1 with an
// empty cell; the menu adds row 2 without cells.
class DemoOptions : public DemoForm {
protected:
    void SetUp() override {
        DemoForm::SetUp();
        WriteSettings("[Area1]\nItems=0.1 0.2 1.-1\n");
        Start();
        ClickButton(form->btnData);
        ClickButton(form->btn1);
        ClickButton(form->btn2);
        area = form->Area1();
        data = form->Data();
        ASSERT_TRUE(ChooseFromMenu(form, area->Rows(1), 50, 10, "0"));
        ASSERT_EQ(area->RowCount(), 3);
        DragScrollBar(form->ScrollBar1, 120);
        DragScrollBar(form->ScrollBar2, 50);
    }

    TValueCell* Cell(int row, int cell) const { return area->Rows(row)->Cells(cell); }

    TCorvane* area = nullptr;
    TValueData* data = nullptr;
};

TEST_F(DemoOptions, ADoubleClickOpensTheDialogOnlyOnACellThatShowsAnItem) {
    const int cell1 = Cell(0, 1)->Left();
    struct Case {
        int areaNo;
        int row;  // -1: the area itself
        int x, y;
        const char* title;  // nullptr: no dialog
        const char* why;
    };
    const Case cases[] = {
        {1, 0, 40, 10, "[First : This is the first item]", "the cell of item 1"},
        {1, 0, cell1 + 40, 10, "[Second : This is the second item]", "the cell of item 2"},
        {1, 0, cell1 + 2, 10, "[First : This is the first item]", "column 3 of a cell acts on the one to its left"},
        {1, 0, cell1 + 4, 10, nullptr, "column 5 of a cell is no cell"},
        {1, 0, 40, 0, nullptr, "the top pixel line of a row"},
        {1, 1, 40, 10, nullptr, "an empty cell"},
        {1, 2, 40, 10, nullptr, "a row without cells"},
        {2, -1, 40, 40, nullptr, "an area without rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TCorvane* target = c.areaNo == 1 ? form->Area1() : form->Area2();
        const vcl::TControl* control = c.row < 0 ? static_cast<vcl::TControl*>(target) : target->Rows(c.row);
        std::string title;
        const bool opened = DoubleClick(form, target, control, c.x, c.y,
                                        [&](TfrmValueOptions* dialog) { title = dialog->gbxItem->Caption(); });
        EXPECT_EQ(opened, c.title != nullptr);
        if (c.title) {
            EXPECT_EQ(title, c.title);
        }
    }
}

// OK stores the edited scale and options into the item as it is when OK is
// pressed: samples that the timers fed while the dialog was open stay.
TEST_F(DemoOptions, OkStoresTheEditsAndKeepsTheSamplesFedMeanwhile) {
    const TValueItem atOpen = data->GetItem(1);
    ASSERT_EQ(atOpen.Value, 120.0);
    ClickButton(form->btnRandom);
    int samplesWhileOpen = 0;
    const bool opened = DoubleClick(form, area, Cell(0, 0), 40, 20, [&](TfrmValueOptions* dialog) {
        EXPECT_EQ(dialog->gbxItem->Caption(), "[First : This is the first item]");
        EXPECT_EQ(dialog->edtMin->Text(), "0");
        EXPECT_EQ(dialog->edtMax->Text(), "200");
        EXPECT_EQ(dialog->edtStep->Text(), "25");
        EXPECT_TRUE(dialog->cbxBar->Checked());
        // The timers keep ticking while the dialog is modal.
        EXPECT_TRUE(QTest::qWaitFor([&] { return data->GetItem(1).History != atOpen.History; }, 20000));
        // Stop the feed so that the last sample is known.
        form->Timer1->SetEnabled(false);
        form->Timer2->SetEnabled(false);
        for (size_t k = 0; k < atOpen.History.size(); ++k)
            if (data->GetItem(1).History[k] != atOpen.History[k]) ++samplesWhileOpen;

        ClickButton(dialog->cbxBar);
        EXPECT_FALSE(dialog->cbxBar->Checked());
        EXPECT_FALSE(dialog->cbxBarGrid->Enabled());
        EXPECT_TRUE(dialog->cbxBarGrid->Checked());
        TypeAndTab(dialog->edtMax, "150");
        EXPECT_EQ(dialog->edtMax->Text(), "150");
        TypeAndTab(dialog->edtStep, "abc");
        EXPECT_EQ(dialog->edtStep->Text(), "25") << "a text that does not convert shows the value again";
        EXPECT_EQ(dialog->FItem.Value, 120.0) << "the preview keeps the copy taken at opening";
        ClickButton(dialog->btbOk);
    });
    ASSERT_TRUE(opened);
    EXPECT_GT(samplesWhileOpen, 0);
    const TValueItem item = data->GetItem(1);
    EXPECT_EQ(item.Maximum, 150.0);
    EXPECT_EQ(item.Step, 25.0);
    EXPECT_EQ(item.Minimum, 0.0);
    EXPECT_FALSE(item.Options.Contains(voBar));
    EXPECT_TRUE(item.Options.Contains(voBarGrid));
    EXPECT_TRUE(item.Options.Contains(voHistory));
    EXPECT_EQ(item.Value, form->ScrollBar1->Position()) << "the last sample fed while the dialog was open stays";
    EXPECT_EQ(item.History[24], item.Value);
    EXPECT_NE(item.History, atOpen.History);
    // The areas repaint with the stored options: item 1's cells lose the bar.
    EXPECT_EQ(CountColour(Picture(Cell(0, 0)), BarLeftRgb), 0);
    EXPECT_GT(CountColour(Picture(Cell(0, 1)), BarLeftRgb), 0);
    Close();
    EXPECT_NE(Settings().find("Options1=0 150 25 01111101\n"), std::string::npos) << Settings();
}

// The dialog belongs to the program's window and the colour dialog to the
// dialog, so the desktop keeps each above the window it came from; where
// the platform cannot place windows, the dialog is centred on the form.
TEST_F(DemoOptions, TheDialogBelongsToTheFormAndTheColourDialogToTheDialog) {
    const auto transientParent = [](QWidget* widget) {
        return widget && widget->windowHandle() ? widget->windowHandle()->transientParent() : nullptr;
    };
    ASSERT_EQ(form->BoundsRect(), Bounds(196, 110, 350, 302)) << "the form as designed";
    struct Case {
        bool platformPlaces;
        TRect dialog;  // 498 x 298
    } cases[] = {
        {true, Bounds(263, 235, 498, 298)},   // the desktop's centre
        {false, Bounds(122, 112, 498, 298)},  // the form's centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platformPlaces);
        SetPlatformPlacesWindows(c.platformPlaces);
        QWindow* dialogWindow = nullptr;
        QWindow* dialogParent = nullptr;
        QWindow* coloursParent = nullptr;
        TRect shownAt;
        const bool opened = DoubleClick(form, area, Cell(0, 0), 40, 20, [&](TfrmValueOptions* dialog) {
            dialogWindow = dialog->Widget()->windowHandle();
            dialogParent = transientParent(dialog->Widget());
            shownAt = dialog->BoundsRect();
            ClickColourButton(dialog->btnBarLeft,
                              [&](QColorDialog* colours) { coloursParent = transientParent(colours); });
            ClickButton(dialog->btbCancel);
        });
        SetPlatformPlacesWindows(std::nullopt);
        ASSERT_TRUE(opened);
        ASSERT_NE(dialogWindow, nullptr);
        EXPECT_EQ(dialogParent, form->Widget()->windowHandle());
        EXPECT_EQ(coloursParent, dialogWindow);
        EXPECT_EQ(shownAt, c.dialog);
    }
}

// A colour chosen in the dialog shows at once; Cancel, Esc and closing the
// window put the palette back as it was when the dialog opened, with the
// item's options; OK keeps the colour.
TEST_F(DemoOptions, CancelEscAndClosingTheWindowPutThePaletteBack) {
    const TColor chosen = 0x1E140A;  // RGB(10, 20, 30)
    const QRgb chosenRgb = qRgb(10, 20, 30);
    enum End { CancelButton, EscKey, CloseWindow, OkButton };
    struct Case {
        End end;
        TColor afterwards;
        const char* why;
    };
    const Case cases[] = {
        {CancelButton, 0x00FFFF, "the Cancel button"},
        {EscKey, 0x00FFFF, "Esc"},
        {CloseWindow, 0x00FFFF, "closing the window"},
        {OkButton, chosen, "OK keeps the colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const bool opened = DoubleClick(form, area, Cell(0, 1), 40, 20, [&](TfrmValueOptions* dialog) {
            ClickButton(dialog->cbxHistory);
            ClickColourButton(dialog->btnBarLeft, [&](QColorDialog* colours) {
                ASSERT_NE(colours, nullptr);
                colours->setCurrentColor(QColor(qRed(chosenRgb), qGreen(chosenRgb), qBlue(chosenRgb)));
                colours->accept();
            });
            EXPECT_EQ(data->FBarLeftColor, chosen) << "the colour changes at once";
            ClickButton(dialog->cbxHistory);
            ClickButton(dialog->cbxMinMax);
            switch (c.end) {
                case CancelButton:
                    ClickButton(dialog->btbCancel);
                    break;
                case EscKey: {
                    QWidget* focus = QApplication::focusWidget();
                    QTest::keyClick(focus ? focus : dialog->Widget(), Qt::Key_Escape);
                    break;
                }
                case CloseWindow:
                    dialog->Widget()->close();
                    break;
                case OkButton:
                    ClickButton(dialog->btbOk);
                    break;
            }
            EXPECT_NE(dialog->ModalResult(), mrNone) << "the dialog ends";
        });
        ASSERT_TRUE(opened);
        EXPECT_EQ(OpenDialog(area), nullptr);
        EXPECT_EQ(data->FBarLeftColor, c.afterwards);
        EXPECT_EQ(data->GetItem(2).Options.Contains(voMinMax), c.end != OkButton);
        EXPECT_TRUE(data->GetItem(2).Options.Contains(voHistory));
        // Every area repaints with the palette that holds now.
        const QImage cell = Picture(Cell(0, 0));
        EXPECT_EQ(CountColour(cell, chosenRgb) > 0, c.end == OkButton);
        EXPECT_EQ(CountColour(cell, BarLeftRgb) > 0, c.end != OkButton);
    }
    Close();
    EXPECT_NE(Settings().find("Colors=1971210 16776960 -2147483633 8421504 255 8421504 16711680\n"), std::string::npos)
        << Settings();
}

}  // namespace
}  // namespace corvane_test
