// vcl controls inside a Qt program: a control in a foreign QWidget follows
// its geometry, visibility and enablement; timers, modal forms, context
// menus, hints and the display of exceptions work in a QApplication and an
// event loop the program made (the test harness is such a program: it makes
// a plain QApplication and never calls TApplication::Run).
#include <gtest/gtest.h>
#include <QApplication>
#include <QEventLoop>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>

#include <functional>
#include <memory>

#include "tests/support/TestSupport.h"
#include "vcl/controls/ExtCtrls.h"
#include "vcl/controls/Menus.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/forms/Forms.h"

namespace {

using namespace vcl;

// Two ways a Qt program holds a control: as the widget it fills
// (SetParentWindow), or by putting the control's widget into its layout.
enum class Holding { ParentWindow, Layout };

// Supplies the suffix of each test's name. GoogleTest accepts only letters, digits and underscores
// there and needs a different name for each value.
std::string HoldingName(const ::testing::TestParamInfo<Holding>& info) {
    return info.param == Holding::ParentWindow ? "ParentWindow" : "Layout";
}

// Builds a host widget holding a panel with two aligned children, one along the top and one
// filling the rest, in the way the test parameter names. The panel belongs to the fixture, not to
// the host, so a test may destroy either one first.
class Embedding : public ::testing::TestWithParam<Holding> {
protected:
    void SetUp() override {
        host = std::make_unique<QWidget>();
        panel = std::make_unique<TPanel>(nullptr);
        panel->SetBevelOuter(bvNone);
        // Differs from the host's size, so bounds that match the host later can only come from
        // following it.
        panel->SetBounds(0, 0, 185, 41);
        top = new TPanel(panel.get());
        top->SetParent(panel.get());
        top->SetHeight(30);
        top->SetAlign(alTop);
        client = new TPanel(panel.get());
        client->SetParent(panel.get());
        client->SetAlign(alClient);
        // Attached before the panel enters the host, so the count may already be above zero when a
        // test starts; tests compare it with an earlier reading.
        panel->OnResize = TNotifyEvent([this](TObject*) { ++resizes; });
        if (GetParam() == Holding::ParentWindow) {
            panel->SetParentWindow(host.get());
        } else {
            auto* layout = new QVBoxLayout(host.get());
            // With no margins or spacing, the label's height alone decides where the panel begins,
            // which Expected relies on.
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            layout->addWidget(new QLabel("Values"));
            layout->addWidget(panel->Widget());
            // The label passed to the host when it was added to the layout, so this pointer only
            // borrows it and is dangling once the host is freed.
            label = static_cast<QLabel*>(layout->itemAt(0)->widget());
        }
        host->resize(782, 434);
        host->show();
        corvane_test::DrainEvents();
    }
    void TearDown() override {
        // Frees the panel, and with it the children it owns, while the host still exists.
        // Resetting a pointer that a test has already emptied does nothing.
        panel.reset();
        host.reset();
        corvane_test::DrainEvents();
    }
    // Where the control must be inside the host.
    QRect Expected() const {
        if (GetParam() == Holding::ParentWindow) return host->rect();
        // With a label 20 high in a host of 782 x 434, the panel must be at 0, 20 and measure 782
        // x 414.
        return QRect(0, label->height(), host->width(), host->height() - label->height());
    }
    TRect PanelBounds() const { return panel->BoundsRect(); }
    // Bounds takes a position and a size where Rect takes four edges, so a QRect's width and
    // height can be passed on as they are.
    static TRect AsRect(QRect r) { return Bounds(r.x(), r.y(), r.width(), r.height()); }

