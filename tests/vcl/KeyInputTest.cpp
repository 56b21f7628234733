/*
 * Sends key presses and right clicks to a Qt window and checks which VCL control receives them, in
 * what form and in what order. The fixture shows one recording control as the window and puts a
 * second, focused one inside it; the tests then compare what the two recorded. A key or context
 * menu request reaches the inner control first and the window only if it was left unhandled. A
 * recorder answers from its settings, so a test changes those before it sends the input.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include <memory>
#include <vector>

#include "tests/support/TestSupport.h"
#include "vcl/controls/Controls.h"
#include "vcl/controls/Menus.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/graphics/Windows.h"

namespace {

using namespace vcl;

// A focusable control that writes down what reaches it and consumes the
// keys it is told to.
class TKeyRecorder : public TCustomControl {
public:
    explicit TKeyRecorder(TComponent* owner) : TCustomControl(owner) {
        // The owner doubles as the parent. For a null owner the cast also gives null, so that
        // recorder has no parent and can serve as the top-level window.
        SetParent(dynamic_cast<TWinControl*>(owner));
        SetTabStop(true);
    }
    struct Key {
        Word key;
        TShiftState shift;
    };
    std::vector<Key> keys;
    std::vector<TPoint> contextPopups;
    std::vector<Word> consume;
    // Keys claimed through WantsKey. This is separate from consume, which only takes effect once a
    // key has reached KeyDown.
    std::vector<Word> want;
    bool handleContextPopup = true;

protected:
    bool WantsKey(Word Key, TShiftState /*Shift*/) const override {
        for (Word k : want)
            if (k == Key) return true;
        return false;
    }
    // Key is a reference, and setting it to 0 is how the control consumes it. It is recorded
    // first, so keys holds the original code even for a consumed key.
    void KeyDown(Word& Key, TShiftState Shift) override {
        keys.push_back({Key, Shift});
        for (Word k : consume)
            if (k == Key) Key = 0;
    }
    void DoContextPopup(TPoint MousePos, bool& Handled) override {
        contextPopups.push_back(MousePos);
        Handled = handleContextPopup;
    }
};

class KeyInput : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TKeyRecorder>(nullptr);
        window->SetTabStop(false);
        window->SetBounds(0, 0, 400, 300);
        window->Show();
        // The window is the owner, so the test holds only a plain pointer and never deletes it.
        control = new TKeyRecorder(window.get());
        control->SetBounds(10, 10, 100, 50);
        // Pending show events are handled before the focus is requested, and the focus events
        // before it is checked. If the check fails, the test body does not run.
        corvane_test::DrainEvents();
        control->SetFocus();
        corvane_test::DrainEvents();
        ASSERT_TRUE(control->Focused());
    }
    void TearDown() override {
        window.reset();
        corvane_test::DrainEvents();
    }
    // The click goes to the native window, not to the control's widget, so the normal focus
    // routing decides who gets it.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window->Widget()->windowHandle(), key, modifiers);
    }
    std::unique_ptr<TKeyRecorder> window;
    TKeyRecorder* control = nullptr;
};

TEST_F(KeyInput, KeysArriveAsVirtualKeyCodesWithTheirShiftState) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Word vk;
        TShiftState shift;
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, VK_LEFT, {}},
        {Qt::Key_Right, Qt::ShiftModifier, VK_RIGHT, {ssShift}},
        {Qt::Key_Up, Qt::ControlModifier, VK_UP, {ssCtrl}},
        {Qt::Key_Down, Qt::AltModifier, VK_DOWN, {ssAlt}},
        {Qt::Key_Return, Qt::NoModifier, VK_RETURN, {}},
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN, {}},
        {Qt::Key_F10, Qt::NoModifier, VK_F10, {}},
        {Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier, VK_DELETE, {ssShift, ssCtrl}},
        {Qt::Key_A, Qt::NoModifier, Word('A'), {}},
        {Qt::Key_7, Qt::NoModifier, Word('7'), {}},
    };
    // Each key in the table is listed here; one left out would pass on to the window and break the
    // final check that it recorded nothing.
    control->consume = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_RETURN, VK_F10, VK_DELETE, Word('A'), Word('7')};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.vk);
        control->keys.clear();
        Key(c.key, c.modifiers);
        ASSERT_EQ(control->keys.size(), 1u);
        EXPECT_EQ(control->keys[0].key, c.vk);
        EXPECT_EQ(control->keys[0].shift, c.shift);
    }
    EXPECT_TRUE(window->keys.empty()) << "consumed keys stay with the control";
}

// Left is consumed and stops at the control. Right is not, so both recorders see it and the window
// holds exactly one key.
TEST_F(KeyInput, AKeyTheControlLeavesGoesToItsParent) {
    control->consume = {VK_LEFT};
    Key(Qt::Key_Left);
    Key(Qt::Key_Right);
    ASSERT_EQ(window->keys.size(), 1u);
    EXPECT_EQ(window->keys[0].key, VK_RIGHT);
}

