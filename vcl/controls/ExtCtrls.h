// ExtCtrls: panels with bevels and a centred caption, bevels, timers.
#pragma once

#include "vcl/controls/Controls.h"

class QTimer;

namespace vcl {

/// The enumerations of the panels and bevels, published to Qt's meta-object
/// system so that forms name their values; namespace vcl brings them in.
namespace ExtCtrlsTypes {
Q_NAMESPACE
/// A panel's bevel (TCustomPanel::BevelOuter, TCustomPanel::BevelInner).
enum TBevelCut {
    bvNone,     ///< No bevel, and no room for one.
    bvLowered,  ///< Sunk: top and left edges in clBtnShadow, bottom and right in clBtnHighlight.
    bvRaised,   ///< Raised: top and left edges in clBtnHighlight, bottom and right in clBtnShadow.
    bvSpace     ///< Takes the bevel's room and is drawn as bvRaised.
};
Q_ENUM_NS(TBevelCut)
/// What a TBevel draws. The first colour is clBtnShadow for bsLowered and
/// clBtnHighlight for bsRaised, the second colour the other one.
enum TBevelShape {
    bsBox,         ///< A rectangle at the edge: top and left in the first colour, bottom and right in the second.
    bsFrame,       ///< An etched rectangle: one in the first colour, one in the second a pixel right of and below it.
    bsTopLine,     ///< Two lines along the top: the first colour above the second.
    bsBottomLine,  ///< Two lines along the bottom: the first colour above the second.
    bsLeftLine,    ///< Two lines along the left edge: the first colour left of the second.
    bsRightLine,   ///< Two lines along the right edge: the first colour left of the second.
    bsSpacer       ///< Nothing: room only.
};
Q_ENUM_NS(TBevelShape)
/// Whether a TBevel looks sunk or raised.
enum TBevelStyle {
    bsLowered,  ///< Sunk: the first colour is clBtnShadow.
    bsRaised    ///< Raised: the first colour is clBtnHighlight.
};
Q_ENUM_NS(TBevelStyle)
}  // namespace ExtCtrlsTypes
using namespace ExtCtrlsTypes;

/// Draws width nested one-pixel frames inside rect on canvas, top and left
/// edges in topColor and bottom and right edges in bottomColor, and shrinks
/// rect by what it drew.
///
/// rect is in the canvas's logical coordinates, its right and bottom edges
/// outside it. Each frame's top-right and bottom-left corners take
/// bottomColor. Drawing stops early when rect has become empty; a width of
/// 0 or less draws nothing. The brush's colour and style are as before
/// afterwards.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, Integer width);

/// A panel: a custom control drawn with an outer and an inner bevel, its
/// colour inside them and a caption centred vertically; the base of TPanel
/// and of controls that paint like a panel.
///
/// From the edge in: BorderWidth and the frame of BorderStyle (both in the
/// panel's colour, outside the client area), the outer bevel, the inner
/// bevel, each BevelWidth wide; children are aligned inside the bevels. A
/// new panel is 185 x 41 pixels at (0, 0), raised by one pixel, with the
/// colour clBtnFace of its own (ParentColor cleared).
class TCustomPanel : public TCustomControl {
    Q_OBJECT
public:
    /// A panel with its own widget.
    explicit TCustomPanel(TComponent* owner);
    /// A panel whose widget is made in parent's widget at once, for the
    /// many panels a layout makes; the caller must set Parent to parent
    /// next (see TWinControl). Until then the widget stays hidden there.
    TCustomPanel(TComponent* owner, TWinControl* parent);

    /// The bevel inside the outer one (bvNone unless set).
    TBevelCut BevelInner() const { return FBevelInner; }
    /// Sets BevelInner(); aligns the children again and repaints.
    void SetBevelInner(TBevelCut bevel);
    /// The bevel at the client area's edge (bvRaised unless set).
    TBevelCut BevelOuter() const { return FBevelOuter; }
    /// Sets BevelOuter(); aligns the children again and repaints.
    void SetBevelOuter(TBevelCut bevel);
    /// The width of each bevel in pixels (1 unless set).
    Integer BevelWidth() const { return FBevelWidth; }
    /// Sets BevelWidth(); a width below 1 counts as 1. Aligns the children
    /// again and repaints.
    void SetBevelWidth(Integer width);
    /// The panel's border: bsNone (unless set) or bsSingle, a frame two
    /// pixels wide outside the client area. The frame shows the panel's
    /// colour: no sunken edge is drawn in it.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    /// Sets BorderStyle(); any style other than bsSingle counts as bsNone.
    /// Moves the client area and the children, and repaints.
    void SetBorderStyle(TBorderStyle style);
    /// How the caption lines up between the inner edges of the bevels
    /// (taCenter unless set).
    TAlignment Alignment() const { return FAlignment; }
    /// Sets Alignment(); repaints the panel.
    void SetAlignment(TAlignment alignment);

