// Controls: visual controls with the VCL's geometry, alignment, colours,
// fonts and hints, each standing on one Qt widget that it owns.
#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

#include "vcl/controls/Menus.h"
#include "vcl/core/Classes.h"
#include "vcl/core/Types.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/Windows.h"

class QWidget;
class QEvent;
class QImage;

namespace vcl {

namespace ControlsTypes {
Q_NAMESPACE
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)
// Panels use bsNone and bsSingle; forms use the rest.
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
Q_ENUM_NS(TBorderStyle)
enum TMouseButton { mbLeft, mbRight, mbMiddle };
Q_ENUM_NS(TMouseButton)
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)
}  // namespace ControlsTypes
using namespace ControlsTypes;

using TCursor = Integer;
constexpr TCursor crDefault = 0;

// The result a modal form ends with; a button carries one to its form.
using TModalResult = Integer;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;

// An operation that the control's current state does not allow (such as a
// scroll bar range with its maximum below its minimum).
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

class TWinControl;
class TPopupMenu;
struct TAccessibleInfo;

class TControl : public TComponent {
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int Cursor READ Cursor WRITE SetCursor)
    Q_PROPERTY(vcl::String Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext)
    Q_CLASSINFO("default:Cursor", "0")
    Q_CLASSINFO("default:HelpContext", "0")
    Q_CLASSINFO("stored:Hint", "nonempty")

public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    // Outer bounds, relative to the parent's client area.
    Integer Left() const { return FLeft; }
    Integer Top() const { return FTop; }
    Integer Width() const { return FWidth; }
    Integer Height() const { return FHeight; }
    void SetLeft(Integer v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(Integer v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(Integer v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(Integer v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(Integer left, Integer top, Integer width, Integer height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }

    // The client area in client coordinates: (0, 0, ClientWidth, ClientHeight).
    virtual TRect ClientRect() const;
    Integer ClientWidth() const { return ClientRect().Right; }
    Integer ClientHeight() const { return ClientRect().Bottom; }
    // The client area's origin within the outer bounds.
    virtual TPoint ClientOrigin() const { return Point(0, 0); }
    // Device pixels per logical pixel where the control is shown: its
    // screen's, or the one ForcePixelRatio forces (normalized as
    // NormalizePixelRatio says). A picture drawn for the control, such as a
    // paint's off-screen bitmap, is made at this ratio.
    double PixelRatio() const {
        if (FForcedPixelRatio > 0) return FForcedPixelRatio;
        return FPixelRatio != 0 ? FPixelRatio : AskPixelRatio();
    }
    // Frames a second of the screen the control is shown on; 60 where the
    // platform does not know.
    double RefreshRate() const;
    TPoint ScreenToClient(TPoint screen) const;
    TPoint ClientToScreen(TPoint client) const;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool visible);
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool enabled);
    // True when this control and every parent up to the top are visible.
    bool Showing() const;

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& caption);
    const String& Text() const { return Caption(); }
    void SetText(const String& text) { SetCaption(text); }

    // The colour in effect: the parent's while ParentColor is set.
    TColor Color() const;
    void SetColor(TColor color);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool parentColor);

    TFont& Font() { return *FFont; }
    const TFont& Font() const { return *FFont; }
    // The font as a published nested object, for classes that publish it:
    //   Q_PROPERTY(vcl::TFont* Font READ FontObject)
    //   Q_CLASSINFO("stored:Font", "IsFontStored")
    TFont* FontObject() const { return FFont.get(); }
    Q_INVOKABLE bool IsFontStored() const { return !FParentFont; }
    void SetFont(const TFont& font);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool parentFont);

    const String& Hint() const { return FHint; }
    void SetHint(const String& hint);
    bool ShowHint() const;
    void SetShowHint(bool showHint);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool parentShowHint);
    // Stored rules of published properties are methods the form writer
    // finds by the name a "stored:Property" class info gives.
    Q_INVOKABLE bool IsShowHintStored() const { return !FParentShowHint; }

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor) { FCursor = cursor; }
    Integer HelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer v) { FHelpContext = v; }

    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;

    virtual void Click();
    virtual void DblClick();

    // Schedules a repaint through the platform.
    virtual void Invalidate();
    // Paints at once what Invalidate left pending; nothing when nothing is.
    virtual void Update();
    // Paints at once everything pending in the control's window (this
    // control's invalid region and every other control's, children
    // included) into the window's backing store, and puts it on the screen.
    // Nothing while the window is hidden, or inside a paint event, whose
    // window is being painted already.
    void UpdateNow();
    // Makes the control visible; a top-level one opens its window.
    void Show();
    void Hide() { SetVisible(false); }
    void Repaint();
    void BringToFront();

    // Scales the control by m / d, as a form read at another font
    // resolution does: its bounds (edges rounded, so neighbours that touched
    // still touch), its font when it has one of its own, and a windowed
    // control's children with it.
    virtual void ChangeScale(Integer m, Integer d);

    // Text direction flags for DrawText; left to right here.
    UINT DrawTextBiDiModeFlags(UINT flags) const { return flags; }

    // The widget this control stands on. A Qt program may put it into a
    // layout or give it a parent widget of its own (see "Living in a Qt
    // widget" at TWinControl); the control keeps owning it.
    QWidget* Widget() const { return FWidget; }

    // What assistive technology (a screen reader) is told about the control:
    // a control that describes itself fills Info and returns true; the
    // default leaves the platform's own description (Accessibility unit).
    // Every control of a class answers alike: the answer is asked once.
    virtual bool GetAccessibleInfo(TAccessibleInfo& Info);

