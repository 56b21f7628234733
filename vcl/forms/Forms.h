// Forms: forms loaded from their form descriptions, modal forms, and the
// application object with its message loop.
#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>

#include "vcl/controls/Controls.h"
#include "vcl/core/Classes.h"

class QApplication;
class QEventLoop;
class QWidget;

namespace vcl {

/// The form enumerations, in a namespace the meta-object system describes
/// so that form descriptions can name their keys ("poScreenCenter").
namespace FormsTypes {
Q_NAMESPACE
/// Where a form is put when it is shown (TForm::Position).
enum TPosition {
    poDesigned,         ///< At its designed bounds.
    poDefault,          ///< At its designed bounds: there is no window manager default to ask for.
    poDefaultPosOnly,   ///< At its designed bounds, as poDefault.
    poDefaultSizeOnly,  ///< At its designed bounds, as poDefault.
    poScreenCenter,     ///< Centred on the primary screen, each time it is shown.
    poDesktopCenter     ///< Centred on the whole desktop (every screen), each time it is shown.
};
Q_ENUM_NS(TPosition)
/// What closing a form does (TForm::OnClose may change it).
enum TCloseAction {
    caNone,     ///< Nothing: the form stays open.
    caHide,     ///< The form is hidden; the default.
    caFree,     ///< The form is freed once the events being handled are done (TForm::Release).
    caMinimize  ///< The form's window is minimised.
};
Q_ENUM_NS(TCloseAction)
}  // namespace FormsTypes
using namespace FormsTypes;

/// The border style of a form, as the VCL names the type: the control
/// border styles, bsSizeable by default for a form.
using TFormBorderStyle = TBorderStyle;

/// Raised when a form's description is not among the program's resources
/// (TForm::InitInheritedComponent).
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

/// The OnClose event: takes the sender and the close action, which the
/// handler may change (caNone keeps the form open). Bound as TNotifyEvent
/// is: in code to any callable, or by name to a published method.
///
/// An event does not keep its object alive: the object a handler is bound
/// to must outlive the binding, or the event must be cleared first.
class TCloseEvent {
public:
    /// An unbound event; calling it does nothing.
    TCloseEvent() = default;
    /// An unbound event, so that `OnClose = nullptr` clears a handler.
    TCloseEvent(std::nullptr_t) {}
    /// Binds `method` of `target` by its member pointer; target must not be
    /// nullptr.
    template <typename C, typename M>
    TCloseEvent(C* target, void (M::*method)(TObject*, TCloseAction&))
        : FCall([target, method](TObject* sender, TCloseAction& action) { (target->*method)(sender, action); }),
          FBinding(TEventBinding::Method(target, method)) {}
    /// Binds any callable; an empty std::function gives an unbound event.
    /// Such an event equals only its own copies.
    explicit TCloseEvent(std::function<void(TObject*, TCloseAction&)> call)
        : FCall(std::move(call)), FBinding(FCall ? TEventBinding::Callable() : TEventBinding()) {}

    /// Binds target's published method `methodName(vcl::TObject*,
    /// vcl::TCloseAction&)`; an empty event when there is none.
    ///
    /// The name is matched exactly (case counts) against the meta-methods
    /// of target's class with two parameters, a vcl::TObject* and a
    /// reference to TCloseAction however qualified, the most derived
    /// class's first. An empty event too for a null target or an empty
    /// name.
    static TCloseEvent ByName(TComponent* target, const String& methodName);