    std::unique_ptr<QWidget> host;
    std::unique_ptr<TPanel> panel;
    TPanel* top = nullptr;
    TPanel* client = nullptr;
    QLabel* label = nullptr;
    int resizes = 0;
};

TEST_P(Embedding, TheControlShowsAndFollowsEveryResizeOfItsQtParent) {
    EXPECT_TRUE(panel->Showing());
    // The sizes shrink and grow each dimension, once in opposite directions. The first equals the
    // size from SetUp, so it causes no resize and is left out of the OnResize check below.
    for (const QSize size : {QSize(782, 434), QSize(640, 200), QSize(300, 500), QSize(1000, 700)}) {
        const int before = resizes;
        host->resize(size);
        corvane_test::DrainEvents();
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        EXPECT_EQ(PanelBounds(), AsRect(Expected()));
        EXPECT_EQ(panel->Widget()->geometry(), Expected());
        EXPECT_EQ(panel->Width(), host->width());
        // The children are aligned in the new size, and OnResize ran.
        EXPECT_EQ(top->BoundsRect(), Rect(0, 0, panel->Width(), 30));
        EXPECT_EQ(client->BoundsRect(), Rect(0, 30, panel->Width(), panel->Height()));
        EXPECT_TRUE(client->Showing());
        if (size != QSize(782, 434)) {
            EXPECT_GT(resizes, before);
        }
    }
}

TEST_P(Embedding, TheControlIsHiddenAndShownWithItsQtParentUnlessItIsInvisible) {
    host->hide();
    EXPECT_FALSE(panel->Showing());
    EXPECT_FALSE(client->Showing());
    host->show();
    EXPECT_TRUE(panel->Showing());
    EXPECT_TRUE(client->Showing());
    // Hidden by its own property now, the panel must stay hidden when the host is hidden and shown
    // again; only SetVisible(true) brings it back.
    panel->SetVisible(false);
    EXPECT_FALSE(panel->Showing());
    host->hide();
    host->show();
    EXPECT_FALSE(panel->Showing());
    panel->SetVisible(true);
    EXPECT_TRUE(panel->Showing());
}

TEST_P(Embedding, ADisabledQtParentTakesTheControlsClicks) {
    int clicks = 0;
    client->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    const QPoint inside(20, 20);
    // Sent straight to the widget, to show that the handler works before the host is disabled.
    QTest::mouseClick(client->Widget(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks, 1);
    host->setEnabled(false);
    EXPECT_FALSE(client->Widget()->isEnabled());
    // Sent to the host's window rather than to the control, so Qt itself picks the receiver as for
    // a real click; mapTo turns the point into host coordinates.
    QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, client->Widget()->mapTo(host.get(), inside));
    EXPECT_EQ(clicks, 1);
    // The control's own Enabled is its own; the parent's comes back.
    EXPECT_TRUE(client->Enabled());
    host->setEnabled(true);
    EXPECT_TRUE(client->Widget()->isEnabled());
    QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, client->Widget()->mapTo(host.get(), inside));
    EXPECT_EQ(clicks, 2);
    // A control disabled itself takes none either.
    client->SetEnabled(false);
    QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, client->Widget()->mapTo(host.get(), inside));
    EXPECT_EQ(clicks, 2);
}

TEST_P(Embedding, TheQtParentDestroyedFirstLeavesTheControlWhole) {
    // A QPointer turns null when its widget is destroyed, so it tells whether the widget outlived
    // the host and, at the end, whether it went with the control.
    QPointer<QWidget> widget = panel->Widget();
    // Qt deletes child widgets together with their parent, so the control's widget has to leave
    // the host before that happens.
    host.reset();
    ASSERT_FALSE(widget.isNull());
    EXPECT_EQ(panel->Widget(), widget.data());
    EXPECT_EQ(widget->parentWidget(), nullptr);
    EXPECT_FALSE(panel->Showing());
    EXPECT_EQ(panel->ParentWindow(), nullptr);
    // Still a working control with its children.
    panel->SetBounds(0, 0, 200, 100);
    // The top child keeps its height of 30, which leaves 30 to 100 of the new height for the
    // client.
    EXPECT_EQ(client->BoundsRect(), Rect(0, 30, 200, 100));
    panel.reset();
    EXPECT_TRUE(widget.isNull());
}

TEST_P(Embedding, FreeingTheControlTakesItsWidgetOutOfTheQtParent) {
    QPointer<QWidget> widget = panel->Widget();
    panel.reset();
    EXPECT_TRUE(widget.isNull());
    // In the layout case the label is the one child widget left; the layout itself is no widget
    // and is not counted.
    EXPECT_EQ(host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), GetParam() == Holding::Layout ? 1 : 0);
    // Makes the host lay itself out again and delivers the events, which must not reach the freed
    // control.
    host->resize(500, 300);
    corvane_test::DrainEvents();
}

TEST_P(Embedding, AVclParentTakesTheControlOutOfTheQtOne) {
    TWinControl parent(nullptr);
    parent.SetBounds(0, 0, 300, 200);
    // The panel's alignment takes hold once it has a vcl parent: it fills the 300 x 200 of that
    // parent, and later resizes of the host leave it alone.
    panel->SetAlign(alClient);
    panel->SetParent(&parent);
    EXPECT_EQ(panel->ParentWindow(), nullptr);
    EXPECT_EQ(panel->Widget()->parentWidget(), parent.Widget());
    EXPECT_EQ(PanelBounds(), Rect(0, 0, 300, 200));
    host->resize(900, 600);
    corvane_test::DrainEvents();
    EXPECT_EQ(PanelBounds(), Rect(0, 0, 300, 200));
    // Freeing the host now concerns the control no more.
    host.reset();
    EXPECT_EQ(panel->Widget()->parentWidget(), parent.Widget());
    // A parent frees its children, but the fixture owns this panel, so it must leave before the
    // local parent goes out of scope or it would be freed twice.
    panel->SetParent(nullptr);
}

