// Forms: forms loaded from their form descriptions, modal forms, and the
// application object with its message loop and its handling of exceptions
// that escape event handlers.
//
// A form class, as the component and demonstration forms declare it:
//
//   class TForm1 : public vcl::TForm {
//       Q_OBJECT
//       // Published fields: one per component the description names, a
//       // Q_PROPERTY of the component's pointer type with its name. The
//       // reader stores each component it creates in the field of that name.
//       Q_PROPERTY(vcl::TPanel* Panel1 MEMBER Panel1)
//       Q_PROPERTY(vcl::TButton* btnData MEMBER btnData)
//   public:
//       // The constructor reads the description before anything else.
//       explicit TForm1(vcl::TComponent* Owner) : TForm(Owner) { InitInheritedComponent(); }
//       vcl::TPanel* Panel1 = nullptr;
//       vcl::TButton* btnData = nullptr;
//       // Published methods: the event handlers the description names, each
//       // taking the sender (OnClose handlers also take the action).
//       Q_INVOKABLE void FormCreate(vcl::TObject* Sender);
//       Q_INVOKABLE void btnDataClick(vcl::TObject* Sender);
//       Q_INVOKABLE void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
//   private:
//       ...  // fields that are not published follow
//   };
//
// Its description is the resource of type "FORM" named after the class in
// capitals, embedded in the module that defines the class:
//   vcl_add_resource(CorvaneShow FORM TFORM1 ${CMAKE_CURRENT_SOURCE_DIR}/untDemo.dfm)
//   vcl_module_resources(CorvaneShow "CorvaneShow")
// A base class constructor cannot see the class being constructed, so each
// form class calls InitInheritedComponent() itself, as the first statement
// of its constructor: once its own members exist, so the fields it fills stay
// filled. It reads the description (vcl/streaming/FormReader.h), runs Loaded on the
// tree, then OnCreate, so FormCreate sees every control. A form class that
// other form classes derive from must not call it for them: give it a
// protected constructor that leaves the call out.
//
// A published field is cleared when its component is freed, as the VCL
// clears it, so no field is left pointing at a freed control.
//
// Forms live on the heap, as in the VCL: `delete form`, freeing its owner or
// Release runs OnDestroy first, while the whole form and all its controls
// still exist, and only then the destructors.
//
// Exceptions: one that escapes the outermost event handler the platform
// reached (a click, a key, a resize; in a program whose Initialize made the
// application object, also a timer or a shortcut) goes to
// Application->HandleException: OnException when it is set, else a message
// box with the application's title and the message; the program goes on.
// A handler called from code (by another handler, by a test) lets it through
// to its caller. OnCreate and OnDestroy handle theirs as the VCL does, and
// OnClose at the end of a modal loop keeps the form open. See
// TPlatformScope in vcl/core/Classes.h.
//
// Geometry: Left, Top, Width and Height are the outer bounds of the window,
// frame and caption included, as the VCL has them; children are placed in
// the client area. The frame is a fixed model of the classic 96 dpi window
// metrics, so that forms designed at 96 dpi lay out exactly as designed:
//   border style      frame  caption     e.g. outer 350 x 302
//   bsNone              0       0                 = client 350 x 302
//   bsSingle            3      19
//   bsSizeable          4      19                 = client 342 x 275
//   bsDialog            3      19
//   bsToolWindow        3      16
//   bsSizeToolWin       4      16
// The platform window is sized to the client area and its frame (whatever
// the window manager draws) is put at Left, Top. Only bsSizeable and
// bsSizeToolWin let the user resize the window; Constraints limit Width and
// Height (and so the window, in client terms).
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

namespace FormsTypes {
Q_NAMESPACE
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter };
Q_ENUM_NS(TPosition)
enum TCloseAction { caNone, caHide, caFree, caMinimize };
Q_ENUM_NS(TCloseAction)
}  // namespace FormsTypes
using namespace FormsTypes;