    /// Calls the handler with sender and action, if one is bound (see
    /// InvokeHandler for where an exception goes).
    void operator()(TObject* sender, TCloseAction& action) const {
        if (FCall) InvokeHandler([&] { FCall(sender, action); });
    }
    /// True when a handler is bound.
    explicit operator bool() const { return static_cast<bool>(FCall); }
    /// The name of the published method the event was bound to by ByName;
    /// empty for an event bound in code or unbound.
    const String& MethodName() const { return FMethodName; }
    /// The same method of the same object, or both unbound (see
    /// TEventBinding). MethodName() is not compared.
    bool operator==(const TCloseEvent& other) const { return FBinding == other.FBinding; }

private:
    std::function<void(TObject*, TCloseAction&)> FCall;
    TEventBinding FBinding;
    String FMethodName;
};

/// The least and greatest outer size of a form, in pixels; 0 leaves a
/// bound open. Published as the form's nested Constraints object.
class TSizeConstraints : public TPersistent {
    Q_GADGET
    /// The greatest outer height; 0 for none (0 unless set).
    Q_PROPERTY(int MaxHeight READ MaxHeight WRITE SetMaxHeight)
    /// The greatest outer width; 0 for none (0 unless set).
    Q_PROPERTY(int MaxWidth READ MaxWidth WRITE SetMaxWidth)
    /// The least outer height; 0 for none (0 unless set).
    Q_PROPERTY(int MinHeight READ MinHeight WRITE SetMinHeight)
    /// The least outer width; 0 for none (0 unless set).
    Q_PROPERTY(int MinWidth READ MinWidth WRITE SetMinWidth)
    Q_CLASSINFO("default:MaxHeight", "0")
    Q_CLASSINFO("default:MaxWidth", "0")
    Q_CLASSINFO("default:MinHeight", "0")
    Q_CLASSINFO("default:MinWidth", "0")

public:
    /// Copies the four bounds from another TSizeConstraints, then calls
    /// OnChange (even when nothing differed).
    /// @throws EConvertError when `source` is not a TSizeConstraints.
    void Assign(const TPersistent& source) override;

    /// Reads the #MaxHeight property.
    Integer MaxHeight() const { return FMaxHeight; }
    /// Reads the #MaxWidth property.
    Integer MaxWidth() const { return FMaxWidth; }
    /// Reads the #MinHeight property.
    Integer MinHeight() const { return FMinHeight; }
    /// Reads the #MinWidth property.
    Integer MinWidth() const { return FMinWidth; }
    /// Sets the #MaxHeight property; a negative value counts as 0. Calls
    /// OnChange when it differs.
    void SetMaxHeight(Integer value);
    /// Sets the #MaxWidth property, as SetMaxHeight does.
    void SetMaxWidth(Integer value);
    /// Sets the #MinHeight property, as SetMaxHeight does.
    void SetMinHeight(Integer value);
    /// Sets the #MinWidth property, as SetMaxHeight does.
    void SetMinWidth(Integer value);

    /// `width` brought within MinWidth and MaxWidth (each only when above
    /// 0); where the least is above the greatest, the least wins.
    Integer ConstrainWidth(Integer width) const;
    /// `height` brought within MinHeight and MaxHeight, as ConstrainWidth
    /// does.
    Integer ConstrainHeight(Integer height) const;

