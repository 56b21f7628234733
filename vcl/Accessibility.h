// Accessibility: what assistive technology (a screen reader) learns about a
// control. A control describes itself in GetAccessibleInfo (Controls unit);
// the platform's accessibility interfaces are made from that description,
// and NotifyWinEvent (Windows unit) reports its changes.
#pragma once

#include <chrono>

#include "vcl/System.h"

namespace vcl {

enum TAccessibleRole { arClient, arGrouping, arRow, arCell, arProgressBar };

struct TAccessibleInfo {
    TAccessibleRole Role = arClient;
    String Name;
    String Description;
    // The value as the control shows it, in words or digits.
    String ValueText;
    // A numeric value within a range, for controls that show one.
    bool HasValue = false;
    double Value = 0.0;
    double Minimum = 0.0;
    double Maximum = 0.0;
    // The part of a focused parent that the keyboard acts on.
    bool Focused = false;
};

// The least time between two value changes reported for one control; the
// changes in between are gathered, and the last value is the one reported.
constexpr std::chrono::milliseconds AccessibleValueInterval{250};

// Makes the platform ask controls for their descriptions (internal to the
// vcl layer: a control calls it when it gets its widget).
void InstallAccessibleFactory();

}  // namespace vcl