protected:
    // Gives the control its widget; called once, by the constructor of the
    // class that knows which widget it needs. The control owns it. A widget
    // that draws no text of the platform's (the plain widget of a custom or
    // graphic control) may wait for its font until it has its place
    // (inheritsFont): most such controls take their parent's.
    void AttachWidget(QWidget* widget, bool inheritsFont = false);
    // The VCL's Resize notification: runs after every change of size, after
    // the children are re-aligned, and not while loading. Fires OnResize.
    virtual void Resize();
    // Events of the widget the control wants; return true to consume one.
    virtual bool WidgetEvent(QEvent* event);
    // A context menu is asked for: MousePos is the pointer in client
    // coordinates, or (-1, -1) when the request came from the keyboard (the
    // Menu key, Shift+F10). Setting Handled keeps the pop-up menu closed.
    virtual void DoContextPopup(TPoint MousePos, bool& Handled);
    // A context menu asked for from the keyboard: DoContextPopup, then the
    // control's pop-up menu at its client origin. False when neither took
    // the request, which then goes on to the parent.
    bool KeyboardContextPopup();
    void Notification(TComponent* component, TOperation operation) override;
    virtual void ColorChanged();
    virtual void FontChanged();
    virtual void TextChanged();
    virtual void EnabledChanged();
    void Loaded() override;
    // Moves the widget to where the bounds say. A top-level window takes
    // them as its screen geometry.
    virtual void ApplyGeometry();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // For the parent's alignment pass: set bounds without asking the parent
    // to align again.
    void SetAlignedBounds(Integer left, Integer top, Integer width, Integer height);

    friend class TWinControl;

private:
    void SetBoundsCore(Integer left, Integer top, Integer width, Integer height, bool requestAlign);
    // Every event of the widget: true when it was consumed or delivered to
    // the widget here (deliver runs the widget's own handling).
    bool DispatchWidgetEvent(QEvent* event, void (*deliver)(QWidget*, QEvent*));

    // A widget whose parent is a Qt widget rather than a vcl control.
    bool HasForeignParent() const;
    void WatchForeignParent();
    void ForeignParentDestroyed();
    void ForeignGeometryChanged();
    void ParentColorChanged();
    void ParentFontChanged();
    // The widget's font: its own, or its parent widget's where the control
    // takes the parent's font and the widget stands in the parent's.
    void ApplyWidgetFont();
    void SyncWidgetFont();
    void ParentShowHintChanged();
    void UpdateToolTip();

    QWidget* FWidget = nullptr;
    // The widget's pixel ratio as last asked; 0 until asked again.
    double AskPixelRatio() const;
    mutable double FPixelRatio = 0;
    static double FForcedPixelRatio;
    friend void ForcePixelRatio(double ratio);
    TWinControl* FParent = nullptr;
    Integer FLeft = 0;
    Integer FTop = 0;
    Integer FWidth = 0;
    Integer FHeight = 0;
    TAlign FAlign = alNone;
    bool FVisible = true;
    bool FEnabled = true;
    String FCaption;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    // The widget was given the control's font (it no longer inherits one).
    bool FWidgetHasFont = false;
    String FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TCursor FCursor = crDefault;
    Integer FHelpContext = 0;
    TPopupMenu* FPopupMenu = nullptr;
    bool FPressed = false;
    bool FPaintPending = false;
    // The Qt widget the control's widget was last seen in, when that is not
    // a vcl control's, and the parent window set by SetParentWindow.
    QWidget* FForeignParent = nullptr;
    QMetaObject::Connection FForeignParentWatch;
    QWidget* FParentWindow = nullptr;
    // Inserted into a shown parent while its alignment was held: shown when
    // the parent is aligned again.
    bool FShowWhenAligned = false;
    // Made in this parent's widget and waiting for Parent to be set.
    TWinControl* FBirthParent = nullptr;

    friend class ControlEventBridge;
};

