// StdCtrls: the standard controls (button, check box, edit, label, group
// box, scroll bar) and the window's tab order.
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

/// The enumerations of the standard controls, published to Qt's meta-object
/// system so that forms name their values; namespace vcl brings them in.
namespace StdCtrlsTypes {
Q_NAMESPACE
/// The state of a check box (TCheckBox::State).
enum TCheckBoxState {
    cbUnchecked,  ///< Not checked.
    cbChecked,    ///< Checked.
    cbGrayed      ///< Neither: shown greyed (Qt's partially checked state).
};
Q_ENUM_NS(TCheckBoxState)
/// The direction a scroll bar runs in (TScrollBar::Kind).
enum TScrollBarKind {
    sbHorizontal,  ///< Left to right, Min at the left.
    sbVertical     ///< Top to bottom, Min at the top.
};
Q_ENUM_NS(TScrollBarKind)
/// Where a label's text sits between the top and the bottom of its bounds
/// (TLabel::Layout).
enum TTextLayout {
    tlTop,     ///< At the top.
    tlCenter,  ///< Centred vertically.
    tlBottom   ///< At the bottom.
};
Q_ENUM_NS(TTextLayout)
}  // namespace StdCtrlsTypes
using namespace StdCtrlsTypes;

/// The windowed controls of root's tree in the order Tab visits them.
///
/// The children of each parent are sorted by TabOrder, those without one
/// (a negative TabOrder) after those with one, and equal orders keep the
/// order in which the children were added; each child is followed by its
/// own children. Every windowed control is listed, hidden, disabled and
/// without TabStop too; graphic controls (labels, bevels) are not. root
/// itself is not in the list; for root nullptr the list is empty.
std::vector<TWinControl*> TabOrderList(TWinControl* root);

/// The control after current (goForward) or before it in root's tab order
/// (TabOrderList) that can take the focus.
///
/// A candidate must be able to take the focus (CanFocus: its widget shown
/// and enabled) and, when checkTabStop is set, have TabStop. The search
/// wraps around at the ends and never returns current itself; with current
/// nullptr, or a control not in root's tree, it starts at the first (or the
/// last) control. nullptr when no other control qualifies, or root is
/// nullptr.
TWinControl* FindNextControl(TWinControl* root, TWinControl* current, bool goForward, bool checkTabStop);

/// The windowed control at the top of control's parent chain: its form, or
/// control itself when it is a windowed control without a parent.
///
/// nullptr for control nullptr, and for a graphic control (a label) that
/// has no parent.
TWinControl* TopLevelParent(TControl* control);

/// A windowed control standing on a Qt widget that draws itself (a push
/// button, a line edit), the base of the standard controls.
///
/// Its focus events become OnEnter and OnExit only when the focus moves
/// from one control to another: not when its window is deactivated or a
/// menu opens. Tab and Shift+Tab follow the VCL's tab order
/// (FindNextControl) instead of Qt's focus chain. A focused control shows
/// the focus ring over its edge.
class TWidgetControl : public TWinControl {
    Q_OBJECT
public:
    /// A control standing on widget, which it owns (see TWinControl).
    TWidgetControl(TComponent* owner, QWidget* widget);

protected:
    /// Lets the widget draw itself and, while it has the focus, draws the
    /// focus ring over its edge in a colour that stands out from both the
    /// control's colour and its parent's. Fires OnEnter and OnExit as the
    /// class says. Tab and Shift+Tab move the focus to the next or previous
    /// control of the window with TabStop; the key is taken even when no
    /// other control can take the focus. The access key of a button or a
    /// check box focuses it (when it takes the focus) and clicks it at once;
    /// an access key that several controls share only moves the focus. With
    /// FWidgetClicks set the mouse's presses and releases go to the widget
    /// alone.
    bool WidgetEvent(QEvent* event) override;
    /// Also puts the new colour into the widget's palette (ApplyPalette).
    void ColorChanged() override;
    /// Also puts the new font colour into the widget's palette
    /// (ApplyPalette).
    void FontChanged() override;
    /// Puts Color and Font.Color into the widget's palette, for the active
    /// and the inactive window: Color as the window colour; Font.Color as
    /// the text colour, made readable on Color and, for button text, on the
    /// style's button face whatever the theme made of either. A disabled
    /// control keeps the style's grey text. Called again whenever the colour
    /// or the font changes; a subclass adds the palette roles its widget
    /// uses.
    virtual void ApplyPalette();
    /// Set by controls whose widget reports clicks itself (buttons, check
    /// boxes): the mouse then does not click the control a second time.
    /// False unless a subclass sets it in its constructor.
    bool FWidgetClicks = false;

private:
    bool FEntered = false;
};