    /// Called after a bound changed, and after every Assign; the form that
    /// owns the constraints sets it and applies them to its bounds.
    TChangeEvent OnChange;

private:
    void Set(Integer& field, Integer value);
    Integer FMaxHeight = 0;
    Integer FMaxWidth = 0;
    Integer FMinHeight = 0;
    Integer FMinWidth = 0;
};

/// A form: a top-level window (or a control placed in another one) whose
/// controls its form description creates.
///
/// A form class, as the component and demonstration forms declare it:
///
/// @code
///   class TForm1 : public vcl::TForm {
///       Q_OBJECT
///       // Published fields: one per component the description names, a
///       // Q_PROPERTY of the component's pointer type with its name. The
///       // reader stores each component it creates in the field of that name.
///       Q_PROPERTY(vcl::TPanel* Panel1 MEMBER Panel1)
///       Q_PROPERTY(vcl::TButton* btnData MEMBER btnData)
///   public:
///       // The constructor reads the description before anything else.
///       explicit TForm1(vcl::TComponent* Owner) : TForm(Owner) { InitInheritedComponent(); }
///       vcl::TPanel* Panel1 = nullptr;
///       vcl::TButton* btnData = nullptr;
///       // Published methods: the event handlers the description names, each
///       // taking the sender (OnClose handlers also take the action).
///       Q_INVOKABLE void FormCreate(vcl::TObject* Sender);
///       Q_INVOKABLE void btnDataClick(vcl::TObject* Sender);
///       Q_INVOKABLE void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
///   private:
///       ...  // fields that are not published follow
///   };
/// @endcode
///
/// Its description is the resource of type "FORM" named after the class in
/// capitals, embedded in the module that defines the class:
///
/// @code
///   vcl_add_resource(CorvaneShow FORM TFORM1 ${CMAKE_CURRENT_SOURCE_DIR}/untDemo.dfm)
///   vcl_module_resources(CorvaneShow "CorvaneShow")
/// @endcode
///
/// A base class constructor cannot see the class being constructed, so each
/// form class calls InitInheritedComponent() itself, as the first statement
/// of its constructor: once its own members exist, so the fields it fills
/// stay filled. It reads the description (vcl/streaming/FormReader.h), runs
/// Loaded on the tree, then OnCreate, so FormCreate sees every control. A
/// form class that other form classes derive from must not call it for
/// them: give it a protected constructor that leaves the call out.
///
/// A published field is cleared when its component is freed, as the VCL
/// clears it, so no field is left pointing at a freed control.
///
/// Forms live on the heap, as in the VCL: `delete form`, freeing its owner
/// or Release runs OnDestroy first, while the whole form and all its
/// controls still exist, and only then the destructors.
///
/// Exceptions: one that escapes the outermost event handler the platform
/// reached (a click, a key, a resize; in a program whose Initialize made
/// the application object, also a timer or a shortcut) goes to
/// Application->HandleException: OnException when it is set, else a
/// message box with the application's title and the message; the program
/// goes on. A handler called from code (by another handler, by a test) lets
/// it through to its caller. OnCreate and OnDestroy handle theirs as the
/// VCL does (HandleException, and creating or freeing goes on), and
/// OnClose at the end of a modal loop keeps the form open. See
/// TPlatformScope in vcl/core/Classes.h.
///
/// Geometry: Left, Top, Width and Height are the outer bounds of the
/// window, frame and caption included, as the VCL has them; children are
/// placed in the client area. The frame is a fixed model of the classic
/// 96 dpi window metrics, so that forms designed at 96 dpi lay out exactly
/// as designed:
///
/// | border style  | frame | caption | e.g. outer 350 x 302 |
/// |---------------|-------|---------|----------------------|
/// | bsNone        | 0     | 0       | client 350 x 302     |
/// | bsSingle      | 3     | 19      |                      |
/// | bsSizeable    | 4     | 19      | client 342 x 275     |
/// | bsDialog      | 3     | 19      |                      |
/// | bsToolWindow  | 3     | 16      |                      |
/// | bsSizeToolWin | 4     | 16      |                      |
///
/// The platform window is sized to the client area and its frame (whatever
/// the window manager draws) is put at Left, Top. Only bsSizeable and
/// bsSizeToolWin let the user resize the window; Constraints limit Width
/// and Height (and so the window, in client terms).
///
/// Call a form's members on the main thread only.
class TForm : public TWinControl {
    Q_OBJECT
    /// The window's border and caption, and whether the user may resize it
    /// (bsSizeable unless set). See the geometry table above.
    Q_PROPERTY(vcl::ControlsTypes::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    /// Room in pixels inside the frame, around the client area, on every
    /// side (0 unless set).
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    /// The window title (empty unless set).
    Q_PROPERTY(vcl::String Caption READ Caption WRITE SetCaption)
    /// The height of the client area; setting it sets Height to fit. Not
    /// stored: Height says the same.
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight STORED false)
    /// The width of the client area; setting it sets Width to fit. Not
    /// stored: Width says the same.
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth STORED false)
    /// The background colour, a TColor (clBtnFace unless set).
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    /// The least and greatest outer size (none unless set).
    Q_PROPERTY(vcl::TSizeConstraints* Constraints READ ConstraintsObject)
    /// Whether the form and its controls take input (true unless set).
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    /// Whether the form uses the default font instead of its own (false
    /// unless set); see SetParentFont.
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    /// The form's font, which its controls take unless they have their own;
    /// stored while ParentFont is false.
    Q_PROPERTY(vcl::TFont* Font READ FontObject)
    /// Kept for form descriptions; nothing uses it (false unless set).
    Q_PROPERTY(bool OldCreateOrder READ OldCreateOrder WRITE SetOldCreateOrder)
    /// Where the form is put when it is shown (poDesigned unless set).
    Q_PROPERTY(vcl::FormsTypes::TPosition Position READ Position WRITE SetPosition)
    /// Whether a form read on a desktop of higher font resolution than it
    /// was designed at grows to match (true unless set).
    Q_PROPERTY(bool Scaled READ Scaled WRITE SetScaled)
    /// Whether the form's controls show their hints (false unless set).
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    /// Whether the form is shown (false unless set). A description that
    /// stores it as true shows the form once it is created.
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    /// Called with the form as sender when its window becomes the active one.
    Q_PROPERTY(vcl::TNotifyEvent OnActivate MEMBER OnActivate)
    /// Called with the form as sender when its client area is clicked.
    Q_PROPERTY(vcl::TNotifyEvent OnClick MEMBER OnClick)
    /// Called by Close, and as a modal loop ends, with the action it may
    /// change.
    Q_PROPERTY(vcl::TCloseEvent OnClose MEMBER OnClose)
    /// Called with the form as sender once its description is read.
    Q_PROPERTY(vcl::TNotifyEvent OnCreate MEMBER OnCreate)
    /// Called with the form as sender when its client area is double-clicked.
    Q_PROPERTY(vcl::TNotifyEvent OnDblClick MEMBER OnDblClick)
    /// Called with the form as sender as it is freed, before any destructor.
    Q_PROPERTY(vcl::TNotifyEvent OnDestroy MEMBER OnDestroy)
    /// Called with the form as sender after every change of its size.
    Q_PROPERTY(vcl::TNotifyEvent OnResize MEMBER OnResize)
    /// Called with the form as sender each time it is about to be shown.
    Q_PROPERTY(vcl::TNotifyEvent OnShow MEMBER OnShow)
    /// The font resolution, in dots per inch, that the form was designed at
    /// (96 unless set); a desktop of higher resolution scales the form
    /// (see Scaled).
    Q_PROPERTY(int PixelsPerInch READ PixelsPerInch WRITE SetPixelsPerInch)
    /// The line height in pixels of the form's font when it was designed
    /// (the VCL measures it on "0"; 13 unless set); the form is scaled by
    /// the ratio of the new font's line height to it (see Scaled).
    Q_PROPERTY(int TextHeight READ TextHeight WRITE SetTextHeight)
    Q_CLASSINFO("default:BorderStyle", "bsSizeable")
    Q_CLASSINFO("default:BorderWidth", "0")
    Q_CLASSINFO("default:Enabled", "True")
    Q_CLASSINFO("default:ParentFont", "False")
    Q_CLASSINFO("stored:Font", "IsFontStored")
    Q_CLASSINFO("default:Position", "poDesigned")
    Q_CLASSINFO("default:Scaled", "True")
    Q_CLASSINFO("default:ShowHint", "False")
    Q_CLASSINFO("default:Visible", "False")

public:
    /// A form of this class without a description (the VCL's CreateNew):
    /// hidden, 320 x 240 at 0, 0, bsSizeable, clBtnFace, with its own font
    /// (ParentFont false). A form class with a description calls
    /// InitInheritedComponent in its constructor.
    explicit TForm(TComponent* owner);
    /// Frees the form and its controls. Reached through `delete`, OnDestroy
    /// has run already; a plain TForm that was not made with new (on the
    /// stack) runs it here.
    ~TForm() override;

