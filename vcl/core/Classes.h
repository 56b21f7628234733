// Classes: persistent objects, components with ownership and free
// notification, events, and the registry of component classes.
#pragma once

#include <QObject>
#include <QPointer>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "vcl/core/SysUtils.h"
#include "vcl/core/System.h"

namespace vcl {

class TComponent;

/// An object whose state can be copied from another with Assign.
class TPersistent : public TObject {
public:
    /// Copies the state of another object of a compatible class. The default
    /// refuses, as the VCL's does, with "Cannot assign a X to a Y".
    ///
    /// @throws EConvertError always, in this base; X and Y are the class
    ///   names without their namespace, such as "Cannot assign a TFont to a
    ///   TBrush". A class that can copy from source overrides it and calls
    ///   the base for a source it does not know.
    virtual void Assign(const TPersistent& source);
};

/// A component's own rules were broken, such as two components of one
/// owner given the same name.
class EComponentError : public Exception {
public:
    using Exception::Exception;
};

/// What a component is going through; the flags of TComponentState.
enum TComponentStateFlag {
    csLoading,     ///< Its properties are being read by the form reader; Loaded() has not run yet.
    csReading,     ///< Its properties are being read from a stream (the form reader here sets csLoading only).
    csWriting,     ///< Its properties are being written to a stream (the form writer here never sets it).
    csDestroying,  ///< It (or its owner) is being destroyed.
    csDesigning    ///< It is in a designer, not in a running program.
};
/// The set of TComponentStateFlag a component is in (ComponentState()).
using TComponentState = Set<TComponentStateFlag, 5>;

/// What happened to a component that Notification reports.
enum TOperation {
    opInsert,  ///< It was given an owner (InsertComponent).
    opRemove   ///< It leaves its owner, or is being freed.
};

/// The modifier keys and mouse buttons held during an input event.
///
/// Only key events pass a shift state here (TWinControl::KeyDown, WantsKey),
/// with ssShift, ssAlt and ssCtrl; the mouse flags are never set.
enum TShiftStateFlag {
    ssShift,   ///< A Shift key.
    ssAlt,     ///< An Alt key.
    ssCtrl,    ///< A Control key.
    ssLeft,    ///< The left mouse button.
    ssRight,   ///< The right mouse button.
    ssMiddle,  ///< The middle mouse button.
    ssDouble   ///< The event is the second click of a double click.
};
/// The set of TShiftStateFlag held during an input event.
using TShiftState = Set<TShiftStateFlag, 7>;

/// Code that the platform calls back (a widget event, a timer tick, a
/// signal) runs through PlatformCall: an exception that escapes it goes to the
/// handler the application installs (the Forms unit shows its message and the
/// program goes on, as the VCL does) instead of unwinding into the platform,
/// which cannot take it. Calls from code are not wrapped: their exceptions
/// reach their callers.
///
/// The handler is called on the thread the exception was caught on (the
/// GUI thread for every platform callback) and must not throw.
using TPlatformExceptionHandler = void (*)(const std::exception& e);
/// Installs the handler for exceptions that escape platform callbacks,
/// replacing the one before; nullptr brings back the default, which prints
/// the message to standard error. Call it on the GUI thread.
void SetPlatformExceptionHandler(TPlatformExceptionHandler handler);
/// Passes e to the installed handler, or prints its message to standard
/// error when there is none.
void HandlePlatformException(const std::exception& e) noexcept;

/// Calls call(); an exception that escapes it goes to
/// HandlePlatformException (one not derived from std::exception as
/// Exception("Unknown exception")) and does not leave this function.
template <typename F>
void PlatformCall(F&& call) noexcept {
    try {
        std::forward<F>(call)();
    } catch (const std::exception& e) {
        HandlePlatformException(e);
    } catch (...) {
        HandlePlatformException(Exception("Unknown exception"));
    }
}

/// Marks where the platform calls in: the delivery of a widget's event to a
/// control, and every event in a program whose application object Initialize
/// made. Within it, the outermost event handler reached handles what escapes
/// it, right there: the platform's own code between the call and the handler
/// (a button's click signal, a timer) is never unwound through. Handlers that
/// handlers call, and handlers called from code outside any platform call,
/// let exceptions through to their callers.
///
/// Made on the stack, on the thread that handles the event; scopes nest.
/// A scope made inside a handler (a modal loop the handler runs) starts
/// afresh: the next handler within it is an outermost one again.
class TPlatformScope {
public:
    /// Enters a platform call on this thread.
    TPlatformScope() noexcept;
    /// Leaves it, restoring the handler depth of the enclosing code.
    ~TPlatformScope();
    /// Not copyable: a scope is tied to its place on the stack.
    TPlatformScope(const TPlatformScope&) = delete;
    /// Not assignable.
    TPlatformScope& operator=(const TPlatformScope&) = delete;

private:
    int FSavedHandlerDepth;
};

/// True when the handler being entered is the outermost one of a platform
/// call; every EnterHandler is matched by a LeaveHandler. Counts per thread.
bool EnterHandler() noexcept;
/// Leaves the handler entered by the matching EnterHandler.
void LeaveHandler() noexcept;

/// Runs an event handler; the event types call it. As the outermost
/// handler of a platform call it runs through PlatformCall (an exception
/// goes to the application's handler); otherwise an exception reaches the
/// caller.
template <typename F>
void InvokeHandler(F&& call) {
    struct Leave {
        ~Leave() { LeaveHandler(); }
    };
    if (EnterHandler()) {
        Leave leave;
        PlatformCall(std::forward<F>(call));
    } else {
        Leave leave;
        std::forward<F>(call)();
    }
}

/// What an event is bound to, so that events compare as the VCL's method
/// pointers do: equal when they call the same method of the same object.
/// A method bound by pointer and one bound by name are told apart (the
/// platform cannot say that a member pointer names a published method), and
/// an event bound to any other callable equals only its own copies: two
/// callables cannot be compared. Unbound events are equal.
class TEventBinding {
public:
    /// The binding of an unbound event.
    TEventBinding() = default;

