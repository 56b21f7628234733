// The Qt face as a Qt developer expects it: signals for what the user does,
// NOTIFY signals on the properties, CorvaneData with QString and QColor,
// save errors as a bool and a message, translations through QTranslator,
// and the area's font following the widget's.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFont>
#include <QMainWindow>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <filesystem>
#include <memory>

#include "components/untCorvane.h"
#include "qt/CorvaneData.h"
#include "qt/CorvaneWidget.h"
#include "tests/support/TestSupport.h"
#include "vcl/controls/Menus.h"

namespace {

using namespace untCorvane;

// Fixture with a shown main window holding a CorvaneWidget whose row 0 has two cells: cell 0 shows
// item 1, "Last", and cell 1 shows item 2, "Speicher". The tests count on this offset of one
// between cell index and item ID.
class QtFace : public ::testing::Test {
protected:
    void SetUp() override {
        corvane_test::RemoveOwnSettingsFile();
        data = std::make_unique<CorvaneData>();
        ASSERT_TRUE(data->addItem(1, "Last", "Prozessorlast in Prozent", "%3.0f"));
        ASSERT_TRUE(data->addItem(2, "Speicher", "Belegter Speicher", "%3.0f"));
        window = std::make_unique<QMainWindow>();
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        // A bare pointer: the layout and the central widget make the window its owner, so view is
        // valid only until the window is reset.
        view = new CorvaneWidget;
        layout->addWidget(view);
        window->setCentralWidget(central);
        view->setData(data.get());
        view->area()->AddCellAt(0, 1);
        view->area()->AddCellAt(0, 2);
        window->resize(600, 300);
        window->show();
        // Lets the show and the layout take effect first, so that the cells have their places
        // before a test sends clicks to them.
        corvane_test::DrainEvents();
    }
    void TearDown() override {
        // The window goes first and takes the widget with it while the data it displays still
        // exists. The members are declared in the order that gives the same sequence on
        // destruction.
        window.reset();
        data.reset();
        corvane_test::DrainEvents();
        corvane_test::RemoveOwnSettingsFile();
    }
    QWidget* CellWidget(int index) const { return view->area()->Rows(0)->Cells(index)->Widget(); }
    // Looks for the options dialog among the components the area owns. It returns null when there
    // is none, so a shot that fires without a dialog has to check before using it.
    TfrmValueOptions* OpenDialog() const {
        for (int i = 0; i < view->area()->ComponentCount(); ++i)
            if (auto* dialog = dynamic_cast<TfrmValueOptions*>(view->area()->Components(i))) return dialog;
        return nullptr;
    }

