// Controls: the VCL's visual controls, each standing on one Qt widget that it owns.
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

/// The enumerations of the controls, in a namespace of their own so that Qt's
/// meta-object system knows them (published properties of these types read
/// and write by name in forms); vcl takes them in with a using-directive.
namespace ControlsTypes {
Q_NAMESPACE
/// Where a control sits in its parent's client area (TControl::Align()).
/// TWinControl::Realign() places the aligned children in this order: alTop,
/// alBottom, alLeft, alRight, then alClient in what is left.
enum TAlign {
    alNone,    ///< Not aligned: the control keeps the bounds it is given.
    alTop,     ///< Along the top edge, the full width, keeping its height.
    alBottom,  ///< Along the bottom edge, the full width, keeping its height.
    alLeft,    ///< Along the left edge, the full height left, keeping its width.
    alRight,   ///< Along the right edge, the full height left, keeping its width.
    alClient   ///< Fills what the other aligned children leave.
};
Q_ENUM_NS(TAlign)
/// The border of a panel or a form: panels use bsNone and bsSingle, forms
/// the rest as well.
enum TBorderStyle {
    bsNone,        ///< No border.
    bsSingle,      ///< A single border: a panel's sunken edge; a form's fixed frame.
    bsSizeable,    ///< A form's border that the user can drag to resize it.
    bsDialog,      ///< A dialog's border, not resizable.
    bsToolWindow,  ///< A tool window's border with a small title bar, not resizable.
    bsSizeToolWin  ///< A resizable tool window's border.
};
Q_ENUM_NS(TBorderStyle)
/// A mouse button.
enum TMouseButton { mbLeft, mbRight, mbMiddle };
Q_ENUM_NS(TMouseButton)
/// The horizontal alignment of a caption or text.
enum TAlignment {
    taLeftJustify,   ///< Against the left edge.
    taRightJustify,  ///< Against the right edge.
    taCenter         ///< Centred.
};
Q_ENUM_NS(TAlignment)
}  // namespace ControlsTypes
using namespace ControlsTypes;

/// The shape of the mouse pointer over a control (TControl::Cursor()).
using TCursor = Integer;
/// The platform's usual pointer.
constexpr TCursor crDefault = 0;

/// The result a modal form ends with; a button carries one to its form.
using TModalResult = Integer;
/// No result: a modal form with it goes on running.
constexpr TModalResult mrNone = 0;
/// The OK button's result.
constexpr TModalResult mrOk = 1;
/// The Cancel button's result, and what a modal form ends with when it is
/// closed by Close() or freed while it runs.
constexpr TModalResult mrCancel = 2;
/// The Abort button's result.
constexpr TModalResult mrAbort = 3;
/// The Retry button's result.
constexpr TModalResult mrRetry = 4;
/// The Ignore button's result.
constexpr TModalResult mrIgnore = 5;
/// The Yes button's result.
constexpr TModalResult mrYes = 6;
/// The No button's result.
constexpr TModalResult mrNo = 7;
/// The All button's result.
constexpr TModalResult mrAll = 8;

/// An operation that the control's current state does not allow (such as a
/// scroll bar range with its maximum below its minimum, or making a visible
/// form modal).
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

class TWinControl;
class TPopupMenu;
struct TAccessibleInfo;

/// A visual control: bounds in its parent's client area, alignment, caption,
/// colour, font and hint, each taken from the parent until set (ParentColor,
/// ParentFont, ParentShowHint), and the mouse events the VCL gives a control.
///
/// A control stands on one Qt widget (Widget()), which it owns and which a
/// subclass gives it with AttachWidget(); a TControl made directly has none.
/// The owner (TComponent) frees the control; a windowed parent frees its
/// children with itself. Coordinates are logical pixels. Every member is for
/// the main thread only, as every widget is; an exception from an event
/// handler run by the platform (a click, a paint) goes to the application's
/// handler and the program goes on.
class TControl : public TComponent {
    Q_OBJECT
    /// The left edge in the parent's client coordinates (0 unless set).
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    /// The top edge in the parent's client coordinates (0 unless set).
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    /// The outer width in pixels, never below 0 (0 unless set).
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    /// The outer height in pixels, never below 0 (0 unless set).
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    /// The pointer shape over the control (crDefault unless set; not stored
    /// when crDefault).
    Q_PROPERTY(int Cursor READ Cursor WRITE SetCursor)
    /// The tool tip text (empty unless set; stored only when not empty).
    Q_PROPERTY(vcl::String Hint READ Hint WRITE SetHint)
    /// The help topic of the control (0 unless set; not stored when 0).
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext)
    Q_CLASSINFO("default:Cursor", "0")
    Q_CLASSINFO("default:HelpContext", "0")
    Q_CLASSINFO("stored:Hint", "nonempty")

