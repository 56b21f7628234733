/*
 * Turns simulated mouse and key input into whole user actions on the demonstration form, and reads
 * back the layout that results. Menus and dialogs may hold up the click that opens them, so the
 * functions that open one first queue a zero-delay timer, then click; the timer's callback finds
 * the open window, hands it to the caller's function and closes it if it is still open. Results
 * come back through locals that the callbacks set, and Drain lets pending events run before and
 * after the menu clicks and double clicks.
 */
#include "tests/demo/DemoDriving.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <sstream>

#include "vcl/controls/Menus.h"

namespace demo_driving {

using namespace vcl;

namespace {

// Waits for the window itself to be the active one: QTest's wait counts a
// modal window as active while the window it belongs to is.
bool WaitUntilActive(QWidget* widget) {
    // Gives up after 5000 ms and returns false; the callers discard the result and carry on either
    // way.
    return QTest::qWaitFor([widget] { return QApplication::activeWindow() == widget->window(); }, 5000);
}

}  // namespace

// Runs a fixed three rounds, so that events posted while one round is handled still get their turn
// in the next.
void Drain() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// A control narrower than 16 pixels is clicked in its middle: a width of 10 gives x = 5.
void ClickButton(const TControl* button) {
    QWidget* w = button->Widget();
    // Near the left edge, half way down: on a check box that is its box,
    // which takes the click wherever its caption ends.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(std::min(8, w->width() / 2), w->height() / 2));
}

void DragScrollBar(TScrollBar* bar, int position) {
    auto* qbar = static_cast<QScrollBar*>(bar->Widget());
    // A drag moves the slider; with tracking on (the default) every move
    // is a new value.
    qbar->setSliderDown(true);
    // The slider must already be down for this to count as a drag; Qt clamps a position outside
    // the bar's range.
    qbar->setSliderPosition(position);
    qbar->setSliderDown(false);
}

void PressKey(TScrollBar* bar, int key) {
    QWidget* w = bar->Widget();
    bar->SetFocus();
    QTest::keyClick(w, static_cast<Qt::Key>(key));
}

TPoint OnScreen(const TControl* control, int x, int y) { return control->ClientToScreen(Point(x, y)); }

// The timer must be queued before the click, since a menu with its own event loop keeps the click
// from returning. If no menu opens, the callback still runs, with nullptr, so `whileOpen` has to
// accept that.
bool RightClick(TForm1* form, const TControl* control, int x, int y, const std::function<void(QMenu*)>& whileOpen) {
    Drain();
    const TPoint screen = OnScreen(control, x, y);
    Mouse.SetCursorPos(screen);
    bool opened = false;
    QWidget* window = form->Widget();
    QTimer::singleShot(0, window, [&] {
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        opened = menu != nullptr;
        whileOpen(menu);
        if (menu && menu->isVisible()) menu->close();
    });
    const QPoint inWindow = window->mapFromGlobal(QPoint(screen.X, screen.Y));
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, inWindow);
    Drain();
    return opened;
}

// For "3/2" the first pass takes entry 3 of the given menu, and the second enters its submenu and
// takes entry 2. Positions count from 0 and include separators. An empty path, a position out of
// range or a step into an entry without a submenu gives nullptr; a part that is not a number makes
// std::stoi throw.
QAction* ActionAt(QMenu* menu, const std::string& path) {
    std::istringstream in(path);
    std::string part;
    QAction* action = nullptr;
    while (std::getline(in, part, '/')) {
        if (action) {
            menu = action->menu();
            if (!menu) return nullptr;
        }
        const int index = std::stoi(part);
        const QList<QAction*> actions = menu->actions();
        if (index < 0 || index >= actions.size()) return nullptr;
        action = actions.at(index);
    }
    return action;
}

bool ChooseFromMenu(TForm1* form, const TControl* control, int x, int y, const std::string& path) {
    bool chosen = false;
    RightClick(form, control, x, y, [&](QMenu* menu) {
        if (!menu) return;
        QAction* action = ActionAt(menu, path);
        // An entry that only opens a submenu is no choice, so it is refused like a missing or
        // disabled one.
        if (!action || !action->isEnabled() || action->menu()) return;
        // An entry of a disabled submenu cannot be reached.
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos) {
            QAction* parent = ActionAt(menu, path.substr(0, slash));
            if (!parent || !parent->isEnabled()) return;
        }
        action->trigger();
        chosen = true;
    });
    return chosen;
}

// Finds the dialog among the components the area owns, so it yields nullptr once the dialog has
// been destroyed.
TfrmValueOptions* OpenDialog(TCorvane* area) {
    for (int i = 0; i < area->ComponentCount(); ++i)
        if (auto* dialog = dynamic_cast<TfrmValueOptions*>(area->Components(i))) return dialog;
    return nullptr;
}

bool DoubleClick(TForm1* form, TCorvane* area, const TControl* control, int x, int y,
                 const std::function<void(TfrmValueOptions*)>& whileOpen) {
    Drain();
    bool opened = false;
    QTimer::singleShot(0, form->Widget(), [&] {
        TfrmValueOptions* dialog = OpenDialog(area);
        if (!dialog) return;
        opened = true;
        (void)WaitUntilActive(dialog->Widget());
        whileOpen(dialog);
        // `whileOpen` may have closed the dialog, so the area is searched again before the pointer
        // is used. mrNone means no result was chosen yet; setting mrCancel then ends the dialog.
        if (OpenDialog(area) && dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
    });
    const TPoint screen = OnScreen(control, x, y);
    Mouse.SetCursorPos(screen);
    QWidget* target = QApplication::widgetAt(QPoint(screen.X, screen.Y));
    // No widget of this application may be at that point; the control's own widget then takes the
    // double click.
    if (!target) target = control->Widget();
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFromGlobal(QPoint(screen.X, screen.Y)));
    Drain();
    return opened;
}

void TypeAndTab(TEdit* edit, const std::string& text) {
    edit->SetFocus();
    QWidget* w = edit->Widget();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    // The selected text is deleted explicitly, so that an empty `text` leaves the edit empty
    // instead of keeping the old value.
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, QString::fromStdString(text));
    QTest::keyClick(w, Qt::Key_Tab);
}

void ClickColourButton(TButton* button, const std::function<void(QColorDialog*)>& choose) {
    // `choose` is captured by copy, so the callback does not depend on the caller's function
    // object still existing. It receives nullptr when the active modal widget is not a colour
    // dialog.
    QTimer::singleShot(0, button->Widget(), [choose] {
        auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        choose(colours);
        if (colours && colours->isVisible()) colours->reject();
    });
    ClickButton(button);
    // A window manager gives the focus back to the window the colour dialog
    // came from; the offscreen platform leaves no window active.
    QWidget* window = button->Widget()->window();
    window->activateWindow();
    (void)WaitUntilActive(window);
}

// IDs 1 and 2 in row 0 and ID 2 in row 1 give "0.1 0.2 1.2". A row without cells leaves no trace,
// and an area without any gives an empty string.
std::string LayoutOf(const TCorvane* area) {
    if (!area) return "no area";
    std::string text;
    for (int r = 0; r < area->RowCount(); ++r)
        for (int c = 0; c < area->Rows(r)->CellCount(); ++c) {
            if (!text.empty()) text += ' ';
            text += std::to_string(r) + "." + std::to_string(area->Rows(r)->Cells(c)->ID());
        }
    return text;
}

}  // namespace demo_driving
