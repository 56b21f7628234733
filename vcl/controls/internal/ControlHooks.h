// ControlHooks: ways into the controls for the vcl layer itself and for
// tests. Not installed: programs have no business with them.
#pragma once

class QWidget;

namespace vcl {

class TControl;

// Makes every control report `ratio` device pixels per logical pixel in
// place of its screen's, so that pictures can be drawn at any ratio without
// such a screen (tests do); 0 gives every control its screen's ratio again.
// Controls take a new ratio at their next paint.
void ForcePixelRatio(double ratio);

// The control standing on a widget; nullptr for a widget of no control.
TControl* FindControl(const QWidget* widget);

}  // namespace vcl