// Runs each Embedding test twice, once for either way of holding the control.
INSTANTIATE_TEST_SUITE_P(Holdings, Embedding, ::testing::Values(Holding::ParentWindow, Holding::Layout), HoldingName);

// Follows one panel through two hosts. After each move only the present host's resizes may change
// its bounds, and with no host it keeps the last ones, here 520 x 120.
TEST(ParentWindow, MovingToAnotherQtWidgetFollowsThatOne) {
    QWidget first, second;
    first.resize(300, 200);
    second.resize(500, 100);
    first.show();
    second.show();
    TPanel panel(nullptr);
    panel.SetParentWindow(&first);
    EXPECT_EQ(panel.BoundsRect(), Rect(0, 0, 300, 200));
    panel.SetParentWindow(&second);
    EXPECT_EQ(panel.ParentWindow(), &second);
    EXPECT_EQ(panel.BoundsRect(), Rect(0, 0, 500, 100));
    first.resize(50, 50);
    EXPECT_EQ(panel.BoundsRect(), Rect(0, 0, 500, 100));
    second.resize(520, 120);
    EXPECT_EQ(panel.BoundsRect(), Rect(0, 0, 520, 120));
    panel.SetParentWindow(nullptr);
    EXPECT_EQ(panel.Widget()->parentWidget(), nullptr);
    second.resize(10, 10);
    EXPECT_EQ(panel.BoundsRect(), Rect(0, 0, 520, 120));
    // A parent window resized while hidden is followed when it shows.
    panel.SetParentWindow(&second);
    // Qt holds back the resize event of a hidden widget until it is shown, so the new size is
    // checked only after show.
    second.hide();
    second.resize(260, 90);
    second.show();
    EXPECT_EQ(panel.BoundsRect(), Rect(0, 0, 260, 90));
}

// The program's own event loop: a QEventLoop here, as a host's exec() is.
// A guard ends it should a case never end it, so a fault fails instead of
// hanging the suite.
class HostLoop : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<QWidget>();
        host->resize(400, 300);
        panel = std::make_unique<TPanel>(nullptr);
        panel->SetParentWindow(host.get());
        host->show();
        corvane_test::DrainEvents();
    }
    void TearDown() override {
        // Application outlives the test, while the handlers set here refer to a test's local
        // variables, so the handler must be cleared.
        Application->OnException = nullptr;
        panel.reset();
        host.reset();
        corvane_test::DrainEvents();
    }
    // Runs the loop until `done` returns true (checked every few ms).
    bool RunUntil(const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        poll.start(2);
        // Bound to the loop, so the guard is dropped when the loop is destroyed and cannot fire
        // into a later test.
        QTimer::singleShot(5000, &loop, [&] { loop.quit(); });
        loop.exec();
        // Asked again because the loop may have ended through the guard; then this is false and
        // the caller's expectation fails.
        return done();
    }
    std::unique_ptr<QWidget> host;
    std::unique_ptr<TPanel> panel;
};

TEST_F(HostLoop, TimersTickAndTheirExceptionsAreShownAndTheLoopGoesOn) {
    std::vector<String> shown;
    Application->OnException = [&](TObject*, const std::exception& e) { shown.push_back(e.what()); };
    int ticks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.SetOnTimer(TNotifyEvent([&](TObject*) {
        // Only the first tick throws. Reaching three ticks shows that the timer went on
        // afterwards, and the single entry in the list that the exception was reported once.
        if (++ticks == 1) throw EConvertError("'x' is not a valid integer value");
    }));
    EXPECT_TRUE(RunUntil([&] { return ticks >= 3; }));
    EXPECT_EQ(shown, std::vector<String>{"'x' is not a valid integer value"});
}

TEST_F(HostLoop, TheExceptionsOfTheDefaultAndCancelKeysHandlersAreShown) {
    std::vector<String> shown;
    Application->OnException = [&](TObject*, const std::exception& e) { shown.push_back(e.what()); };
    TForm form(nullptr);
    auto* ok = new TButton(&form);
    ok->SetParent(&form);
    ok->SetDefault(true);
    ok->OnClick = TNotifyEvent([](TObject*) { throw EConvertError("default"); });
    auto* cancel = new TButton(&form);
    cancel->SetParent(&form);
    cancel->SetTop(40);
    cancel->SetCancel(true);
    cancel->OnClick = TNotifyEvent([](TObject*) { throw EConvertError("cancel"); });
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    // The keys go to the form's window, not to a button's widget, so the form must find the
    // default button for Return and the cancel button for Escape.
    QTest::keyClick(form.Widget()->windowHandle(), Qt::Key_Return);
    QTest::keyClick(form.Widget()->windowHandle(), Qt::Key_Escape);
    corvane_test::DrainEvents();
    EXPECT_EQ(shown, (std::vector<String>{"default", "cancel"}));
}

