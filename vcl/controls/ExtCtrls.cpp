/*
 * Draws bevelled panels and etched lines, and fires a periodic event from a QTimer. A panel setter
 * stores a changed value and then realigns the children, repaints or both; the base class runs
 * Paint when its offscreen surface has become stale. The bevel has no such surface and draws
 * straight onto its widget during the paint event. Changes to the timer's properties go through
 * one routine that decides whether the QTimer runs. Bevels and timers are also registered as
 * classes during static initialisation.
 */
#include "vcl/controls/ExtCtrls.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "vcl/controls/internal/QtConversions.h"
#include "vcl/graphics/Contrast.h"
#include "vcl/graphics/Windows.h"

namespace vcl {

void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, Integer width) {
    const TColor saved = canvas.Brush().Color();
    const TBrushStyle savedStyle = canvas.Brush().Style();
    canvas.Brush().SetStyle(bsSolid);
    for (; width > 0 && !rect.IsEmpty(); --width) {
        // A reference, so each pass sees the rect as the previous pass left it. With width 2, a 10
        // x 10 rect gets frames of 10 x 10 and 8 x 8, and the caller gets back 6 x 6.
        const TRect& r = rect;
        canvas.Brush().SetColor(topColor);
        canvas.FillRect(Rect(r.Left, r.Top, r.Right - 1, r.Top + 1));
        canvas.FillRect(Rect(r.Left, r.Top, r.Left + 1, r.Bottom - 1));
        canvas.Brush().SetColor(bottomColor);
        canvas.FillRect(Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
        canvas.FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
        InflateRect(rect, -1, -1);
    }
    canvas.Brush().SetColor(saved);
    canvas.Brush().SetStyle(savedStyle);
}

namespace {

// Everything but bvLowered takes the raised colours, bvSpace included. bvNone would too, so
// callers test for it first.
void BevelColors(TBevelCut bevel, TColor& top, TColor& bottom) {
    top = bevel == bvLowered ? clBtnShadow : clBtnHighlight;
    bottom = bevel == bvLowered ? clBtnHighlight : clBtnShadow;
}

}  // namespace

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) { InitPanel(); }

TCustomPanel::TCustomPanel(TComponent* owner, TWinControl* parent) : TCustomControl(owner, parent) { InitPanel(); }