public:
    /// A control owned by owner, with no parent and no widget yet: empty
    /// bounds, visible, enabled, and taking its colour, font and ShowHint
    /// from the parent it gets.
    explicit TControl(TComponent* owner);
    /// Takes the control out of its parent and frees its widget, which leaves
    /// any Qt parent with it.
    ~TControl() override;

    /// The windowed control whose client area the control sits in; nullptr
    /// for none (a top-level control, or one in a Qt widget).
    TWinControl* Parent() const { return FParent; }
    /// Moves the control into parent's client area (nullptr takes it out):
    /// it leaves its old parent, its widget moves into the new parent's and
    /// shows there unless Visible() is false, it takes the parent's colour,
    /// font and ShowHint where it follows them, and the parent aligns its
    /// children again when the control is aligned. A windowed control leaves
    /// its ParentWindow(). Throws EComponentError, changing nothing, when
    /// parent is the control itself or a control inside it.
    virtual void SetParent(TWinControl* parent);

    /// The left edge of the outer bounds, in the parent's client coordinates.
    Integer Left() const { return FLeft; }
    /// The top edge of the outer bounds, in the parent's client coordinates.
    Integer Top() const { return FTop; }
    /// The outer width in pixels (0 or more).
    Integer Width() const { return FWidth; }
    /// The outer height in pixels (0 or more).
    Integer Height() const { return FHeight; }
    /// Sets Left() (SetBounds()).
    void SetLeft(Integer v) { SetBounds(v, FTop, FWidth, FHeight); }
    /// Sets Top() (SetBounds()).
    void SetTop(Integer v) { SetBounds(FLeft, v, FWidth, FHeight); }
    /// Sets Width() (SetBounds()).
    void SetWidth(Integer v) { SetBounds(FLeft, FTop, v, FHeight); }
    /// Sets Height() (SetBounds()).
    void SetHeight(Integer v) { SetBounds(FLeft, FTop, FWidth, v); }
    /// Moves and sizes the control in its parent's client coordinates; a
    /// negative width or height counts as 0. A new size re-aligns a windowed
    /// control's children and then runs Resize() (not while loading). A
    /// control its parent aligns keeps only what the alignment allows: the
    /// parent lays it out again at once.
    virtual void SetBounds(Integer left, Integer top, Integer width, Integer height);
    /// The outer bounds in the parent's client coordinates.
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }

    /// The client area in client coordinates: (0, 0, ClientWidth,
    /// ClientHeight). The whole control here; a windowed control takes its
    /// border off (TWinControl::ClientRect()).
    virtual TRect ClientRect() const;
    /// The client area's width in pixels.
    Integer ClientWidth() const { return ClientRect().Right; }
    /// The client area's height in pixels.
    Integer ClientHeight() const { return ClientRect().Bottom; }
    /// The client area's origin within the outer bounds: (0, 0) here.
    virtual TPoint ClientOrigin() const { return Point(0, 0); }
    /// Device pixels per logical pixel where the control is shown: its
    /// screen's, or the one forced for tests (normalized as
    /// NormalizePixelRatio says). A picture drawn for the control, such as a
    /// paint's off-screen bitmap, is made at this ratio. The screen's ratio
    /// is asked again after the widget is shown or moves to another window
    /// or screen.
    double PixelRatio() const {
        if (FForcedPixelRatio > 0) return FForcedPixelRatio;
        return FPixelRatio != 0 ? FPixelRatio : AskPixelRatio();
    }
    /// Frames a second of the screen the control is shown on; 60 where the
    /// platform does not know (or reports less than 1 or more than 1000).
    double RefreshRate() const;
    /// A point in screen coordinates as client coordinates; the point
    /// unchanged for a control without a widget.
    TPoint ScreenToClient(TPoint screen) const;
    /// A point in client coordinates as screen coordinates; the point
    /// unchanged for a control without a widget.
    TPoint ClientToScreen(TPoint client) const;

    /// Where the control sits in its parent's client area (alNone unless
    /// set).
    TAlign Align() const { return FAlign; }
    /// Sets Align(); the parent lays its children out again.
    void SetAlign(TAlign align);
    /// Whether the control is meant to be seen (true unless set); it shows
    /// only where its parent does (Showing()).
    bool Visible() const { return FVisible; }
    /// Sets Visible(): shows or hides the widget where it has a parent (a vcl
    /// one or a Qt one) or is a window of its own; an aligned control's parent
    /// lays its children out again.
    virtual void SetVisible(bool visible);
    /// Whether the control takes input (true unless set). The control's own
    /// setting: a disabled parent also stops the input of an enabled child.
    bool Enabled() const { return FEnabled; }
    /// Sets Enabled(): enables or disables the widget and its child widgets,
    /// and repaints the control (EnabledChanged()).
    virtual void SetEnabled(bool enabled);
    /// True when the control is on the screen: its widget and every widget up
    /// to its window are visible. False without a widget.
    bool Showing() const;

    /// The control's text: a button's or a label's caption, a form's title;
    /// empty unless set.
    const String& Caption() const { return FCaption; }
    /// Sets Caption(); a change repaints the control (TextChanged()).
    void SetCaption(const String& caption);
    /// The same as Caption(), under the name text controls use.
    const String& Text() const { return Caption(); }
    /// The same as SetCaption().
    void SetText(const String& text) { SetCaption(text); }

    /// The colour in effect: the parent's while ParentColor() is set and the
    /// control has a parent, else the control's own (clBtnFace unless set).
    TColor Color() const;
    /// Sets the control's own colour and clears ParentColor(); repaints the
    /// control and every child that takes its colour.
    void SetColor(TColor color);
    /// Whether the control takes its parent's colour (true unless set).
    bool ParentColor() const { return FParentColor; }
    /// Sets ParentColor(); clearing it keeps the parent's colour of the
    /// moment as the control's own. Repaints the control and the children
    /// that take its colour.
    void SetParentColor(bool parentColor);

    /// The control's font. Changing it (any property, or Assign) makes it the
    /// control's own: ParentFont() is cleared, the widget takes it, the
    /// control repaints, and the children with ParentFont take it.
    TFont& Font() { return *FFont; }
    /// The control's font, to read.
    const TFont& Font() const { return *FFont; }
    /// The font as a published nested object, for subclasses that publish it:
    /// @code
    ///   Q_PROPERTY(vcl::TFont* Font READ FontObject)
    ///   Q_CLASSINFO("stored:Font", "IsFontStored")
    /// @endcode
    /// Owned by the control.
    TFont* FontObject() const { return FFont.get(); }
    /// The form writer's stored rule for a published Font: stored only when
    /// it is the control's own (ParentFont() clear).
    Q_INVOKABLE bool IsFontStored() const { return !FParentFont; }
    /// Copies font into Font(), which clears ParentFont().
    void SetFont(const TFont& font);
    /// Whether the control takes its parent's font (true unless set or the
    /// font is changed).
    bool ParentFont() const { return FParentFont; }
    /// Sets ParentFont(); setting it takes the parent's font at once.
    void SetParentFont(bool parentFont);

    /// The tool tip text, shown when the pointer rests on the control while
    /// ShowHint() is true (empty unless set).
    const String& Hint() const { return FHint; }
    /// Sets Hint(); the widget's tool tip shows it while ShowHint() is true.
    void SetHint(const String& hint);
    /// Whether the Hint shows as a tool tip: the parent's ShowHint while
    /// ParentShowHint() is set and the control has a parent, else the
    /// control's own (false unless set). So no control shows a hint until
    /// one of its parents, or the control itself, sets ShowHint.
    bool ShowHint() const;
    /// Sets the control's own ShowHint and clears ParentShowHint(); the
    /// children that take it follow.
    void SetShowHint(bool showHint);
    /// Whether ShowHint() is the parent's (true unless set).
    bool ParentShowHint() const { return FParentShowHint; }
    /// Sets ParentShowHint(); clearing it keeps the parent's ShowHint of the
    /// moment as the control's own.
    void SetParentShowHint(bool parentShowHint);
    /// The form writer's stored rule for a published ShowHint: stored only
    /// when it is the control's own. A stored rule is a method that the form
    /// writer finds by the name a "stored:Property" class info gives.
    Q_INVOKABLE bool IsShowHintStored() const { return !FParentShowHint; }

    /// The pointer shape over the control (crDefault unless set). Kept and
    /// stored only: the pointer over the widget does not change with it.
    TCursor Cursor() const { return FCursor; }
    /// Sets Cursor().
    void SetCursor(TCursor cursor) { FCursor = cursor; }
    /// The help topic of the control (0 unless set); kept and stored for
    /// the program, which no help system asks.
    Integer HelpContext() const { return FHelpContext; }
    /// Sets HelpContext().
    void SetHelpContext(Integer v) { FHelpContext = v; }

    /// The menu that a right click or the keyboard's context-menu keys open
    /// on the control; nullptr for none (the parent's opens then). Not owned:
    /// the control forgets it when it is freed.
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    /// Sets PopupMenu().
    void SetPopupMenu(TPopupMenu* menu);

    /// Runs with the control as the sender when the left button is pressed
    /// and released on the control (Click()).
    TNotifyEvent OnClick;
    /// Runs with the control as the sender on a double click with the left
    /// button (DblClick()).
    TNotifyEvent OnDblClick;
    /// Runs with the control as the sender after every change of size
    /// (Resize()).
    TNotifyEvent OnResize;

    /// Runs OnClick; the control calls it when the left button is released
    /// over it after being pressed on it.
    virtual void Click();
    /// Runs OnDblClick. The control calls it on a left double click only
    /// while OnDblClick has a handler; without one the double click goes to
    /// the widget's own handling.
    virtual void DblClick();

    /// Marks the whole control for repainting; the platform paints it soon,
    /// or Update() does at once.
    virtual void Invalidate();
    /// Paints at once what Invalidate() left pending; nothing when nothing is,
    /// or while the control is hidden. Only Invalidate() counts here: a
    /// client area invalidated alone or drawn on reaches the screen at the
    /// next paint event or with UpdateNow().
    virtual void Update();
    /// Paints at once everything pending in the control's window (this
    /// control's invalid region and every other control's, children
    /// included) into the window's backing store, and puts it on the screen.
    /// Nothing while the control is hidden, or inside a control's paint
    /// event, whose window is being painted already.
    void UpdateNow();
    /// Makes the control visible; a top-level one opens its window. The
    /// widget shows where the control has a parent or is a window of its
    /// own.
    void Show();
    /// Hides the control (SetVisible(false)).
    void Hide() { SetVisible(false); }
    /// Invalidate(), then Update(): paints the control at once.
    void Repaint();
    /// Puts the widget above its sibling widgets; the order of the parent's
    /// children (and so of its alignment) stays.
    void BringToFront();

    /// Scales the control by m / d, as a form read at another font
    /// resolution does: its bounds (edges rounded, so neighbours that touched
    /// still touch), its font when it has one of its own, and a windowed
    /// control's children with it, aligned once at the end. Nothing when m
    /// equals d or d is 0.
    virtual void ChangeScale(Integer m, Integer d);

    /// Text direction flags for DrawText: flags unchanged, as text runs left
    /// to right here.
    UINT DrawTextBiDiModeFlags(UINT flags) const { return flags; }

    /// The widget this control stands on; nullptr before AttachWidget(). A Qt
    /// program may put it into a layout or give it a parent widget of its own
    /// (see "Living in a Qt widget" at TWinControl); the control keeps owning
    /// it.
    QWidget* Widget() const { return FWidget; }

    /// What assistive technology (a screen reader) is told about the control:
    /// a control that describes itself fills Info and returns true; the
    /// default returns false and leaves the platform's own description
    /// (Accessibility.h). Every control of a class must answer alike: whether
    /// a class describes itself is asked once, of its first control, and
    /// remembered by meta-object, so a subclass that overrides this needs a
    /// Q_OBJECT of its own.
    virtual bool GetAccessibleInfo(TAccessibleInfo& Info);