/// A push button: a click, Space, the caption's access key, Enter while it
/// has the focus, and (as the default or the cancel button) Enter or Esc
/// anywhere in its window click it.
///
/// A click hands the button's ModalResult to its form, which ends its modal
/// loop with it, and fires OnClick.
class TButton : public TWidgetControl {
    Q_OBJECT
    /// Whether Esc anywhere in the button's window clicks it (false unless
    /// set).
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
    /// The text on the button; an `&` marks the next letter as the access
    /// key, and `&&` shows one `&`.
    Q_PROPERTY(vcl::String Caption READ Caption WRITE SetCaption)
    /// Whether Enter anywhere in the button's window clicks it (false unless
    /// set); a push button that has the focus takes Enter for itself.
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    /// Whether the button takes clicks and the focus (true unless set); a
    /// disabled one shows greyed.
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    /// The result a click hands to the button's form (mrNone unless set).
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    /// The caption's font: the parent's while ParentFont is set, and stored
    /// with the form only when it is the button's own.
    Q_PROPERTY(vcl::TFont* Font READ FontObject)
    Q_CLASSINFO("stored:Font", "IsFontStored")
    /// Whether the button takes its parent's font (true unless set); a
    /// change of Font clears it.
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    /// Whether ShowHint follows the parent's (true unless set); setting
    /// ShowHint clears it.
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    /// Whether the button's Hint shows as a tool tip; the parent's while
    /// ParentShowHint is set, and stored only when it is the button's own.
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    /// The button's place in its window's tab order among its siblings
    /// (TabOrderList); -1 (unless set) puts it after those that have one.
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    /// Whether Tab stops at the button (true unless set).
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    /// Whether the button shows when its parent does (true unless set).
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    /// Fired by every click (Click), after the modal result went to the
    /// form.
    Q_PROPERTY(vcl::TNotifyEvent OnClick MEMBER OnClick)
    /// Fired when the focus comes to the button from another control.
    Q_PROPERTY(vcl::TNotifyEvent OnEnter MEMBER OnEnter)
    /// Fired when the focus leaves the button for another control.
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
    /// A button of 75 x 25 pixels at (0, 0), with TabStop set and no
    /// caption.
    explicit TButton(TComponent* owner);
    /// Frees the button with its widget and its Enter and Esc keys.
    ~TButton() override;

    /// Whether the button is its window's default button (the #Default
    /// property): Enter (Return or the keypad's Enter, without modifiers)
    /// anywhere in the window clicks it, unless another push button of the
    /// window has the focus, which is clicked instead. A disabled button is
    /// not clicked.
    bool Default() const { return FDefault; }
    /// Sets Default(); the style may draw a default button with a heavier
    /// frame.
    void SetDefault(bool value);
    /// Whether the button is its window's cancel button (the #Cancel
    /// property): Esc anywhere in the window clicks it.
    bool Cancel() const { return FCancel; }
    /// Sets Cancel().
    void SetCancel(bool value);
    /// The result a click hands to the button's form (the #ModalResult
    /// property): a form shown modally ends its loop with it. mrNone hands
    /// nothing.
    TModalResult ModalResult() const { return FModalResult; }
    /// Sets ModalResult(); any value is taken.
    void SetModalResult(TModalResult value) { FModalResult = value; }

    /// Hands a ModalResult other than mrNone to the top-level control of the
    /// button's window (TWinControl::AcceptModalResult, which only a form
    /// takes), then fires OnClick. Every click of the user's ends here, and
    /// a call from code clicks the button as the user does.
    void Click() override;

protected:
    /// Also puts the caption on the push button.
    void TextChanged() override;
    /// Also clicks the button for Enter (Return or the keypad's Enter)
    /// while it has the focus, as Space does.
    bool WidgetEvent(QEvent* event) override;
    /// The Qt push button the control stands on (its Widget()).
    QPushButton* Button() const;

private:
    void DefaultKeyPressed();
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
    QShortcut* FDefaultKey = nullptr;
    QShortcut* FCancelKey = nullptr;
};