using TFormBorderStyle = TBorderStyle;

class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// OnClose: the handler may change the action (caNone keeps the form open).
class TCloseEvent {
public:
    TCloseEvent() = default;
    TCloseEvent(std::nullptr_t) {}
    template <typename C, typename M>
    TCloseEvent(C* target, void (M::*method)(TObject*, TCloseAction&))
        : FCall([target, method](TObject* sender, TCloseAction& action) { (target->*method)(sender, action); }),
          FBinding(TEventBinding::Method(target, method)) {}
    explicit TCloseEvent(std::function<void(TObject*, TCloseAction&)> call)
        : FCall(std::move(call)), FBinding(FCall ? TEventBinding::Callable() : TEventBinding()) {}

    // Binds target's published method `Name(vcl::TObject*, vcl::TCloseAction&)`;
    // an empty event when there is none.
    static TCloseEvent ByName(TComponent* target, const String& methodName);

    void operator()(TObject* sender, TCloseAction& action) const {
        if (FCall) InvokeHandler([&] { FCall(sender, action); });
    }
    explicit operator bool() const { return static_cast<bool>(FCall); }
    const String& MethodName() const { return FMethodName; }
    // The same method of the same object, or both unbound (see
    // TEventBinding).
    bool operator==(const TCloseEvent& other) const { return FBinding == other.FBinding; }

private:
    std::function<void(TObject*, TCloseAction&)> FCall;
    TEventBinding FBinding;
    String FMethodName;
};

// The least and greatest outer size of a form; 0 leaves a bound open.
class TSizeConstraints : public TPersistent {
    Q_GADGET
    Q_PROPERTY(int MaxHeight READ MaxHeight WRITE SetMaxHeight)
    Q_PROPERTY(int MaxWidth READ MaxWidth WRITE SetMaxWidth)
    Q_PROPERTY(int MinHeight READ MinHeight WRITE SetMinHeight)
    Q_PROPERTY(int MinWidth READ MinWidth WRITE SetMinWidth)
    Q_CLASSINFO("default:MaxHeight", "0")
    Q_CLASSINFO("default:MaxWidth", "0")
    Q_CLASSINFO("default:MinHeight", "0")
    Q_CLASSINFO("default:MinWidth", "0")

public:
    void Assign(const TPersistent& source) override;

    Integer MaxHeight() const { return FMaxHeight; }
    Integer MaxWidth() const { return FMaxWidth; }
    Integer MinHeight() const { return FMinHeight; }
    Integer MinWidth() const { return FMinWidth; }
    void SetMaxHeight(Integer value);
    void SetMaxWidth(Integer value);
    void SetMinHeight(Integer value);
    void SetMinWidth(Integer value);

    // Width and height within the bounds.
    Integer ConstrainWidth(Integer width) const;
    Integer ConstrainHeight(Integer height) const;

    TChangeEvent OnChange;

private:
    void Set(Integer& field, Integer value);
    Integer FMaxHeight = 0;
    Integer FMaxWidth = 0;
    Integer FMinHeight = 0;
    Integer FMinWidth = 0;
};