// The Menu key and Shift+F10 ask for the context menu from the keyboard
// (-1, -1); a right click from the pointer, in client coordinates.
TEST_F(KeyInput, ContextMenusAreAskedForFromTheKeyboardAndTheMouse) {
    Key(Qt::Key_Menu);
    Key(Qt::Key_F10, Qt::ShiftModifier);
    Key(Qt::Key_F10);
    // The click position is needed relative to the window, so the point goes from the control's
    // client area to the screen and from there to the window. The expected (30, 20) shows it
    // arrives converted back.
    const TPoint screen = control->ClientToScreen(Point(30, 20));
    QTest::mouseClick(window->Widget()->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      window->Widget()->mapFromGlobal(QPoint(screen.X, screen.Y)));
    corvane_test::DrainEvents();
    EXPECT_EQ(control->contextPopups, (std::vector<TPoint>{Point(-1, -1), Point(-1, -1), Point(30, 20)}));
    ASSERT_EQ(control->keys.size(), 1u) << "F10 alone is a plain key";
    EXPECT_EQ(control->keys[0].key, VK_F10);
    EXPECT_TRUE(window->contextPopups.empty()) << "a handled request goes no further";

    // Not handled, the request goes on to the parent.
    control->handleContextPopup = false;
    // The window's own handleContextPopup is still true, so the request ends there.
    Key(Qt::Key_Menu);
    EXPECT_EQ(window->contextPopups, (std::vector<TPoint>{Point(-1, -1)}));
}

// A default button takes Enter unless the control with the focus wants it.
TEST_F(KeyInput, AControlThatWantsAKeyGetsItBeforeTheDefaultButton) {
    auto* button = new TButton(window.get());
    button->SetParent(window.get());
    button->SetBounds(200, 200, 75, 25);
    button->SetDefault(true);
    int clicks = 0;
    button->OnClick = TNotifyEvent(std::function<void(TObject*)>([&](TObject*) { ++clicks; }));
    // Consuming Enter has no effect on the first press, because the button takes it before
    // KeyDown. On the second press want brings the key to the control, and the click count stays
    // at 1.
    control->consume = {VK_RETURN};
    Key(Qt::Key_Return);
    EXPECT_EQ(clicks, 1) << "the window's Enter";
    EXPECT_TRUE(control->keys.empty());
    control->want = {VK_RETURN};
    Key(Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(control->keys.size(), 1u);
    EXPECT_EQ(control->keys[0].key, VK_RETURN);
}

// Without a handler of its own, a control's pop-up menu opens from the
// keyboard at its client origin. The control keeps the focus while the menu
// is open (no OnExit), and has it, in the active window, after it. (The
// offscreen platform activates the menu's window late, after the menu has
// closed, which makes its own exit and enter then.)
TEST_F(KeyInput, APopupMenuLeavesTheFocusAndTheActiveWindowAlone) {
    control->handleContextPopup = false;
    auto menu = std::make_unique<TPopupMenu>(nullptr);
    auto* entry = new TMenuItem(menu.get());
    entry->SetCaption("Entry");
    menu->Items()->Add(entry);
    control->SetPopupMenu(menu.get());
    int exits = 0, enters = 0;
    // Starting at -1 tells "no menu was seen open" apart from "no events while open", so the
    // checks for 0 fail if the timer never finds the menu.
    int exitsWhileOpen = -1, entersWhileOpen = -1;
    control->OnExit = TNotifyEvent(std::function<void(TObject*)>([&](TObject*) { ++exits; }));
    control->OnEnter = TNotifyEvent(std::function<void(TObject*)>([&](TObject*) { ++enters; }));
    QPoint at;
    QTimer poll;
    poll.setInterval(1);
    // The timer runs from the event loop, so it can inspect and close the menu even if the key
    // click does not return until the menu is gone. Position and counts are read before close,
    // which may itself change the focus.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QMenu* open = menu->ActiveMenu()) {
            poll.stop();
            at = open->pos();
            exitsWhileOpen = exits;
            entersWhileOpen = enters;
            open->close();
        }
    });
    poll.start();
    Key(Qt::Key_Menu);
    corvane_test::DrainEvents();
    const TPoint origin = control->ClientToScreen(Point(0, 0));
    EXPECT_EQ(at, QPoint(origin.X, origin.Y));
    EXPECT_EQ(exitsWhileOpen, 0);
    EXPECT_EQ(entersWhileOpen, 0);
    EXPECT_EQ(exits, enters);
    EXPECT_TRUE(control->Focused());
    EXPECT_EQ(QApplication::activeWindow(), window->Widget());
    // The menu is destroyed at the end of this test, before TearDown destroys the control, so the
    // control must let go of it first.
    control->SetPopupMenu(nullptr);
}

}  // namespace
