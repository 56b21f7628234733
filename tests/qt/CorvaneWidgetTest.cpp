// CorvaneWidget in a Qt program: in a layout next to Qt's own widgets, its
// properties, its size hints, the options dialog on a double click, and
// ownership in every order of destruction.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <memory>

#include "components/untCorvane.h"
#include "qt/CorvaneWidget.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace untCorvane;

// Exercises the widget in three settings: a fixture with a complete window, a parameterized suite
// that takes one property per case, and free-standing tests that destroy widget and data in
// different orders. MakeData supplies the same two items everywhere, 1 and 2, and the cells refer
// to them by these numbers. With a null owner the caller must free the data, which most tests
// leave to a unique_ptr. Changes that travel through events are followed by DrainEvents before
// anything is compared.
TValueData* MakeData(TComponent* owner) {
    auto* data = new TValueData(owner);
    data->AddItem(1, "Load", "Processor load in per cent", "%3.0f");
    data->AddItem(2, "Memory", "Memory in use", "%3.0f");
    return data;
}

// The pixels of one cell differ from its background: something was drawn.
int DistinctColours(const QImage& image) {
    // The result is a lower bound: every second pixel is looked at in both directions, and
    // counting stops at the ninth colour, so 9 means nine or more. Callers ask for more than 3,
    // which this decides without scanning a whole image.
    QList<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (!seen.contains(p)) seen.append(p);
            if (seen.size() > 8) return static_cast<int>(seen.size());
        }
    return static_cast<int>(seen.size());
}

// The window of a typical Qt program: a QMainWindow whose central widget's
// QVBoxLayout holds a QLabel and a CorvaneWidget.
class InAMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings file is removed both here and in TearDown, so neither an earlier run nor
        // the previous test can influence the area through stored settings.
        corvane_test::RemoveOwnSettingsFile();
        window = std::make_unique<QMainWindow>();
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        label = new QLabel("Values");
        layout->addWidget(label);
        view = new CorvaneWidget;
        layout->addWidget(view);
        // From here on the window owns the central widget and, through it, the label and the view;
        // nothing else may delete them.
        window->setCentralWidget(central);
        data.reset(MakeData(nullptr));
        view->setData(data.get());
        view->area()->AddCellAt(0, 1);
        // Both cells go into row 0, one for each item, so Cell(0) shows item 1 and Cell(1) shows
        // item 2.
        view->area()->AddCellAt(0, 2);
        window->resize(782, 434);
        window->show();
        corvane_test::DrainEvents();
    }
    void TearDown() override {
        // The window goes first, while the data its area is bound to still exists. Left to the
        // members' destructors the order would be the opposite, since data is declared after
        // window. The label and view pointers dangle from here on.
        window.reset();
        data.reset();
        corvane_test::DrainEvents();
        corvane_test::RemoveOwnSettingsFile();
    }
    TValueCell* Cell(int index) const { return view->area()->Rows(0)->Cells(index); }

    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<TValueData> data;
    QLabel* label = nullptr;
    CorvaneWidget* view = nullptr;
};

TEST_F(InAMainWindow, TheAreaFillsTheWidgetThroughEveryResize) {
    for (const QSize size : {QSize(782, 434), QSize(400, 300), QSize(1000, 700), QSize(640, 480)}) {
        window->resize(size);
        corvane_test::DrainEvents();
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        EXPECT_EQ(view->area()->Width(), view->width());
        EXPECT_EQ(view->area()->Height(), view->height());
        // Equal sizes alone would also hold for a widget the layout had left tiny, so it must take
        // more than half of the window, for example over 200 of 400 pixels.
        EXPECT_GT(view->width(), size.width() / 2);
        // The two cells share the row's width.
        EXPECT_NEAR(Cell(0)->Width() + Cell(1)->Width(), view->area()->ClientWidth(), 1);
        EXPECT_TRUE(Cell(1)->Showing());
    }
}

TEST_F(InAMainWindow, CellsPaintTheirItems) {
    // A deep copy keeps the pixels from before the samples, whatever the cell draws on its surface
    // later.
    const QImage before = Cell(0)->Surface().copy();
    for (double sample : {20.0, 40.0, 60.0}) data->SetData(1, sample);
    corvane_test::DrainEvents();
    const QImage& after = Cell(0)->Surface();
    ASSERT_FALSE(after.isNull());
    EXPECT_EQ(after.size(), QSize(Cell(0)->ClientWidth(), Cell(0)->ClientHeight()));
    EXPECT_NE(after, before);
    EXPECT_GT(DistinctColours(after), 3);
    // What the window shows is what the cell drew.
    const QImage shown = window->grab().toImage();
    EXPECT_GT(DistinctColours(shown), 3);
}