    /// Runs OnDestroy (and hides the form, ending a modal loop) before any
    /// destructor, then frees the form.
    static void operator delete(TForm* form, std::destroying_delete_t) {
        // Defined here so the compiler sees that what new allocated is what
        // is freed.
        // The whole form still exists here: OnDestroy may use every field
        // of the derived class and every control.
        form->BeforeDestruction();
        void* storage = dynamic_cast<void*>(form);
        form->~TForm();
        ::operator delete(storage);
    }

    /// Shows the form modally and returns its ModalResult once it closes.
    ///
    /// Other windows take no input and the message loop runs (timers keep
    /// firing) until ModalResult is set to anything but mrNone; closing the
    /// window sets mrCancel. OnShow runs as the form becomes visible,
    /// OnClose as it ends: caNone (or an exception in OnClose, which is
    /// handed to Application->HandleException) keeps it open with
    /// ModalResult mrNone again, caFree frees it afterwards (Release). The
    /// form is hidden when it returns. While it is modal the form belongs
    /// to the window it was opened from (see ModalParentWindow): that
    /// window is its platform window's transient parent, so the desktop
    /// keeps the form above it. The application ending the loop gives
    /// mrCancel without OnClose; the form freed while it is open gives
    /// mrCancel too.
    ///
    /// @throws EInvalidOperation ("Cannot make a visible window modal")
    ///   when the form is visible, already modal, or not a top-level
    ///   window (placed in another control or widget).
    TModalResult ShowModal();