    /// `method` of `target`, bound by its member pointer. The object is
    /// identified by its complete address (for a polymorphic class), so
    /// binding through a pointer to a base gives the same binding.
    template <typename C, typename M>
    static TEventBinding Method(const C* target, M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        static_assert(sizeof(M) <= sizeof(FMethod), "member pointers of this class are larger than two words");
        TEventBinding binding;
        if constexpr (std::is_polymorphic_v<C>)
            binding.FTarget = dynamic_cast<const void*>(target);
        else
            binding.FTarget = target;
        binding.FKind = &typeid(M);
        std::memcpy(binding.FMethod.data(), &method, sizeof(M));
        return binding;
    }
    /// The published method with meta-method index `index` of `target`.
    static TEventBinding Published(const QObject* target, int index);
    /// A callable of its own: equal only to the copies of this binding.
    static TEventBinding Callable();

    /// True when both bind the same method of the same object in the same
    /// way, are copies of one Callable(), or are both unbound.
    bool operator==(const TEventBinding& other) const;

private:
    const void* FTarget = nullptr;
    const std::type_info* FKind = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> FMethod{};
    // Keeps a callable's identity alive while copies of it exist.
    std::shared_ptr<const char> FToken;
};

/// An event taking the sender, like the VCL's TNotifyEvent method pointer.
/// Bound in code to any callable, or by name to a published method of a
/// component (the form reader does that); a handler bound by name remembers
/// the name so that the form writer can store it again.
///
/// An event does not keep its object alive: the object a handler is bound
/// to must outlive the binding, or the event must be cleared first.
class TNotifyEvent {
public:
    /// An unbound event; calling it does nothing.
    TNotifyEvent() = default;
    /// An unbound event, so that `OnClick = nullptr` clears a handler.
    TNotifyEvent(std::nullptr_t) {}
    /// Binds `method` of `target` by its member pointer; target must not be
    /// nullptr.
    template <typename C, typename M>
    TNotifyEvent(C* target, void (M::*method)(TObject*))
        : FCall([target, method](TObject* sender) { (target->*method)(sender); }),
          FBinding(TEventBinding::Method(target, method)) {}
    /// Binds any callable; an empty std::function gives an unbound event.
    /// Such an event equals only its own copies.
    explicit TNotifyEvent(std::function<void(TObject*)> call)
        : FCall(std::move(call)), FBinding(FCall ? TEventBinding::Callable() : TEventBinding()) {}

