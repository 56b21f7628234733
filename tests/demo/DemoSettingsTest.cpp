// What the demonstration program keeps in its settings file: what closing
// it and freeing its parts write, what the next run restores, and what a
// malformed file does.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>
#include <vector>

#include "tests/demo/DemoFixture.h"

namespace corvane_test {
namespace {

const char* const DefaultColours = "Colors=65535 16776960 -2147483633 8421504 255 8421504 16711680";

using DemoSettings = DemoForm;

// Builds a layout through the areas' menus: Area1 gets one row with cells
// for First and Second, Area2 one row with Second and an empty cell.
void BuildLayoutByMenu(TForm1* form) {
    TCorvane* a1 = form->Area1();
    TCorvane* a2 = form->Area2();
    ASSERT_TRUE(ChooseFromMenu(form, a1, 20, 20, "0"));                       // Add row
    ASSERT_TRUE(ChooseFromMenu(form, a1->Rows(0), 20, 20, "3/2"));            // Add cell > First
    ASSERT_TRUE(ChooseFromMenu(form, a1->Rows(0)->Cells(0), 20, 20, "3/3"));  // Add cell > Second
    ASSERT_TRUE(ChooseFromMenu(form, a2, 20, 20, "0"));
    ASSERT_TRUE(ChooseFromMenu(form, a2->Rows(0), 20, 20, "3/3"));
    ASSERT_TRUE(ChooseFromMenu(form, a2->Rows(0)->Cells(0), 20, 20, "3/0"));  // Add cell > Empty
    ASSERT_EQ(LayoutOf(a1), "0.1 0.2");
    ASSERT_EQ(LayoutOf(a2), "0.2 0.-1");
}

// Closing the program with the data component and both areas saves the
// options, the colours and both layouts, in that order.
TEST_F(DemoSettings, ClosingSavesOptionsColoursAndBothLayoutsInThatOrder) {
    Start();
    ClickButton(form->btnData);
    ClickButton(form->btn1);
    ClickButton(form->btn2);
    BuildLayoutByMenu(form);
    DragScrollBar(form->ScrollBar1, 150);
    EXPECT_EQ(Settings(), "") << "nothing is saved before the program closes";
    Close();
    EXPECT_EQ(Settings(), std::string("[ValueData]\n"
                                      "Options1=0 200 25 11111101\n"
                                      "Options2=0.0 200.0 25.0 11111101\n") +
                              DefaultColours +
                              "\n"
                              "[Area1]\n"
                              "Items=0.1 0.2\n"
                              "[Area2]\n"
                              "Items=0.2 0.-1\n");
}

// The first run has no settings file: the items keep the default options,
// so a new cell shows the bar in both colours and the history graph.
TEST_F(DemoSettings, OnTheFirstRunANewCellShowsItsBarAndGraph) {
    Start();
    ClickButton(form->btnData);
    ClickButton(form->btn1);
    ASSERT_TRUE(ChooseFromMenu(form, form->Area1(), 20, 20, "0"));
    ASSERT_TRUE(ChooseFromMenu(form, form->Area1()->Rows(0), 20, 20, "3/2"));
    for (int position : {120, 60, 140, 90}) DragScrollBar(form->ScrollBar1, position);
    const QImage cell = Picture(form->Area1()->Rows(0)->Cells(0));
    EXPECT_GT(CountColour(cell, BarLeftRgb), 100) << "the bar's left part";
    EXPECT_GT(CountColour(cell, BarRightRgb), 100) << "the bar's right part";
    EXPECT_GT(CountColour(cell, GraphRgb), 20) << "the history graph";
}

// Freeing the data component unbinds the areas but keeps their cells' IDs:
// freeing an area afterwards saves its real layout, and a data component
// created later shows the restored layout of a new area.
TEST_F(DemoSettings, FreeDataThenFreeAnAreaSavesTheRealIDs) {
    WriteSettings("[Area1]\nItems=0.1 0.2 1.-1 1.2\n");
    Start();
    ClickButton(form->btnData);
    ClickButton(form->btn1);
    ASSERT_EQ(LayoutOf(form->Area1()), "0.1 0.2 1.-1 1.2");
    ClickButton(form->btnData);  // Free data
    EXPECT_EQ(form->Area1()->Data(), nullptr);
    EXPECT_EQ(LayoutOf(form->Area1()), "0.1 0.2 1.-1 1.2") << "the cells keep their items";
    const QImage unbound = Picture(form->Area1()->Rows(0)->Cells(0));
    EXPECT_EQ(CountColour(unbound, BarLeftRgb), 0) << "an unbound cell shows its background only";
    ClickButton(form->btn1);  // Free 1
    EXPECT_NE(Settings().find("[Area1]\nItems=0.1 0.2 1.-1 1.2\n"), std::string::npos) << Settings();

    ClickButton(form->btnData);
    ClickButton(form->btn1);
    EXPECT_EQ(LayoutOf(form->Area1()), "0.1 0.2 1.-1 1.2");
}

// An area created before the data component is unbound; it restores the
// stored layout with its IDs, drawn as background, and a data component
// created afterwards is not bound to it. Freeing it writes back the layout
// it read, so the order of the button presses costs nothing.
TEST_F(DemoSettings, AnAreaCreatedBeforeTheDataKeepsItsStoredLayout) {
    WriteSettings("[Area1]\nItems=0.1 0.2 1.-1 1.2\n");
    Start();
    ClickButton(form->btn1);
    EXPECT_EQ(form->btn1->Caption(), "Free 1");
    EXPECT_EQ(form->Area1()->Data(), nullptr);
    EXPECT_EQ(LayoutOf(form->Area1()), "0.1 0.2 1.-1 1.2");
    ClickButton(form->btnData);
    EXPECT_EQ(form->Area1()->Data(), nullptr) << "a data component made later is not bound to it";
    DragScrollBar(form->ScrollBar1, 150);
    const QImage unbound = Picture(form->Area1()->Rows(0)->Cells(0));
    EXPECT_EQ(CountColour(unbound, BarLeftRgb), 0) << "an unbound cell shows its background only";
    ClickButton(form->btn1);  // Free 1
    EXPECT_NE(Settings().find("[Area1]\nItems=0.1 0.2 1.-1 1.2\n"), std::string::npos) << Settings();

    // Created again, now bound, it shows the layout.
    ClickButton(form->btn1);
    ASSERT_NE(form->Area1(), nullptr);
    EXPECT_EQ(form->Area1()->Data(), form->Data());
    EXPECT_EQ(LayoutOf(form->Area1()), "0.1 0.2 1.-1 1.2");
}

// Closing the program with an area that was never bound keeps the layout.
TEST_F(DemoSettings, ClosingWithAnUnboundAreaKeepsItsLayout) {
    WriteSettings("[Area2]\nItems=0.2 0.-1 2.1\n");
    Start();
    ClickButton(form->btn2);
    Close();
    EXPECT_EQ(Settings(), "[Area2]\nItems=0.2 0.-1 2.1\n");
}

// A settings file whose first bound does not convert: "Create data" raises
// the conversion error, which reaches the application's exception handling;
// the program goes on, and the file stays as it was until something saves.
TEST_F(DemoSettings, AMalformedOptionsValueIsReportedAndTheFileIsKept) {
    const std::string file =
        "[ValueData]\nOptions1=abc 100 10 11111111\nOptions2=2.0 10.0 1.0 00001001\n"
        "Colors=1 2 3 4 5 6 7\n[Area1]\nItems=0.1 0.2\n";
    WriteSettings(file);
    std::vector<std::string> errors, places;
    vcl::Application->OnException = [&](vcl::TObject*, const std::exception& e) {
        errors.push_back(e.what());
        const auto* described = dynamic_cast<const vcl::Exception*>(&e);
        places.push_back(described ? described->Context() : "");
    };
    Start();
    ClickButton(form->btnData);
    ASSERT_EQ(errors, std::vector<std::string>{"'abc' is not a valid floating point value"});
    EXPECT_EQ(places,
              std::vector<std::string>{"Settings file " + SettingsPath() + ", section [ValueData], key Options1"})
        << "the user is told where to mend the file";
    EXPECT_EQ(Settings(), file);

    // A create that fails leaves no data component: the state agrees with
    // the buttons, which still offer to create one.
    EXPECT_EQ(form->Data(), nullptr);
    EXPECT_EQ(form->btnData->Caption(), "Create data");
    EXPECT_FALSE(form->btnClear->Enabled());
    EXPECT_FALSE(form->btnRandom->Enabled());

    // The program stays usable: areas and scroll bars work. The area made
    // after the failed create is unbound and keeps the stored layout.
    ClickButton(form->btn2);
    EXPECT_EQ(form->btn2->Caption(), "Free 2");
    ClickButton(form->btn1);
    EXPECT_EQ(LayoutOf(form->Area1()), "0.1 0.2");
    DragScrollBar(form->ScrollBar1, 40);
    EXPECT_EQ(form->Label1->Caption(), "40");

    // Trying again reports the same error and still writes nothing.
    ClickButton(form->btnData);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(form->Data(), nullptr);
    EXPECT_EQ(Settings(), file) << "nothing is written until the user saves";

    // Once the user mends the file, the data component comes.
    const std::string mended =
        "[ValueData]\nOptions1=0 100 10 11111111\nOptions2=2.0 10.0 1.0 00001001\n"
        "Colors=1 2 3 4 5 6 7\n[Area1]\nItems=0.1 0.2\n";
    WriteSettings(mended);
    ClickButton(form->btnData);
    ASSERT_NE(form->Data(), nullptr);
    EXPECT_EQ(form->btnData->Caption(), "Free data");
    EXPECT_EQ(form->Data()->GetItem(2).Maximum, 10.0);
    EXPECT_EQ(form->Data()->FBarLeftColor, 1);
    EXPECT_EQ(Settings(), mended);
    Close();
    EXPECT_NE(Settings().find("[Area1]\nItems=0.1 0.2\n"), std::string::npos) << Settings();
}

// A layout that does not read: "Create 1" reports where it is and makes no
// area, so nothing saves the part it read over the whole layout.
TEST_F(DemoSettings, AMalformedLayoutIsReportedAndKept) {
    const std::string file = "[Area1]\nItems=0.1 0.2 1.x 1.2\n";
    WriteSettings(file);
    std::vector<std::string> errors, places;
    vcl::Application->OnException = [&](vcl::TObject*, const std::exception& e) {
        errors.push_back(e.what());
        const auto* described = dynamic_cast<const vcl::Exception*>(&e);
        places.push_back(described ? described->Context() : "");
    };
    Start();
    ClickButton(form->btnData);
    ClickButton(form->btn1);
    ASSERT_EQ(errors, std::vector<std::string>{"'x' is not a valid integer value"});
    EXPECT_EQ(places, std::vector<std::string>{"Settings file " + SettingsPath() + ", section [Area1], key Items"});
    EXPECT_EQ(form->Area1(), nullptr);
    EXPECT_EQ(form->btn1->Caption(), "Create 1");
    ClickButton(form->btn1);
    EXPECT_EQ(errors.size(), 2u) << "trying again reports it again";
    EXPECT_EQ(form->Area1(), nullptr);
    Close();
    EXPECT_NE(Settings().find(file), std::string::npos) << Settings();
}

// The layout, the edited options and the colours a run leaves behind are
// what a fresh process restores.
TEST_F(DemoSettings, AFreshProcessRestoresWhatTheLastRunSaved) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // A copy of the driver, so that its settings file is this test's own.
    const QString driver = scratch.filePath(QStringLiteral("demo_driver"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DEMO_DRIVER_PATH), driver));
    auto run = [&](const QStringList& steps, std::string* out) {
        QProcess process;
        process.start(driver, steps);
        EXPECT_TRUE(process.waitForFinished(60000));
        const QByteArray err = process.readAllStandardError();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
        *out = process.readAllStandardOutput().toStdString();
    };
    std::string first, second;
    run({"click:btnData", "click:btn1", "click:btn2",
         // Area1: two rows, First and Second in the first, First in the second.
         "menu:1:-1:-1:0", "menu:1:0:-1:3/2", "menu:1:0:0:3/3", "menu:1:0:0:0", "menu:1:1:-1:3/2",
         // Area2: one row, Second and an empty cell changed to First.
         "menu:2:-1:-1:0", "menu:2:0:-1:3/3", "menu:2:0:0:3/0", "menu:2:0:1:4/2",
         // Item 2's options: no bar, history on the left, a scale of 2 to 10.
         "dialog:1:0:1:uncheck=cbxBar,check=cbxHistoryLeft,edtMin=2,edtMax=10,edtStep=1,ok",
         // Item 1: an edit that is cancelled changes nothing.
         "dialog:1:0:0:uncheck=cbxHistory,edtMax=50,cancel", "drag:1:150", "drag:2:80", "dump"},
        &first);
    const std::string expected =
        "Area1=0.1 0.2 1.1\n"
        "Area2=0.2 0.1\n"
        "Item1=0 200 25 191\n"
        "Item2=2 10 1 254\n"
        "Colors=65535 16776960 -2147483633 8421504 255 8421504 16711680\n"
        "Labels=150|8\n";
    EXPECT_EQ(first, expected);
    const std::string saved = ReadFile(scratch.filePath(QStringLiteral("demo_driver.ini")).toStdString());
    EXPECT_NE(saved.find("Options2=2.0 10.0 1.0 01111111\n"), std::string::npos) << saved;

    run({"click:btnData", "click:btn1", "click:btn2", "dump"}, &second);
    std::string restored = expected;
    restored.replace(restored.find("Labels=150|8"), 12, "Labels=100|6");
    EXPECT_EQ(second, restored);
}

}  // namespace
}  // namespace corvane_test