    /// A main window (arFrame) to a screen reader, a dialog (arDialog)
    /// while shown modally, or a client part (arClient) when placed in
    /// another control; named by its caption. Always true.
    bool GetAccessibleInfo(TAccessibleInfo& Info) override;
    /// The result a modal form ends with: mrNone while it runs, then what
    /// SetModalResult set (mrNone unless set).
    TModalResult ModalResult() const { return FModalResult; }
    /// Sets ModalResult(); any value but mrNone ends the modal loop, if the
    /// form is modal, and OnClose decides whether it closes.
    void SetModalResult(TModalResult result);
    /// Takes a button's modal result (SetModalResult, also when the form is
    /// not modal) and returns true.
    bool AcceptModalResult(TModalResult result) override;

    /// Shows the form, as SetVisible(true) does, and makes its window the
    /// active one.
    void Show();
    /// Shows or hides the form. Showing a top-level form puts it where
    /// Position says, runs OnShow, shows and activates the window and moves
    /// the focus to the first control in tab order. Set while the
    /// description is read, it takes effect once the form is created.
    void SetVisible(bool visible) override;
    /// Closes the form, as the window's close button does.
    ///
    /// A modal form gets ModalResult mrCancel (OnClose runs as its loop
    /// ends). Otherwise OnClose decides, starting from caHide: hide, free
    /// (Release), minimise or keep (caNone). Closing the main form, unless
    /// OnClose keeps it, hides it and ends the application
    /// (Application->Terminate), whatever else the action says.
    void Close();
    /// Frees the form once the events being handled are done: the next time
    /// control returns to the message loop.
    void Release();