protected:
    /// Gives the control its widget; called once, by the constructor of the
    /// class that knows which widget it needs. The control owns it; it starts
    /// hidden, enabled as the control is, at the control's bounds. A widget
    /// that draws no text of the platform's (the plain widget of a custom or
    /// graphic control) may wait for its font until it has its place
    /// (inheritsFont true): most such controls take their parent's.
    void AttachWidget(QWidget* widget, bool inheritsFont = false);
    /// The VCL's Resize notification: runs after every change of size, after
    /// the children are re-aligned, and not while loading. Fires OnResize.
    virtual void Resize();
    /// Every event of the widget, before the widget's own handling: return
    /// true to consume one (the widget then does not see it). The default
    /// turns left clicks into Click(), double clicks into DblClick() and
    /// context-menu requests into DoContextPopup() and the pop-up menu. A
    /// disabled control gets no input events here, nor does one being
    /// destroyed any event.
    virtual bool WidgetEvent(QEvent* event);
    /// A context menu is asked for: MousePos is the pointer in client
    /// coordinates, or (-1, -1) when the request came from the keyboard (the
    /// Menu key, Shift+F10). Setting Handled keeps the pop-up menu closed.
    /// The default does nothing.
    virtual void DoContextPopup(TPoint MousePos, bool& Handled);
    /// A context menu asked for from the keyboard: DoContextPopup(), then the
    /// control's pop-up menu at its client origin. False when neither took
    /// the request, which then goes on to the parent.
    bool KeyboardContextPopup();
    /// Forgets the pop-up menu when it is freed.
    void Notification(TComponent* component, TOperation operation) override;
    /// Color() changed: repaints the control and hands the colour on to the
    /// children that take it.
    virtual void ColorChanged();
    /// Font() changed: gives the widget the font, repaints the control and
    /// hands the font on to the children that take it.
    virtual void FontChanged();
    /// Caption() changed: repaints the control.
    virtual void TextChanged();
    /// Enabled() changed, or the Qt parent was enabled or disabled: repaints
    /// the control.
    virtual void EnabledChanged();
    /// Aligns a windowed control's children once the form is read.
    void Loaded() override;
    /// Moves the widget to where the bounds say, offset by the parent's
    /// client origin. A top-level window takes them as its screen geometry.
    virtual void ApplyGeometry();
    /// Hands the events of a widget that is not the controls' own plain
    /// widget (a Qt button, edit, scroll bar) to WidgetEvent(), and keeps the
    /// widget filling its ParentWindow().
    bool eventFilter(QObject* watched, QEvent* event) override;

    /// For the parent's alignment pass: sets the bounds as SetBounds() does,
    /// without asking the parent to align again.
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
    // The widget was given the control's font (it does not inherit its
    // parent widget's).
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