// Living in a Qt widget. A control without a vcl Parent may sit in a widget
// of a Qt program in two ways:
// - SetParentWindow(widget): the control's widget becomes a child of that
//   widget and always fills it.
// - The program puts Widget() into a QLayout, or gives it a parent with
//   QWidget::setParent: Qt places it.
// Either way the control follows the geometry Qt gives its widget (Left, Top,
// Width and Height read it, the children are aligned again, OnResize runs),
// shows when its Qt parent shows unless Visible is false, and takes no input
// while its Qt parent is disabled. The control keeps owning its widget: when
// the Qt parent is destroyed first, the widget is taken out of it beforehand
// and the control lives on, hidden, until its owner frees it. Freeing the
// control takes its widget out of the Qt parent.
class TWinControl : public TControl {
    Q_OBJECT
public:
    // A control that needs a particular Qt widget passes it; the control owns
    // it. Without one the control gets a plain widget.
    explicit TWinControl(TComponent* owner, QWidget* widget = nullptr);
    ~TWinControl() override;

    // The Qt widget this control fills when it has no vcl Parent; nullptr
    // for none. Setting a Parent clears it, and setting it clears Parent.
    QWidget* ParentWindow() const { return FParentWindow; }
    void SetParentWindow(QWidget* window);

    Integer ControlCount() const { return static_cast<Integer>(FControls.size()); }
    TControl* Controls(Integer index) const;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    // The non-client border that insets the client area on every side.
    Integer BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(Integer width);

    TRect ClientRect() const override;
    TPoint ClientOrigin() const override;

    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool tabStop);
    Integer TabOrder() const { return FTabOrder; }
    void SetTabOrder(Integer order);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool ctl3D) {
        FCtl3D = ctl3D;
        Invalidate();
    }

    bool Focused() const;
    bool CanFocus() const;
    virtual void SetFocus();

    // Marks the control as the part the keyboard acts on within a focused
    // parent (a cell of a grid): it shows the style's focus rectangle just
    // inside its bounds, within its non-client border when it has one.
    bool FocusFrame() const { return FFocusFrame; }
    void SetFocusFrame(bool focusFrame);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // Lays the children out by their Align: alTop in child order from the
    // top, alBottom in child order from the bottom, then alLeft, alRight, and
    // alClient in what is left.
    void Realign();
    // Holds the alignment until the matching EnableAlign, which lays the
    // children out once. Children inserted meanwhile into a shown control
    // are shown then too, in their places.
    void DisableAlign() { ++FAlignDisabled; }
    void EnableAlign();

    void Update() override;

    // A button that carries a modal result hands it to the top-level
    // control of its window (TButton.Click). A form takes it and ends its
    // modal loop; any other control refuses it.
    virtual bool AcceptModalResult(TModalResult /*result*/) { return false; }

protected:
    // Runs when EnableAlign has laid the children out, before it shows those
    // that waited for it: the last moment to place what is inside them
    // while it is still hidden (a widget moved once shown is moved on the
    // screen too).
    virtual void ChildrenAligned() {}
    // A plain control whose constructor goes on to set Parent to parent: its
    // widget is made in the parent's widget at once, where moving it there
    // would cost as much again as making it (thousands of cells are made
    // so). Until Parent is set the widget stays hidden there.
    TWinControl(TComponent* owner, TWinControl* parent);
    // The rectangle the children are aligned in; panels inset it by their
    // bevels.
    virtual void AdjustClientRect(TRect& rect) const;
    virtual void AlignControls();
    // Width of the non-client frame besides BorderWidth.
    virtual Integer FrameWidth() const { return 0; }
    // A child control was added or removed (not while this control is being
    // destroyed).
    virtual void ChildrenChanged();
    // The client area moved within the outer bounds (border or frame
    // changed): children follow, and everything is laid out again.
    void FrameChanged();
    bool WidgetEvent(QEvent* event) override;
    virtual void DoEnter();
    virtual void DoExit();
    // A key went down while the control had the focus; Key is the
    // virtual-key code. Setting Key to 0 consumes the key; otherwise it goes
    // on to the parent, and Tab to the focus chain.
    virtual void KeyDown(Word& Key, TShiftState Shift);
    // Whether the control takes the key before the window's shortcuts do
    // (a default button's Enter, for one), as a control that asks for all
    // keys does in the VCL. None by default.
    virtual bool WantsKey(Word Key, TShiftState Shift) const;

