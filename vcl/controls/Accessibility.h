// Accessibility: what assistive technology (a screen reader) learns about a control.
#pragma once

#include <chrono>

#include "vcl/core/System.h"

namespace vcl {

class TControl;

/// What a control is to a screen reader (TAccessibleInfo::Role).
enum TAccessibleRole {
    arClient,       ///< A plain area with no role of its own.
    arGrouping,     ///< A group of related controls.
    arRow,          ///< A row of cells.
    arCell,         ///< A cell of a row or grid.
    arProgressBar,  ///< A bar showing how far something has come.
    arFrame,        ///< A main window.
    arDialog,       ///< A window shown modally.
    /// A read-only reading (a meter) that a reader speaks as its name and the
    /// text it shows (ValueText).
    arValue,
    arLabel  ///< A text that names or shows something.
};

/// A control's description for a screen reader, filled by
/// TControl::GetAccessibleInfo. The platform's accessibility interface of the
/// control is made from it and asks for it whenever a reader wants to know,
/// so it describes the control as it is at that moment; the control reports
/// its changes with NotifyWinEvent (Windows.h).
struct TAccessibleInfo {
    /// What the control is (arClient unless set).
    TAccessibleRole Role = arClient;
    /// The name a reader speaks for the control. A name given with
    /// SetAccessibleName() takes its place.
    String Name;
    /// A longer description, spoken on request.
    String Description;
    /// The value as the control shows it, in words or digits. A control of
    /// role arValue offers it as its text.
    String ValueText;
    /// Whether the control has a numeric value within a range that the user
    /// can change (Value, Minimum, Maximum). A reading that is only shown has
    /// none, so a reader offers no way to change it. The control reads as
    /// read-only to the reader either way: the value is not set through it.
    bool HasValue = false;
    /// The numeric value, where HasValue is set.
    double Value = 0.0;
    /// The least value, where HasValue is set.
    double Minimum = 0.0;
    /// The greatest value, where HasValue is set.
    double Maximum = 0.0;
    /// Whether the control is the part of a focused parent that the keyboard
    /// acts on (a cell of a focused grid): its state reads as focused.
    bool Focused = false;
    /// For a control whose keyboard acts on one of its parts: that part, which
    /// a reader is told has the focus when the control takes it. nullptr for
    /// none.
    TControl* FocusPart = nullptr;
};

/// The least time between two value changes reported for one control; the
/// changes in between are gathered, and the last value is the one reported.
/// Only the control the keyboard is on reports its value changes: a reader
/// asks the others when it wants them.
constexpr std::chrono::milliseconds AccessibleValueInterval{250};

/// Names a control for a screen reader where what it shows does not (a scroll
/// bar, a button that shows a colour); an empty name gives the control back
/// its own. Nothing for nullptr or a control without a widget.
void SetAccessibleName(TControl* control, const String& name);

/// A colour in words, for a reader: clBtnFace reads "button face", the
/// sixteen basic colours (and clNone, clDefault) their names in lower case
/// ("yellow", "fuchsia"), any other colour its red, green and blue parts
/// ("red 18, green 52, blue 86"), a system colour's as the desktop's palette
/// has it now.
String ColorName(Integer color);

/// Makes the platform ask controls for their descriptions (internal to the
/// vcl layer: a control calls it when it gets its widget). The first call
/// installs; later ones do nothing.
void InstallAccessibleFactory();

}  // namespace vcl