/// A control that can hold other controls (its children, laid out by their
/// Align), take the keyboard focus and have a non-client border.
///
/// Without a widget of its own it stands on a plain widget that paints its
/// Color() (and its focus frame) and nothing else.
///
/// Living in a Qt widget. A control without a vcl Parent may sit in a widget
/// of a Qt program in two ways:
/// - SetParentWindow(widget): the control's widget becomes a child of that
///   widget and always fills it.
/// - The program puts Widget() into a QLayout, or gives it a parent with
///   QWidget::setParent: Qt places it.
///
/// Either way the control follows the geometry Qt gives its widget (Left, Top,
/// Width and Height read it, the children are aligned again, OnResize runs),
/// shows when its Qt parent shows unless Visible is false, and takes no input
/// while its Qt parent is disabled. The control keeps owning its widget: when
/// the Qt parent is destroyed first, the widget is taken out of it beforehand
/// and the control lives on, hidden, until its owner frees it. Freeing the
/// control takes its widget out of the Qt parent.
class TWinControl : public TControl {
    Q_OBJECT
public:
    /// A windowed control owned by owner, standing on widget, which it then
    /// owns; without one (nullptr) it gets a plain widget. A widget
    /// that paints itself belongs to a TWidgetControl (StdCtrls.h): this
    /// class paints the control's colour over the whole widget.
    explicit TWinControl(TComponent* owner, QWidget* widget = nullptr);
    /// Frees the children first, last added first, whoever owns them, then
    /// the control.
    ~TWinControl() override;