/// A check box with its caption: unchecked, checked or, with AllowGrayed,
/// grayed.
///
/// The user's clicks (anywhere on the control, the caption included), Space
/// and the caption's access key change State through Toggle, so that the
/// order of the states and OnClick are the same for the user as for code.
/// The control fills its bounds with its own colour (its parent's while
/// ParentColor is set).
class TCheckBox : public TWidgetControl {
    Q_OBJECT
    /// The caption's side of the box: taRightJustify (unless set) right of
    /// it, taLeftJustify left of it.
    Q_PROPERTY(vcl::ControlsTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    /// Whether a click may make the box grayed (false unless set).
    Q_PROPERTY(bool AllowGrayed READ AllowGrayed WRITE SetAllowGrayed)
    /// The text beside the box; an `&` marks the next letter as the access
    /// key, and `&&` shows one `&`.
    Q_PROPERTY(vcl::String Caption READ Caption WRITE SetCaption)
    /// Whether State is cbChecked; not stored with the form, where State
    /// stands for it.
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_CLASSINFO("stored:Checked", "IsCheckedStored")
    /// The colour the control fills its bounds with (a TColor): the
    /// parent's while ParentColor is set, and stored only when it is the
    /// control's own.
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_CLASSINFO("stored:Color", "IsColorStored")
    /// The 3-D look (true unless set); the style draws the box alike either
    /// way.
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    /// Whether the box takes clicks and the focus (true unless set); a
    /// disabled one shows greyed.
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    /// Whether the control takes its parent's colour (true unless set);
    /// setting Color clears it.
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    /// The caption's font: the parent's while ParentFont is set, and stored
    /// only when it is the control's own.
    Q_PROPERTY(vcl::TFont* Font READ FontObject)
    Q_CLASSINFO("stored:Font", "IsFontStored")
    /// Whether the control takes its parent's font (true unless set); a
    /// change of Font clears it.
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    /// Whether ShowHint follows the parent's (true unless set); setting
    /// ShowHint clears it.
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    /// Whether the control's Hint shows as a tool tip; the parent's while
    /// ParentShowHint is set, and stored only when it is the control's own.
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    /// The box's state (cbUnchecked unless set).
    Q_PROPERTY(vcl::StdCtrlsTypes::TCheckBoxState State READ State WRITE SetState)
    /// The control's place in its window's tab order among its siblings
    /// (TabOrderList); -1 (unless set) puts it after those that have one.
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    /// Whether Tab stops at the control (true unless set).
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    /// Whether the control shows when its parent does (true unless set).
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    /// Fired once by every change of State, from the user or from code,
    /// except while the form is being loaded.
    Q_PROPERTY(vcl::TNotifyEvent OnClick MEMBER OnClick)
    /// Fired when the focus comes to the control from another control.
    Q_PROPERTY(vcl::TNotifyEvent OnEnter MEMBER OnEnter)
    /// Fired when the focus leaves the control for another control.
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
    /// An unchecked box of 97 x 17 pixels at (0, 0), with TabStop set and
    /// no caption.
    explicit TCheckBox(TComponent* owner);
    /// Frees the control with its widget.
    ~TCheckBox() override;

    /// The box's state (the #State property).
    TCheckBoxState State() const { return FState; }
    /// Sets State() and shows it. Every change, from code or from the user,
    /// fires OnClick once (not while the form is being loaded); setting the
    /// state it already has fires nothing. Code may set cbGrayed without
    /// AllowGrayed.
    void SetState(TCheckBoxState state);
    /// Whether State() is cbChecked; a grayed box is not checked.
    bool Checked() const { return FState == cbChecked; }
    /// Sets State() to cbChecked or cbUnchecked (a grayed box set to false
    /// becomes unchecked), as SetState does.
    void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
    /// Whether a click may make the box grayed (the #AllowGrayed property):
    /// with it a click goes unchecked, grayed, checked, unchecked; without
    /// it between unchecked and checked (Toggle).
    bool AllowGrayed() const { return FAllowGrayed; }
    /// Sets AllowGrayed(); a box that is grayed stays so until the next
    /// click, which checks it.
    void SetAllowGrayed(bool value) { FAllowGrayed = value; }
    /// The caption's side of the box (the #Alignment property).
    TAlignment Alignment() const { return FAlignment; }
    /// Sets Alignment(); taCenter counts as taRightJustify.
    void SetAlignment(TAlignment alignment);

    /// What a click does to the state: unchecked becomes grayed with
    /// AllowGrayed, else checked; checked becomes unchecked; grayed becomes
    /// checked. The user's clicks, Space and the access key all come here
    /// (and so to SetState); a subclass may override it to change the order.
    virtual void Toggle();

    /// The stored rule of #Checked: never, for State stands for it.
    Q_INVOKABLE bool IsCheckedStored() const { return false; }
    /// The stored rule of #Color: only a colour of the control's own
    /// (ParentColor cleared).
    Q_INVOKABLE bool IsColorStored() const { return !ParentColor(); }

protected:
    /// Also puts the caption beside the box.
    void TextChanged() override;
    /// The Qt check box the control stands on (its Widget()).
    QCheckBox* Box() const;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TAlignment FAlignment = taRightJustify;
};

/// A single-line text edit.
///
/// The text is the control's Caption (Text reads and sets it) and always
/// what the widget shows; every change of it, by the user or from code,
/// fires OnChange. Its colour is clWindow unless set, its own rather than
/// the parent's. Selection positions and lengths count UTF-16 code units
/// as Qt does (one for each character of the Basic Multilingual Plane),
/// not bytes of the UTF-8 text.
class TEdit : public TWidgetControl {
    Q_OBJECT
    /// Whether focus that comes by keyboard selects the whole text (true
    /// unless set).
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
    /// Whether the height follows the font (true unless set).
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    /// The frame around the text: bsSingle (unless set) or bsNone.
    Q_PROPERTY(vcl::ControlsTypes::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    /// The colour behind the text (a TColor, clWindow unless set); stored
    /// only when it is the control's own and not clWindow.
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_CLASSINFO("stored:Color", "IsColorStored")
    /// The 3-D look (true unless set): with AutoSize it makes the edit two
    /// pixels higher, from the next time the height is set.
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    /// Whether the edit takes input and the focus (true unless set); a
    /// disabled one shows greyed.
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    /// The most characters the text may hold; 0 (unless set) for no limit
    /// of the control's own.
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    /// Whether the edit takes its parent's colour (false unless set);
    /// setting Color clears it.
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    /// The text's font: the parent's while ParentFont is set, and stored
    /// only when it is the edit's own.
    Q_PROPERTY(vcl::TFont* Font READ FontObject)
    Q_CLASSINFO("stored:Font", "IsFontStored")
    /// Whether the edit takes its parent's font (true unless set); a change
    /// of Font clears it.
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    /// Whether ShowHint follows the parent's (true unless set); setting
    /// ShowHint clears it.
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    /// Whether the user is kept from changing the text (false unless set);
    /// code still may.
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    /// Whether the edit's Hint shows as a tool tip; the parent's while
    /// ParentShowHint is set, and stored only when it is the edit's own.
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    /// The edit's place in its window's tab order among its siblings
    /// (TabOrderList); -1 (unless set) puts it after those that have one.
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    /// Whether Tab stops at the edit (true unless set).
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    /// The text in the edit (its Caption), cut to MaxLength.
    Q_PROPERTY(vcl::String Text READ Text WRITE SetText)
    /// Whether the edit shows when its parent does (true unless set).
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    /// Fired on every change of the text, by the user or from code, except
    /// while the form is being loaded.
    Q_PROPERTY(vcl::TNotifyEvent OnChange MEMBER OnChange)
    /// Fired when the edit is clicked.
    Q_PROPERTY(vcl::TNotifyEvent OnClick MEMBER OnClick)
    /// Fired when the edit is double-clicked.
    Q_PROPERTY(vcl::TNotifyEvent OnDblClick MEMBER OnDblClick)
    /// Fired when the focus comes to the edit from another control.
    Q_PROPERTY(vcl::TNotifyEvent OnEnter MEMBER OnEnter)
    /// Fired when the focus leaves the edit for another control.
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
    /// An empty edit of 121 pixels' width at (0, 0), as high as its font
    /// makes it (AutoSize), with TabStop set and the colour clWindow.
    explicit TEdit(TComponent* owner);
    /// Frees the edit with its widget.
    ~TEdit() override;

    /// The most characters the text may hold (the #MaxLength property); 0
    /// for no limit of the control's own, which leaves Qt's 32767.
    Integer MaxLength() const { return FMaxLength; }
    /// Sets MaxLength(); a negative length counts as 0. The limit holds for
    /// what the user types and for text set from code, which is cut to it;
    /// a text already longer is cut at once. A cut fires OnChange.
    void SetMaxLength(Integer length);
    /// Whether the user is kept from changing the text (the #ReadOnly
    /// property); code still may.
    bool ReadOnly() const;
    /// Sets ReadOnly().
    void SetReadOnly(bool readOnly);
    /// Whether focus that comes by keyboard selects the whole text (the
    /// #AutoSelect property): Tab, Shift+Tab or an access key (a label's
    /// FocusControl). Focus given by SetFocus or the mouse selects nothing.
    bool AutoSelect() const { return FAutoSelect; }
    /// Sets AutoSelect(); it holds from the next time the edit gets the
    /// focus.
    void SetAutoSelect(bool value) { FAutoSelect = value; }
    /// Whether the height follows the font (the #AutoSize property): the
    /// font's line height plus 8 pixels of border and margin (6 without
    /// Ctl3D), applied whenever the font changes and once loading is done.
    bool AutoSize() const { return FAutoSize; }
    /// Sets AutoSize(); turning it on sets the height at once (not while
    /// loading).
    void SetAutoSize(bool value);
    /// The frame around the text (the #BorderStyle property): bsSingle
    /// draws the style's frame, bsNone none.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    /// Sets BorderStyle(); any style other than bsNone counts as bsSingle.
    void SetBorderStyle(TBorderStyle style);
    /// Whether the user changed the text since it was last set from code or
    /// SetModified(false) was called.
    bool Modified() const;
    /// Sets Modified().
    void SetModified(bool modified);

    /// Empties the text; OnChange fires when it held any.
    void Clear() { SetText(String()); }
    /// Selects the whole text.
    void SelectAll();
    /// Deletes the selected text (OnChange fires); nothing without a
    /// selection or while ReadOnly.
    void ClearSelection();
    /// Where the selection starts, or the cursor's position when nothing is
    /// selected, counted from 0 in UTF-16 code units.
    Integer SelStart() const;
    /// Removes the selection and puts the cursor at start, kept between 0
    /// and the end of the text.
    void SetSelStart(Integer start);
    /// How many UTF-16 code units are selected; 0 when nothing is.
    Integer SelLength() const;
    /// Selects length code units from SelStart (a negative length counts as
    /// 0).
    void SetSelLength(Integer length);
    /// The selected text (UTF-8); empty when nothing is selected.
    String SelText() const;

    /// Fired on every change of the text, by the user or from code, except
    /// while the form is being loaded (the #OnChange property). Setting the
    /// text it already holds fires nothing.
    TNotifyEvent OnChange;

    /// The stored rule of #Color: only a colour of the edit's own
    /// (ParentColor cleared) other than clWindow.
    Q_INVOKABLE bool IsColorStored() const { return !ParentColor() && Color() != clWindow; }

protected:
    /// Fires OnChange; called for every change of the text outside loading.
    /// A subclass may override it to act on every change.
    virtual void Change();
    /// Also puts the text into the widget, cut to MaxLength (the control
    /// then holds the cut text, and reports that one change), and calls
    /// Change (not while the form is being loaded).
    void TextChanged() override;
    /// Also sets the height for the new font (AutoSize).
    void FontChanged() override;
    /// Also makes Color the colour behind the text.
    void ApplyPalette() override;
    /// Also sets the height for the font (AutoSize) once loading is done.
    void Loaded() override;
    /// The Qt line edit the control stands on (its Widget()).
    QLineEdit* Line() const;

private:
    void AdjustHeight();
    Integer FMaxLength = 0;
    bool FAutoSelect = true;
    bool FAutoSize = true;
    TBorderStyle FBorderStyle = bsSingle;
};

/// A text that names another control or shows a value, painted in its
/// bounds over its parent; it never takes the focus.
///
/// AutoSize fits the bounds to the caption; right-justified, the label
/// keeps its right edge. The caption's access key moves the focus to
/// FocusControl, which screen readers hear named by the label's text.
class TLabel : public TGraphicControl {
    Q_OBJECT
    /// Where the label sits in its parent: alNone (unless set) keeps its
    /// bounds, the others fill an edge or the rest of the client area
    /// (TWinControl::Realign).
    Q_PROPERTY(vcl::ControlsTypes::TAlign Align READ Align WRITE SetAlign)
    /// How the text lines up between the left and right edges of the
    /// bounds (taLeftJustify unless set).
    Q_PROPERTY(vcl::ControlsTypes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    /// Whether the bounds follow the caption (true unless set).
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    /// The text shown, in lines split at `\n`; with ShowAccelChar an `&`
    /// marks the next letter as the access key, and `&&` shows one `&`.
    Q_PROPERTY(vcl::String Caption READ Caption WRITE SetCaption)
    /// The colour the label fills its bounds with unless Transparent (a
    /// TColor): the parent's while ParentColor is set, and stored only when
    /// it is the label's own.
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_CLASSINFO("stored:Color", "IsColorStored")
    /// Whether the label is enabled (true unless set); a disabled label
    /// draws its text in clGrayText.
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    /// The control the caption's access key focuses (none unless set).
    Q_PROPERTY(vcl::TWinControl* FocusControl READ FocusControl WRITE SetFocusControl)
    /// Where the text sits between the top and the bottom of the bounds
    /// (tlTop unless set).
    Q_PROPERTY(vcl::StdCtrlsTypes::TTextLayout Layout READ Layout WRITE SetLayout)
    /// Whether the label takes its parent's colour (true unless set);
    /// setting Color clears it.
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    /// The text's font: the parent's while ParentFont is set, and stored
    /// only when it is the label's own.
    Q_PROPERTY(vcl::TFont* Font READ FontObject)
    Q_CLASSINFO("stored:Font", "IsFontStored")
    /// Whether the label takes its parent's font (true unless set); a
    /// change of Font clears it.
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    /// Whether ShowHint follows the parent's (true unless set); setting
    /// ShowHint clears it.
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    /// Whether an `&` in the caption marks the access key (true unless set).
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)
    /// Whether the label's Hint shows as a tool tip; the parent's while
    /// ParentShowHint is set, and stored only when it is the label's own.
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    /// Whether what is behind the label shows around the text (false
    /// unless set).
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    /// Whether the label shows when its parent does (true unless set).
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    /// Whether lines longer than the label's width wrap at word breaks
    /// (false unless set).
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    /// Fired when the label is clicked.
    Q_PROPERTY(vcl::TNotifyEvent OnClick MEMBER OnClick)
    /// Fired when the label is double-clicked.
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
    /// A label of 65 x 17 pixels at (0, 0) without a caption; the bounds
    /// follow the caption from its first change (AutoSize).
    explicit TLabel(TComponent* owner);
    /// Frees the label with its widget; FocusControl loses the name the
    /// label gave it.
    ~TLabel() override;

