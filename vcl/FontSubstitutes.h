// FontSubstitutes: the faces that stand in for the Windows fonts that forms
// and programs name. Each stand-in has the same advance widths and line
// heights as the font it replaces, so a form laid out for that font keeps
// its captions inside their controls. A font that is really installed is
// still used itself; the stand-in only fills in for one that is missing.
#pragma once

#include "vcl/System.h"

namespace vcl {

// The metric-compatible face for a font name (compared without regard to
// letter case), or an empty string when the table has none.
String SubstituteFontName(const String& name);

// Hands the table to the platform's font matching. The vcl library does it
// as it loads; calling it again changes nothing.
void InstallFontSubstitutes();

}  // namespace vcl