    /// The Qt widget this control fills when it has no vcl Parent; nullptr
    /// for none (unless set). Setting a Parent clears it, and setting it
    /// clears Parent.
    QWidget* ParentWindow() const { return FParentWindow; }
    /// Sets ParentWindow(): the widget becomes a child of window, fills it
    /// and follows its size, and shows unless Visible() is false; nullptr
    /// takes the widget out of the Qt widget it was in and hides it.
    void SetParentWindow(QWidget* window);

    /// How many children the control holds.
    Integer ControlCount() const { return static_cast<Integer>(FControls.size()); }
    /// The child at index, in the order they were inserted; nullptr for an
    /// index out of range.
    TControl* Controls(Integer index) const;
    /// Makes control a child, as control->SetParent(this) does: it leaves
    /// the parent it had first. Nothing for nullptr or a child already.
    /// @throws EComponentError for this control itself or one of its parents,
    ///   leaving everything as it was.
    void InsertControl(TControl* control);
    /// Takes control out of the children: its widget is hidden and taken out
    /// of this control's (unless it is a window), and it keeps the colour it
    /// had from this parent. Nothing for a control that is not a child.
    void RemoveControl(TControl* control);

    /// The width in pixels of the non-client border that insets the client
    /// area on every side (0 unless set). The border shows the control's
    /// colour.
    Integer BorderWidth() const { return FBorderWidth; }
    /// Sets BorderWidth(); a negative width counts as 0. The children move
    /// with the client area, are laid out again, and the control repaints.
    void SetBorderWidth(Integer width);