    /// How the text lines up between the left and right edges of the
    /// bounds (the #Alignment property). With AutoSize a right-justified
    /// label keeps its right edge when its width changes, the others their
    /// left edge.
    TAlignment Alignment() const { return FAlignment; }
    /// Sets Alignment(); repaints the label (the bounds stay until the next
    /// fit).
    void SetAlignment(TAlignment alignment);
    /// Whether the bounds follow the caption (the #AutoSize property): they
    /// are fitted whenever the caption, the font, ShowAccelChar or WordWrap
    /// changes, and once loading is done. Each line (split at `\n`) is as
    /// high as the font's line and the width that of the widest; with
    /// WordWrap the text is wrapped at the current width and the label
    /// takes the wrapped text's width and height. An empty caption still
    /// measures one line.
    bool AutoSize() const { return FAutoSize; }
    /// Sets AutoSize(); turning it on fits the bounds at once (not while
    /// loading).
    void SetAutoSize(bool autoSize);
    /// Where the text sits between the top and the bottom of the bounds
    /// (the #Layout property).
    TTextLayout Layout() const { return FLayout; }
    /// Sets Layout(); repaints the label.
    void SetLayout(TTextLayout layout);
    /// Whether an `&` in the caption marks the access key (the
    /// #ShowAccelChar property): the letter after it is underlined, `&&`
    /// shows one `&`, and the key (Alt with the letter) moves the focus to
    /// FocusControl. Without it every `&` shows and there is no access key.
    bool ShowAccelChar() const { return FShowAccelChar; }
    /// Sets ShowAccelChar(); takes or lets go of the access key, fits the
    /// bounds (AutoSize) and repaints.
    void SetShowAccelChar(bool value);
    /// Whether what is behind the label shows around the text (the
    /// #Transparent property); otherwise the label fills its bounds with
    /// Color. The text's colour is made readable on what is behind it.
    bool Transparent() const { return FTransparent; }
    /// Sets Transparent(); repaints the label.
    void SetTransparent(bool value);
    /// Whether lines longer than the label's width wrap at word breaks (the
    /// #WordWrap property).
    bool WordWrap() const { return FWordWrap; }
    /// Sets WordWrap(); fits the bounds (AutoSize) and repaints.
    void SetWordWrap(bool value);
    /// The control the caption's access key focuses (the #FocusControl
    /// property), or nullptr. It is named by the label's shown text for
    /// screen readers. Cleared when that control is freed; the label does
    /// not own it.
    TWinControl* FocusControl() const { return FFocusControl; }
    /// Sets FocusControl(); the control it had before loses the name the
    /// label gave it. nullptr for none.
    void SetFocusControl(TWinControl* control);

