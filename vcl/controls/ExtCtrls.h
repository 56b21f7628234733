// ExtCtrls: panels with bevels and a centred caption, bevels, timers.
#pragma once

#include "vcl/controls/Controls.h"

class QTimer;

namespace vcl {

namespace ExtCtrlsTypes {
Q_NAMESPACE
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
Q_ENUM_NS(TBevelCut)
// The bevel's names share the "bs" prefix with TBorderStyle (Controls) and
// TBrushStyle (Graphics), all unscoped in namespace vcl, but none of them
// repeats a name of those; one that did would need a namespace of its own
// that vcl does not bring in with using.
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
Q_ENUM_NS(TBevelShape)
enum TBevelStyle { bsLowered, bsRaised };
Q_ENUM_NS(TBevelStyle)
}  // namespace ExtCtrlsTypes
using namespace ExtCtrlsTypes;

// Draws Width nested one-pixel frames inside rect, top and left edges in
// topColor and bottom and right edges in bottomColor, and shrinks rect by
// what it drew.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, Integer width);

class TCustomPanel : public TCustomControl {
    Q_OBJECT
public:
    explicit TCustomPanel(TComponent* owner);
    // Made in its parent's widget; the constructor must go on to set Parent
    // to parent (see TWinControl).
    TCustomPanel(TComponent* owner, TWinControl* parent);

    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut bevel);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut bevel);
    Integer BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(Integer width);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);

    // Outer bevel, inner bevel, the fill in the panel's colour and the
    // caption centred vertically.
    void Paint() override;

protected:
    // Children are aligned inside the bevels.
    void AdjustClientRect(TRect& rect) const override;
    // A single border style is the sunken client edge, two pixels wide.
    Integer FrameWidth() const override;

private:
    void InitPanel();
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    Integer FBevelWidth = 1;
    TBorderStyle FBorderStyle = bsNone;
    TAlignment FAlignment = taCenter;
};

class TPanel : public TCustomPanel {
    Q_OBJECT
    Q_PROPERTY(vcl::ControlsTypes::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(vcl::ControlsTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(vcl::ExtCtrlsTypes::TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(vcl::ExtCtrlsTypes::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(vcl::ControlsTypes::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(vcl::String Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_CLASSINFO("stored:Color", "IsColorStored")
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(vcl::TNotifyEvent OnClick MEMBER OnClick)
    Q_PROPERTY(vcl::TNotifyEvent OnDblClick MEMBER OnDblClick)
    Q_PROPERTY(vcl::TNotifyEvent OnResize MEMBER OnResize)
    Q_PROPERTY(vcl::TNotifyEvent OnEnter MEMBER OnEnter)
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
    explicit TPanel(TComponent* owner);
    // Made in its parent's widget; the constructor must go on to set Parent
    // to parent (see TWinControl).
    TPanel(TComponent* owner, TWinControl* parent);
    Q_INVOKABLE bool IsColorStored() const { return !ParentColor(); }
};

// A line or frame in the 3-D look: top and left edges in the shadow colour
// when lowered, in the highlight colour when raised, the other edges in the
// other. It paints nothing else, so what is behind it shows through.
class TBevel : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(vcl::ControlsTypes::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(vcl::ExtCtrlsTypes::TBevelShape Shape READ Shape WRITE SetShape)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    Q_PROPERTY(vcl::ExtCtrlsTypes::TBevelStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("default:Align", "alNone")
    Q_CLASSINFO("default:ParentShowHint", "True")
    Q_CLASSINFO("default:Shape", "bsBox")
    Q_CLASSINFO("default:Style", "bsLowered")
    Q_CLASSINFO("default:Visible", "True")

public:
    explicit TBevel(TComponent* owner);

    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle style);

protected:
    bool WidgetEvent(QEvent* event) override;

private:
    void Paint();
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

// Fires OnTimer every Interval milliseconds while Enabled, on the GUI
// thread: ticks are messages, so they also arrive while a modal loop runs.
// An interval of 0 or no OnTimer handler stops it, as in the VCL; a change
// of Enabled, Interval or OnTimer starts the count again.
class TTimer : public TComponent {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    Q_PROPERTY(vcl::TNotifyEvent OnTimer READ OnTimer WRITE SetOnTimer)
    Q_CLASSINFO("default:Enabled", "True")
    Q_CLASSINFO("default:Interval", "1000")

public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // Milliseconds; below 0 counts as 0.
    Integer Interval() const { return FInterval; }
    void SetInterval(Integer interval);
    // A property rather than a field, so that setting it can start the
    // timer.
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(const TNotifyEvent& handler);

protected:
    // Fires OnTimer; nothing while the timer is being designed.
    virtual void Timer();

private:
    void UpdateTimer();
    bool FEnabled = true;
    Integer FInterval = 1000;
    TNotifyEvent FOnTimer;
    QTimer* FTimer = nullptr;
};

}  // namespace vcl