    /// Binds the published method `methodName` (a slot taking vcl::TObject*)
    /// of target; an empty event when target has no such method.
    ///
    /// The name is matched exactly (case counts) against every meta-method
    /// of target's class with one parameter of type vcl::TObject* (slots,
    /// signals and invokables alike), the most derived class's first. An
    /// empty event too for a null target or an empty name.
    static TNotifyEvent ByName(TComponent* target, const String& methodName);

    /// Calls the handler with sender, if one is bound (see InvokeHandler for
    /// where an exception goes).
    void operator()(TObject* sender) const {
        if (FCall) InvokeHandler([&] { FCall(sender); });
    }
    /// True when a handler is bound.
    explicit operator bool() const { return static_cast<bool>(FCall); }
    /// The name of the published method the event was bound to by ByName;
    /// empty for an event bound in code or unbound.
    const String& MethodName() const { return FMethodName; }
    /// The same method of the same object, or both unbound (see
    /// TEventBinding). MethodName() is not compared.
    bool operator==(const TNotifyEvent& other) const { return FBinding == other.FBinding; }

private:
    std::function<void(TObject*)> FCall;
    TEventBinding FBinding;
    String FMethodName;
};

class TComponent;

/// What the registry knows of a component class: its name, its published
/// interface and its virtual constructor. ClassOf\<T\>() makes one.
struct TComponentClass {
    /// The class's meta-object: its name (ClassNameOf), published
    /// properties and methods.
    const QMetaObject* Meta;
    /// Makes a component of the class owned by owner (nullptr for none);
    /// the caller owns it when owner is nullptr.
    TComponent* (*Create)(TComponent* owner);
};

/// A component: a named object in an ownership tree, with published
/// properties the form reader and writer stream.
///
/// An owner frees what it owns, last first, when it is freed; a component
/// freed on its own leaves its owner's list at the end of its destructor
/// (the owner's Notification then sees a component whose derived parts are
/// gone). Every member is for the GUI thread.
class TComponent : public QObject, public TPersistent {
    Q_OBJECT
    /// The component's name, unique among the components of its owner
    /// (compared without regard to ASCII case); empty unless set. Also the
    /// platform object's objectName.
    Q_PROPERTY(vcl::String Name READ Name WRITE SetName)
    /// An integer for the program's own use; the VCL does nothing with it
    /// (0 unless set).
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default:Tag", "0")

public:
    /// A component owned by owner, which then frees it, or by no one
    /// (nullptr), in which case the caller frees it. The owner's
    /// Notification hears of it with opInsert while this object is still
    /// being constructed (only its TComponent part is made).
    explicit TComponent(TComponent* owner);
    /// Tells everyone who asked for FreeNotification, frees every owned
    /// component (last first) and leaves the owner.
    ~TComponent() override;

    /// The component that owns and frees this one; nullptr for none.
    TComponent* Owner() const { return FOwner; }
    /// The number of components this one owns.
    Integer ComponentCount() const { return static_cast<Integer>(FComponents.size()); }
    /// The owned component at index (0 to ComponentCount() - 1, in the
    /// order they were inserted); nullptr for an index out of range, where
    /// the VCL raises an exception.
    TComponent* Components(Integer index) const;
    /// The owned component with this name, compared without regard to
    /// ASCII case; nullptr for none or an empty name. Only direct children
    /// are searched.
    TComponent* FindComponent(const String& name) const;

    /// Reads the #Name property.
    const String& Name() const { return FName; }
    /// Sets the #Name property and the platform object's objectName. Any
    /// text is accepted, an empty name too (it is not checked to be an
    /// identifier).
    /// @throws EComponentError when another component of the same owner has
    ///   this name already (ignoring ASCII case); the name is not changed.
    virtual void SetName(const String& name);
    /// Reads the #Tag property.
    Integer Tag() const { return FTag; }
    /// Sets the #Tag property.
    void SetTag(Integer tag) { FTag = tag; }

    /// The flags the component is in (loading, destroying, designing ...).
    TComponentState ComponentState() const { return FComponentState; }
    /// Design state passes from an owner to everything it owns, as in the
    /// designer, where a dropped component is in design state from its
    /// constructor on.
    ///
    /// Sets or clears csDesigning on this component and everything it owns;
    /// a component inserted later into one in design state is put into
    /// design state too.
    void SetDesigning(bool designing);