    /// The outer bounds less BorderWidth() and the frame on every side, never
    /// below an empty rectangle.
    TRect ClientRect() const override;
    /// The client area's origin: BorderWidth() plus FrameWidth() in from the
    /// top left corner on both axes.
    TPoint ClientOrigin() const override;
    /// The widths, side by side, between the outer bounds and the rectangle
    /// the children are aligned in: BorderWidth() and the frame outside the
    /// client area, and what AdjustClientRect() takes off inside it (a
    /// panel's bevels). Left, Top, Right and Bottom hold the widths of the
    /// left, top, right and bottom sides; they do not depend on the
    /// control's size (a control smaller than its border keeps them whole).
    TRect NonClientInsets() const;

    /// Whether Tab and Shift+Tab stop at the control (false unless set).
    /// Setting it also sets how the widget takes the focus: by Tab and by a
    /// click (true), or by a click only (false). Until it is set the widget
    /// keeps its own focus policy, none for the plain widget.
    bool TabStop() const { return FTabStop; }
    /// Sets TabStop().
    void SetTabStop(bool tabStop);
    /// The control's place in its parent's tab order, lowest first; -1 (the
    /// default) puts it after those with a place, in child order. Siblings
    /// with the same place go in child order; no other control is
    /// renumbered.
    Integer TabOrder() const { return FTabOrder; }
    /// Sets TabOrder().
    void SetTabOrder(Integer order);
    /// Whether controls that draw a frame draw it with the 3-D look (light and
    /// shade) rather than as a flat line (true unless set).
    bool Ctl3D() const { return FCtl3D; }
    /// Sets Ctl3D(); repaints the control.
    void SetCtl3D(bool ctl3D) {
        FCtl3D = ctl3D;
        Invalidate();
    }

    /// Whether the widget has the keyboard focus.
    bool Focused() const;
    /// Whether the control can take the focus: its widget is visible and
    /// enabled.
    bool CanFocus() const;
    /// Gives the widget the keyboard focus; in a window that is not active it
    /// takes the focus when the window is activated.
    virtual void SetFocus();

    /// Whether the control is marked as the part the keyboard acts on within
    /// a focused parent (a cell of a grid): it shows the style's focus
    /// rectangle just inside its bounds, within its non-client border when it
    /// has one (false unless set).
    bool FocusFrame() const { return FFocusFrame; }
    /// Sets FocusFrame(); repaints the widget, not the control's picture.
    void SetFocusFrame(bool focusFrame);

    /// Runs with the control as the sender when it takes the keyboard focus
    /// (not when the focus comes back from a pop-up menu).
    TNotifyEvent OnEnter;
    /// Runs with the control as the sender when it loses the keyboard focus
    /// (not to a pop-up menu).
    TNotifyEvent OnExit;