private:
    std::vector<TControl*> FControls;
    Integer FBorderWidth = 0;
    bool FTabStop = false;
    Integer FTabOrder = -1;
    bool FCtl3D = true;
    Integer FAlignDisabled = 0;
    Integer FAligning = 0;
    bool FFocusFrame = false;

    friend class TControl;
};

// A windowed control with a canvas: it paints into a surface the size of
// its client area, in device pixels at the control's PixelRatio (the canvas
// takes logical coordinates), and its widget shows that surface, one device
// pixel to one pixel of the window's backing store. Paint may be called at
// any time; what it draws reaches the screen at the widget's next paint
// event, which UpdateNow (TWinControl) brings about at once.
//
// The surface is in one of four states. Stale: Paint must run before the
// surface is shown or read (a new or resized surface, an invalidation).
// Current: it holds Paint's picture and nothing drawn since. Shown: Current,
// and let go once the platform showed it (the picture lives on in the
// window's backing store). Drawn: drawn on through Canvas since the last
// Paint, so kept until a Paint replaces it.
class TCustomControl : public TWinControl {
    Q_OBJECT
public:
    explicit TCustomControl(TComponent* owner);
    // Made in its parent's widget; the constructor must go on to set Parent
    // to parent (see TWinControl).
    TCustomControl(TComponent* owner, TWinControl* parent);
    ~TCustomControl() override;

    // The canvas of the client area, always the client area's size and
    // holding the control's current picture: a stale surface is painted
    // first.
    TCanvas& Canvas();
    // The canvas for a drawing that covers the whole client area, such as a
    // paint's one copy of its picture: a surface let go after it was shown
    // comes back without its old picture, which the drawing replaces.
    TCanvas& WholeCanvas();
    virtual void Paint();
    void Invalidate() override;
    // The client area's picture is out of date: Paint draws it at the
    // widget's next paint event, or when the canvas or the surface is asked
    // for; the border is not drawn again. Many controls invalidated so and
    // then brought to the screen with one UpdateNow paint one after the
    // other, each straight onto the screen, rather than all holding a new
    // surface at once.
    void InvalidateClient();

    // A control whose Paint always draws its whole client area through
    // WholeCanvas may let its surface go once the platform has shown it: the
    // pixels then live only in the window's backing store, and the next
    // Paint, or anyone asking for the canvas, makes the surface again. A
    // surface drawn on through Canvas since the last Paint is kept until a
    // Paint replaces it.
    void SetKeepSurface(bool keep) { FKeepSurface = keep; }

    // The pixels the control shows in its client area, in device pixels
    // (for tests and the vcl layer), painted first where they are stale or
    // were let go.
    const QImage& Surface();

    // Changes with everything that may change the surface's picture: every
    // drawing on the canvas, every invalidation, every new surface. A painter
    // that noted it after drawing can tell that the picture is still its
    // own, untouched since. A surface of another size than the client area
    // counts as new.
    std::uint64_t SurfaceVersion();

protected:
    bool WidgetEvent(QEvent* event) override;

private:
    enum class TSurfaceState { Stale, Current, Shown, Drawn };
    void WatchCanvas();
    // Gives the surface the client area's size and ratio; a new one is
    // stale. Not filled when fill is false (a drawing that covers it all
    // follows).
    void EnsureSurface(bool fill);
    // Runs Paint where the surface is stale or was let go.
    void BringSurfaceUpToDate();
    std::unique_ptr<QImage> FSurface;
    // The client size of the picture in logical pixels, also while a
    // surface let go is away.
    TSize FSurfaceSize;
    std::unique_ptr<TCanvas> FCanvas;
    TSurfaceState FState = TSurfaceState::Stale;
    bool FKeepSurface = true;
    // Paint runs for BringSurfaceUpToDate: its drawing is the new picture,
    // shown by the paint event that asked for it.
    bool FPainting = false;
    // A new buffer not drawn on yet: its pixels are whatever it held.
    bool FSurfaceUnfilled = false;
    std::uint64_t FSurfaceVersion = 0;
};

// A control without a window of its own in the VCL; here it has a
// transparent widget.
class TGraphicControl : public TControl {
    Q_OBJECT
public:
    explicit TGraphicControl(TComponent* owner);
};

// The mouse pointer.
class TMouse {
public:
    TPoint CursorPos() const;
    void SetCursorPos(TPoint pos);
    // Where the pointer was, in screen coordinates, when the input event
    // being handled happened (a press, a release, a double click, a context
    // menu asked for with the mouse), as the platform's message position;
    // CursorPos outside such an event. A hit test made in an event's
    // handler uses it: the pointer may have moved since, and an event a
    // program sends itself carries the place it means.
    TPoint MessagePos() const;
};
extern TMouse Mouse;

}  // namespace vcl
