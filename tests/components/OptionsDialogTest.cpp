/*
 * Opens the options dialog by double-clicking a live area and checks what it shows, what it writes
 * back and when it stays away. The dialog is modal, so each test hands its checks to DoubleClickAt
 * as a callback, which a zero timer runs inside the dialog's own event loop; what a test reads
 * after the call is the state once the dialog is gone. Edits are held in the dialog's copy of the
 * item until OK stores them, while colours go straight to the data component and have to be put
 * back on Cancel. Colour buttons open a second modal dialog, which needs a timer of its own queued
 * beforehand.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QColorDialog>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include <functional>

#include "tests/components/AreaFixture.h"

namespace corvane_test {
namespace {

// An area 300 x 100 with row 0 holding cells for items 1 and 2 and an empty
// cell, and row 1 without cells; a double click at a point runs `inside`
// while the dialog is open (if one opens).
class OptionsDialog : public AreaFixture {
protected:
    // ID 99 belongs to no item of MakeData, which is what makes the third cell empty. Rows and
    // cells take equal shares, so the cells are 100 wide and the rows 50 high: (50, 25) hits item
    // 1, (150, 25) item 2, (250, 25) the empty cell and (150, 75) the bare row. The tests' click
    // points depend on this arrangement.
    void SetUp() override {
        AreaFixture::SetUp();
        data = MakeData();
        area = MakeArea(data, 300, 100);
        area->AddCellAt(0, 1);
        area->AddCellAt(0, 2);
        area->AddCellAt(0, 99);
        area->AddRow(area);
        DrainEvents();
    }

    // Double-clicks the cell or row under (x, y) of the area's client area.
    // Returns whether a dialog opened.
    bool DoubleClickAt(int x, int y, std::function<void(TfrmValueOptions*)> inside) {
        // The timer has to be queued before the click, because the click does not return while the
        // dialog is open. Its lambda refers to locals of this function, so it must also have run
        // before the function returns; when no dialog opens, draining the events at the end gives
        // it its turn and it leaves `opened` false.
        bool opened = false;
        QTimer::singleShot(0, window->Widget(), [&] {
            TfrmValueOptions* dialog = DialogOf(area);
            if (!dialog) return;
            opened = true;
            EXPECT_TRUE(WaitForActiveWindow(dialog->Widget()));
            inside(dialog);
            // A callback that neither confirms nor cancels would leave the modal loop running for
            // ever, so the dialog is cancelled here. DialogOf is asked first because the callback
            // may have ended the dialog's life, and only then is the pointer used.
            if (DialogOf(area) && dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
        });
        const TPoint screen = area->ClientToScreen(Point(x, y));
        Mouse.SetCursorPos(screen);
        // The click goes to the widget that is really under the point, a cell or a row, with the
        // position translated to that widget's coordinates. The area itself is the fallback when
        // Qt finds no widget there.
        QWidget* target = QApplication::widgetAt(QPoint(screen.X, screen.Y));
        if (!target) target = area->Widget();
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFromGlobal(QPoint(screen.X, screen.Y)));
        DrainEvents();
        return opened;
    }

    // Leaving the edit with Tab is what makes the dialog read the text; typing alone would not
    // show whether the value was taken. The edit is emptied first so that the typed characters do
    // not join the old text.
    static void TypeAndTab(TEdit* edit, const char* text) {
        edit->SetFocus();
        edit->SetText("");
        QTest::keyClicks(edit->Widget(), text);
        QTest::keyClick(edit->Widget(), Qt::Key_Tab);
    }

    // DoubleClickAt works on whatever `area` points to at the time, so a test can aim it at
    // another area by assigning this field.
    TValueData* data = nullptr;
    TCorvane* area = nullptr;
};

TEST_F(OptionsDialog, OpensForTheItemOfTheCellWithItsSettings) {
    // The bar is switched off in the stored item before the dialog opens, so an unchecked box
    // proves that the dialog reads the item of the clicked cell and not a fixed set of defaults.
    TValueItem item = data->GetItem(2);
    item.Options.Exclude(voBar);
    data->SetItem(2, item);
    const bool opened = DoubleClickAt(150, 25, [&](TfrmValueOptions* dialog) {
        EXPECT_EQ(dialog->Caption(), "Options");
        EXPECT_TRUE(dialog->cbxBar->Focused()) << "the focus starts on the first control in tab order";
        EXPECT_EQ(dialog->gbxItem->Caption(), "[Second : This is the second item]");
        EXPECT_FALSE(dialog->cbxBar->Checked());
        EXPECT_FALSE(dialog->cbxBarGrid->Enabled()) << "the bar's boxes follow the bar";
        EXPECT_TRUE(dialog->cbxBarGrid->Checked()) << "and keep their checks";
        EXPECT_TRUE(dialog->cbxHistory->Checked());
        EXPECT_TRUE(dialog->cbxHistoryLeft->Enabled());
        EXPECT_FALSE(dialog->cbxHistoryLeft->Checked());
        EXPECT_TRUE(dialog->cbxMinMax->Checked());
        EXPECT_EQ(dialog->edtMin->Text(), "0.0");
        EXPECT_EQ(dialog->edtMax->Text(), "200.0");
        EXPECT_EQ(dialog->edtStep->Text(), "25.0");
        EXPECT_EQ(dialog->FData, data);
        // The preview: a private area in preview mode with one cell for the
        // item, not one of the data component's areas.
        ASSERT_EQ(dialog->pnlPreview->ControlCount(), 1);
        auto* preview = dynamic_cast<TCorvane*>(dialog->pnlPreview->Controls(0));
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->Preview());
        EXPECT_EQ(preview->PopupMenu(), nullptr);
        EXPECT_EQ(preview->Rows(0)->Cells(0)->ID(), 2);
        // Being absent from every slot means the preview is not registered with the data component
        // as the host's areas are, even though it shows one of its items.
        for (int slot = 0; slot < data->AreaSlotCount(); ++slot) EXPECT_NE(data->AreaSlot(slot), preview);
        EXPECT_EQ(dialog->cldColor->CustomColors().Count(), 1);
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(DialogOf(area), nullptr) << "the dialog is freed when it closes";
}

// OK must merge and not overwrite: the dialog's copy of the item dates from when it opened, and
// storing it whole would lose the 42 that arrives before the click. The bar average box is
// disabled along with the bar but keeps its check, so voBarAvg is still in the stored options
// while voBar is gone.
TEST_F(OptionsDialog, OkStoresTheEditedScaleAndOptionsAndKeepsSamplesTakenMeanwhile) {
    DoubleClickAt(50, 25, [&](TfrmValueOptions* dialog) {
        dialog->cbxBar->SetChecked(false);
        EXPECT_FALSE(dialog->cbxBarAvg->Enabled());
        TypeAndTab(dialog->edtMax, "50");
        EXPECT_EQ(dialog->FItem.Maximum, 50.0);
        EXPECT_EQ(dialog->edtMax->Text(), "50");
        TypeAndTab(dialog->edtStep, "abc");
        EXPECT_EQ(dialog->edtStep->Text(), "25") << "a text that does not convert shows the value again";
        EXPECT_EQ(dialog->FItem.Step, 25.0);
        // Samples keep arriving while the dialog is open.
        data->SetData(1, 42.0);
        dialog->btbOk->Click();
    });
    const TValueItem item = data->GetItem(1);
    EXPECT_EQ(item.Maximum, 50.0);
    EXPECT_FALSE(item.Options.Contains(voBar));
    EXPECT_TRUE(item.Options.Contains(voBarAvg));
    EXPECT_EQ(item.Value, 42.0) << "the sample that arrived meanwhile is kept";
    EXPECT_EQ(item.History[24], 42.0);
}

TEST_F(OptionsDialog, CancelDropsTheEditsAndPutsTheColoursBack) {
    const TColor before = data->FBarLeftColor;
    DoubleClickAt(50, 25, [&](TfrmValueOptions* dialog) {
        dialog->cbxHistory->SetChecked(false);
        // The colour button runs the real colour dialog.
        QTimer::singleShot(0, dialog->Widget(), [] {
            // The colour dialog is reached as the active modal widget, since the button's handler
            // gives the test no pointer to it.
            auto* colors = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(colors, nullptr);
            colors->setCurrentColor(QColor(10, 20, 30));
            colors->accept();
        });
        // This call returns only when the colour dialog has closed, which is why the timer that
        // accepts it is queued first. TColor holds red in the lowest byte, so (10, 20, 30), or 0A,
        // 14, 1E in hex, is expected as 0x1E140A.
        dialog->btnBarLeftClick(dialog->btnBarLeft);
        EXPECT_EQ(data->FBarLeftColor, 0x1E140A) << "the colour changes at once";
        EXPECT_EQ(dialog->btbCancel->Hint(), "Cancel changes");
        dialog->btbCancel->Click();
    });
    EXPECT_EQ(data->FBarLeftColor, before);
    EXPECT_TRUE(data->GetItem(1).Options.Contains(voHistory));
}

TEST_F(OptionsDialog, TheDialogAndTheColourDialogItOpensBelongToTheWindowsTheyWereOpenedFrom) {
    // Yields null for a missing widget or one without a native window, so a dialog that never
    // appeared shows up as a failed comparison and not as a crash.
    const auto transientParent = [](QWidget* widget) {
        return widget && widget->windowHandle() ? widget->windowHandle()->transientParent() : nullptr;
    };
    // The windows are noted while they exist and the pointers are only compared afterwards, never
    // followed, because the dialogs are gone by then.
    QWindow* dialogParent = nullptr;
    QWindow* colorsParent = nullptr;
    QWindow* dialogWindow = nullptr;
    DoubleClickAt(50, 25, [&](TfrmValueOptions* dialog) {
        dialogWindow = dialog->Widget()->windowHandle();
        dialogParent = transientParent(dialog->Widget());
        QTimer::singleShot(0, dialog->Widget(), [&] {
            auto* colors = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            colorsParent = transientParent(colors);
            if (colors) colors->reject();
        });
        dialog->btnHistoryGraphClick(dialog->btnHistoryGraph);
    });
    ASSERT_NE(dialogWindow, nullptr);
    EXPECT_EQ(dialogParent, window->Widget()->windowHandle()) << "the window the area is in";
    EXPECT_EQ(colorsParent, dialogWindow) << "the options dialog";
}

// Enter in an edit confirms the dialog with what was typed: the focused
// edit is read first, by the rule for leaving it (a text that does not
// convert keeps the field), and then the dialog closes with OK.
TEST_F(OptionsDialog, EnterInAnEditCommitsItsTextFirst) {
    struct Case {
        const char* typed;
        Qt::Key key;
        double step;
    };
    const Case cases[] = {
        {"12", Qt::Key_Return, 12.0},
        {"7.5", Qt::Key_Enter, 7.5},
        {"abc", Qt::Key_Return, 25.0},
    };
    // Every round ends with OK, which stores its step and clears voMinMax, so the item is set up
    // again each time. Without that, the \"abc\" round would start from the 7.5 stored before it
    // and could not expect 25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TValueItem item = data->GetItem(1);
        item.Step = 25.0;
        item.Options.Include(voMinMax);
        data->SetItem(1, item);
        TModalResult result = mrNone;
        DoubleClickAt(50, 25, [&](TfrmValueOptions* dialog) {
            dialog->cbxMinMax->SetChecked(false);
            dialog->edtStep->SetFocus();
            dialog->edtStep->SetText("");
            QTest::keyClicks(dialog->edtStep->Widget(), c.typed);
            ASSERT_TRUE(dialog->edtStep->Focused());
            QTest::keyClick(dialog->edtStep->Widget(), c.key);
            // The result is read here because the dialog no longer exists once DoubleClickAt
            // returns. As the key has already set it to mrOk, the helper's own cancel does not
            // apply.
            result = dialog->ModalResult();
        });
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(data->GetItem(1).Step, c.step);
        EXPECT_FALSE(data->GetItem(1).Options.Contains(voMinMax)) << "and the rest of the dialog is stored";
    }
}

// Each colour button runs the real colour dialog; the colour chosen there
// goes to the data component's palette at once and shows in the preview.
TEST_F(OptionsDialog, EachColourButtonSetsItsColourAndThePreviewShowsIt) {
    // Samples that make every part of the cell show: a bar part on either
    // side of the value, a graph that rises across the history, averages
    // away from both.
    for (int i = 0; i < HistoryLength; ++i) data->SetData(1, 20.0 + 6.0 * i);
    // Pointers to members tie each button to the colour field it must change, so one loop body
    // covers all the pairs and a button wired to the wrong field fails under its own name.
    struct Case {
        const char* button;
        TButton* TfrmValueOptions::*control;
        TColor TValueData::*colour;
    };
    const Case cases[] = {
        {"bar, left part", &TfrmValueOptions::btnBarLeft, &TValueData::FBarLeftColor},
        {"bar, right part", &TfrmValueOptions::btnBarRight, &TValueData::FBarRightColor},
        {"bar, average", &TfrmValueOptions::btnBarAvg, &TValueData::FBarAvgColor},
        {"bar, grid", &TfrmValueOptions::btnBarGrid, &TValueData::FBarGridColor},
        {"history, graph", &TfrmValueOptions::btnHistoryGraph, &TValueData::FHistoryGraphColor},
        {"history, average", &TfrmValueOptions::btnHistoryAverage, &TValueData::FHistoryAvgColor},
        {"history, grid", &TfrmValueOptions::btnHistoryGrid, &TValueData::FHistoryGridColor},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A colour no other part of the cell has, different for each button.
        const QColor chosen(0x13, 0x57, 0x20 + 8 * n++);
        // Packs the colour as TColor does, red lowest: the first round's (0x13, 0x57, 0x20)
        // becomes 0x205713 and the second's blue of 0x28 gives 0x285713.
        const TColor expected = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
        const TColor before = data->*c.colour;
        TColor whileOpen = 0;
        int shownPixels = 0;
        QColor openedOn;
        const bool opened = DoubleClickAt(50, 25, [&](TfrmValueOptions* dialog) {
            QTimer::singleShot(0, dialog->Widget(), [&] {
                auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(colours, nullptr) << "the real colour dialog";
                openedOn = colours->currentColor();
                colours->setCurrentColor(chosen);
                colours->accept();
            });
            // A real click on the button, which returns after the timer above has accepted the
            // colour; the field and the preview's pixels are therefore read with the new colour
            // set and the options dialog still open.
            QTest::mouseClick((dialog->*c.control)->Widget(), Qt::LeftButton);
            whileOpen = data->*c.colour;
            TValueCell* cell = static_cast<TCorvane*>(dialog->pnlPreview->Controls(0))->Rows(0)->Cells(0);
            for (int y = 0; y < cell->ClientHeight(); ++y)
                for (int x = 0; x < cell->ClientWidth(); ++x) shownPixels += cell->Canvas().Pixel(x, y) == expected;
            dialog->btbOk->Click();
        });
        ASSERT_TRUE(opened);
        // The stored colour can be a system colour such as clBtnFace, which is no RGB value, so it
        // is resolved with ColorToPixel before the comparison.
        EXPECT_EQ(openedOn, QColor::fromRgb(ColorToPixel(before))) << "the dialog opens on the colour as it is";
        EXPECT_EQ(whileOpen, expected);
        EXPECT_GT(shownPixels, 0) << "the preview shows the new colour";
        EXPECT_EQ(data->*c.colour, expected) << "OK keeps it";
    }
}

TEST_F(OptionsDialog, ClosingTheWindowIsACancel) {
    DoubleClickAt(50, 25, [&](TfrmValueOptions* dialog) {
        dialog->cbxMinMax->SetChecked(false);
        dialog->Close();
    });
    EXPECT_TRUE(data->GetItem(1).Options.Contains(voMinMax));
}

TEST_F(OptionsDialog, OpensOnlyOverACellThatShowsAnItem) {
    struct Case {
        int x, y;
        const char* why;
    };
    const Case cases[] = {
        {250, 25, "an empty cell"},
        {150, 75, "a row without cells"},
        {150, 0, "the top line of a row"},
        {104, 25, "the fifth column of a cell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(DoubleClickAt(c.x, c.y, [](TfrmValueOptions*) {}));
    }
    // The new area has to replace the fixture's, because DoubleClickAt takes both the coordinates
    // and the dialog it looks for from `area`.
    TCorvane* bare = MakeArea(data, 100, 50);
    area = bare;
    EXPECT_FALSE(DoubleClickAt(20, 20, [](TfrmValueOptions*) {})) << "an area without rows";
}

TEST_F(OptionsDialog, ThePreviewCellOpensNoDialogOfItsOwn) {
    DoubleClickAt(50, 25, [&](TfrmValueOptions* dialog) {
        auto* preview = static_cast<TCorvane*>(dialog->pnlPreview->Controls(0));
        const int before = preview->ComponentCount();
        // The handler is called directly, without a mouse event, so the refusal tested is the
        // handler's own. An unchanged component count shows that no dialog was created with the
        // preview as its owner.
        preview->DoubleClick(preview);
        EXPECT_EQ(preview->ComponentCount(), before);
    });
}

}  // namespace
}  // namespace corvane_test