    /// Describes the label to assistive technology: role arLabel, named by
    /// its caption as shown (without the access key's marks).
    bool GetAccessibleInfo(TAccessibleInfo& Info) override;

    /// The stored rule of #Color: only a colour of the label's own
    /// (ParentColor cleared).
    Q_INVOKABLE bool IsColorStored() const { return !ParentColor(); }

protected:
    /// Paints the label, and moves the focus to FocusControl on its access
    /// key (when that control can take the focus).
    bool WidgetEvent(QEvent* event) override;
    /// Also takes the new caption's access key, fits the bounds (AutoSize)
    /// and renames FocusControl.
    void TextChanged() override;
    /// Also fits the bounds to the new font (AutoSize).
    void FontChanged() override;
    /// Also fits the bounds (AutoSize) once loading is done.
    void Loaded() override;
    /// Also clears FocusControl when that control is freed.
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

/// A frame with a caption over its top border, grouping the controls in
/// it.
///
/// The frame's top line runs through the middle of the caption's height,
/// and the caption starts 8 pixels in. The client area is the whole box, so
/// children are placed from its top-left corner; aligned children go inside
/// the frame, below the caption. The caption's access key moves the focus
/// to the first control of the group (in its tab order, with TabStop).
/// Clicks on the frame are the group box's own and go no further up.
class TGroupBox : public TWidgetControl {
    Q_OBJECT
    /// Where the group box sits in its parent: alNone (unless set) keeps its
    /// bounds, the others fill an edge or the rest of the client area
    /// (TWinControl::Realign).
    Q_PROPERTY(vcl::ControlsTypes::TAlign Align READ Align WRITE SetAlign)
    /// The text over the frame's top line (a single line); an `&` marks the
    /// next letter as the access key, and `&&` shows one `&`. None unless
    /// set, and the line then runs unbroken.
    Q_PROPERTY(vcl::String Caption READ Caption WRITE SetCaption)
    /// The colour the group box fills itself with (a TColor): the parent's
    /// while ParentColor is set, and stored only when it is the box's own.
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_CLASSINFO("stored:Color", "IsColorStored")
    /// The 3-D look (true unless set): an etched frame, a shadow line with a
    /// highlight line one pixel right and below it; without it a single
    /// line in clWindowFrame. It also moves aligned children one pixel
    /// further in.
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    /// Whether the group box and the controls in it take input (true unless
    /// set); a disabled one draws its caption in clGrayText.
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    /// Whether the group box takes its parent's colour (true unless set);
    /// setting Color clears it.
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    /// The caption's font, also handed to the children that take their
    /// parent's: the parent's while ParentFont is set, and stored only when
    /// it is the box's own.
    Q_PROPERTY(vcl::TFont* Font READ FontObject)
    Q_CLASSINFO("stored:Font", "IsFontStored")
    /// Whether the group box takes its parent's font (true unless set); a
    /// change of Font clears it.
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    /// Whether ShowHint follows the parent's (true unless set); setting
    /// ShowHint clears it.
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    /// Whether the group box's Hint shows as a tool tip; the parent's while
    /// ParentShowHint is set, and stored only when it is the box's own.
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    /// The group box's place in its window's tab order among its siblings
    /// (TabOrderList); -1 (unless set) puts it after those that have one.
    /// Its children follow it.
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    /// Whether Tab stops at the group box itself (false unless set); Tab
    /// goes on to its children either way.
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    /// Whether the group box and its children show when its parent does
    /// (true unless set).
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    /// Fired when the group box (not one of its children) is clicked.
    Q_PROPERTY(vcl::TNotifyEvent OnClick MEMBER OnClick)
    /// Fired when the group box (not one of its children) is double-clicked.
    Q_PROPERTY(vcl::TNotifyEvent OnDblClick MEMBER OnDblClick)
    /// Fired when the focus comes to the group box from another control.
    Q_PROPERTY(vcl::TNotifyEvent OnEnter MEMBER OnEnter)
    /// Fired when the focus leaves the group box for another control.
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
    /// A group box of 185 x 105 pixels at (0, 0) without a caption.
    explicit TGroupBox(TComponent* owner);
    /// Frees the group box with its widget.
    ~TGroupBox() override;

