// FontSubstitutes: the faces that stand in for the Windows fonts that forms
// and programs name. Each stand-in has the same advance widths and line
// heights as the font it replaces, so a form laid out for that font keeps
// its captions inside their controls. A font that is really installed is
// still used itself; the stand-in only fills in for one that is missing.
#pragma once

#include "vcl/core/System.h"

namespace vcl {

// The metric-compatible face for a font name (compared without regard to
// letter case), or an empty string when the table has none.
String SubstituteFontName(const String& name);

// The line metrics, in pixels, of a font that a stand-in draws, at a pixel
// size where the layouts made for it depend on them: "MS Sans Serif" at 8
// points and 96 dpi (11 pixels), the VCL's default font, is 13 high
// (ascent 11, descent 2), where Liberation Sans is 12. Null where the
// stand-in's own metrics serve.
struct StandInMetrics {
    int Ascent, Descent;
};
const StandInMetrics* StandInMetricsOf(const String& name, int pixelSize);

// Hands the table to the platform's font matching. The vcl library does it
// as it loads; calling it again changes nothing.
void InstallFontSubstitutes();

}  // namespace vcl
