// StdCtrls: the standard controls (button, check box, edit, label, group
// box, scroll bar), each on the matching Qt widget, with the VCL's events,
// geometry and focus order.
#pragma once

#include <vector>

#include "vcl/controls/Controls.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QShortcut;

namespace vcl {

namespace StdCtrlsTypes {
Q_NAMESPACE
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
Q_ENUM_NS(TCheckBoxState)
enum TScrollBarKind { sbHorizontal, sbVertical };
Q_ENUM_NS(TScrollBarKind)
enum TTextLayout { tlTop, tlCenter, tlBottom };
Q_ENUM_NS(TTextLayout)
}  // namespace StdCtrlsTypes
using namespace StdCtrlsTypes;

// The windowed controls of root's tree in the order Tab visits them: the
// children of each parent sorted by TabOrder (equal or unset orders keep the
// order in which the children were added), each child followed by its own
// children. root itself is not in the list.
std::vector<TWinControl*> TabOrderList(TWinControl* root);

// The control after (or before) current in root's tab order that can take
// the focus, and has TabStop when checkTabStop is set, wrapping around at
// the ends; with current nullptr the search starts at the first (or last).
// nullptr when there is none.
TWinControl* FindNextControl(TWinControl* root, TWinControl* current, bool goForward, bool checkTabStop);

// The control at the top of control's parent chain (the form), or control
// itself when it has no parent.
TWinControl* TopLevelParent(TControl* control);

// A windowed control on a Qt widget that paints itself. Its focus events
// become OnEnter and OnExit only when the focus moves from one control to
// another (not when its window is deactivated or a menu opens), and Tab and
// Shift+Tab follow the VCL's tab order.
class TWidgetControl : public TWinControl {
    Q_OBJECT
public:
    TWidgetControl(TComponent* owner, QWidget* widget);

protected:
    bool WidgetEvent(QEvent* event) override;
    void ColorChanged() override;
    void FontChanged() override;
    // Puts Color and Font.Color into the widget's palette.
    virtual void ApplyPalette();
    // Set by controls whose widget reports clicks itself (buttons, check
    // boxes): the mouse then does not click the control a second time.
    bool FWidgetClicks = false;

private:
    bool FEntered = false;
};

class TButton : public TWidgetControl {
    Q_OBJECT
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
    Q_PROPERTY(vcl::String Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(vcl::TFont* Font READ FontObject)
    Q_CLASSINFO("stored:Font", "IsFontStored")
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(vcl::TNotifyEvent OnClick MEMBER OnClick)
    Q_PROPERTY(vcl::TNotifyEvent OnEnter MEMBER OnEnter)
    Q_PROPERTY(vcl::TNotifyEvent OnExit MEMBER OnExit)
    Q_CLASSINFO("default:Cancel", "False")
    Q_CLASSINFO("default:Default", "False")
    Q_CLASSINFO("default:Enabled", "True")
    Q_CLASSINFO("default:ModalResult", "0")
    Q_CLASSINFO("default:ParentFont", "True")
    Q_CLASSINFO("default:ParentShowHint", "True")
    Q_CLASSINFO("default:TabOrder", "-1")
    Q_CLASSINFO("default:TabStop", "True")
    Q_CLASSINFO("default:Visible", "True")

public:
    explicit TButton(TComponent* owner);
    ~TButton() override;

    // Enter anywhere in the window clicks the default button, unless another
    // button has the focus (that one is clicked); Esc clicks the cancel
    // button.
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }

    // Hands a modal result other than mrNone to the form, then fires OnClick.
    void Click() override;

protected:
    void TextChanged() override;
    bool WidgetEvent(QEvent* event) override;
    QPushButton* Button() const;

private:
    void DefaultKeyPressed();
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
    QShortcut* FDefaultKey = nullptr;
    QShortcut* FCancelKey = nullptr;
};

class TCheckBox : public TWidgetControl {
    Q_OBJECT
    Q_PROPERTY(vcl::ControlsTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AllowGrayed READ AllowGrayed WRITE SetAllowGrayed)
    Q_PROPERTY(vcl::String Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_CLASSINFO("stored:Checked", "IsCheckedStored")
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_CLASSINFO("stored:Color", "IsColorStored")
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(vcl::TFont* Font READ FontObject)
    Q_CLASSINFO("stored:Font", "IsFontStored")
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    Q_PROPERTY(vcl::StdCtrlsTypes::TCheckBoxState State READ State WRITE SetState)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(vcl::TNotifyEvent OnClick MEMBER OnClick)
    Q_PROPERTY(vcl::TNotifyEvent OnEnter MEMBER OnEnter)
    Q_PROPERTY(vcl::TNotifyEvent OnExit MEMBER OnExit)
    Q_CLASSINFO("default:Alignment", "taRightJustify")
    Q_CLASSINFO("default:AllowGrayed", "False")
    Q_CLASSINFO("default:Ctl3D", "True")
    Q_CLASSINFO("default:Enabled", "True")
    Q_CLASSINFO("default:ParentColor", "True")
    Q_CLASSINFO("default:ParentFont", "True")
    Q_CLASSINFO("default:ParentShowHint", "True")
    Q_CLASSINFO("default:State", "cbUnchecked")
    Q_CLASSINFO("default:TabOrder", "-1")
    Q_CLASSINFO("default:TabStop", "True")
    Q_CLASSINFO("default:Visible", "True")

public:
    explicit TCheckBox(TComponent* owner);
    ~TCheckBox() override;

    // Every change of State, from code or from the user, fires OnClick once
    // (not while the form is being loaded). Setting the state it already
    // has fires nothing.
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState state);
    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
    // With AllowGrayed a click goes unchecked, grayed, checked, unchecked.
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value) { FAllowGrayed = value; }
    // taRightJustify puts the caption right of the box, taLeftJustify left
    // of it.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);

    // What a click does to the state.
    virtual void Toggle();

    // Checked travels in a form as State.
    Q_INVOKABLE bool IsCheckedStored() const { return false; }
    Q_INVOKABLE bool IsColorStored() const { return !ParentColor(); }

protected:
    void TextChanged() override;
    QCheckBox* Box() const;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TAlignment FAlignment = taRightJustify;
};

