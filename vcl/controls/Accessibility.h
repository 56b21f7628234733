// Accessibility: what assistive technology (a screen reader) learns about a
// control. A control describes itself in GetAccessibleInfo (Controls unit);
// the platform's accessibility interfaces are made from that description,
// and NotifyWinEvent (Windows unit) reports its changes.
#pragma once

#include <chrono>

#include "vcl/core/System.h"

namespace vcl {

class TControl;

// arFrame is a main window and arDialog a window shown modally; arValue is
// a read-only reading (a meter) that a reader speaks as its name and the
// text it shows; arLabel a text that names or shows something.
enum TAccessibleRole { arClient, arGrouping, arRow, arCell, arProgressBar, arFrame, arDialog, arValue, arLabel };

struct TAccessibleInfo {
    TAccessibleRole Role = arClient;
    String Name;
    String Description;
    // The value as the control shows it, in words or digits. A control of
    // role arValue offers it as its text.
    String ValueText;
    // A numeric value within a range that the user can change (a reading
    // that is only shown has none, so a reader offers no way to change it).
    bool HasValue = false;
    double Value = 0.0;
    double Minimum = 0.0;
    double Maximum = 0.0;
    // The part of a focused parent that the keyboard acts on.
    bool Focused = false;
    // For a control whose keyboard acts on one of its parts: that part, which
    // a reader is told has the focus when the control takes it.
    TControl* FocusPart = nullptr;
};

// The least time between two value changes reported for one control; the
// changes in between are gathered, and the last value is the one reported.
// Only the control the keyboard is on reports its value changes: a reader
// asks the others when it wants them.
constexpr std::chrono::milliseconds AccessibleValueInterval{250};

// Names a control for a screen reader where what it shows does not (a scroll
// bar, a button that shows a colour); an empty name gives the control back
// its own.
void SetAccessibleName(TControl* control, const String& name);

// A colour in words, for a reader: "yellow", "button face", or its red,
// green and blue parts.
String ColorName(Integer color);

// Makes the platform ask controls for their descriptions (internal to the
// vcl layer: a control calls it when it gets its widget).
void InstallAccessibleFactory();

}  // namespace vcl