void TCustomPanel::InitPanel() {
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TCustomPanel::SetBevelInner(TBevelCut bevel) {
    if (bevel == FBevelInner) return;
    FBevelInner = bevel;
    // The bevels set the room AdjustClientRect leaves for children, so they must be placed again
    // before the repaint.
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut bevel) {
    if (bevel == FBevelOuter) return;
    FBevelOuter = bevel;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(Integer width) {
    if (width < 1) width = 1;
    if (width == FBevelWidth) return;
    FBevelWidth = width;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle style) {
    // Normalised before the comparison, so an unsupported style given to a panel without a border
    // changes nothing.
    if (style != bsSingle) style = bsNone;
    if (style == FBorderStyle) return;
    FBorderStyle = style;
    FrameChanged();
}

void TCustomPanel::SetAlignment(TAlignment alignment) {
    if (alignment == FAlignment) return;
    FAlignment = alignment;
    Invalidate();
}

Integer TCustomPanel::FrameWidth() const { return FBorderStyle == bsSingle ? 2 : 0; }

// Must take off the same widths as the Frame3D calls in Paint, or children would cover the bevels
// or leave a gap. With both bevels 2 wide, (0, 0, 185, 41) becomes (4, 4, 181, 37).
void TCustomPanel::AdjustClientRect(TRect& rect) const {
    if (FBevelOuter != bvNone) InflateRect(rect, -FBevelWidth, -FBevelWidth);
    if (FBevelInner != bvNone) InflateRect(rect, -FBevelWidth, -FBevelWidth);
}

void TCustomPanel::Paint() {
    // While the base class refreshes the surface, FPainting is set, so this call does not start
    // another Paint.
    TCanvas& canvas = Canvas();
    TRect rect = ClientRect();
    TColor top = clBtnHighlight;
    TColor bottom = clBtnShadow;
    if (FBevelOuter != bvNone) {
        BevelColors(FBevelOuter, top, bottom);
        Frame3D(canvas, rect, top, bottom, FBevelWidth);
    }
    if (FBevelInner != bvNone) {
        BevelColors(FBevelInner, top, bottom);
        Frame3D(canvas, rect, top, bottom, FBevelWidth);
    }
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    // Frame3D has shrunk rect past each bevel drawn, so this fills just the inside and leaves the
    // bevels intact.
    canvas.FillRect(rect);
    if (Caption().empty()) return;
    canvas.Brush().SetStyle(bsClear);
    canvas.SetFont(Font());
    // Has to follow SetFont, which would otherwise put the unadjusted colour back.
    canvas.Font().SetColor(ThemeTextColor(Font().Color(), {Color()}));
    const Integer fontHeight = canvas.TextHeight("W");
    // Top is worked out from the old Bottom, so it must come first. For a rect from 1 to 40 and a
    // font height of 13, Top is (41 - 13) / 2 = 14 and Bottom 27. A font taller than the rect
    // sticks out above and below.
    rect.Top = ((rect.Bottom + rect.Top) - fontHeight) / 2;
    rect.Bottom = rect.Top + fontHeight;
    UINT flags = DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER;
    if (FAlignment == taCenter) flags |= DT_CENTER;
    if (FAlignment == taRightJustify) flags |= DT_RIGHT;
    DrawText(canvas.Handle(), Caption(), -1, &rect, DrawTextBiDiModeFlags(flags));
    // Both ways out of Paint leave the brush solid; the return for an empty caption comes before
    // bsClear is set.
    canvas.Brush().SetStyle(bsSolid);
}

TPanel::TPanel(TComponent* owner) : TCustomPanel(owner) {}

TPanel::TPanel(TComponent* owner, TWinControl* parent) : TCustomPanel(owner, parent) {}

// ---------------------------------------------------------------------------
// TBevel

// The bevel's names share the "bs" prefix with TBorderStyle (Controls) and
// TBrushStyle (Graphics), all unscoped in namespace vcl, but none of them
// repeats a name of those; one that did would need a namespace of its own
// that vcl does not bring in with using.

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape shape) {
    if (shape == FShape) return;
    FShape = shape;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle style) {
    if (style == FStyle) return;
    FStyle = style;
    Invalidate();
}

bool TBevel::WidgetEvent(QEvent* event) {
    if (event->type() != QEvent::Paint) return TGraphicControl::WidgetEvent(event);
    Paint();
    return true;
}

void TBevel::Paint() {
    // Qt allows painting on a widget only during its paint event, so Paint must be called from
    // WidgetEvent alone.
    QPainter painter(Widget());
    const QColor shadow = ToQColor(clBtnShadow);
    const QColor highlight = ToQColor(clBtnHighlight);
    QColor first = FStyle == bsLowered ? shadow : highlight;
    QColor second = FStyle == bsLowered ? highlight : shadow;
    const int w = Width();
    const int h = Height();
    // GDI's polylines, pixel for pixel: the first colour goes up the left
    // edge (bottom corner included) and along the top, the second down the
    // right edge and back along the bottom; each stops one short of its end.
    auto bevelRect = [&](int l, int t, int r, int b) {
        // Here r and b are the last column and row drawn, unlike the exclusive edges in Frame3D.
        // For a 50 x 50 box, r and b are 49: the left edge covers rows 0 to 49, the top columns 0
        // to 48, the right rows 0 to 48 and the bottom columns 1 to 49.
        painter.fillRect(QRect(l, t, 1, b - t + 1), first);
        painter.fillRect(QRect(l, t, r - l, 1), first);
        painter.fillRect(QRect(r, t, 1, b - t), second);
        painter.fillRect(QRect(l + 1, b, r - l, 1), second);
    };
    switch (FShape) {
        case bsBox:
            bevelRect(0, 0, w - 1, h - 1);
            break;
        case bsFrame: {
            const QColor outer = first;
            // bevelRect captures the colours by reference, so reassigning them recolours its next
            // call. The rectangle in the second colour goes first; the other, one pixel up and
            // left, then wins where the two cross.
            first = second;
            bevelRect(1, 1, w - 1, h - 1);
            first = outer;
            second = outer;
            bevelRect(0, 0, w - 2, h - 2);
            break;
        }
        case bsTopLine:
            painter.fillRect(QRect(0, 0, w, 1), first);
            painter.fillRect(QRect(0, 1, w, 1), second);
            break;
        case bsBottomLine:
            painter.fillRect(QRect(0, h - 2, w, 1), first);
            painter.fillRect(QRect(0, h - 1, w, 1), second);
            break;
        case bsLeftLine:
            painter.fillRect(QRect(0, 0, 1, h), first);
            painter.fillRect(QRect(1, 0, 1, h), second);
            break;
        case bsRightLine:
            painter.fillRect(QRect(w - 2, 0, 1, h), first);
            painter.fillRect(QRect(w - 1, 0, 1, h), second);
            break;
        case bsSpacer:
            break;
    }
}

// ---------------------------------------------------------------------------
// TTimer

TTimer::TTimer(TComponent* owner) : TComponent(owner), FTimer(new QTimer(this)) {
    // A tick is the platform calling in, in the program's own application
    // object or in one a Qt host made.
    QObject::connect(FTimer, &QTimer::timeout, this, [this] {
        TPlatformScope scope;
        // Timer is virtual, so a descendant's override receives the tick. PlatformCall keeps an
        // exception from unwinding into Qt's event dispatch.
        PlatformCall([this] { Timer(); });
    });
}

TTimer::~TTimer() {
    Destroying();
    // Deleted here because QObject would delete its children only after the TTimer part is gone.
    // The deletion also takes it off the parent's child list, so it is not deleted twice.
    delete FTimer;
    FTimer = nullptr;
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    UpdateTimer();
}

void TTimer::SetInterval(Integer interval) {
    // Clamped before the comparison, so setting -5 on a timer already at 0 is no change.
    interval = std::max(interval, 0);
    if (interval == FInterval) return;
    FInterval = interval;
    UpdateTimer();
}

// OnTimer is a property rather than a field, so that setting it can start
// the timer.
void TTimer::SetOnTimer(const TNotifyEvent& handler) {
    FOnTimer = handler;
    UpdateTimer();
}

// Stopping first makes every call begin a full new interval. An interval of 0 must not reach
// QTimer, which would then fire as often as the event loop allows.
void TTimer::UpdateTimer() {
    FTimer->stop();
    if (FEnabled && FInterval > 0 && FOnTimer) FTimer->start(FInterval);
}

void TTimer::Timer() {
    // UpdateTimer does not look at the design state, so ticks still arrive there and are dropped
    // here.
    if (ComponentState().Contains(csDesigning)) return;
    // Called without a test for a handler: UpdateTimer starts the QTimer only when there is one.
    // Code that calls Timer directly must ensure the same.
    FOnTimer(this);
}

namespace {

// The comma expression below gives this void call a value, so that initialising a constant runs
// it.
void RegisterExtCtrls() {
    RegisterClass(ClassOf<TBevel>());
    RegisterClass(ClassOf<TTimer>());
}

// The form reader creates bevels and timers by name.
const bool extCtrlsRegistered = (RegisterExtCtrls(), true);

}  // namespace

}  // namespace vcl