    /// Lays the children out by their Align: alTop in child order from the
    /// top, alBottom in child order from the bottom, then alLeft, alRight, and
    /// alClient in what is left. Hidden children and those with alNone keep
    /// their bounds. Nothing while the alignment is held (DisableAlign()).
    void Realign();
    /// Holds the alignment until the matching EnableAlign(), which lays the
    /// children out once. Children inserted meanwhile into a shown control
    /// are shown then too, in their places. Calls nest.
    void DisableAlign() { ++FAlignDisabled; }
    /// Ends one DisableAlign(); the last one lays the children out, runs
    /// ChildrenAligned() and shows the children that waited. Nothing without
    /// a matching DisableAlign().
    void EnableAlign();

    /// As TControl::Update().
    void Update() override;

    /// A button that carries a modal result hands it to the top-level
    /// control of its window (TButton.Click). A form takes it and ends its
    /// modal loop; any other control refuses it (false).
    virtual bool AcceptModalResult(TModalResult /*result*/) { return false; }

protected:
    /// Runs when EnableAlign() has laid the children out, before it shows
    /// those that waited for it: the last moment to place what is inside
    /// them while it is still hidden (a widget moved once shown is moved on
    /// the screen too). The default does nothing.
    virtual void ChildrenAligned() {}
    /// A plain control whose constructor goes on to set Parent to parent: its
    /// widget is made in the parent's widget at once, and stays hidden there
    /// until Parent is set. A parent that is nullptr or being destroyed gives
    /// a widget of its own, as the other constructor does.
    TWinControl(TComponent* owner, TWinControl* parent);
    /// The rectangle the children are aligned in, in client coordinates,
    /// given the client area; the default keeps it, panels inset it by their
    /// bevels.
    virtual void AdjustClientRect(TRect& rect) const;
    /// The alignment pass Realign() runs (see there). Nothing while the
    /// alignment is held, while a pass runs already, or while the control is
    /// being destroyed.
    virtual void AlignControls();
    /// Width in pixels of the non-client frame besides BorderWidth(), on every
    /// side; 0 by default.
    virtual Integer FrameWidth() const { return 0; }
    /// A child control was added or removed (not while this control is being
    /// destroyed). The default does nothing.
    virtual void ChildrenChanged();
    /// The client area moved within the outer bounds (border or frame
    /// changed): children follow, everything is laid out again and the
    /// control repaints. A subclass whose FrameWidth() changes calls it.
    void FrameChanged();
    /// Adds focus, key and paint handling: focus changes run DoEnter() and
    /// DoExit(), keys go to WantsKey() and KeyDown(), and a paint event fills
    /// the widget with Color() and draws the focus frame.
    bool WidgetEvent(QEvent* event) override;
    /// The control took the focus; runs OnEnter.
    virtual void DoEnter();
    /// The control lost the focus; runs OnExit.
    virtual void DoExit();
    /// A key went down while the control had the focus; Key is the
    /// virtual-key code (VK_ in Windows.h; a digit's or a capital letter's
    /// character code for those keys) and Shift the modifiers held. Keys
    /// without such a code do not come here, nor do the Menu key and
    /// Shift+F10, which open the context menu. Setting Key to 0 consumes the
    /// key (and shows the window's keyboard cues from then on); otherwise it
    /// goes on to the parent, and Tab to Qt's focus chain. The default does
    /// nothing.
    virtual void KeyDown(Word& Key, TShiftState Shift);
    /// Whether the control takes the key before the window's shortcuts do
    /// (a default button's Enter, for one), as a control that asks for all
    /// keys does in the VCL. None by default.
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

/// A windowed control with a canvas: it paints into a surface the size of
/// its client area, in device pixels at the control's PixelRatio (the canvas
/// takes logical coordinates), and its widget shows that surface, one device
/// pixel to one pixel of the window's backing store. Paint may be called at
/// any time; what it draws reaches the screen at the widget's next paint
/// event, which UpdateNow (TWinControl) brings about at once. The border
/// around the client area shows the control's colour.
///
/// The surface is in one of four states. Stale: Paint must run before the
/// surface is shown or read (a new or resized surface, an invalidation).
/// Current: it holds Paint's picture and nothing drawn since. Shown: Current,
/// and let go once the platform showed it (the picture lives on in the
/// window's backing store; see SetKeepSurface()). Drawn: drawn on through
/// Canvas since the last Paint, so kept until a Paint replaces it.
class TCustomControl : public TWinControl {
    Q_OBJECT
public:
    /// A custom control owned by owner, with a plain widget of its own.
    explicit TCustomControl(TComponent* owner);
    /// Made in its parent's widget; the constructor must go on to set Parent
    /// to parent (see TWinControl).
    TCustomControl(TComponent* owner, TWinControl* parent);
    /// Lets the canvas go, then frees the control.
    ~TCustomControl() override;