    /// The window's border style (bsSizeable unless set).
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    /// Sets BorderStyle(). The outer size stays, so the client area changes
    /// and the controls are laid out again; a shown window is shown again
    /// with its new frame.
    void SetBorderStyle(TBorderStyle style);
    /// Where the form is put when it is shown (poDesigned unless set).
    ///
    /// poScreenCenter centres the form on the primary screen and
    /// poDesktopCenter on the whole desktop, each time it is shown; the
    /// others keep the designed bounds (there is no window manager default
    /// to ask for). Where the platform places windows itself (see
    /// PlatformPlacesWindows), a modal form asking for either centre is
    /// centred on the window it belongs to instead. A form placed in
    /// another control is not moved.
    TPosition Position() const { return FPosition; }
    /// Sets Position(); it takes effect when the form is next shown.
    void SetPosition(TPosition position) { FPosition = position; }
    /// The limits of the outer size; a change applies them to the bounds at
    /// once. Owned by the form.
    TSizeConstraints& Constraints() { return *FConstraints; }
    /// The #Constraints property's object, for the form reader and writer;
    /// never nullptr, owned by the form.
    TSizeConstraints* ConstraintsObject() const { return FConstraints.get(); }
    /// Sets the #ClientWidth property: Width becomes `width` (a negative one
    /// counts as 0) plus the frame and BorderWidth on both sides, within
    /// Constraints.
    void SetClientWidth(Integer width);
    /// Sets the #ClientHeight property: Height becomes `height` (a negative
    /// one counts as 0) plus the frame, the caption and BorderWidth, within
    /// Constraints.
    void SetClientHeight(Integer height);
    /// Sets the #ParentFont property. On a form without a Parent, true means
    /// the VCL's default font ("MS Sans Serif", 8 points), which the forms
    /// of a program are designed for, not the desktop's: the form's font
    /// becomes that font and ParentFont stays true. A form placed in
    /// another control takes that control's font, as any control does.
    void SetParentFont(bool parentFont);
    /// Reads the #OldCreateOrder property.
    bool OldCreateOrder() const { return FOldCreateOrder; }
    /// Sets the #OldCreateOrder property.
    void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }
    /// Whether the form is scaled to the desktop's font resolution as it is
    /// read (true unless set).
    ///
    /// A form whose description gives TextHeight, read on a desktop whose
    /// ScreenPixelsPerInch is above the form's PixelsPerInch, gets its font
    /// grown by the ratio of the resolutions, and its controls, client area
    /// and Constraints by the ratio of the new font's line height (as Qt
    /// measures it) to TextHeight; PixelsPerInch and TextHeight then say
    /// the new values.
    /// Off, or at the form's own resolution or a lower one, the form stays
    /// exactly as designed.
    bool Scaled() const { return FScaled; }
    /// Sets Scaled(); it counts when the description is read.
    void SetScaled(bool value) { FScaled = value; }
    /// Reads the #PixelsPerInch property.
    Integer PixelsPerInch() const { return FPixelsPerInch; }
    /// Sets the #PixelsPerInch property; it counts when the description is
    /// read (see Scaled).
    void SetPixelsPerInch(Integer value) { FPixelsPerInch = value; }
    /// Reads the #TextHeight property.
    Integer TextHeight() const { return FTextHeight; }
    /// Sets the #TextHeight property. A TextHeight read from a description
    /// marks the form as one to scale (see Scaled).
    void SetTextHeight(Integer value);
    /// Whether the form's window is the active window, the one that takes
    /// the keys.
    bool Active() const;

    /// The control that Enter (Return or keypad Enter, with no modifier key
    /// held) in the form clicks, when it is enabled and visible; nullptr
    /// for none (unless set). For controls that are not buttons with Default
    /// and Cancel of their own (TButton uses its own keys). Cleared when the
    /// control is freed.
    TControl* DefaultControl() const { return FDefaultControl; }
    /// Sets DefaultControl(); nullptr clears it.
    void SetDefaultControl(TControl* control);
    /// The control that Esc in the form clicks, as DefaultControl is for
    /// Enter; nullptr for none (unless set).
    TControl* CancelControl() const { return FCancelControl; }
    /// Sets CancelControl(); nullptr clears it.
    void SetCancelControl(TControl* control);

    /// Sets the outer bounds, the width and height brought within
    /// Constraints first.
    void SetBounds(Integer left, Integer top, Integer width, Integer height) override;
    /// The client area: the outer size less the frame and caption of the
    /// border style (see the geometry table) and BorderWidth on every side,
    /// never negative.
    TRect ClientRect() const override;

    /// Called with the form as sender once its description is read and
    /// loaded (by InitInheritedComponent). An exception in it goes to
    /// Application->HandleException and the form is created all the same.
    TNotifyEvent OnCreate;
    /// Called with the form as sender each time it is about to be shown.
    TNotifyEvent OnShow;
    /// Called with the form as sender as it is freed, while the whole form
    /// and its controls still exist. An exception in it goes to
    /// Application->HandleException and the form is freed all the same.
    TNotifyEvent OnDestroy;
    /// Called with the form as sender when its window becomes the active one.
    TNotifyEvent OnActivate;
    /// Called by Close, and as a modal loop ends, with the action (caHide)
    /// it may change; see Close and ShowModal.
    TCloseEvent OnClose;

protected:
    /// Reads the form's description, the resource of type "FORM" named
    /// after the class being constructed in capitals, then runs OnCreate;
    /// shows the form afterwards if the description stores it as visible.
    /// The first statement of a form class's constructor.
    /// @throws EResNotFound ("Resource NAME not found") when there is no
    ///   such resource; an error in the description is thrown as the form
    ///   reader throws it.
    void InitInheritedComponent();

    /// Runs OnCreate; an exception in it goes to
    /// Application->HandleException.
    virtual void DoCreate();
    /// Runs OnShow.
    virtual void DoShow();
    /// Runs OnDestroy; an exception in it goes to
    /// Application->HandleException.
    virtual void DoDestroy();
    /// Runs OnClose with `action`, which it may change.
    virtual void DoClose(TCloseAction& action);
    /// Runs OnActivate; called when the form's window becomes active.
    virtual void Activate();

    /// For a top-level form, sizes the platform window to the client area
    /// (outer bounds less the frame model), puts it at Left, Top, and lets
    /// the user resize it within Constraints only for bsSizeable and
    /// bsSizeToolWin; a form placed in another control is placed as any
    /// control is.
    void ApplyGeometry() override;
    /// Handles the window's close request (Close), Enter and Esc for
    /// DefaultControl and CancelControl, moves and resizes by the user or
    /// the window manager (which update the bounds) and activation
    /// (Activate), before the control's own handling.
    bool WidgetEvent(QEvent* event) override;
    /// Makes the window title follow Caption.
    void TextChanged() override;
    /// Also clears DefaultControl, CancelControl and the published field
    /// that pointed at a component being freed.
    void Notification(TComponent* component, TOperation operation) override;
    /// Scales the form to the desktop (see Scaled) before the controls
    /// finish loading, and shows it if the description stored it as visible
    /// and it is not being read by InitInheritedComponent.
    void Loaded() override;

