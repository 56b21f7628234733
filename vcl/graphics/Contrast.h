// Contrast: keeping text readable on whatever lies behind it. A desktop
// theme changes the system colours (a dark theme makes window text nearly
// white) but not the explicit colours a program paints with, so a text in
// a system colour can end up on a background of nearly its own lightness.
#pragma once

#include <initializer_list>

#include "vcl/graphics/Graphics.h"

namespace vcl {

// The least contrast at which normal-sized text counts as readable.
constexpr double kMinTextContrast = 4.5;

// The contrast ratio of two colours, from 1 (the same lightness) to 21
// (black on white): (L1 + 0.05) / (L2 + 0.05) of their relative luminances,
// the lighter one over the darker one. System colours are resolved first.
double ContrastRatio(TColor a, TColor b);

// The least contrast at which a focus indicator, or another part of a
// control that must be seen, counts as visible against what lies beside it.
constexpr double kMinNonTextContrast = 3.0;

// The colour of a focus ring drawn between the colours `beside`: black or
// white, whichever contrasts more with the one it contrasts least with.
// Not the theme's highlight: its mid tones contrast too little with the
// grey frames of controls it lies against.
TColor FocusRingColor(std::initializer_list<TColor> beside);

// The colour to draw text of colour `text` with over the colours `behind`:
// `text` itself when it contrasts at least kMinTextContrast with every one
// of them, otherwise black or white, whichever contrasts more with the
// colour behind it that contrasts least. A text that already reads well is
// never changed, so a light theme draws exactly as designed.
TColor ReadableTextColor(TColor text, std::initializer_list<TColor> behind);

// Whether the desktop's theme is dark: its window text lighter than its
// window.
bool DarkTheme();

// The colour the controls and the cell painter draw a text of colour `text`
// with over `behind`. On a dark desktop a text in a system colour, one the
// theme chose, is drawn with ReadableTextColor: the theme made it light,
// and a program's own light colours behind it stay. A colour the program
// chose, and every text of a light desktop, is drawn as given, so nothing
// that read before looks different.
TColor ThemeTextColor(TColor text, std::initializer_list<TColor> behind);

}  // namespace vcl
