// Windows: the few calls of the platform's API that the components make,
// working on a canvas handle.
#pragma once

#include "vcl/core/Types.h"

namespace vcl {

class TCanvas;
class TWinControl;

/// A device context: the canvas itself (TCanvas::Handle()), as a handle
/// fetched from a VCL canvas stands for it. Text drawn through it uses the
/// canvas's font, and its brush when the brush is solid (an opaque text
/// background).
using HDC = TCanvas*;
/// An unsigned 32-bit value, as the Windows API's UINT.
using UINT = Cardinal;

/// DrawText: the text starts at the rectangle's top (the default).
constexpr UINT DT_TOP = 0x0000;
/// DrawText: each line starts at the rectangle's left edge (the default).
constexpr UINT DT_LEFT = 0x0000;
/// DrawText: each line is centred between the rectangle's left and right.
constexpr UINT DT_CENTER = 0x0001;
/// DrawText: each line ends at the rectangle's right edge.
constexpr UINT DT_RIGHT = 0x0002;
/// DrawText: a single line (DT_SINGLELINE) is centred between the
/// rectangle's top and bottom; without DT_SINGLELINE it is ignored.
constexpr UINT DT_VCENTER = 0x0004;
/// DrawText: a single line (DT_SINGLELINE) sits on the rectangle's bottom;
/// without DT_SINGLELINE it is ignored.
constexpr UINT DT_BOTTOM = 0x0008;
/// DrawText: lines are broken between words to fit the rectangle's width;
/// a word wider than that keeps a line of its own. Ignored with
/// DT_SINGLELINE.
constexpr UINT DT_WORDBREAK = 0x0010;
/// DrawText: the text is one line; carriage returns and line feeds do not
/// break it.
constexpr UINT DT_SINGLELINE = 0x0020;
/// DrawText: accepted for the callers that pass it; tabs are not expanded.
constexpr UINT DT_EXPANDTABS = 0x0040;
/// DrawText: the text is not clipped to the rectangle.
constexpr UINT DT_NOCLIP = 0x0100;
/// DrawText: measures instead of drawing (see DrawText).
constexpr UINT DT_CALCRECT = 0x0400;
/// DrawText: "&" is shown as it is, not read as an access-key prefix.
constexpr UINT DT_NOPREFIX = 0x0800;
/// DrawText: accepted for the callers that pass it; it changes nothing.
constexpr UINT DT_RTLREADING = 0x20000;

/// Draws or (with DT_CALCRECT) measures `text` in `rect`, in the logical
/// pixels of the canvas `dc`, with the canvas's font; returns the height
/// of the text.
///
/// `count` is the number of bytes of `text` to use; a negative count means
/// the whole string. Unless DT_NOPREFIX is given, "&x" shows x underlined
/// as the access key (the last such mark wins), "&&" shows one "&" and a
/// lone "&" at the end is dropped. Without DT_SINGLELINE the text breaks
/// into lines at CR, LF and CR LF (and, with DT_WORDBREAK, between words).
/// A solid brush fills each line's text cell with the brush colour first;
/// the text is clipped to `rect` unless DT_NOCLIP is given. The canvas's
/// OnChange is called after drawing.
///
/// With DT_CALCRECT nothing is drawn: `rect->Right` and `rect->Bottom` are
/// set to fit the text (the widest line; the lines' total height, or for a
/// single line placed with DT_VCENTER or DT_BOTTOM, the bottom of the
/// placed line).
///
/// The answer is the height of all lines, except for a single line placed
/// with DT_VCENTER or DT_BOTTOM: then it is the offset from the
/// rectangle's top to the bottom of the text, and 1 where that is 0 (0
/// would mean failure). Results are clamped to the Integer range.
///
/// A null `dc` or `rect`, or a count of 0, draws and measures nothing and
/// returns 0, the rectangle untouched. An empty text is one empty line: it
/// returns the line height, and measured gets no width and (unless
/// DT_SINGLELINE) no height. Flags not named above are ignored.
Integer DrawText(HDC dc, const String& text, Integer count, TRect* rect, UINT flags);

/// Moves the rectangle's left and right edges `dx` outwards and its top and
/// bottom `dy` outwards (negative values shrink it); each edge is clamped
/// to the Integer range. Always true.
bool InflateRect(TRect& rect, Integer dx, Integer dy);
/// Moves the rectangle by `dx` to the right and `dy` down; each edge is
/// clamped to the Integer range. Always true.
bool OffsetRect(TRect& rect, Integer dx, Integer dy);

/// number * numerator / denominator, worked out in 64 bits and rounded to
/// the nearest, a half away from zero. -1, as Windows has it, when the
/// denominator is 0 or the result does not fit in an Integer; a true
/// result of -1 looks the same.
Integer MulDiv(Integer number, Integer numerator, Integer denominator);

/// Virtual-key code of the Tab key (Shift+Tab too), as key events report
/// it to controls.
constexpr Word VK_TAB = 0x09;
/// Virtual-key code of the Enter key (both Return and keypad Enter).
constexpr Word VK_RETURN = 0x0D;
/// Virtual-key code of the Esc key.
constexpr Word VK_ESCAPE = 0x1B;
/// Virtual-key code of the space bar.
constexpr Word VK_SPACE = 0x20;
/// Virtual-key code of the Page Up key.
constexpr Word VK_PRIOR = 0x21;
/// Virtual-key code of the Page Down key.
constexpr Word VK_NEXT = 0x22;
/// Virtual-key code of the End key.
constexpr Word VK_END = 0x23;
/// Virtual-key code of the Home key.
constexpr Word VK_HOME = 0x24;
/// Virtual-key code of the Left arrow key.
constexpr Word VK_LEFT = 0x25;
/// Virtual-key code of the Up arrow key.
constexpr Word VK_UP = 0x26;
/// Virtual-key code of the Right arrow key.
constexpr Word VK_RIGHT = 0x27;
/// Virtual-key code of the Down arrow key.
constexpr Word VK_DOWN = 0x28;
/// Virtual-key code of the Insert key.
constexpr Word VK_INSERT = 0x2D;
/// Virtual-key code of the Delete key.
constexpr Word VK_DELETE = 0x2E;
/// Virtual-key code of the Menu (context menu) key.
constexpr Word VK_APPS = 0x5D;
/// Virtual-key code of the F1 key.
constexpr Word VK_F1 = 0x70;
/// Virtual-key code of the F10 key.
constexpr Word VK_F10 = 0x79;

/// A window: the windowed control itself, as a device context is the
/// canvas.
using HWND = TWinControl*;
/// An unsigned 32-bit value, as the Windows API's DWORD.
using DWORD = Cardinal;
/// A signed 32-bit value, as the Windows API's LONG.
using LONG = LongInt;

/// NotifyWinEvent: the focus moved to the control.
constexpr DWORD EVENT_OBJECT_FOCUS = 0x8005;
/// NotifyWinEvent: the control's value changed.
constexpr DWORD EVENT_OBJECT_VALUECHANGE = 0x800E;
/// NotifyWinEvent: the event concerns the window's client area.
constexpr LONG OBJID_CLIENT = -4;
/// NotifyWinEvent: the event concerns the object itself, not a child.
constexpr LONG CHILDID_SELF = 0;

/// Tells assistive technology (a screen reader) about a change of the
/// control `hwnd`: the focus moved to it (EVENT_OBJECT_FOCUS) or its value
/// changed (EVENT_OBJECT_VALUECHANGE). The Accessibility unit implements
/// it.
///
/// A value change is passed on at most a few times a second per control,
/// with the value (and name) the control describes by then. Nothing
/// happens for a null control, one without a widget, any other event, or
/// while no assistive technology listens; `idObject` and `idChild` are
/// not looked at. Call it on the main thread.
void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild);

}  // namespace vcl