private:
    void BeforeDestruction();
    void ScaleToScreen();
    void ApplyPosition();
    void ApplyWindowFlags();
    void ConstraintsChanged();
    bool CloseModal();
    void ClearField(TComponent* component);
    bool Sizeable() const;

    TModalResult FModalResult = mrNone;
    QEventLoop* FModalLoop = nullptr;
    // The window this form belongs to while it is modal.
    QPointer<QWidget> FModalParent;
    TBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDesigned;
    std::unique_ptr<TSizeConstraints> FConstraints;
    TControl* FDefaultControl = nullptr;
    TControl* FCancelControl = nullptr;
    const QMetaObject* FFormClass = &staticMetaObject;
    bool FOldCreateOrder = false;
    bool FScaled = true;
    Integer FPixelsPerInch = 96;
    Integer FTextHeight = 13;
    bool FTextHeightRead = false;
    bool FShowWhenLoaded = false;
    bool FCreating = false;
    bool FApplyingGeometry = false;
    bool FDestroyed = false;
};

/// The form a control sits on: the topmost control of its chain of
/// parents (the control itself when it has no parent) when that is a form,
/// else nullptr; nullptr for a null control.
TForm* GetParentForm(TControl* control);

/// The window that a modal window opened for `owner` belongs to, as the VCL
/// picks the owner window of its modal forms and dialogs: the shown window
/// of the nearest component in owner's chain of owners that is a control
/// (a form, or a control on a form or in a host's window), else the active
/// modal window, else the active window, else the main form when it is
/// shown. Never `self` (the modal window itself); nullptr when there is
/// none, and when the owners give none and there is no QApplication.
QWidget* ModalParentWindow(const TComponent* owner, const QWidget* self = nullptr);

/// Whether the platform puts top-level windows where the program asks.
/// On Wayland (a platform whose name starts with "wayland") the compositor
/// places them and positions asked for are ignored, so false; true on
/// every other platform, unless SetPlatformPlacesWindows says otherwise.
bool PlatformPlacesWindows();
/// Overrides PlatformPlacesWindows's answer, for a host that knows better
/// (or a test); nullopt returns to the platform's.
void SetPlatformPlacesWindows(std::optional<bool> places);

/// The desktop's font resolution, as the VCL's Screen.PixelsPerInch: the
/// logical dots per inch (vertical, rounded) of the primary screen; 96
/// without one or without a QGuiApplication.
Integer ScreenPixelsPerInch();

/// The application object: it starts the platform's application object,
/// creates the forms, runs the message loop and handles the exceptions
/// that escape event handlers. The program's one is vcl::Application; it owns
/// the forms CreateForm makes.
///
/// @code
///   int main() {
///       vcl::Application->Initialize();
///       vcl::Application->CreateForm(untDemo::Form1);  // the main form
///       vcl::Application->Run();
///   }
/// @endcode
///
/// Call its members on the main thread only.
class TApplication : public TComponent {
    Q_OBJECT
public:
    /// An application object owned by `owner`; the program's own is made
    /// before main (vcl::Application), so a program never makes one.
    explicit TApplication(TComponent* owner);
    /// Frees the forms and the other components the application owns.
    ~TApplication() override;

    /// Starts the platform's application object (a QApplication), once; a
    /// second call, or one in a program that made its own QApplication,
    /// creates none and only arranges for the forms to be freed before the
    /// platform's object goes.
    ///
    /// Without a display (no DISPLAY or WAYLAND_DISPLAY, and no
    /// QT_QPA_PLATFORM chosen) it says so on standard error and ends the
    /// program with exit status 2, rather than letting the platform abort.
    /// The message loop is Qt's own, not GLib's, unless
    /// CORVANE_EVENT_LOOP=glib or QT_NO_GLIB says otherwise: GLib's wakes
    /// the main thread with a system call for every event posted to it (one
    /// for every control made, one for every sample a worker thread hands
    /// over), Qt's once per round. A program that needs GLib's loop (GTK
    /// dialogs, GStreamer) asks for it.
    void Initialize();
    /// Whether a Qt application object exists, whoever made it.
    bool Initialized() const;