class TEdit : public TWidgetControl {
    Q_OBJECT
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(vcl::ControlsTypes::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_CLASSINFO("stored:Color", "IsColorStored")
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(vcl::TFont* Font READ FontObject)
    Q_CLASSINFO("stored:Font", "IsFontStored")
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(vcl::String Text READ Text WRITE SetText)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(vcl::TNotifyEvent OnChange MEMBER OnChange)
    Q_PROPERTY(vcl::TNotifyEvent OnClick MEMBER OnClick)
    Q_PROPERTY(vcl::TNotifyEvent OnDblClick MEMBER OnDblClick)
    Q_PROPERTY(vcl::TNotifyEvent OnEnter MEMBER OnEnter)
    Q_PROPERTY(vcl::TNotifyEvent OnExit MEMBER OnExit)
    Q_CLASSINFO("default:AutoSelect", "True")
    Q_CLASSINFO("default:AutoSize", "True")
    Q_CLASSINFO("default:BorderStyle", "bsSingle")
    Q_CLASSINFO("default:Ctl3D", "True")
    Q_CLASSINFO("default:Enabled", "True")
    Q_CLASSINFO("default:MaxLength", "0")
    Q_CLASSINFO("default:ParentColor", "False")
    Q_CLASSINFO("default:ParentFont", "True")
    Q_CLASSINFO("default:ParentShowHint", "True")
    Q_CLASSINFO("default:ReadOnly", "False")
    Q_CLASSINFO("default:TabOrder", "-1")
    Q_CLASSINFO("default:TabStop", "True")
    Q_CLASSINFO("default:Visible", "True")

public:
    explicit TEdit(TComponent* owner);
    ~TEdit() override;

    // 0: no limit of its own. Limits what the user types; text set from
    // code longer than the limit is cut to it.
    Integer MaxLength() const { return FMaxLength; }
    void SetMaxLength(Integer length);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // Focus that arrives by keyboard (Tab, an access key, SetFocus) selects
    // the whole text.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }
    // The height follows the font: its line height plus the border.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    bool Modified() const;
    void SetModified(bool modified);

    void Clear() { SetText(String()); }
    void SelectAll();
    void ClearSelection();
    // Selection positions count characters.
    Integer SelStart() const;
    void SetSelStart(Integer start);
    Integer SelLength() const;
    void SetSelLength(Integer length);
    String SelText() const;

    // Fired on every change of the text, by the user or from code.
    TNotifyEvent OnChange;

    Q_INVOKABLE bool IsColorStored() const { return !ParentColor() && Color() != clWindow; }

protected:
    virtual void Change();
    void TextChanged() override;
    void FontChanged() override;
    void ApplyPalette() override;
    void Loaded() override;
    QLineEdit* Line() const;

private:
    void AdjustHeight();
    Integer FMaxLength = 0;
    bool FAutoSelect = true;
    bool FAutoSize = true;
    TBorderStyle FBorderStyle = bsSingle;
};

// A label painted on its parent. AutoSize fits its bounds to the caption;
// right-justified it keeps its right edge. The access key of the caption
// moves the focus to FocusControl.
class TLabel : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(vcl::ControlsTypes::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(vcl::ControlsTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(vcl::String Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_CLASSINFO("stored:Color", "IsColorStored")
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(vcl::TWinControl* FocusControl READ FocusControl WRITE SetFocusControl)
    Q_PROPERTY(vcl::StdCtrlsTypes::TTextLayout Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(vcl::TFont* Font READ FontObject)
    Q_CLASSINFO("stored:Font", "IsFontStored")
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(vcl::TNotifyEvent OnClick MEMBER OnClick)
    Q_PROPERTY(vcl::TNotifyEvent OnDblClick MEMBER OnDblClick)
    Q_CLASSINFO("default:Align", "alNone")
    Q_CLASSINFO("default:Alignment", "taLeftJustify")
    Q_CLASSINFO("default:AutoSize", "True")
    Q_CLASSINFO("default:Enabled", "True")
    Q_CLASSINFO("default:Layout", "tlTop")
    Q_CLASSINFO("default:ParentColor", "True")
    Q_CLASSINFO("default:ParentFont", "True")
    Q_CLASSINFO("default:ParentShowHint", "True")
    Q_CLASSINFO("default:ShowAccelChar", "True")
    Q_CLASSINFO("default:Transparent", "False")
    Q_CLASSINFO("default:Visible", "True")
    Q_CLASSINFO("default:WordWrap", "False")

public:
    explicit TLabel(TComponent* owner);
    ~TLabel() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout layout);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    // Cleared when that control is freed.
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* control);

    // A screen reader hears the label's text.
    bool GetAccessibleInfo(TAccessibleInfo& Info) override;

    Q_INVOKABLE bool IsColorStored() const { return !ParentColor(); }

protected:
    bool WidgetEvent(QEvent* event) override;
    void TextChanged() override;
    void FontChanged() override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void AdjustBounds();
    void UpdateAccessKey();
    void NameFocusControl();
    // The caption as drawn, without the access key's marker.
    String ShownText() const;
    void Paint();
    int TextFlags() const;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    TTextLayout FLayout = tlTop;
    bool FShowAccelChar = true;
    bool FTransparent = false;
    bool FWordWrap = false;
    TWinControl* FFocusControl = nullptr;
    int FAccessKeyId = 0;
};

// A frame with a caption over its top border, which runs at half the
// caption's height. The client area is the whole box, so children are placed
// from its top-left corner; aligned children go inside the frame, below the
// caption. The caption's access key moves the
// focus to the first control of the group.
class TGroupBox : public TWidgetControl {
    Q_OBJECT
    Q_PROPERTY(vcl::ControlsTypes::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(vcl::String Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_CLASSINFO("stored:Color", "IsColorStored")
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(vcl::TFont* Font READ FontObject)
    Q_CLASSINFO("stored:Font", "IsFontStored")
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(vcl::TNotifyEvent OnClick MEMBER OnClick)
    Q_PROPERTY(vcl::TNotifyEvent OnDblClick MEMBER OnDblClick)
    Q_PROPERTY(vcl::TNotifyEvent OnEnter MEMBER OnEnter)
    Q_PROPERTY(vcl::TNotifyEvent OnExit MEMBER OnExit)
    Q_CLASSINFO("default:Align", "alNone")
    Q_CLASSINFO("default:Ctl3D", "True")
    Q_CLASSINFO("default:Enabled", "True")
    Q_CLASSINFO("default:ParentColor", "True")
    Q_CLASSINFO("default:ParentFont", "True")
    Q_CLASSINFO("default:ParentShowHint", "True")
    Q_CLASSINFO("default:TabOrder", "-1")
    Q_CLASSINFO("default:TabStop", "False")
    Q_CLASSINFO("default:Visible", "True")

public:
    explicit TGroupBox(TComponent* owner);
    ~TGroupBox() override;

    Q_INVOKABLE bool IsColorStored() const { return !ParentColor(); }

protected:
    // Inside the frame: the caption's line height from the top, then one
    // pixel of frame (two with Ctl3D) on every side.
    void AdjustClientRect(TRect& rect) const override;
    bool WidgetEvent(QEvent* event) override;
    void TextChanged() override;
    void FontChanged() override;

private:
    void Paint();
};

class TScrollBar : public TWidgetControl {
    Q_OBJECT
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(vcl::StdCtrlsTypes::TScrollBarKind Kind READ Kind WRITE SetKind)
    Q_PROPERTY(int LargeChange READ LargeChange WRITE SetLargeChange)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int PageSize READ PageSize WRITE SetPageSize)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    Q_PROPERTY(int SmallChange READ SmallChange WRITE SetSmallChange)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(vcl::TNotifyEvent OnChange MEMBER OnChange)
    Q_PROPERTY(vcl::TNotifyEvent OnEnter MEMBER OnEnter)
    Q_PROPERTY(vcl::TNotifyEvent OnExit MEMBER OnExit)
    Q_CLASSINFO("default:Ctl3D", "True")
    Q_CLASSINFO("default:Enabled", "True")
    Q_CLASSINFO("default:Kind", "sbHorizontal")
    Q_CLASSINFO("default:LargeChange", "1")
    Q_CLASSINFO("default:Max", "100")
    Q_CLASSINFO("default:Min", "0")
    Q_CLASSINFO("default:PageSize", "0")
    Q_CLASSINFO("default:ParentShowHint", "True")
    Q_CLASSINFO("default:Position", "0")
    Q_CLASSINFO("default:SmallChange", "1")
    Q_CLASSINFO("default:TabOrder", "-1")
    Q_CLASSINFO("default:TabStop", "True")
    Q_CLASSINFO("default:Visible", "True")

public:
    explicit TScrollBar(TComponent* owner);
    ~TScrollBar() override;

    // Changing the kind outside loading swaps width and height.
    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind kind);
    Integer Min() const { return FMin; }
    void SetMin(Integer value) { SetParams(FPosition, value, FMax); }
    Integer Max() const { return FMax; }
    void SetMax(Integer value) { SetParams(FPosition, FMin, value); }
    Integer Position() const { return FPosition; }
    void SetPosition(Integer value) { SetParams(value, FMin, FMax); }
    Integer SmallChange() const { return FSmallChange; }
    void SetSmallChange(Integer value);
    Integer LargeChange() const { return FLargeChange; }
    void SetLargeChange(Integer value);
    // The size of the thumb in positions; 0 gives the platform's.
    Integer PageSize() const { return FPageSize; }
    void SetPageSize(Integer value);

    // Sets range and position at once. The position is kept inside the
    // range, and OnChange fires when, and only when, it changed. A range
    // with max below min raises EInvalidOperation (outside loading; a form
    // may set Max before Min, so it is checked once loading is done).
    void SetParams(Integer position, Integer min, Integer max);

    // Fired whenever Position changes, by the user or from code.
    TNotifyEvent OnChange;

protected:
    virtual void Change();
    void Loaded() override;
    bool WidgetEvent(QEvent* event) override;
    QScrollBar* Bar() const;

private:
    void SyncWidget();
    TScrollBarKind FKind = sbHorizontal;
    Integer FMin = 0;
    Integer FMax = 100;
    Integer FPosition = 0;
    Integer FSmallChange = 1;
    Integer FLargeChange = 1;
    Integer FPageSize = 0;
    bool FSyncing = false;
};

}  // namespace vcl
