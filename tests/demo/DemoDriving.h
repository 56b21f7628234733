// Drives the demonstration form the way a person does: clicks on its
// buttons, drags and keys on its scroll bars, right clicks that open an
// area's real menu, double clicks that open the options dialog, typing into
// the dialog's edits. Shared by the end-to-end tests and by the small driver
// program that runs the form in a process of its own.
#pragma once

#include <functional>
#include <string>

#include "demo/untDemo.h"

class QMenu;
class QAction;
class QColorDialog;

namespace demo_driving {

using untCorvane::TCorvane;
using untCorvane::TfrmValueOptions;
using untDemo::TForm1;

// A left click in the middle of the control (a button, a check box).
void ClickButton(const vcl::TControl* button);

// Moves the scroll bar's thumb to the position, as dragging it does.
void DragScrollBar(vcl::TScrollBar* bar, int position);
// A key press on the focused scroll bar (Qt::Key_Right, Qt::Key_PageDown ...).
void PressKey(vcl::TScrollBar* bar, int key);

// The screen point of a pixel in the control's client coordinates.
vcl::TPoint OnScreen(const vcl::TControl* control, int x, int y);

// Right-clicks the pixel of `control` (client coordinates) through the
// form's window, so that the platform sends the context-menu event to the
// widget under the pointer. `whileOpen` runs with the menu that opened
// (nullptr when none did) and may trigger entries; the menu is closed after
// it. Returns whether a menu opened.
bool RightClick(TForm1* form, const vcl::TControl* control, int x, int y, const std::function<void(QMenu*)>& whileOpen);

// The action at a path of positions ("3/2": entry 2 of the submenu at
// entry 3), or nullptr.
QAction* ActionAt(QMenu* menu, const std::string& path);

// Right-clicks the pixel and chooses the entry at the path. Returns whether
// the entry was there, enabled, and was chosen.
bool ChooseFromMenu(TForm1* form, const vcl::TControl* control, int x, int y, const std::string& path);

// The options dialog an area has open, or nullptr.
TfrmValueOptions* OpenDialog(TCorvane* area);

// Double-clicks the pixel of `control` (client coordinates) on the widget
// under the pointer. `whileOpen` runs while the options dialog is open; if
// it leaves the dialog open, the dialog is cancelled. Returns whether a
// dialog opened.
bool DoubleClick(TForm1* form, TCorvane* area, const vcl::TControl* control, int x, int y,
                 const std::function<void(TfrmValueOptions*)>& whileOpen);

// Focuses the edit, replaces its text by typing and presses Tab.
void TypeAndTab(vcl::TEdit* edit, const std::string& text);

// Runs `choose` with the colour dialog once the button opened it.
void ClickColourButton(vcl::TButton* button, const std::function<void(QColorDialog*)>& choose);

// The area's layout as the settings file writes it ("0.1 0.2 1.-1");
// "no area" for none.
std::string LayoutOf(const TCorvane* area);

// Processes pending events until nothing is left to do.
void Drain();

}  // namespace demo_driving