    /// The stored rule of #Color: only a colour of the box's own
    /// (ParentColor cleared).
    Q_INVOKABLE bool IsColorStored() const { return !ParentColor(); }

protected:
    /// Aligns children inside the frame: the caption's line height from the
    /// top, then one pixel of frame (two with Ctl3D) on every side.
    void AdjustClientRect(TRect& rect) const override;
    /// Paints the box itself (not the style's group box), moves the focus
    /// into the group on the caption's access key, and keeps clicks on the
    /// frame from going further up.
    bool WidgetEvent(QEvent* event) override;
    /// Also takes the new caption's access key.
    void TextChanged() override;
    /// Also aligns the children again, below the new caption's height.
    void FontChanged() override;

private:
    void Paint();
};

/// A scroll bar whose Position runs from Min to Max.
///
/// The user moves it with the mouse and, while it has the focus, with the
/// keys of a Windows scroll bar: Left and Up by SmallChange towards Min,
/// Right and Down towards Max, Page Up and Page Down by LargeChange, Home
/// and End to the ends. Every change of Position fires OnChange.
class TScrollBar : public TWidgetControl {
    Q_OBJECT
    /// The 3-D look (true unless set); the style draws the bar alike either
    /// way.
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    /// Whether the bar takes input and the focus (true unless set).
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    /// The direction the bar runs in (sbHorizontal unless set).
    Q_PROPERTY(vcl::StdCtrlsTypes::TScrollBarKind Kind READ Kind WRITE SetKind)
    /// The step of Page Up, Page Down and a click beside the thumb (1 unless
    /// set); the style sizes the thumb by it.
    Q_PROPERTY(int LargeChange READ LargeChange WRITE SetLargeChange)
    /// The last position (100 unless set).
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    /// The first position (0 unless set).
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    /// How many positions a page holds (0 unless set), which shortens the
    /// range the thumb can be dragged over.
    Q_PROPERTY(int PageSize READ PageSize WRITE SetPageSize)
    /// Whether ShowHint follows the parent's (true unless set); setting
    /// ShowHint clears it.
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    /// The position, from Min to Max (0 unless set).
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    /// Whether the bar's Hint shows as a tool tip; the parent's while
    /// ParentShowHint is set, and stored only when it is the bar's own.
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")
    /// The step of the arrow keys and the arrow buttons (1 unless set).
    Q_PROPERTY(int SmallChange READ SmallChange WRITE SetSmallChange)
    /// The bar's place in its window's tab order among its siblings
    /// (TabOrderList); -1 (unless set) puts it after those that have one.
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    /// Whether Tab stops at the bar (true unless set).
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    /// Whether the bar shows when its parent does (true unless set).
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    /// Fired whenever Position changes, by the user or from code, except
    /// while the form is being loaded.
    Q_PROPERTY(vcl::TNotifyEvent OnChange MEMBER OnChange)
    /// Fired when the focus comes to the bar from another control.
    Q_PROPERTY(vcl::TNotifyEvent OnEnter MEMBER OnEnter)
    /// Fired when the focus leaves the bar for another control.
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
    /// A horizontal bar of 121 x 16 pixels at (0, 0), from 0 to 100 at 0,
    /// with TabStop set.
    explicit TScrollBar(TComponent* owner);
    /// Frees the bar with its widget.
    ~TScrollBar() override;