    std::unique_ptr<CorvaneData> data;
    std::unique_ptr<QMainWindow> window;
    CorvaneWidget* view = nullptr;
    // Context object of the single shots: one still pending when the fixture is destroyed is
    // dropped with it instead of firing later.
    QObject timers;
};

TEST_F(QtFace, ClickingACellTellsItsRowCellAndItem) {
    QSignalSpy clicked(view, &CorvaneWidget::cellClicked);
    QTest::mouseClick(CellWidget(1), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_EQ(clicked.count(), 1);
    // Row 0, cell 1, item ID 2: the signal carries the item's ID as its last argument, not a third
    // position.
    EXPECT_EQ(clicked.at(0), (QList<QVariant>{0, 1, 2}));
}

TEST_F(QtFace, DoubleClickingACellTellsItBeforeTheDialogOpens) {
    QSignalSpy doubleClicked(view, &CorvaneWidget::cellDoubleClicked);
    int toldBeforeTheDialog = -1;
    // Queued before the double click because the dialog runs an event loop of its own, and the
    // shot has to fire inside it. There it notes how many signals have come so far and then
    // cancels, which ends the loop. The start value -1 would show that the shot never ran.
    QTimer::singleShot(0, &timers, [&] {
        toldBeforeTheDialog = static_cast<int>(doubleClicked.count());
        if (TfrmValueOptions* dialog = OpenDialog()) dialog->SetModalResult(mrCancel);
    });
    QTest::mouseDClick(CellWidget(0), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    corvane_test::DrainEvents();
    ASSERT_EQ(doubleClicked.count(), 1);
    EXPECT_EQ(doubleClicked.at(0), (QList<QVariant>{0, 0, 1}));
    EXPECT_EQ(toldBeforeTheDialog, 1);
}

TEST_F(QtFace, AcceptingTheOptionsTellsTheItemAndCancellingDoesNot) {
    QSignalSpy accepted(view, &CorvaneWidget::optionsAccepted);
    // Both passes open the options of cell 1 in row 0. One signal in total, carrying item 2, means
    // that one of the two answers stayed silent. The result is captured by copy, so each shot
    // gives the answer of its own pass.
    for (TModalResult result : {mrCancel, mrOk}) {
        QTimer::singleShot(0, &timers, [&, result] {
            if (TfrmValueOptions* dialog = OpenDialog()) dialog->SetModalResult(result);
        });
        view->area()->SelectCell(0, 1);
        view->area()->Options(nullptr);
    }
    ASSERT_EQ(accepted.count(), 1);
    EXPECT_EQ(accepted.at(0).at(0).toInt(), 2);
}

TEST_F(QtFace, ACommandThatChangesTheLayoutTellsItAndTheHostsOwnCellsDoNot) {
    QSignalSpy changed(view, &CorvaneWidget::layoutChanged);
    // Besides showing that the host's own call is silent, this creates row 1, which the row
    // deletion further down needs.
    view->area()->AddCellAt(1, 1);
    EXPECT_EQ(changed.count(), 0);
    view->area()->SelectCell(0, 0);
    // Removes the cell of item 1, so the cell of item 2 moves up to index 0. That is why cell 0 in
    // row 0 shows "Speicher" when the menu commands are tried.
    view->area()->DeleteCell(nullptr);
    EXPECT_EQ(changed.count(), 1);
    view->area()->AddRow(nullptr);
    EXPECT_EQ(changed.count(), 2);
    view->area()->SelectCell(1, 0);
    view->area()->DeleteRow(nullptr);
    EXPECT_EQ(changed.count(), 3);
    // A change to the cell's own item changes nothing. The menu is filled
    // as it opens, then the commands act on the chosen cell.
    TPopupMenu* menu = view->area()->PopupMenu();
    // Called by hand because the menu is never shown here; the entries read below exist only once
    // this handler has run.
    menu->OnPopup(menu);
    view->area()->SelectCell(0, 0);
    TMenuItem* changeCell = menu->Items()->Items(4);
    // Entry 3 is clicked next, so there must be at least four entries; the assertion stops the
    // test before an index out of range.
    ASSERT_GT(changeCell->Count(), 3);
    changeCell->Items(3)->Click();  // "Speicher", which the cell shows
    EXPECT_EQ(changed.count(), 3);
    changeCell->Items(0)->Click();  // "Empty"
    EXPECT_EQ(changed.count(), 4);
}

TEST(QtFaceProperties, EveryPropertyOfTheWidgetHasANotifySignalThatFiresOnAChangeOnly) {
    CorvaneWidget view;
    const QMetaObject* meta = view.metaObject();
    // Starting at propertyOffset leaves out what QWidget and its bases declare, so the rule is
    // checked for the widget's own properties only.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        EXPECT_TRUE(meta->property(i).hasNotifySignal()) << meta->property(i).name();
    QSignalSpy section(&view, &CorvaneWidget::iniSectionChanged);
    QSignalSpy bevel(&view, &CorvaneWidget::bevelOuterChanged);
    QSignalSpy file(&view, &CorvaneWidget::settingsFileChanged);
    // Each setter is called twice with the same value, and the expected count of 1 shows that the
    // second call is silent. It also relies on the value differing from the initial one.
    view.setIniSection("Area1");
    view.setIniSection("Area1");
    view.setBevelOuter(CorvaneWidget::bvRaised);
    view.setBevelOuter(CorvaneWidget::bvRaised);
    // Goes through the property system by name, as a property editor would, and must reach the
    // area's own settings file as well as fire the signal.
    view.setProperty("settingsFile", QString("/tmp/corvane-face.ini"));
    EXPECT_EQ(section.count(), 1);
    EXPECT_EQ(bevel.count(), 1);
    ASSERT_EQ(file.count(), 1);
    EXPECT_EQ(view.area()->SettingsFile(), "/tmp/corvane-face.ini");
}

TEST(CorvaneDataFace, TakesQtStringsAndRefusesAFormatWithoutOneNumber) {
    CorvaneData data;
    EXPECT_TRUE(data.addItem(3, QString::fromUtf8("Temperatur °C"), QString::fromUtf8("Gehäuse"), "%4.1f"));
    EXPECT_EQ(data.component()->GetItem(3).Caption, "Temperatur \u00b0C");
    EXPECT_EQ(data.component()->GetItem(3).Hint, "Geh\u00e4use");
    // Two conversions of the wrong type, two numbers instead of one, and a percent sign with no
    // conversion. A refused call must also leave no item behind, hence the check for ID 4 on each
    // pass.
    for (const char* format : {"%s", "%d", "%3.0f %3.0f", "%"}) {
        EXPECT_FALSE(data.addItem(4, "Bad", "", format)) << format;
        EXPECT_FALSE(data.contains(4)) << format;
    }
    data.setValue(3, 21.5);
    EXPECT_EQ(data.value(3), 21.5);
    EXPECT_EQ(data.ids(), QList<int>{3});
}

TEST(CorvaneDataFace, ColoursAreQColorsInRgb) {
    CorvaneData data;
    // The first bar colour is $0000FFFF in the palette's BGR order: yellow.
    EXPECT_EQ(data.barLeftColor(), QColor(255, 255, 0));
    EXPECT_EQ(data.historyGraphColor(), QColor(255, 0, 0));
    QSignalSpy changed(&data, &CorvaneData::colorsChanged);
    data.setHistoryAverageColor(QColor(0x12, 0x34, 0x56));
    // Red is the lowest byte in the component's colour: red 0x12, green 0x34 and blue 0x56 become
    // 0x563412. Reading it back has to reverse the order.
    EXPECT_EQ(data.component()->FHistoryAvgColor, 0x563412);
    EXPECT_EQ(data.historyAverageColor(), QColor(0x12, 0x34, 0x56));
    // Setting the same colour again and setting an invalid one must both be silent, so only the
    // first call counts.
    data.setHistoryAverageColor(QColor(0x12, 0x34, 0x56));
    data.setBarGridColor(QColor());  // not a colour: refused
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(data.component()->FBarGridColor, vcl::clBtnFace);
}

// Saving where nothing can be written: a folder under a plain file.
TEST(CorvaneDataFace, ASaveThatFailsReturnsFalseWithAMessageNamingTheFile) {
    // A writable array, since mkdtemp replaces the six X characters in place with the name it
    // chose.
    char pattern[] = "/tmp/corvane-face-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // A path that runs through a plain file cannot be created by any user, so the failure does not
    // depend on permissions.
    corvane_test::WriteFile(folder + "/plain", "not a folder");
    const QString file = QString::fromStdString(folder + "/plain/settings/app.ini");

    CorvaneData data;
    data.addItem(1, "Load", "", "%3.0f");
    data.setSettingsFile(file);
    QString error;
    EXPECT_FALSE(data.saveSettings(&error));
    EXPECT_TRUE(error.contains(file)) << error.toStdString();
    EXPECT_EQ(data.errorString(), error);

    CorvaneWidget view;
    view.setData(&data);
    view.setSettingsFile(file);
    view.area()->AddCellAt(0, 1);
    EXPECT_FALSE(view.saveLayout(&error));
    EXPECT_TRUE(error.contains(file)) << error.toStdString();

    // Where it can be written, the same calls succeed and read back.
    const QString good = QString::fromStdString(folder + "/app.ini");
    // Palette and layout share one file. The layout is saved second and the colour still reads
    // back below, so saving the layout must keep what the data wrote.
    data.setSettingsFile(good);
    view.setSettingsFile(good);
    data.setBarLeftColor(QColor(1, 2, 3));
    EXPECT_TRUE(data.saveSettings(&error));
    // The string still held the message of the failed layout save, so this shows that a success
    // clears it.
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(view.saveLayout());
    // Fresh objects, so the colour and the row found in them can only have come from the file.
    CorvaneData again;
    again.addItem(1, "Load", "", "%3.0f");
    again.setSettingsFile(good);
    EXPECT_TRUE(again.restoreSettings());
    EXPECT_EQ(again.barLeftColor(), QColor(1, 2, 3));
    CorvaneWidget restored;
    restored.setData(&again);
    restored.setSettingsFile(good);
    EXPECT_TRUE(restored.restoreLayout());
    EXPECT_EQ(restored.area()->RowCount(), 1);

    // A value that does not read is a failed restore, with the reason.
    corvane_test::WriteFile(folder + "/app.ini", "[Corvane]\nItems=0.x\n");
    CorvaneWidget broken;
    broken.setData(&again);
    broken.setSettingsFile(good);
    EXPECT_FALSE(broken.restoreLayout(&error));
    // The message may quote the whole value or just the part that did not read; either is
    // accepted.
    EXPECT_TRUE(error.contains("0.x") || error.contains("'x'")) << error.toStdString();
    std::filesystem::remove_all(folder);
}

TEST(QtFaceTranslations, TheMenuAndTheDialogSpeakTheLanguageOfTheInstalledTranslator) {
    QTranslator german;
    ASSERT_TRUE(german.load(QLocale(QLocale::German), "corvane", "_", ":/corvane/translations"));
    // Installed before the widget is constructed, because its caption and menu texts are checked
    // right after construction.
    QApplication::installTranslator(&german);
    {
        // The inner block destroys the German widget before the translator is removed, so the
        // English check below starts from a new one.
        CorvaneData data;
        data.addItem(1, "Last", "", "%3.0f");
        CorvaneWidget view;
        view.setData(&data);
        EXPECT_EQ(view.area()->Caption(), "Rechtsklick fügt eine Zeile hinzu");
        TMenuItem* items = view.area()->PopupMenu()->Items();
        EXPECT_EQ(items->Items(0)->Caption(), "Zeile &hinzufügen");
        EXPECT_EQ(items->Items(7)->Caption(), "&Optionen");
        EXPECT_EQ(items->Items(3)->Items(0)->Caption(), "Leer");
        view.area()->AddCellAt(0, 1);
        view.resize(300, 200);
        view.show();
        // Filled while the dialog is open and compared after Options returns, when the dialog has
        // closed.
        vcl::String caption;
        vcl::String cancel;
        QObject timers;
        QTimer::singleShot(0, &timers, [&] {
            for (int i = 0; i < view.area()->ComponentCount(); ++i)
                if (auto* dialog = dynamic_cast<TfrmValueOptions*>(view.area()->Components(i))) {
                    caption = dialog->Caption();
                    cancel = dialog->btbCancel->Caption();
                    dialog->SetModalResult(mrCancel);
                }
        });
        view.area()->SelectCell(0, 0);
        view.area()->Options(nullptr);
        EXPECT_EQ(caption, "Optionen");
        EXPECT_EQ(cancel, "&Abbrechen");
    }
    // The translator applies to the whole application, so leaving it installed would carry German
    // texts into later tests.
    QApplication::removeTranslator(&german);
    // Without the translator the texts are the components' own.
    CorvaneWidget english;
    EXPECT_EQ(english.area()->PopupMenu()->Items()->Items(0)->Caption(), "&Add row");
    EXPECT_EQ(english.area()->Caption(), "Right click to add a row");
}

TEST(QtFaceFont, TheAreasFontFollowsTheWidgetsOnceTheHostSetsOne) {
    CorvaneWidget view;
    // The components' own font until then, for which the dialog is laid out.
    vcl::TFont components;
    EXPECT_EQ(view.area()->Font().Name(), components.Name());
    EXPECT_EQ(view.area()->Font().Height(), components.Height());
    QFont font("Liberation Serif");
    font.setPointSize(15);
    font.setBold(true);
    view.setFont(font);
    EXPECT_EQ(view.area()->Font().Name(), "Liberation Serif");
    EXPECT_EQ(view.area()->Font().Size(), 15);
    EXPECT_TRUE(view.area()->Font().Style().Contains(vcl::fsBold));
    font.setPixelSize(30);
    // Switches from points to pixels and turns bold off, so the second call also shows that a
    // style is taken away again and not only added.
    font.setBold(false);
    view.setFont(font);
    // A size in pixels arrives as a negative Height, which in the VCL means the height of the
    // characters without internal leading: 30 pixels give -30.
    EXPECT_EQ(view.area()->Font().Height(), -30);
    EXPECT_FALSE(view.area()->Font().Style().Contains(vcl::fsBold));
    // A parent's font reaches the widget, and so the area.
    QWidget parent;
    QFont parentFont("Liberation Mono");
    parentFont.setPointSize(11);
    parent.setFont(parentFont);
    // The child never gets a setFont call of its own; it takes the parent's font on creation and
    // has to pass it on to the area.
    auto* child = new CorvaneWidget(&parent);
    EXPECT_EQ(child->area()->Font().Name(), "Liberation Mono");
    EXPECT_EQ(child->area()->Font().Size(), 11);
}

}  // namespace