class TForm : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(vcl::ControlsTypes::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(vcl::String Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight STORED false)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth STORED false)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(vcl::TSizeConstraints* Constraints READ ConstraintsObject)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(vcl::TFont* Font READ FontObject)
    Q_PROPERTY(bool OldCreateOrder READ OldCreateOrder WRITE SetOldCreateOrder)
    Q_PROPERTY(vcl::FormsTypes::TPosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(bool Scaled READ Scaled WRITE SetScaled)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(vcl::TNotifyEvent OnActivate MEMBER OnActivate)
    Q_PROPERTY(vcl::TNotifyEvent OnClick MEMBER OnClick)
    Q_PROPERTY(vcl::TCloseEvent OnClose MEMBER OnClose)
    Q_PROPERTY(vcl::TNotifyEvent OnCreate MEMBER OnCreate)
    Q_PROPERTY(vcl::TNotifyEvent OnDblClick MEMBER OnDblClick)
    Q_PROPERTY(vcl::TNotifyEvent OnDestroy MEMBER OnDestroy)
    Q_PROPERTY(vcl::TNotifyEvent OnResize MEMBER OnResize)
    Q_PROPERTY(vcl::TNotifyEvent OnShow MEMBER OnShow)
    // The font resolution and the height of "0" in the form's font that the
    // form was designed at; a desktop of higher resolution scales it.
    Q_PROPERTY(int PixelsPerInch READ PixelsPerInch WRITE SetPixelsPerInch)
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
    // A form of this class without a description (the VCL's CreateNew):
    // hidden, 320 x 240 at 0, 0, sizeable, clBtnFace.
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Runs OnDestroy before any destructor, then frees the form. Defined
    // here so the compiler sees that what new allocated is what is freed.
    static void operator delete(TForm* form, std::destroying_delete_t) {
        // The whole form still exists here: OnDestroy may use every field
        // of the derived class and every control.
        form->BeforeDestruction();
        void* storage = dynamic_cast<void*>(form);
        form->~TForm();
        ::operator delete(storage);
    }

    // Shows the form modally: other windows take no input, the message loop
    // runs (timers keep firing) until ModalResult is set to anything but
    // mrNone; closing the window sets mrCancel. OnShow runs as the form
    // becomes visible, OnClose (caNone keeps it open) as it ends. Returns
    // ModalResult. A visible form cannot be made modal (EInvalidOperation).
    // While it is modal the form belongs to the window it was opened from
    // (see ModalParentWindow): that window is its platform window's
    // transient parent, so the desktop keeps the form above it.
    TModalResult ShowModal();

    // A main window to a screen reader, or a dialog while shown modally,
    // named by its caption.
    bool GetAccessibleInfo(TAccessibleInfo& Info) override;
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result);
    bool AcceptModalResult(TModalResult result) override;

    // Shows the form (OnShow first; centred when Position says so).
    void Show();
    void SetVisible(bool visible) override;
    // Modal: ModalResult := mrCancel. Otherwise OnClose decides: hide (the
    // default), free, minimise or keep; closing the main form ends the
    // application.
    void Close();
    // Frees the form once the events being handled are done.
    void Release();

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    // poScreenCenter centres the form on the primary screen and
    // poDesktopCenter on the whole desktop, each time it is shown; the
    // others keep the designed bounds (there is no window manager default
    // to ask for). Where the platform places windows itself (see
    // PlatformPlacesWindows), a modal form asking for either centre is
    // centred on the window it belongs to instead.
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    TSizeConstraints& Constraints() { return *FConstraints; }
    TSizeConstraints* ConstraintsObject() const { return FConstraints.get(); }
    void SetClientWidth(Integer width);
    void SetClientHeight(Integer height);
    // ParentFont on a form means the VCL's default font ("MS Sans Serif",
    // 8 points), which the forms of a program are designed for.
    void SetParentFont(bool parentFont);
    bool OldCreateOrder() const { return FOldCreateOrder; }
    void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }
    // Off: the form keeps its designed sizes at any font resolution.
    bool Scaled() const { return FScaled; }
    void SetScaled(bool value) { FScaled = value; }
    Integer PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(Integer value) { FPixelsPerInch = value; }
    Integer TextHeight() const { return FTextHeight; }
    // A TextHeight read from a description marks the form as one to scale.
    void SetTextHeight(Integer value);
    bool Active() const;

    // Enter and Esc in the form click these, for controls that are not
    // buttons with Default and Cancel of their own (TButton uses its own
    // keys). Cleared when the control is freed.
    TControl* DefaultControl() const { return FDefaultControl; }
    void SetDefaultControl(TControl* control);
    TControl* CancelControl() const { return FCancelControl; }
    void SetCancelControl(TControl* control);

    void SetBounds(Integer left, Integer top, Integer width, Integer height) override;
    TRect ClientRect() const override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnActivate;
    TCloseEvent OnClose;