TEST_F(InAMainWindow, ADoubleClickOpensTheOptionsDialog) {
    std::vector<vcl::String> errors;
    vcl::Application->OnException = [&](vcl::TObject*, const std::exception& e) { errors.push_back(e.what()); };
    QString caption;
    // The timer is set before the click because a modal dialog holds control inside the double
    // click until it closes. The zero timeout then fires in the dialog's own event loop; set after
    // the click, it would come too late to close anything.
    QTimer::singleShot(0, view, [&] {
        for (int i = 0; i < view->area()->ComponentCount(); ++i)
            if (auto* dialog = dynamic_cast<TfrmValueOptions*>(view->area()->Components(i))) {
                caption = QString::fromStdString(dialog->Caption());
                // The modal result ends the dialog as cancelled. If no dialog is found, caption
                // stays empty and the last check fails.
                dialog->SetModalResult(mrCancel);
            }
    });
    // The area finds the cell under the pointer, as the VCL's does.
    const QPoint at(20, 20);
    QCursor::setPos(Cell(0)->Widget()->mapToGlobal(at));
    QTest::mouseDClick(Cell(0)->Widget(), Qt::LeftButton, Qt::NoModifier, at);
    corvane_test::DrainEvents();
    // The handler refers to the local errors list, so it must be removed before this test returns.
    vcl::Application->OnException = nullptr;
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(caption.isEmpty());
}

TEST_F(InAMainWindow, SizeHintsMakeRoomForTheCells) {
    // One row of two cells, no bevel and no border.
    EXPECT_EQ(view->sizeHint(), QSize(400, 120));
    EXPECT_EQ(view->minimumSizeHint(), QSize(96, 32));
    // The new row has a single cell, so the width still follows the first row with its two cells,
    // while the height doubles.
    view->area()->AddCellAt(1, 1);
    view->setBorderWidth(3);
    view->setBevelOuter(CorvaneWidget::bvRaised);
    view->setBevelWidth(2);
    // Border 3 and bevel 2 make 5 pixels on each side, 10 in each direction: 410 x 250 here and
    // 106 x 74 for the minimum.
    EXPECT_EQ(view->sizeHint(), QSize(2 * 200 + 10, 2 * 120 + 10));
    EXPECT_EQ(view->minimumSizeHint(), QSize(2 * 48 + 10, 2 * 32 + 10));
    // The layout keeps the widget at least that large.
    window->resize(100, 100);
    corvane_test::DrainEvents();
    EXPECT_GE(view->width(), view->minimumSizeHint().width());
    EXPECT_GE(view->height(), view->minimumSizeHint().height());
}

// Each property read and written through Qt's property system, as Designer
// and uic do, reaches the area.
struct PropertyCase {
    // Also used as the name of the generated test, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    // Must differ from the property's default, or the first check in the test fails and the write
    // would prove nothing.
    QVariant value;
    // Reads the value from the area itself, past the widget, and wraps it so that it can be
    // compared with value.
    std::function<QVariant(const TCorvane&)> fromArea;
};

