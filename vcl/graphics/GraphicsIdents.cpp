// The colour identifiers that form descriptions use, as the VCL's Graphics
// unit maps them.
#include "vcl/graphics/Graphics.h"

#include "vcl/core/SysUtils.h"

namespace vcl {

namespace {

// Translates between colour values and their identifiers, in both directions, from one shared
// table. Both lookups scan it from the top and stop at the first match, so an entry added to the
// table works both ways at once.
struct ColorIdent {
    TColor Color;
    const char* Name;
};

// Order matters only where two entries share a value: ColorToIdent then gives the earlier name,
// while IdentToColor accepts both.
constexpr ColorIdent kColorIdents[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

}  // namespace

// Letter case is ignored, so "clbtnface" finds clBtnFace. On false, color keeps its old value, so
// callers must check the result.
bool IdentToColor(const String& ident, TColor& color) {
    for (const ColorIdent& c : kColorIdents)
        if (SameText(ident, c.Name)) {
            color = c.Color;
            return true;
        }
    return false;
}

// Compares the stored value without resolving it through ColorToRGB: clWindow gives "clWindow"
// even where the scheme paints it white. Without a match, ident is left untouched.
bool ColorToIdent(TColor color, String& ident) {
    for (const ColorIdent& c : kColorIdents)
        if (c.Color == color) {
            ident = c.Name;
            return true;
        }
    return false;
}

}  // namespace vcl