    /// The direction the bar runs in (the #Kind property).
    TScrollBarKind Kind() const { return FKind; }
    /// Sets Kind(); a change outside loading also swaps Width and Height,
    /// so that a bar made horizontal turns on its place.
    void SetKind(TScrollBarKind kind);
    /// The first position (the #Min property).
    Integer Min() const { return FMin; }
    /// Sets Min() as SetParams(Position(), value, Max()) does: may move
    /// Position and fire OnChange, and throws EInvalidOperation for a value
    /// above Max outside loading.
    void SetMin(Integer value) { SetParams(FPosition, value, FMax); }
    /// The last position (the #Max property).
    Integer Max() const { return FMax; }
    /// Sets Max() as SetParams(Position(), Min(), value) does: may move
    /// Position and fire OnChange, and throws EInvalidOperation for a value
    /// below Min outside loading.
    void SetMax(Integer value) { SetParams(FPosition, FMin, value); }
    /// The position (the #Position property), from Min() to Max().
    Integer Position() const { return FPosition; }
    /// Sets Position() as SetParams(value, Min(), Max()) does: a value
    /// outside the range is taken to its nearer end, and OnChange fires
    /// when the position changed.
    void SetPosition(Integer value) { SetParams(value, FMin, FMax); }
    /// The step of the arrow keys and the arrow buttons (the #SmallChange
    /// property).
    Integer SmallChange() const { return FSmallChange; }
    /// Sets SmallChange(), kept from 1 to 32767.
    void SetSmallChange(Integer value);
    /// The step of Page Up, Page Down and a click beside the thumb (the
    /// #LargeChange property). It is Qt's page step, so the style draws
    /// the thumb the longer the larger it is.
    Integer LargeChange() const { return FLargeChange; }
    /// Sets LargeChange(), kept from 1 to 32767.
    void SetLargeChange(Integer value);
    /// How many positions a page holds (the #PageSize property): the last
    /// position the thumb can be dragged to is Max - PageSize + 1 (Max for
    /// 0 or 1). Code and the End key may still set Position up to Max; the
    /// thumb then stays at its end. The thumb's length follows LargeChange,
    /// not the page size.
    Integer PageSize() const { return FPageSize; }
    /// Sets PageSize(); a negative size counts as 0.
    void SetPageSize(Integer value);

    /// Sets the range and the position at once.
    ///
    /// The position is kept inside the range, and OnChange fires when, and
    /// only when, it changed. Outside loading a range with max below min
    /// throws EInvalidOperation and changes nothing. While a form is being
    /// loaded (which may set Max before Min) every range and position is
    /// taken as it comes and OnChange does not fire; Loaded then puts them
    /// right.
    void SetParams(Integer position, Integer min, Integer max);

    /// Fired whenever Position changes, by the user or from code, except
    /// while the form is being loaded (the #OnChange property).
    TNotifyEvent OnChange;

protected:
    /// Fires OnChange; called for every change of Position outside loading.
    /// A subclass may override it to act on every change.
    virtual void Change();
    /// Also puts the range and the position that the form set right: a Max
    /// below Min is raised to Min, and the position is taken into the range,
    /// without OnChange and without an exception.
    void Loaded() override;
    /// Also moves the position by the keys the class names.
    bool WidgetEvent(QEvent* event) override;
    /// The Qt scroll bar the control stands on (its Widget()).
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