    /// The canvas of the client area, always the client area's size and
    /// holding the control's current picture: a stale surface is painted
    /// first. Drawing on it outside Paint() keeps the surface (Drawn) until
    /// the next Paint(). Owned by the control.
    TCanvas& Canvas();
    /// The canvas for a drawing that covers the whole client area, such as a
    /// paint's one copy of its picture: a surface let go after it was shown
    /// comes back without its old picture, which the drawing replaces. The
    /// surface counts as current, so Paint() does not run for it: pixels the
    /// drawing leaves hold whatever the buffer held.
    TCanvas& WholeCanvas();
    /// Draws the control's picture through Canvas() or WholeCanvas(); runs
    /// when the surface is stale and is shown or asked for. The default draws
    /// nothing, which leaves the control's colour.
    virtual void Paint();
    /// Also makes the picture stale, so that Paint() runs for the next paint
    /// event, which repaints the border too.
    void Invalidate() override;
    /// The client area's picture is out of date: Paint draws it at the
    /// widget's next paint event, or when the canvas or the surface is asked
    /// for; the border is not drawn again. Many controls invalidated so and
    /// then brought to the screen with one UpdateNow paint one after the
    /// other, each straight onto the screen, rather than all holding a new
    /// surface at once. Update() does not paint it at once; UpdateNow() does.
    void InvalidateClient();

    /// Whether the surface stays after the platform has shown it (true unless
    /// set). A control whose Paint always draws its whole client area through
    /// WholeCanvas may let its surface go once the platform has shown it: the
    /// pixels then live only in the window's backing store, and the next
    /// Paint, or anyone asking for the canvas, makes the surface again. A
    /// surface drawn on through Canvas since the last Paint is kept until a
    /// Paint replaces it.
    void SetKeepSurface(bool keep) { FKeepSurface = keep; }

    /// The pixels the control shows in its client area, in device pixels
    /// (for tests and the vcl layer), painted first where they are stale or
    /// were let go. Null for an empty client area. Valid until the surface
    /// changes.
    const QImage& Surface();

    /// Changes with everything that may change the surface's picture: every
    /// drawing on the canvas, every invalidation, every new surface. A painter
    /// that noted it after drawing can tell that the picture is still its
    /// own, untouched since. A surface of another size than the client area
    /// counts as new: asking makes the new surface (stale, filled with the
    /// control's colour) at once.
    std::uint64_t SurfaceVersion();

protected:
    /// Paints the widget from the surface (running Paint() first where the
    /// surface is stale), fills the border with the control's colour and
    /// draws the focus frame.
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

/// A control without a window of its own in the VCL (a label, a bevel); here
/// it stands on a transparent widget that paints nothing by itself, so the
/// parent shows through where a subclass does not paint. It cannot hold
/// children or take the focus.
class TGraphicControl : public TControl {
    Q_OBJECT
public:
    /// A graphic control owned by owner.
    explicit TGraphicControl(TComponent* owner);
};

/// The mouse pointer, through the global Mouse. Positions are screen
/// coordinates in logical pixels.
class TMouse {
public:
    /// Where the pointer is now.
    TPoint CursorPos() const;
    /// Moves the pointer to pos, where the platform lets a program do so.
    void SetCursorPos(TPoint pos);
    /// Where the pointer was when the input event being handled happened (a
    /// press, a release, a double click, a context menu asked for with the
    /// mouse), as the platform's message position; CursorPos outside such an
    /// event. A hit test made in an event's handler uses it: the pointer may
    /// have moved since, and an event a program sends itself carries the
    /// place it means.
    TPoint MessagePos() const;
};
/// The mouse pointer (main thread only).
extern TMouse Mouse;

}  // namespace vcl