class Properties : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(Properties, ForwardToTheArea) {
    const PropertyCase& c = GetParam();
    CorvaneWidget view;
    EXPECT_NE(view.property(c.name), c.value);
    // For a name that is not a declared property, setProperty returns false and merely attaches a
    // dynamic property that reads back correctly. Stopping here keeps a misspelt name from passing
    // the next check.
    ASSERT_TRUE(view.setProperty(c.name, c.value));
    EXPECT_EQ(view.property(c.name), c.value);
    EXPECT_EQ(c.fromArea(*view.area()), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    CorvaneWidget, Properties,
    ::testing::Values(
        PropertyCase{"iniSection", QVariant(QString("Area7")),
                     [](const TCorvane& a) { return QVariant(QString::fromStdString(a.IniSection())); }},
        PropertyCase{"bevelInner", QVariant::fromValue(CorvaneWidget::bvLowered),
                     [](const TCorvane& a) { return QVariant::fromValue(CorvaneWidget::BevelCut(a.BevelInner())); }},
        PropertyCase{"bevelOuter", QVariant::fromValue(CorvaneWidget::bvSpace),
                     [](const TCorvane& a) { return QVariant::fromValue(CorvaneWidget::BevelCut(a.BevelOuter())); }},
        PropertyCase{"bevelWidth", QVariant(4), [](const TCorvane& a) { return QVariant(a.BevelWidth()); }},
        PropertyCase{"borderStyle", QVariant::fromValue(CorvaneWidget::bsSingle),
                     [](const TCorvane& a) {
                         // The two border enumerations are matched by name, whereas the bevel
                         // cases cast the number and so rely on both enumerations counting alike.
                         return QVariant::fromValue(a.BorderStyle() == vcl::bsSingle ? CorvaneWidget::bsSingle
                                                                                     : CorvaneWidget::bsNone);
                     }},
        PropertyCase{"borderWidth", QVariant(6), [](const TCorvane& a) { return QVariant(a.BorderWidth()); }}),
    [](const ::testing::TestParamInfo<PropertyCase>& info) { return std::string(info.param.name); });

TEST(CorvaneWidgetProperties, StartAsTheAreasDefaultsAndRefuseValuesOutsideTheirRange) {
    CorvaneWidget view;
    EXPECT_EQ(view.iniSection(), QString("Corvane"));
    EXPECT_EQ(view.bevelInner(), CorvaneWidget::bvNone);
    EXPECT_EQ(view.bevelOuter(), CorvaneWidget::bvNone);
    EXPECT_EQ(view.bevelWidth(), 1);
    EXPECT_EQ(view.borderStyle(), CorvaneWidget::bsNone);
    EXPECT_EQ(view.borderWidth(), 0);
    // The casts make values no enumerator has, 9 and -1. The setters must ignore them, so the
    // properties still read as they did before.
    view.setBevelInner(static_cast<CorvaneWidget::BevelCut>(9));
    view.setBorderStyle(static_cast<CorvaneWidget::BorderStyle>(-1));
    EXPECT_EQ(view.bevelInner(), CorvaneWidget::bvNone);
    EXPECT_EQ(view.borderStyle(), CorvaneWidget::bsNone);
    // A run-time area has its caption and its context menu.
    EXPECT_FALSE(view.area()->Caption().empty());
    EXPECT_NE(view.area()->PopupMenu(), nullptr);
}

// Ownership: the widget owns its area, the host its data; any order of
// destruction leaves nothing dangling (the suite runs under AddressSanitizer
// too).
TEST(CorvaneWidgetOwnership, TheDataFreedFirstUnbindsTheArea) {
    auto view = std::make_unique<CorvaneWidget>();
    view->resize(300, 200);
    view->show();
    TValueData* data = MakeData(nullptr);
    view->setData(data);
    view->area()->AddCellAt(0, 1);
    data->SetData(1, 10.0);
    delete data;
    // Deleting the data must clear the binding in the area, and the widget must report the same.
    EXPECT_EQ(view->data(), nullptr);
    EXPECT_EQ(view->area()->Data(), nullptr);
    // The cell for item 1 is still there, so updating and painting now would reach freed memory if
    // any pointer to the data had been kept.
    view->area()->Update();
    view->repaint();
    view.reset();
}

TEST(CorvaneWidgetOwnership, TheWidgetFreedFirstLeavesTheDataWorking) {
    std::unique_ptr<TValueData> data(MakeData(nullptr));
    auto other = std::make_unique<CorvaneWidget>();
    other->setData(data.get());
    // A QPointer turns null when its object is destroyed, so it can tell after the block whether
    // the area went with its widget.
    QPointer<TCorvane> area;
    {
        CorvaneWidget view;
        view.setData(data.get());
        view.area()->AddCellAt(0, 2);
        area = view.area();
        EXPECT_EQ(view.data(), data.get());
    }
    EXPECT_TRUE(area.isNull());
    // Samples still reach the area that is left, and only it.
    data->SetData(2, 5.0);
    // Had the data kept the destroyed area in its list, passing on a sample or an update would
    // touch freed memory here.
    data->UpdateAreas();
    EXPECT_EQ(other->data(), data.get());
    other.reset();
    // With the second widget gone as well, the data has no area left and must still accept a
    // sample.
    data->SetData(2, 6.0);
    data.reset();
}

TEST(CorvaneWidgetOwnership, AParentWidgetFreesTheWidgetAndItsArea) {
    std::unique_ptr<TValueData> data(MakeData(nullptr));
    auto parent = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(parent.get());
    auto* view = new CorvaneWidget;
    // Adding the view to the layout makes it a child of parent, which is why it is created with
    // plain new and never deleted here.
    layout->addWidget(view);
    view->setData(data.get());
    view->area()->AddCellAt(0, 1);
    QPointer<TCorvane> area = view->area();
    parent->show();
    corvane_test::DrainEvents();
    parent.reset();
    EXPECT_TRUE(area.isNull());
    data->SetData(1, 3.0);
}

TEST(CorvaneWidgetOwnership, ReplacingTheDataMovesTheBinding) {
    std::unique_ptr<TValueData> first(MakeData(nullptr));
    std::unique_ptr<TValueData> second(MakeData(nullptr));
    CorvaneWidget view;
    view.setData(first.get());
    // Binding the second data must also release the first: deleting the first afterwards may not
    // clear the new binding.
    view.setData(second.get());
    first.reset();
    EXPECT_EQ(view.data(), second.get());
    view.setData(nullptr);
    EXPECT_EQ(view.data(), nullptr);
    second.reset();
}

}  // namespace
