// Contrast: keeping text readable on whatever lies behind it.
#pragma once

#include <initializer_list>

#include "vcl/graphics/Graphics.h"

namespace vcl {

/// The least contrast ratio (see ContrastRatio) at which normal-sized text
/// counts as readable: 4.5.
constexpr double kMinTextContrast = 4.5;

/// The contrast ratio of two colours, from 1 (the same lightness) to 21
/// (black on white): (L1 + 0.05) / (L2 + 0.05) of their relative
/// luminances, the lighter one over the darker one. The order of `a` and
/// `b` does not matter.
///
/// System colours are resolved first, with ColorToRGB, against the palette
/// of the moment. Only the low 24 bits of an explicit colour count, so
/// clNone reads as white and clDefault as black.
double ContrastRatio(TColor a, TColor b);

/// The least contrast ratio at which a focus indicator, or another part of
/// a control that must be seen, counts as visible against what lies beside
/// it: 3.
constexpr double kMinNonTextContrast = 3.0;

/// The colour of a focus ring drawn between the colours `beside`: clBlack
/// or clWhite, whichever contrasts more with the one of them it contrasts
/// least with (clBlack on a tie, and for an empty list). Never the theme's
/// highlight colour.
TColor FocusRingColor(std::initializer_list<TColor> beside);

/// The colour to draw text of colour `text` with over the colours `behind`.
///
/// That is `text` itself when it contrasts at least kMinTextContrast with
/// every one of them (always for an empty list), otherwise clBlack or
/// clWhite, whichever contrasts more with the colour behind it that
/// contrasts least (clBlack on a tie). A text that already reads well is
/// never changed, so a light theme draws exactly as designed.
TColor ReadableTextColor(TColor text, std::initializer_list<TColor> behind);

/// Whether the desktop's theme is dark: its window text (clWindowText)
/// lighter than its window (clWindow). Without a Qt application object the
/// classic light colours answer, so false.
///
/// The answer is kept per thread and worked out again when
/// SystemColorsKey() changes.
bool DarkTheme();

/// The colour the controls and the cell painter draw a text of colour
/// `text` with over `behind`.
///
/// A desktop theme changes the system colours (a dark theme makes window
/// text nearly white) but not the explicit colours a program paints with,
/// so a text in a system colour can end up on a background of nearly its
/// own lightness. On a dark desktop a text in a system colour, one the
/// theme chose, is therefore drawn with ReadableTextColor: the theme made
/// it light, and a program's own light colours behind it stay. A colour the
/// program chose, and every text of a light desktop, is returned as given,
/// so nothing that read before looks different.
TColor ThemeTextColor(TColor text, std::initializer_list<TColor> behind);

}  // namespace vcl
