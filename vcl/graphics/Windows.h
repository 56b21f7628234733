// Windows: the few calls of the platform's API that the components make,
// working on a canvas handle.
#pragma once

#include "vcl/core/Types.h"

namespace vcl {

class TCanvas;
class TWinControl;

// A device context is the canvas itself: text drawn through it uses the
// canvas's font, and its brush when the brush is solid (an opaque text
// background), as a handle fetched from a VCL canvas does.
using HDC = TCanvas*;
using UINT = Cardinal;

constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_RTLREADING = 0x20000;

// Draws or (with DT_CALCRECT) measures text. count < 0 means the whole
// string. Returns the height of the text. With DT_CALCRECT the rectangle's
// right and bottom are set to fit the text and nothing is drawn. A count of
// 0 draws and measures nothing and returns 0, the rectangle untouched; an
// empty text is one empty line: it returns the line height, and measured
// gets no width and (unless DT_SINGLELINE) no height.
Integer DrawText(HDC dc, const String& text, Integer count, TRect* rect, UINT flags);

bool InflateRect(TRect& rect, Integer dx, Integer dy);
bool OffsetRect(TRect& rect, Integer dx, Integer dy);

// number * numerator / denominator in 64 bits, rounded to the nearest, a
// half away from zero; -1 when the denominator is 0 or the result does not
// fit in an Integer, as Windows has it.
Integer MulDiv(Integer number, Integer numerator, Integer denominator);

// Virtual-key codes, as key events report them to controls.
constexpr Word VK_TAB = 0x09;
constexpr Word VK_RETURN = 0x0D;
constexpr Word VK_ESCAPE = 0x1B;
constexpr Word VK_SPACE = 0x20;
constexpr Word VK_PRIOR = 0x21;
constexpr Word VK_NEXT = 0x22;
constexpr Word VK_END = 0x23;
constexpr Word VK_HOME = 0x24;
constexpr Word VK_LEFT = 0x25;
constexpr Word VK_UP = 0x26;
constexpr Word VK_RIGHT = 0x27;
constexpr Word VK_DOWN = 0x28;
constexpr Word VK_INSERT = 0x2D;
constexpr Word VK_DELETE = 0x2E;
constexpr Word VK_APPS = 0x5D;  // the Menu key
constexpr Word VK_F1 = 0x70;
constexpr Word VK_F10 = 0x79;

// A window is the windowed control itself, as a device context is the
// canvas.
using HWND = TWinControl*;
using DWORD = Cardinal;
using LONG = LongInt;

// Events a control reports to assistive technology (a screen reader).
constexpr DWORD EVENT_OBJECT_FOCUS = 0x8005;
constexpr DWORD EVENT_OBJECT_VALUECHANGE = 0x800E;
constexpr LONG OBJID_CLIENT = -4;
constexpr LONG CHILDID_SELF = 0;

// Tells assistive technology about a change of a control (the Accessibility
// unit implements it): the focus moved to it, or its value changed. A value
// change is passed on at most a few times a second per control, with the
// value (and name) the control describes by then.
void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild);

}  // namespace vcl