TEST_F(HostLoop, AnExceptionFromAnEmbeddedControlIsShownInAMessageBox) {
    Application->SetTitle("Host");
    panel->OnClick = TNotifyEvent([](TObject*) { throw EConvertError("'1,5' is not a valid floating point value"); });
    QString text;
    QTimer::singleShot(0, host.get(), [&] {
        // Queued before the click, because the click may not return until the message box is
        // closed; the box's own loop then runs this callback, which reads the text and closes it.
        QTimer::singleShot(0, host.get(), [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->close();
            }
        });
        QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
    });
    EXPECT_TRUE(RunUntil([&] { return !text.isEmpty(); }));
    Application->SetTitle("");
    // The box adds a full stop that the exception's message does not have.
    EXPECT_EQ(text, QString("'1,5' is not a valid floating point value."));
}

TEST_F(HostLoop, AModalFormRunsItsLoopInsideTheHostsAndTimersKeepTicking) {
    int ticks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.SetOnTimer(TNotifyEvent([&](TObject*) { ++ticks; }));
    TModalResult result = mrNone;
    int ticksWhileModal = 0;
    // Opened from a callback, so that ShowModal starts its loop while RunUntil's loop is already
    // running.
    QTimer::singleShot(0, host.get(), [&] {
        auto* form = new TForm(nullptr);
        auto* closer = new TTimer(form);
        closer->SetInterval(20);
        // Ticks counted before the form opened are subtracted, so only those that arrive during
        // the modal phase count. The handler may refer to this local because ShowModal keeps the
        // frame alive.
        const int atOpen = ticks;
        closer->SetOnTimer(TNotifyEvent([&](TObject*) {
            ticksWhileModal = ticks - atOpen;
            // A result other than mrNone ends the modal loop and becomes ShowModal's return value,
            // which in turn satisfies the condition of RunUntil.
            form->SetModalResult(mrOk);
        }));
        result = form->ShowModal();
        delete form;
    });
    EXPECT_TRUE(RunUntil([&] { return result != mrNone; }));
    EXPECT_EQ(result, mrOk);
    EXPECT_GT(ticksWhileModal, 0);
}

TEST_F(HostLoop, ARightClickOpensTheControlsMenuAndRunsTheChosenEntry) {
    TPopupMenu menu(nullptr);
    auto* entry = new TMenuItem(&menu);
    entry->SetCaption("Add a row");
    int chosen = 0;
    entry->OnClick = TNotifyEvent([&](TObject*) { ++chosen; });
    menu.Items()->Add(entry);
    panel->SetPopupMenu(&menu);
    QTimer::singleShot(0, host.get(), [&] {
        // Queued before the right click, since an open menu may hold that call up. Should no menu
        // be open after 10 ms, nothing is chosen and RunUntil ends by its guard.
        QTimer::singleShot(10, host.get(), [&] {
            if (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                open->actions().first()->trigger();
                open->close();
            }
        });
        QTest::mouseClick(host->windowHandle(), Qt::RightButton, {}, QPoint(30, 30));
    });
    EXPECT_TRUE(RunUntil([&] { return chosen > 0; }));
    EXPECT_EQ(chosen, 1);
    // The menu is a local, while the panel lives until TearDown, so the panel lets go of it first.
    panel->SetPopupMenu(nullptr);
}

TEST_F(HostLoop, AHintShowsAsTheToolTipOfTheEmbeddedControl) {
    panel->SetHint("Processor load in per cent");
    panel->SetShowHint(true);
    const QPoint at(40, 40);
    // Sends the event Qt would send after the mouse has rested on the widget, which spares the
    // test the waiting and the real pointer.
    QHelpEvent help(QEvent::ToolTip, at, panel->Widget()->mapToGlobal(at));
    QApplication::sendEvent(panel->Widget(), &help);
    EXPECT_EQ(QToolTip::text(), QString("Processor load in per cent"));
    QToolTip::hideText();
    // Qt hides a tool tip after a short delay, so the old text must be gone before the second
    // event; otherwise it would look as if the hint still showed.
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::text().isEmpty(); }, 3000));
    // The hint text stays set; turning ShowHint off alone must keep the tool tip from appearing.
    panel->SetShowHint(false);
    QHelpEvent again(QEvent::ToolTip, at, panel->Widget()->mapToGlobal(at));
    QApplication::sendEvent(panel->Widget(), &again);
    EXPECT_TRUE(QToolTip::text().isEmpty());
}

}  // namespace
