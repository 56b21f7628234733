/*
 * Exercises the standard controls on a live window and compares three views of each: the control's
 * own properties, the Qt widget beneath it and the events it fires. Most tests make their controls
 * through one fixture, attach counting or logging handlers, and then act either from code through
 * the setters or as a user through QTest clicks and keys. Focus and access keys depend on the
 * window being active, so the fixture waits for that before a test body runs. The last tests do
 * without the fixture: they go through the class registry, and they read a whole form description
 * into controls, work them, and write the form back as text.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QMetaClassInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/PublishedDefaults.h"
#include "tests/support/TestSupport.h"
#include "vcl/controls/Accessibility.h"
#include "vcl/controls/Buttons.h"
#include "vcl/controls/ExtCtrls.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/forms/Dialogs.h"
#include "vcl/streaming/FormReader.h"
#include "vcl/streaming/FormWriter.h"

namespace {

using namespace vcl;

// A top-level window that records the modal results its buttons hand it.
class TRecordingWindow : public TWinControl {
public:
    TRecordingWindow() : TWinControl(nullptr) {}
    // Keeps the results in the order they arrive, so a test can tell from the list both what was
    // handed over and whether it came before some other event.
    bool AcceptModalResult(TModalResult result) override {
        Results.push_back(result);
        return true;
    }
    std::vector<TModalResult> Results;
};

// Each test gets a fresh window, shown and active. The window owns what Make creates, so a test
// deletes a control itself only to clear the place for the next case or because the deletion is
// what it tests.
class StdControls : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TRecordingWindow>();
        // The position matters as well as the size: the test of group box children adds this 50,
        // 50 to get its expected screen coordinates.
        window->SetBounds(50, 50, 500, 300);
        window->Show();
        window->Widget()->activateWindow();
        // A fatal failure in SetUp keeps the test body from running, so a window that did not
        // become active is reported here and not as a string of misleading focus failures.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
    }
    void TearDown() override {
        // The window goes first, taking the controls it owns with it, and the events are drained
        // after that, so that what its end leaves behind is dealt with before the next test
        // starts.
        window.reset();
        corvane_test::DrainEvents();
    }
    // Owner and parent are separate here. The owner is the window whatever the parent is, which
    // settles who frees the control; the parent may be a group box or panel inside it, and left
    // and top count from that parent's corner.
    template <typename T>
    T* Make(TWinControl* parent, int left, int top, int width, int height) {
        auto* control = new T(window.get());
        control->SetParent(parent);
        control->SetBounds(left, top, width, height);
        return control;
    }
    template <typename T>
    T* Make(int left, int top, int width, int height) {
        return Make<T>(window.get(), left, top, width, height);
    }
    // Counts the events fired into a counter.
    static TNotifyEvent Counter(int& count) {
        // The handler holds a reference to count, not a copy, so the counter has to live for as
        // long as the event can still fire.
        return TNotifyEvent([&count](TObject*) { ++count; });
    }
    std::unique_ptr<TRecordingWindow> window;
};

// ---------------------------------------------------------------------------
// Check box

TEST_F(StdControls, CheckedFromCodeFiresOnClickOnlyWhenTheStateChanges) {
    // The four cases are every pair of states; clicks is 1 just where from and to differ.
    struct Case {
        bool from, to;
        int clicks;
    };
    const Case cases[] = {{false, true, 1}, {true, true, 0}, {true, false, 1}, {false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        auto* box = Make<TCheckBox>(8, 24, 80, 17);
        // Done before OnClick is attached, so that reaching the starting state is not counted.
        box->SetChecked(c.from);
        int clicks = 0;
        box->OnClick = TNotifyEvent([&](TObject* sender) {
            EXPECT_EQ(sender, box);
            // The handler already sees the new state.
            EXPECT_EQ(box->Checked(), c.to);
            ++clicks;
        });
        box->SetChecked(c.to);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(static_cast<QCheckBox*>(box->Widget())->isChecked(), c.to);
        // The next case puts its box in the same place.
        delete box;
    }
}

TEST_F(StdControls, AUserClickTogglesAndFiresOnClickOnce) {
    auto* box = Make<TCheckBox>(8, 24, 80, 17);
    box->SetCaption("&Bar");
    // Each of the three ways to click is one toggle: the mouse checks the box, Space unchecks it,
    // Alt+B checks it again, and the count goes 1, 2, 3 alongside.
    int clicks = 0;
    box->OnClick = Counter(clicks);
    // Far right of the box, past the end of its caption: the whole control
    // takes the click.
    QTest::mouseClick(box->Widget(), Qt::LeftButton, {}, QPoint(75, 8));
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(box->Widget(), Qt::Key_Space);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2);
    // The access key toggles at once.
    QTest::keyClick(window->Widget(), Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(box->Focused());
}

TEST_F(StdControls, AllowGrayedClicksThroughGrayedBeforeChecked) {
    auto* box = Make<TCheckBox>(8, 24, 80, 17);
    box->SetAllowGrayed(true);
    int clicks = 0;
    box->OnClick = Counter(clicks);
    auto* widget = static_cast<QCheckBox*>(box->Widget());
    // Each row is what one more click gives, starting from the unchecked state of a new box. The
    // third click brings it back to unchecked, so the table is one full round and makes three
    // OnClick calls.
    const struct {
        TCheckBoxState state;
        Qt::CheckState shown;
    } expected[] = {{cbGrayed, Qt::PartiallyChecked}, {cbChecked, Qt::Checked}, {cbUnchecked, Qt::Unchecked}};
    for (const auto& e : expected) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 8));
        EXPECT_EQ(box->State(), e.state);
        EXPECT_EQ(widget->checkState(), e.shown);
    }
    EXPECT_EQ(clicks, 3);
}

TEST_F(StdControls, ACheckBoxSetWhileLoadingFiresNothing) {
    auto* box = Make<TCheckBox>(8, 24, 80, 17);
    int clicks = 0;
    box->OnClick = Counter(clicks);
    // Loading is begun on the window and not on the box, and has to reach the box all the same:
    // the new state is taken over, but the handler is not called, neither at once nor when loading
    // ends.
    window->BeginLoading();
    box->SetChecked(true);
    window->EndLoading();
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 0);
}

// ---------------------------------------------------------------------------
// Scroll bar

TEST_F(StdControls, ScrollBarChangesFireOnlyWhenThePositionMoves) {
    enum Op { SetPos, SetMin, SetMax };
    // The setter named by op is called with value; position and changes are what must hold
    // afterwards. What counts is the position after clamping: 260 against a maximum of 200 ends at
    // 200 and is one change, while raising the maximum to 300 leaves the bar at 100 and is none.
    struct Case {
        const char* what;
        Op op;
        int value;
        int position;
        int changes;
    };
    // Each starts at Min 0, Max 200, Position 100.
    const Case cases[] = {
        {"same position", SetPos, 100, 100, 0},
        {"new position", SetPos, 150, 150, 1},
        {"past the maximum", SetPos, 260, 200, 1},
        {"below the minimum", SetPos, -5, 0, 1},
        {"maximum below the position", SetMax, 80, 80, 1},
        {"maximum above the position", SetMax, 300, 100, 0},
        {"minimum above the position", SetMin, 120, 120, 1},
        {"minimum below the position", SetMin, 50, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* bar = Make<TScrollBar>(40, 46, 121, 16);
        // The arguments are position, minimum, maximum. The call comes before OnChange is
        // attached, so the move to 100 is not counted.
        bar->SetParams(100, 0, 200);
        int changes = 0;
        bar->OnChange = Counter(changes);
        switch (c.op) {
            case SetPos:
                bar->SetPosition(c.value);
                break;
            case SetMin:
                bar->SetMin(c.value);
                break;
            case SetMax:
                bar->SetMax(c.value);
                break;
        }
        EXPECT_EQ(bar->Position(), c.position);
        EXPECT_EQ(changes, c.changes);
        // The Qt bar has to follow a position forced by a new limit just as it follows one that
        // was asked for.
        EXPECT_EQ(static_cast<QScrollBar*>(bar->Widget())->value(), c.position);
        delete bar;
    }
}

TEST_F(StdControls, ClampingAtTheEndWhereTheBarStandsFiresNothing) {
    auto* bar = Make<TScrollBar>(40, 46, 121, 16);
    bar->SetParams(200, 0, 200);
    int changes = 0;
    bar->OnChange = Counter(changes);
    // What the demonstration's random walk does at the ends.
    bar->SetPosition(224);
    bar->SetPosition(bar->Max());
    // This is the one real move, from 200 to 0. Before it, 224 is cut to 200 and Max is 200
    // already; after it, -25 is cut to 0. That leaves changes at 1.
    bar->SetParams(0, 0, 200);
    bar->SetPosition(-25);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(changes, 1);
}

TEST_F(StdControls, UserScrollingFiresOnChangePerMove) {
    auto* bar = Make<TScrollBar>(40, 46, 121, 16);
    bar->SetParams(100, 0, 200);
    bar->SetLargeChange(20);
    // The handler reads Position itself, so the list also shows that the property already has its
    // new value when OnChange runs.
    std::vector<int> seen;
    bar->OnChange = TNotifyEvent([&](TObject*) { seen.push_back(bar->Position()); });
    QWidget* w = bar->Widget();
    QTest::keyClick(w, Qt::Key_Right);
    QTest::keyClick(w, Qt::Key_PageDown);
    QTest::keyClick(w, Qt::Key_End);
    QTest::keyClick(w, Qt::Key_Right);  // already at the end
    QTest::keyClick(w, Qt::Key_Left);
    QTest::keyClick(w, Qt::Key_PageUp);
    // The arrow buttons step by SmallChange.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 8));
    // The bar is 121 pixels long, so x = 3 above falls on the arrow at its left end and x = 117 on
    // the one at its right end.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(117, 8));
    // From 100: Right gives 101, Page Down adds the LargeChange of 20 for 121, End gives 200, the
    // second Right adds no entry, Left gives 199, Page Up 179, and the two arrow buttons 178 and
    // 179. Eight actions make seven entries.
    EXPECT_EQ(seen, (std::vector<int>{101, 121, 200, 199, 179, 178, 179}));
}

TEST_F(StdControls, AScrollBarRangeIsCheckedOnceLoadingIsDone) {
    auto* bar = Make<TScrollBar>(40, 46, 121, 16);
    // Outside loading, a minimum above the maximum (10 over 5) is refused at once with an
    // exception.
    EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
    int changes = 0;
    bar->OnChange = Counter(changes);
    // A form gives Max before Min and Position.
    window->BeginLoading();
    // Max drops to -10 while Min is still the 0 of a new bar, so for a moment the range is upside
    // down. The check that refused 10 over 5 above must wait until EndLoading, when -50 to -10 is
    // in order again.
    bar->SetMax(-10);
    bar->SetMin(-50);
    bar->SetPosition(-20);
    window->EndLoading();
    EXPECT_EQ(bar->Min(), -50);
    EXPECT_EQ(bar->Max(), -10);
    EXPECT_EQ(bar->Position(), -20);
    EXPECT_EQ(changes, 0);
    // The widget must have caught up as well once loading is done; properties that are right over
    // a stale Qt range would pass the checks above.
    auto* qbar = static_cast<QScrollBar*>(bar->Widget());
    EXPECT_EQ(qbar->minimum(), -50);
    EXPECT_EQ(qbar->value(), -20);
}

TEST_F(StdControls, PageSizeEndsTheRangeOnePageBeforeMax) {
    auto* bar = Make<TScrollBar>(40, 46, 121, 16);
    bar->SetPageSize(10);
    bar->SetParams(95, 0, 100);
    auto* qbar = static_cast<QScrollBar*>(bar->Widget());
    // 100 - 10 + 1 = 91: the range counts Max itself, so a page of 10 that starts at 91 ends at
    // 100. Position still gives back the 95 it was set to, although the widget's range stops short
    // of it.
    EXPECT_EQ(qbar->maximum(), 91);
    EXPECT_EQ(bar->Position(), 95);
    // Turning the bar swaps its sides, 121 x 16 becoming 16 x 121, and the widget fetched before
    // the change is still the one in use.
    bar->SetKind(sbVertical);
    EXPECT_EQ(qbar->orientation(), Qt::Vertical);
    EXPECT_EQ(bar->Width(), 16);
    EXPECT_EQ(bar->Height(), 121);
}

// ---------------------------------------------------------------------------
// Edit and focus order

TEST_F(StdControls, TabMovesInTabOrderAndFiresExitThenEnter) {
    // Created in one order, tabbed in another.
    auto* a = Make<TEdit>(8, 8, 60, 21);
    auto* b = Make<TEdit>(8, 38, 60, 21);
    auto* c = Make<TEdit>(8, 68, 60, 21);
    auto* skipped = Make<TButton>(8, 98, 60, 25);
    // The orders make the round b, c, a and then the disabled button, which differs from the order
    // of creation, so a control that ignored TabOrder would show up at the first step.
    a->SetTabOrder(2);
    b->SetTabOrder(0);
    c->SetTabOrder(1);
    skipped->SetTabOrder(3);
    skipped->SetEnabled(false);
    std::string log;
    for (auto [edit, name] : {std::pair{a, 'a'}, {b, 'b'}, {c, 'c'}}) {
        // log is shared by reference, while name is copied into each handler because the loop
        // variable has another value on the next turn and is gone after the last.
        edit->OnEnter = TNotifyEvent([&log, name = name](TObject*) { log += std::string("+") + name; });
        edit->OnExit = TNotifyEvent([&log, name = name](TObject*) { log += std::string("-") + name; });
    }
    b->SetFocus();
    ASSERT_TRUE(b->Focused());
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        TEdit* focused;
    } steps[] = {{Qt::Key_Tab, Qt::NoModifier, c},
                 {Qt::Key_Tab, Qt::NoModifier, a},
                 {Qt::Key_Tab, Qt::NoModifier, b},  // wraps, past the disabled button
                 {Qt::Key_Backtab, Qt::ShiftModifier, a}};
    for (const auto& step : steps) {
        // The key goes to whichever widget has the focus now, so each step carries on from where
        // the one before it ended.
        QTest::keyClick(QApplication::focusWidget(), step.key, step.mods);
        EXPECT_TRUE(step.focused->Focused());
    }
    // SetFocus writes +b. Each of the four moves then adds the exit of the control left and the
    // enter of the one reached: -b+c, -c+a, -a+b, -b+a.
    EXPECT_EQ(log, "+b-b+c-c+a-a+b-b+a");
}

TEST_F(StdControls, AnotherWindowTakingTheFocusIsNoExit) {
    auto* edit = Make<TEdit>(8, 8, 60, 21);
    // A second edit gives the focus somewhere else to go within this window, so an exit would be
    // possible if the control were treated as left.
    Make<TEdit>(8, 38, 60, 21);
    int exits = 0, enters = 0;
    edit->OnExit = Counter(exits);
    edit->OnEnter = Counter(enters);
    edit->SetFocus();
    ASSERT_TRUE(edit->Focused());
    {
        // The block ends the other window's life before the first one is activated again.
        TWinControl other(nullptr);
        other.SetBounds(600, 50, 100, 100);
        other.Show();
        other.Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other.Widget()));
    }
    window->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
    // The one enter is from SetFocus above. Coming back to the window must not count as entering
    // the edit a second time, since it was not left.
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
}

// A modal form that closes while an edit has the focus does not read the
// edit on the way out.
TEST_F(StdControls, HidingTheWindowIsNoExit) {
    auto* edit = Make<TEdit>(8, 8, 60, 21);
    Make<TEdit>(8, 38, 60, 21);
    int exits = 0;
    edit->OnExit = Counter(exits);
    edit->SetFocus();
    ASSERT_TRUE(edit->Focused());
    window->Hide();
    // Lets whatever the hiding has queued run before exits is read, so that an exit arriving late
    // would be counted too.
    corvane_test::DrainEvents();
    EXPECT_FALSE(window->Widget()->isVisible());
    EXPECT_EQ(exits, 0);
}

TEST_F(StdControls, EditOnChangeFiresForEveryChangeOfTheText) {
    auto* edit = Make<TEdit>(8, 8, 60, 21);
    int changes = 0;
    edit->OnChange = Counter(changes);
    // The first call changes the text and counts; the second sets what is already there and does
    // not.
    edit->SetText("200");
    edit->SetText("200");
    EXPECT_EQ(changes, 1);
    edit->SetFocus();
    // The caret has to be at the end for the typed characters to follow the 200. They count one
    // change each, which takes the total from 1 to 3.
    QTest::keyClick(edit->Widget(), Qt::Key_End);
    QTest::keyClicks(edit->Widget(), "5x");
    EXPECT_EQ(edit->Text(), "2005x");
    EXPECT_EQ(changes, 3);
    // The limit cuts what comes from code too, and the control holds what
    // it shows.
    edit->SetMaxLength(3);
    EXPECT_EQ(edit->Text(), "200");
    EXPECT_EQ(changes, 4);
    // One change, not one for the full text and another for the cut: the count goes from 4 to 5.
    edit->SetText("abcdef");
    EXPECT_EQ(edit->Text(), "abc");
    EXPECT_EQ(static_cast<QLineEdit*>(edit->Widget())->text(), QString("abc"));
    EXPECT_EQ(changes, 5);
}

TEST_F(StdControls, KeyboardFocusSelectsTheTextOnlyWithAutoSelect) {
    for (bool autoSelect : {true, false}) {
        SCOPED_TRACE(autoSelect);
        auto* first = Make<TEdit>(8, 8, 60, 21);
        auto* edit = Make<TEdit>(8, 38, 60, 21);
        first->SetTabOrder(0);
        edit->SetTabOrder(1);
        edit->SetText("150");
        edit->SetAutoSelect(autoSelect);
        // The focus starts on the other edit, so that the Tab below brings it in by keyboard, the
        // case in which AutoSelect applies.
        first->SetFocus();
        QTest::keyClick(first->Widget(), Qt::Key_Tab);
        ASSERT_TRUE(edit->Focused());
        EXPECT_EQ(edit->SelText(), autoSelect ? "150" : "");
        // Both go before the second round, which makes two new edits with tab orders 0 and 1 in
        // the same places.
        delete first;
        delete edit;
    }
}

TEST_F(StdControls, EditHeightFollowsItsFont) {
    auto* edit = Make<TEdit>(408, 16, 60, 30);
    TFont font;
    font.SetName("Arial");
    font.SetHeight(-20);
    edit->SetFont(font);
    // The height of 30 given to Make does not last: the edit takes the line height of its font
    // plus 8.
    EXPECT_EQ(edit->Height(), QFontMetrics(font.ToQFont()).height() + 8);
    // From here the height belongs to the caller. Setting a smaller font afterwards must leave the
    // 50 alone.
    edit->SetAutoSize(false);
    edit->SetHeight(50);
    font.SetHeight(-11);
    edit->SetFont(font);
    EXPECT_EQ(edit->Height(), 50);
}

// ---------------------------------------------------------------------------
// Label

TEST_F(StdControls, AutoSizedLabelsKeepTheEdgeTheirAlignmentNames) {
    // keepsRight says which edge must stay put as the caption changes: the right one at 0 + 32 =
    // 32, or the left one at 304.
    struct Case {
        TAlignment alignment;
        int left;
        bool keepsRight;
    };
    const Case cases[] = {{taRightJustify, 0, true}, {taLeftJustify, 304, false}};
    TFont font;
    font.SetName("Arial");
    font.SetHeight(-11);
    const QFontMetrics metrics(font.ToQFont());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        auto* label = Make<TLabel>(0, 0, 10, 10);
        label->SetFont(font);
        label->SetAlignment(c.alignment);
        // As the form gives it: the bounds come last.
        label->SetBounds(c.left, 48, 32, 13);
        // The captions get both shorter and longer than the one before, so the label has to shrink
        // as well as grow. With the right edge held at 32, Left is 32 less the text's width and
        // goes below zero for a text wider than that.
        for (const char* caption : {"100", "5", "200", "4.5", "123456789"}) {
            SCOPED_TRACE(caption);
            label->SetCaption(caption);
            EXPECT_EQ(label->Width(), metrics.horizontalAdvance(caption));
            EXPECT_EQ(label->Height(), metrics.height());
            if (c.keepsRight) {
                EXPECT_EQ(label->Left() + label->Width(), 32);
            } else {
                EXPECT_EQ(label->Left(), c.left);
            }
            // The widget must have been moved along with the properties, not just resized.
            EXPECT_EQ(label->Widget()->geometry(), QRect(label->Left(), label->Top(), label->Width(), label->Height()));
        }
        delete label;
    }
}

TEST_F(StdControls, ALoadedLabelSizesItselfOnceItsBoundsAreKnown) {
    window->BeginLoading();
    auto* label = new TLabel(window.get());
    // The label is created after the window began loading, so loading is begun on it separately.
    // The single EndLoading on the window below has to end it for both.
    label->BeginLoading();
    label->SetParent(window.get());
    label->SetCaption("Label1");
    label->SetAlignment(taRightJustify);
    label->SetBounds(0, 48, 32, 13);
    // Caption and alignment are known by now, but nothing is sized yet. Sizing earlier would have
    // fixed the right edge from bounds that had not been read.
    EXPECT_EQ(label->BoundsRect(), Bounds(0, 48, 32, 13));
    window->EndLoading();
    EXPECT_EQ(label->Left() + label->Width(), 32);
    // The loaded bounds, 0 + 32, would pass the check of the right edge too; a width other than 32
    // shows that the label did size itself.
    EXPECT_NE(label->Width(), 32);
}

TEST_F(StdControls, TheAccessKeyOfALabelFocusesItsControl) {
    auto* label = Make<TLabel>(344, 20, 41, 13);
    auto* edit = Make<TEdit>(408, 16, 60, 21);
    // Puts the focus on a third control, so that edit can have gained it only through the access
    // key.
    Make<TEdit>(408, 38, 60, 21)->SetFocus();
    label->SetCaption("M&inimum");
    label->SetFocusControl(edit);
    edit->SetText("0");
    QTest::keyClick(window->Widget(), Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(edit->Focused());
    // Arriving by access key selects the text, as arriving by Tab does.
    EXPECT_EQ(edit->SelText(), "0");
}

// A screen reader hears the label's text, and the control it leads to by
// that text (the access key's marker left out), not by the group around it.
TEST_F(StdControls, ALabelNamesItsFocusControlForScreenReaders) {
    auto* group = Make<TGroupBox>(8, 8, 476, 93);
    group->SetCaption("[First : This is the first item]");
    auto* label = Make<TLabel>(group, 344, 20, 41, 13);
    auto* edit = Make<TEdit>(group, 408, 16, 60, 21);
    auto* other = Make<TEdit>(group, 408, 38, 60, 21);
    // Looks the interface up anew on each call, so what it returns is the name at that moment and
    // not one kept from before a change.
    auto name = [](TControl* c) { return QAccessible::queryAccessibleInterface(c->Widget())->text(QAccessible::Name); };
    label->SetCaption("M&inimum");
    label->SetFocusControl(edit);
    EXPECT_EQ(name(edit), "Minimum");
    EXPECT_EQ(name(label), "Minimum");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(label->Widget())->role(), QAccessible::StaticText);
    label->SetCaption("Fish && &Chips");
    EXPECT_EQ(name(edit), "Fish & Chips") << "the name follows the caption";
    label->SetCaption("&&&Tea");
    EXPECT_EQ(name(edit), "&Tea") << "\"&&\" is read first, then the access key's mark";
    // Sets a caption that is easily told from either edit's own name before the label moves to the
    // other edit.
    label->SetCaption("Fish && &Chips");
    label->SetFocusControl(other);
    EXPECT_EQ(name(other), "Fish & Chips");
    EXPECT_NE(name(edit), "Fish & Chips") << "the control left goes back to its own name";
    // The ampersand is now an ordinary character. With access keys on, the same caption would be
    // read out as AB.
    label->SetShowAccelChar(false);
    label->SetCaption("A&B");
    EXPECT_EQ(name(other), "A&B") << "without access keys the caption is shown as it is";
}

TEST(ColorNames, AColourIsPutInWords) {
    struct Case {
        TColor color;
        const char* words;
    };
    // A plain colour holds red in its lowest byte: 0x123456 is red 0x56 = 86, green 0x34 = 52 and
    // blue 0x12 = 18.
    const Case cases[] = {
        {clYellow, "yellow"},   {clAqua, "aqua"},           {clGray, "gray"},
        {clFuchsia, "fuchsia"}, {clBtnFace, "button face"}, {0x123456, "red 86, green 52, blue 18"},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorName(c.color), c.words) << c.color;
    // A system colour without words of its own is told by what it shows.
    const TColor rgb = ColorToRGB(clWindowText);
    // The expected words are built from the colour that ColorToRGB gives, so no particular window
    // text colour is written into the test.
    EXPECT_EQ(ColorName(clWindowText),
              Format("red %d, green %d, blue %d", {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF}));
}

TEST_F(StdControls, AFreedFocusControlIsForgotten) {
    auto* label = Make<TLabel>(344, 20, 41, 13);
    // Owned by no one, so that only the free notification tells the label
    // (an owner would pass the news on to everything it owns).
    auto* first = new TEdit(nullptr);
    first->SetParent(window.get());
    auto* second = Make<TEdit>(408, 38, 60, 21);
    label->SetFocusControl(first);
    // Moving to another control leaves no tie to the first: freeing both
    // afterwards touches nothing freed (the sanitizer run would see it).
    label->SetFocusControl(second);
    // Freeing the control the label has left must not touch its link to the present one; freeing
    // the present one must clear it.
    delete first;
    EXPECT_EQ(label->FocusControl(), second);
    delete second;
    EXPECT_EQ(label->FocusControl(), nullptr);
    delete label;
}

// ---------------------------------------------------------------------------
// Group box

TEST_F(StdControls, GroupBoxChildrenArePlacedFromItsTopLeftCorner) {
    auto* group = Make<TGroupBox>(8, 8, 476, 93);
    group->SetCaption("[caption]");
    auto* box = Make<TCheckBox>(group, 8, 24, 80, 17);
    auto* edit = Make<TEdit>(group, 408, 60, 60, 21);
    EXPECT_EQ(box->Widget()->geometry(), QRect(8, 24, 80, 17));
    // The group stands at 8, 8, and positions inside it count from its outer corner, not from
    // inside its frame or caption: 8 + 8 = 16 and 8 + 24 = 32. The edit comes to 8 + 408 = 416 and
    // 8 + 60 = 68.
    EXPECT_EQ(box->Widget()->mapTo(window->Widget(), QPoint(0, 0)), QPoint(16, 32));
    EXPECT_EQ(edit->Widget()->mapTo(window->Widget(), QPoint(0, 0)), QPoint(416, 68));
    EXPECT_EQ(box->ClientToScreen(Point(0, 0)), Point(50 + 16, 50 + 32));
}

TEST_F(StdControls, AlignedChildrenOfAGroupBoxStayInsideTheFrame) {
    auto* group = Make<TGroupBox>(248, 112, 236, 110);
    TFont font;
    font.SetName("Arial");
    font.SetHeight(-11);  // Liberation Sans, a 12 pixel line
    group->SetFont(font);
    auto* panel = Make<TPanel>(group, 0, 0, 10, 10);
    panel->SetAlign(alClient);
    // The frame takes 2 pixels at each side and below, and the 12 pixel caption line plus 2 above:
    // 236 - 4 = 232 wide, 110 - 14 - 2 = 94 high.
    EXPECT_EQ(panel->BoundsRect(), Bounds(2, 14, 232, 94));
    group->SetCtl3D(false);
    // Without Ctl3D the frame is 1 pixel, and laying the children out again gives 12 + 1 = 13 at
    // the top, 236 - 2 = 234 wide and 110 - 13 - 1 = 96 high.
    group->Realign();
    EXPECT_EQ(panel->BoundsRect(), Bounds(1, 13, 234, 96));
}

TEST_F(StdControls, TheAccessKeyOfAGroupBoxEntersItAtItsFirstControl) {
    auto* group = Make<TGroupBox>(8, 112, 233, 50);
    group->SetCaption("Ba&r colors");
    auto* left = Make<TButton>(group, 8, 16, 50, 25);
    auto* right = Make<TButton>(group, 64, 16, 50, 25);
    // The tab order runs against both the order of creation and the positions, so the first
    // control is the right-hand button.
    left->SetTabOrder(1);
    right->SetTabOrder(0);
    int clicks = 0;
    right->OnClick = Counter(clicks);
    Make<TEdit>(300, 8, 60, 21)->SetFocus();
    QTest::keyClick(window->Widget(), Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(right->Focused());
    // A group's key just moves the focus in. A button's own access key clicks it, and the two must
    // not be mixed up.
    EXPECT_EQ(clicks, 0);
}

// ---------------------------------------------------------------------------
// Button

TEST_F(StdControls, AButtonHandsItsModalResultToTheFormBeforeOnClick) {
    auto* button = Make<TButton>(82, 4, 75, 25);
    button->SetModalResult(mrOk);
    std::vector<TModalResult> seenInHandler;
    // Copies what the window has recorded by the time OnClick runs. Had the button told the form
    // afterwards, the copy would be empty.
    button->OnClick = TNotifyEvent([&](TObject*) { seenInHandler = window->Results; });
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
    EXPECT_EQ(window->Results, (std::vector<TModalResult>{mrOk}));
    EXPECT_EQ(seenInHandler, (std::vector<TModalResult>{mrOk}));
    // Without a modal result the form hears nothing.
    button->SetModalResult(mrNone);
    button->Click();
    // Still the one entry from the first click: mrNone is not handed over as a result.
    EXPECT_EQ(window->Results.size(), 1u);
}

TEST_F(StdControls, EnterClicksTheDefaultButtonAndEscTheCancelButton) {
    auto* ok = Make<TButton>(82, 4, 75, 25);
    auto* cancel = Make<TButton>(1, 4, 75, 25);
    auto* other = Make<TButton>(160, 4, 75, 25);
    auto* edit = Make<TEdit>(8, 40, 60, 21);
    ok->SetDefault(true);
    cancel->SetCancel(true);
    int okClicks = 0, cancelClicks = 0, otherClicks = 0;
    ok->OnClick = Counter(okClicks);
    cancel->OnClick = Counter(cancelClicks);
    other->OnClick = Counter(otherClicks);

    // Enter and Esc are sent to an edit, not to the buttons, so the clicks show that the keys find
    // their way from the focused control to the default and the cancel button.
    edit->SetFocus();
    QTest::keyClick(edit->Widget(), Qt::Key_Return);
    EXPECT_EQ(okClicks, 1);
    QTest::keyClick(edit->Widget(), Qt::Key_Escape);
    EXPECT_EQ(cancelClicks, 1);
    // A focused button takes Enter for itself.
    other->SetFocus();
    QTest::keyClick(other->Widget(), Qt::Key_Return);
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(okClicks, 1);
    // A disabled default button is not clicked.
    ok->SetEnabled(false);
    // The focus has to leave the other button first, since it would take Enter for itself and the
    // disabled default button would not be put to the test.
    edit->SetFocus();
    QTest::keyClick(edit->Widget(), Qt::Key_Return);
    EXPECT_EQ(okClicks, 1);
    // Default off: Enter in the edit clicks nothing.
    ok->SetEnabled(true);
    // The button is enabled again by now, so the missing Default is all that can keep okClicks at
    // 1.
    ok->SetDefault(false);
    QTest::keyClick(edit->Widget(), Qt::Key_Return);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(StdControls, AButtonsAccessKeyClicksAtOnce) {
    auto* button = Make<TButton>(8, 8, 75, 25);
    button->SetCaption("&Create");
    auto* literal = Make<TButton>(8, 40, 75, 25);
    // The doubled mark stands for one ampersand to be shown, R&D, and names no access key, so
    // Alt+D must do nothing.
    literal->SetCaption("R&&D");
    int clicks = 0, literalClicks = 0;
    button->OnClick = Counter(clicks);
    literal->OnClick = Counter(literalClicks);
    QTest::keyClick(window->Widget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(window->Widget(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(literalClicks, 0);
    // The widget gets the caption with both ampersands, because Qt reads the same doubling when it
    // draws the text.
    EXPECT_EQ(static_cast<QPushButton*>(literal->Widget())->text(), QString("R&&D"));
}

// ---------------------------------------------------------------------------
// Published interface

// A new object writes none of the properties that declare a default: every
// declared default is the value the object starts with, as the form writer
// compares them. Every class in the registry is held to it: the vcl layer's
// and whatever this program registers.
TEST(StdCtrlsPublished, DeclaredDefaultsAreTheValuesOfANewObject) {
    const std::vector<const TComponentClass*> registered = RegisteredClasses();
    // Checks for the known names first. The loop over the registry would pass without testing
    // anything if the registry were empty.
    for (const char* name : {"TButton", "TCheckBox", "TEdit", "TLabel", "TGroupBox", "TScrollBar", "TBitBtn", "TBevel",
                             "TTimer", "TColorDialog", "TPanel", "TPopupMenu", "TMenuItem"})
        EXPECT_TRUE(std::any_of(registered.begin(), registered.end(),
                                [name](const TComponentClass* c) { return ClassNameOf(c) == name; }))
            << name << " is not in the registry";
    for (const TComponentClass* cls : registered) corvane_test::ExpectDeclaredDefaultsHold(cls);
}

TEST(StdCtrlsPublished, EveryClassIsRegisteredByName) {
    for (const char* name : {"TButton", "TCheckBox", "TEdit", "TLabel", "TGroupBox", "TScrollBar", "TBitBtn", "TBevel",
                             "TTimer", "TColorDialog"}) {
        SCOPED_TRACE(name);
        const TComponentClass* cls = FindClass(name);
        // Fatal, because the pointer is used on the next line.
        ASSERT_NE(cls, nullptr);
        // Created without an owner, so the unique_ptr is the one thing that frees the object.
        std::unique_ptr<TComponent> object(cls->Create(nullptr));
        EXPECT_EQ(object->ClassName(), name);
    }
}

}  // namespace

namespace stdctrls_test {

// A form class with the handlers its description names.
class TOptionsForm : public vcl::TWinControl {
    Q_OBJECT
public:
    explicit TOptionsForm(vcl::TComponent* owner) : vcl::TWinControl(owner) {}
    // Q_INVOKABLE records the method by name in the class's meta-object, so that the name given
    // for OnClick in the description can be matched to it at run time. Renaming a handler here
    // means renaming it in the description too.
    Q_INVOKABLE void cbxBarClick(vcl::TObject*) { ++BarClicks; }
    Q_INVOKABLE void edtMinExit(vcl::TObject*) { ++MinExits; }
    // Has to exist for OnTimer to name it, but has nothing to do: the description leaves the timer
    // disabled.
    Q_INVOKABLE void Timer1Timer(vcl::TObject*) {}
    int BarClicks = 0;
    int MinExits = 0;
};

// Several entries are there to try the reader. lblMinimum names edtMin before edtMin has been
// described, cbxBar is checked and has a handler that must not run on loading, and Panel1 comes
// before ScrollBar1 although its TabOrder of 2 puts it after.
const char* const kOptionsForm = R"(object frmOptions: TOptionsForm
  Left = 100
  Top = 100
  Width = 492
  Height = 273
  object gbxItem: TGroupBox
    Left = 8
    Top = 8
    Width = 476
    Height = 93
    Caption = '[caption]'
    TabOrder = 0
    object lblMinimum: TLabel
      Left = 344
      Top = 20
      Width = 41
      Height = 13
      Caption = 'M&inimum'
      FocusControl = edtMin
    end
    object cbxBar: TCheckBox
      Left = 8
      Top = 24
      Width = 80
      Height = 17
      Caption = '&Bar'
      State = cbChecked
      TabOrder = 0
      OnClick = cbxBarClick
    end
    object edtMin: TEdit
      Left = 408
      Top = 16
      Width = 60
      Height = 21
      TabOrder = 1
      Text = '0'
      OnExit = edtMinExit
    end
  end
  object Panel1: TPanel
    Left = 0
    Top = 235
    Width = 492
    Height = 38
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 2
    object Bevel1: TBevel
      Left = 0
      Top = 0
      Width = 492
      Height = 4
      Align = alTop
      Shape = bsTopLine
    end
    object btbCancel: TBitBtn
      Left = 1
      Top = 4
      Width = 75
      Height = 25
      Hint = 'Cancel changes'
      Caption = '&Cancel'
      TabOrder = 0
      Kind = bkCancel
    end
    object btbOk: TBitBtn
      Left = 82
      Top = 4
      Width = 75
      Height = 25
      Hint = 'Accept changes'
      Caption = '&OK'
      TabOrder = 1
      Kind = bkOK
    end
  end
  object ScrollBar1: TScrollBar
    Left = 40
    Top = 110
    Width = 121
    Height = 16
    LargeChange = 20
    Max = 200
    PageSize = 0
    Position = 100
    TabOrder = 1
  end
  object cldColor: TColorDialog
    Ctl3D = True
    Options = [cdSolidColor, cdPreventFullOpen]
    Left = 8
    Top = 240
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 100
    OnTimer = Timer1Timer
    Left = 40
    Top = 240
  end
end
)";

TEST(StdCtrlsForm, AFormDescriptionReadsIntoWorkingControls) {
    vcl::RegisterClass(vcl::ClassOf<TOptionsForm>());
    TOptionsForm form(nullptr);
    vcl::ReadComponentText(&form, kOptionsForm);
    auto find = [&](const char* name) { return form.FindComponent(name); };
    auto* cbxBar = dynamic_cast<vcl::TCheckBox*>(find("cbxBar"));
    auto* edtMin = dynamic_cast<vcl::TEdit*>(find("edtMin"));
    auto* lblMinimum = dynamic_cast<vcl::TLabel*>(find("lblMinimum"));
    auto* btbCancel = dynamic_cast<vcl::TBitBtn*>(find("btbCancel"));
    auto* btbOk = dynamic_cast<vcl::TBitBtn*>(find("btbOk"));
    auto* bevel = dynamic_cast<vcl::TBevel*>(find("Bevel1"));
    auto* bar = dynamic_cast<vcl::TScrollBar*>(find("ScrollBar1"));
    auto* dialog = dynamic_cast<vcl::TColorDialog*>(find("cldColor"));
    auto* timer = dynamic_cast<vcl::TTimer*>(find("Timer1"));
    // dynamic_cast gives null for a missing component and for one of another class alike, so this
    // one check covers both before the pointers are used.
    ASSERT_TRUE(cbxBar && edtMin && lblMinimum && btbCancel && btbOk && bevel && bar && dialog && timer);

    // Loading set the box without running its handler; later changes do.
    EXPECT_TRUE(cbxBar->Checked());
    EXPECT_EQ(form.BarClicks, 0);
    // Also sets up the end of the test, where the box must be unchecked for State to be left out
    // of the written text.
    cbxBar->SetChecked(false);
    EXPECT_EQ(form.BarClicks, 1);

    EXPECT_EQ(cbxBar->Widget()->geometry(), QRect(8, 24, 80, 17));
    EXPECT_EQ(lblMinimum->FocusControl(), edtMin);
    // The label is left-justified, so fitting its width to the caption must leave Left as
    // described.
    EXPECT_EQ(lblMinimum->Left(), 344);
    EXPECT_EQ(edtMin->Text(), "0");
    EXPECT_EQ(bevel->BoundsRect(), vcl::Rect(0, 0, 492, 4));
    EXPECT_EQ(bevel->Shape(), vcl::bsTopLine);
    EXPECT_EQ(btbCancel->Caption(), "&Cancel");
    // The description gives neither Cancel nor ModalResult; both follow from Kind = bkCancel, as
    // Default and mrOk follow from bkOK below. The captions are given before Kind and must survive
    // it.
    EXPECT_TRUE(btbCancel->Cancel());
    EXPECT_EQ(btbCancel->ModalResult(), vcl::mrCancel);
    EXPECT_EQ(btbOk->Caption(), "&OK");
    EXPECT_TRUE(btbOk->Default());
    EXPECT_EQ(btbOk->ModalResult(), vcl::mrOk);
    EXPECT_EQ(bar->Max(), 200);
    EXPECT_EQ(bar->Position(), 100);
    EXPECT_EQ(bar->LargeChange(), 20);
    EXPECT_EQ(dialog->Options(), (vcl::TColorDialogOptions{vcl::cdSolidColor, vcl::cdPreventFullOpen}));
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 100);
    EXPECT_TRUE(static_cast<bool>(timer->OnTimer()));

    // The focus goes round in the order the description gives.
    form.Show();
    form.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    cbxBar->SetFocus();
    // The group has TabOrder 0, so the focus goes from cbxBar to edtMin within it, then to
    // ScrollBar1 with 1, then into Panel1 with 2 for Cancel and OK, and round to cbxBar again.
    const char* const order[] = {"edtMin", "ScrollBar1", "btbCancel", "btbOk", "cbxBar"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(dynamic_cast<vcl::TWinControl*>(find(name))->Focused()) << name;
    }
    // The round passes through edtMin once, and leaving it for the scroll bar is its one exit.
    EXPECT_EQ(form.MinExits, 1);

    // Written back, the kinds and the set keep what the kinds imply out.
    const vcl::String text = vcl::WriteComponentText(&form);
    // The two dialog options come out in the opposite order to the description: they are a set,
    // and the writer does not keep the order in which they were read.
    for (const char* line : {"Kind = bkCancel", "Caption = '&Cancel'", "FocusControl = edtMin",
                             "Options = [cdPreventFullOpen, cdSolidColor]", "OnTimer = Timer1Timer",
                             "OnClick = cbxBarClick", "Enabled = False"})
        EXPECT_NE(text.find(line), vcl::String::npos) << line << "\n" << text;
    // cbxBar is unchecked now: neither State nor Checked is written.
    for (const char* absent : {"ModalResult", "Default =", "Cancel =", "Checked =", "State =", "Caption = 'OK'"})
        EXPECT_EQ(text.find(absent), vcl::String::npos) << absent << "\n" << text;
    corvane_test::DrainEvents();
}

}  // namespace stdctrls_test

#include "StdCtrlsTest.moc"