    /// Makes this component the owner of component, taking it from its
    /// former owner first (which hears opRemove), and tells this one's
    /// Notification with opInsert. Nothing for nullptr or a component this
    /// one owns already.
    void InsertComponent(TComponent* component);
    /// Gives up ownership of component without freeing it: Notification
    /// hears opRemove (and passes it to the other owned components), then
    /// component has no owner. Nothing for nullptr or a component this one
    /// does not own.
    void RemoveComponent(TComponent* component);

    /// After this, `component` is told (Notification with opRemove) when this
    /// component is destroyed.
    ///
    /// The link goes both ways: this component is told too when component
    /// is destroyed first. Asking twice is the same as once; nothing for
    /// nullptr or this component itself.
    void FreeNotification(TComponent* component);
    /// Undoes FreeNotification, on both sides; nothing when there was none.
    void RemoveFreeNotification(TComponent* component);

    /// The class name without namespace, "TCorvane" for untCorvane::TCorvane.
    String ClassName() const;

    /// Called by the form reader once every property of the tree is read.
    /// This base clears csLoading; a class that overrides it calls the base.
    virtual void Loaded();
    /// Sets csLoading on this component and everything it owns.
    void BeginLoading();
    /// Calls EndLoading on everything this component owns and then this
    /// component's Loaded, so that owned components are loaded first.
    void EndLoading();

protected:
    /// Hears that component was given to this one (opInsert) or leaves it or
    /// is being freed (opRemove). A class that keeps a pointer to another
    /// component overrides it to clear the pointer on opRemove, and calls
    /// the base.
    ///
    /// On opRemove this base drops any free notification link with
    /// component and, unless this component is itself being destroyed,
    /// passes the notification to every component it owns (but component
    /// itself).
    virtual void Notification(TComponent* component, TOperation operation);
    /// Sets csDestroying on this component and everything it owns and
    /// detaches the owned components from the platform's object tree; the
    /// destructor calls it. Calling it again does nothing.
    void Destroying();
    /// Tells everyone who asked that this component goes (Notification with
    /// opRemove); the destructor does it, and a class whose destructor must
    /// be told about while the object is still whole calls it first.
    void SendFreeNotifications();
    /// Frees every owned component, last first; each has left the list and
    /// lost its owner before it is freed.
    void DestroyComponents();

private:
    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    String FName;
    Integer FTag = 0;
    TComponentState FComponentState;
};

/// A reference to a component that reads nullptr once the component is
/// freed. Code that runs a nested message loop (a modal form, a pop-up menu)
/// holds one across it: meanwhile the program may free anything, the
/// component that started the loop included.
///
/// @tparam T TComponent or a class derived from it. GUI thread only.
template <typename T>
class TComponentRef {
public:
    /// Refers to component (nullptr allowed).
    explicit TComponentRef(T* component) : FComponent(component) {}
    /// The component, or nullptr once it is freed.
    T* Get() const { return static_cast<T*>(FComponent.data()); }
    /// True while the component lives.
    explicit operator bool() const { return !FComponent.isNull(); }

private:
    QPointer<QObject> FComponent;
};

/// Registers a component class, so that the form reader and the designer
/// can create it by name. A class registered under a name already there
/// (ignoring ASCII case) replaces the earlier one in its place; nullptr is
/// ignored. The registry keeps the pointer: componentClass must live as long
/// as the program (ClassOf gives such one). GUI thread only.
void RegisterClass(const TComponentClass* componentClass);
/// The registered class with this name (without namespace, ignoring ASCII
/// case); nullptr for none.
const TComponentClass* FindClass(const String& name);
/// Every registered class, in the order they were first registered.
std::vector<const TComponentClass*> RegisteredClasses();

/// The TComponentClass of T, made once and kept for the program's life. T
/// needs Q_OBJECT and a constructor taking the owner.
template <typename T>
const TComponentClass* ClassOf() {
    static const TComponentClass info{&T::staticMetaObject,
                                      [](TComponent* owner) -> TComponent* { return new T(owner); }};
    return &info;
}

/// The class name without namespace: "TCorvane" for untCorvane::TCorvane.
/// Empty for nullptr.
String ClassNameOf(const QMetaObject* meta);
/// The name of a registered class, without namespace.
inline String ClassNameOf(const TComponentClass* c) { return ClassNameOf(c->Meta); }

}  // namespace vcl

Q_DECLARE_METATYPE(vcl::TNotifyEvent)
Q_DECLARE_METATYPE(vcl::TObject*)