    /// Creates a form (or another component) of class T owned by the
    /// application and stores it in `reference` (already while its
    /// constructor runs, as the VCL does, so its handlers may use the
    /// variable). The first form created is the main form. An exception
    /// from T's constructor leaves `reference` nullptr and is thrown on.
    template <typename T>
    void CreateForm(T*& reference);
    /// The main form: the first form CreateForm created; nullptr before
    /// that and once it is freed.
    TForm* MainForm() const { return FMainForm; }

    /// Shows the main form and runs the message loop until Terminate or the
    /// main form closes (without a main form: until the last window
    /// closes); then frees the forms (their OnDestroy runs) and, if
    /// Initialize started it, the platform's application object: windows
    /// the program keeps must be owned by the application or by a form, or
    /// be freed before Run returns. Without a Qt application object, or
    /// after Terminate, it runs no loop and only frees the forms. A Qt
    /// program that made its own QApplication and runs its own loop does
    /// not call Run at all.
    void Run();
    /// Ends the message loop (Qt's, whoever runs it) and marks the
    /// application as terminated, for good: a later Run runs no loop.
    void Terminate();
    /// Whether Terminate was called (false at first).
    bool Terminated() const { return FTerminated; }
    /// Dispatches the messages that are waiting, then returns; nothing
    /// without a Qt application object.
    void ProcessMessages();
    /// Frees the forms and every other component the application owns,
    /// and the platform's application object if Initialize made it. Run
    /// does it when its loop ends; it also runs at exit for a program that
    /// never ran, and before the platform's object goes. Calling it again
    /// is harmless.
    void Finalize();

    /// The full path of the executable.
    String ExeName() const;
    /// The title of message boxes: the executable's file name without
    /// extension unless set.
    String Title() const;
    /// Sets Title(); an empty title returns to the executable's name.
    void SetTitle(const String& title) { FTitle = title; }

    /// What the VCL does with an exception that escapes an event handler:
    /// OnException when it is set, else ShowException; the program goes
    /// on. It never throws: an exception from either is written to standard
    /// error, after the message of `e`.
    void HandleException(TObject* sender, const std::exception& e) noexcept;
    /// Shows the exception's message in a modal error message box with the
    /// application's title, and returns once the user closes it. Under the
    /// message, on a second line, comes the exception's Context when it is
    /// an Exception with one. The message gets a full stop, as the VCL adds
    /// one, unless it is empty or its last character is one of the ASCII
    /// characters up to "." ("." itself, "!", ",", a space and the like)
    /// or not ASCII; "?" is not among them, so "Why?" shows as "Why?.".
    /// Without a QApplication the text goes to standard error instead. The
    /// box belongs to the window ModalParentWindow(nullptr) gives.
    virtual void ShowException(const std::exception& e);
    /// Called by HandleException with the sender (nullptr for an exception
    /// the platform caught) and the exception, instead of ShowException;
    /// empty unless set.
    std::function<void(TObject* sender, const std::exception& e)> OnException;

protected:
    /// Also forgets the main form when it is freed.
    void Notification(TComponent* component, TOperation operation) override;

private:
    void FormCreated(TComponent* form);
    void FreeForms();
    // A form closed by Close: without a main form, Run ends with the last
    // window.
    void FormClosed(TForm* closed);
    friend class TForm;

    std::unique_ptr<QApplication> FApp;
    TForm* FMainForm = nullptr;
    String FTitle;
    bool FTerminated = false;
    bool FRunning = false;
};

/// The one application object, created before main and freed at exit
/// (nullptr from then on).
extern TApplication* Application;

template <typename T>
void TApplication::CreateForm(T*& reference) {
    static_assert(std::is_base_of_v<TComponent, T>, "CreateForm creates components");
    void* storage = ::operator new(sizeof(T));
    reference = static_cast<T*>(storage);
    try {
        ::new (storage) T(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    FormCreated(reference);
}

}  // namespace vcl

Q_DECLARE_METATYPE(vcl::TCloseEvent)