    /// Draws the outer bevel, the inner bevel, the rest of the client area
    /// in Color and the caption on one line, centred vertically between the
    /// bevels and lined up by Alignment, in a text colour made readable on
    /// Color.
    void Paint() override;

protected:
    /// Aligns children inside the bevels: BevelWidth in from each edge for
    /// each bevel other than bvNone.
    void AdjustClientRect(TRect& rect) const override;
    /// Two pixels for BorderStyle bsSingle, none for bsNone.
    Integer FrameWidth() const override;

private:
    void InitPanel();
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    Integer FBevelWidth = 1;
    TBorderStyle FBorderStyle = bsNone;
    TAlignment FAlignment = taCenter;
};

/// A panel with its properties published, for forms (see TCustomPanel).
class TPanel : public TCustomPanel {
    Q_OBJECT
    /// Where the panel sits in its parent: alNone (unless set) keeps its
    /// bounds, the others fill an edge or the rest of the client area
    /// (TWinControl::Realign).
    Q_PROPERTY(vcl::ControlsTypes::TAlign Align READ Align WRITE SetAlign)
    /// How the caption lines up between the bevels (taCenter unless set).
    Q_PROPERTY(vcl::ControlsTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    /// The bevel inside the outer one (bvNone unless set).
    Q_PROPERTY(vcl::ExtCtrlsTypes::TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    /// The bevel at the client area's edge (bvRaised unless set).
    Q_PROPERTY(vcl::ExtCtrlsTypes::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    /// The width of each bevel in pixels, at least 1 (1 unless set).
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    /// The room in pixels outside the outer bevel, in the panel's colour and
    /// outside the client area (0 unless set; a negative width counts as 0).
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    /// bsNone (unless set) or bsSingle, two more pixels of the panel's
    /// colour outside the client area (TCustomPanel::BorderStyle).
    Q_PROPERTY(vcl::ControlsTypes::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    /// The text centred vertically in the panel (none unless set).
    Q_PROPERTY(vcl::String Caption READ Caption WRITE SetCaption)
    /// The panel's colour (a TColor, clBtnFace unless set): the parent's
    /// while ParentColor is set, and stored only when it is the panel's own.
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_CLASSINFO("stored:Color", "IsColorStored")
    /// The 3-D look (true unless set); the panel draws alike either way.
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    /// Whether the panel and the controls in it take input (true unless
    /// set).
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    /// Whether the panel takes its parent's colour (false unless set);
    /// setting Color clears it.
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    /// Whether the panel takes its parent's font (true unless set); the font
    /// itself is not published.
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    /// Whether ShowHint follows the parent's (true unless set); setting
    /// ShowHint clears it.
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    /// Whether the panel's Hint shows as a tool tip; the parent's while
    /// ParentShowHint is set, and stored only when it is the panel's own.
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    /// The panel's place in its window's tab order among its siblings
    /// (TabOrderList); -1 (unless set) puts it after those that have one.
    /// Its children follow it.
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    /// Whether Tab stops at the panel itself (false unless set); Tab goes on
    /// to its children either way.
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    /// Whether the panel and its children show when its parent does (true
    /// unless set).
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    /// Fired when the panel (not one of its children) is clicked.
    Q_PROPERTY(vcl::TNotifyEvent OnClick MEMBER OnClick)
    /// Fired when the panel (not one of its children) is double-clicked.
    Q_PROPERTY(vcl::TNotifyEvent OnDblClick MEMBER OnDblClick)
    /// Fired after every change of the panel's size, once its children are
    /// aligned again; not while the form is being loaded.
    Q_PROPERTY(vcl::TNotifyEvent OnResize MEMBER OnResize)
    /// Fired when the focus comes to the panel from another control.
    Q_PROPERTY(vcl::TNotifyEvent OnEnter MEMBER OnEnter)
    /// Fired when the focus leaves the panel for another control.
    Q_PROPERTY(vcl::TNotifyEvent OnExit MEMBER OnExit)
    Q_CLASSINFO("default:Align", "alNone")
    Q_CLASSINFO("default:Alignment", "taCenter")
    Q_CLASSINFO("default:BevelInner", "bvNone")
    Q_CLASSINFO("default:BevelOuter", "bvRaised")
    Q_CLASSINFO("default:BevelWidth", "1")
    Q_CLASSINFO("default:BorderWidth", "0")
    Q_CLASSINFO("default:BorderStyle", "bsNone")
    Q_CLASSINFO("default:Ctl3D", "True")
    Q_CLASSINFO("default:Enabled", "True")
    Q_CLASSINFO("default:ParentColor", "False")
    Q_CLASSINFO("default:ParentFont", "True")
    Q_CLASSINFO("default:ParentShowHint", "True")
    Q_CLASSINFO("default:TabOrder", "-1")
    Q_CLASSINFO("default:TabStop", "False")
    Q_CLASSINFO("default:Visible", "True")

public:
    /// A panel with its own widget (see TCustomPanel for its defaults).
    explicit TPanel(TComponent* owner);
    /// A panel whose widget is made in parent's widget at once; the caller
    /// must set Parent to parent next (see TCustomPanel).
    TPanel(TComponent* owner, TWinControl* parent);
    /// The stored rule of #Color: only a colour of the panel's own
    /// (ParentColor cleared).
    Q_INVOKABLE bool IsColorStored() const { return !ParentColor(); }
};

/// A line or frame in the 3-D look: top and left edges in the shadow colour
/// when lowered, in the highlight colour when raised, the other edges in the
/// other (TBevelShape says where).
///
/// It paints nothing else, so what is behind it shows through, and it
/// takes no input.
class TBevel : public TGraphicControl {
    Q_OBJECT
    /// Where the bevel sits in its parent: alNone (unless set) keeps its
    /// bounds, the others fill an edge or the rest of the client area
    /// (TWinControl::Realign).
    Q_PROPERTY(vcl::ControlsTypes::TAlign Align READ Align WRITE SetAlign)
    /// Whether ShowHint follows the parent's (true unless set); setting
    /// ShowHint clears it.
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    /// What the bevel draws (bsBox unless set).
    Q_PROPERTY(vcl::ExtCtrlsTypes::TBevelShape Shape READ Shape WRITE SetShape)
    /// Whether the bevel's Hint shows as a tool tip; the parent's while
    /// ParentShowHint is set, and stored only when it is the bevel's own.
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    /// Sunk or raised (bsLowered unless set).
    Q_PROPERTY(vcl::ExtCtrlsTypes::TBevelStyle Style READ Style WRITE SetStyle)
    /// Whether the bevel shows when its parent does (true unless set).
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("default:Align", "alNone")
    Q_CLASSINFO("default:ParentShowHint", "True")
    Q_CLASSINFO("default:Shape", "bsBox")
    Q_CLASSINFO("default:Style", "bsLowered")
    Q_CLASSINFO("default:Visible", "True")

public:
    /// A lowered box of 50 x 50 pixels at (0, 0).
    explicit TBevel(TComponent* owner);

    /// What the bevel draws (the #Shape property).
    TBevelShape Shape() const { return FShape; }
    /// Sets Shape(); repaints the bevel.
    void SetShape(TBevelShape shape);
    /// Sunk or raised (the #Style property).
    TBevelStyle Style() const { return FStyle; }
    /// Sets Style(); repaints the bevel.
    void SetStyle(TBevelStyle style);

protected:
    /// Paints the bevel's lines in clBtnShadow and clBtnHighlight.
    bool WidgetEvent(QEvent* event) override;

private:
    void Paint();
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

/// Fires OnTimer every Interval milliseconds while Enabled, on the GUI
/// thread.
///
/// Ticks are messages of the thread that made the timer (the GUI thread,
/// as for every component), so they also arrive while a modal loop runs.
/// An interval of 0 or no OnTimer handler stops it, as in the VCL; a change
/// of Enabled or Interval, and every setting of OnTimer, starts the count
/// again. An exception that escapes OnTimer goes to the handler the
/// application installs (PlatformCall), and the timer goes on.
class TTimer : public TComponent {
    Q_OBJECT
    /// Whether the timer runs (true unless set).
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    /// The time between ticks in milliseconds (1000 unless set).
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    /// The handler each tick fires (none unless set).
    Q_PROPERTY(vcl::TNotifyEvent OnTimer READ OnTimer WRITE SetOnTimer)
    Q_CLASSINFO("default:Enabled", "True")
    Q_CLASSINFO("default:Interval", "1000")

public:
    /// An enabled timer of 1000 milliseconds, which starts once it has an
    /// OnTimer handler.
    explicit TTimer(TComponent* owner);
    /// Stops the timer; no tick arrives afterwards.
    ~TTimer() override;

    /// Whether the timer runs (the #Enabled property); it ticks only with
    /// an Interval above 0 and an OnTimer handler as well.
    bool Enabled() const { return FEnabled; }
    /// Sets Enabled(); a change starts the count again or stops it.
    void SetEnabled(bool enabled);
    /// The time between ticks in milliseconds (the #Interval property); 0
    /// stops the timer.
    Integer Interval() const { return FInterval; }
    /// Sets Interval(); below 0 counts as 0. A change starts the count
    /// again.
    void SetInterval(Integer interval);
    /// The handler each tick fires (the #OnTimer property).
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    /// Sets OnTimer(); starts the count again (even for the handler it
    /// had), and an empty handler stops the timer.
    void SetOnTimer(const TNotifyEvent& handler);

protected:
    /// Fires OnTimer; called by each tick. Nothing while the timer is being
    /// designed.
    virtual void Timer();

private:
    void UpdateTimer();
    bool FEnabled = true;
    Integer FInterval = 1000;
    TNotifyEvent FOnTimer;
    QTimer* FTimer = nullptr;
};

}  // namespace vcl