protected:
    // Reads the form's description, the resource FORM named after the class
    // being constructed, then runs OnCreate. EResNotFound when there is none.
    void InitInheritedComponent();

    virtual void DoCreate();
    virtual void DoShow();
    virtual void DoDestroy();
    virtual void DoClose(TCloseAction& action);
    virtual void Activate();

    void ApplyGeometry() override;
    bool WidgetEvent(QEvent* event) override;
    void TextChanged() override;
    void Notification(TComponent* component, TOperation operation) override;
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

// The form a control sits on, or nullptr.
TForm* GetParentForm(TControl* control);

// The window that a modal window opened for `owner` belongs to, as the VCL
// picks the owner window of its modal forms and dialogs: the shown window
// of the nearest component in owner's chain of owners that is a control
// (a form, or a control on a form or in a host's window), else the active
// modal window, else the active window, else the main form when it is
// shown. Never `self` (the modal window itself); nullptr when there is none.
QWidget* ModalParentWindow(const TComponent* owner, const QWidget* self = nullptr);

// Whether the platform puts top-level windows where the program asks. On
// Wayland the compositor places them and positions asked for are ignored.
// A host that knows better (or a test) may override the answer; nullopt
// returns to the platform's.
bool PlatformPlacesWindows();
void SetPlatformPlacesWindows(std::optional<bool> places);

// The desktop's font resolution, as the VCL's Screen.PixelsPerInch: the
// logical dots per inch of the primary screen, 96 without one.
Integer ScreenPixelsPerInch();

class TApplication : public TComponent {
    Q_OBJECT
public:
    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    // Starts the platform's application object. Without a display (no
    // DISPLAY or WAYLAND_DISPLAY, and no QT_QPA_PLATFORM chosen) it says so
    // and ends the program, rather than letting the platform abort.
    // The message loop is Qt's own, not GLib's, unless CORVANE_EVENT_LOOP=glib
    // or QT_NO_GLIB says otherwise: GLib's wakes the main thread with a
    // system call for every event posted to it (one for every control made,
    // one for every sample a worker thread hands over), Qt's once per round.
    // A program that needs GLib's loop (GTK dialogs, GStreamer) asks for it.
    void Initialize();
    bool Initialized() const;

    // Creates a form of class T owned by the application and stores it in
    // `reference` (already while its constructor runs, as the VCL does, so
    // its handlers may use the variable). The first form created is the
    // main form.
    template <typename T>
    void CreateForm(T*& reference);
    TForm* MainForm() const { return FMainForm; }

    // Shows the main form and runs the message loop until Terminate or the
    // main form closes (without a main form: until the last window closes);
    // then frees the forms (their OnDestroy runs) and, if Initialize started
    // it, the platform's application object: windows the program keeps
    // must be owned by the application or by a form, or be freed before
    // Run returns. A Qt program that made its own QApplication and runs its
    // own loop does not call Run at all.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Dispatches the messages that are waiting, then returns.
    void ProcessMessages();
    // Frees the forms and the platform's application object; Run does it
    // when its loop ends, and it runs at exit for a program that never ran.
    void Finalize();

    // The full path of the executable.
    String ExeName() const;
    // The title of message boxes: the executable's name without extension
    // unless set.
    String Title() const;
    void SetTitle(const String& title) { FTitle = title; }

    // What the VCL does with an exception that escapes an event handler:
    // OnException when it is set, else ShowException; the program goes on.
    void HandleException(TObject* sender, const std::exception& e) noexcept;
    // Shows the message in a message box with the application's title, and
    // under it, on a second line, the exception's Context when it has one.
    virtual void ShowException(const std::exception& e);
    std::function<void(TObject* sender, const std::exception& e)> OnException;

protected:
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

// The one application object, created before main and freed at exit.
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
