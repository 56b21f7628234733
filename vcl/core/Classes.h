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

class TPersistent : public TObject {
public:
    // Copies the state of another object of a compatible class. The default
    // refuses, as the VCL's does, with "Cannot assign a X to a Y".
    virtual void Assign(const TPersistent& source);
};

class EComponentError : public Exception {
public:
    using Exception::Exception;
};

enum TComponentStateFlag { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = Set<TComponentStateFlag, 5>;

enum TOperation { opInsert, opRemove };

// The modifier keys and mouse buttons held during an input event.
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateFlag, 7>;

// Code that the platform calls back (a widget event, a timer tick, a
// signal) runs through PlatformCall: an exception that escapes it goes to the
// handler the application installs (the Forms unit shows its message and the
// program goes on, as the VCL does) instead of unwinding into the platform,
// which cannot take it. Calls from code are not wrapped: their exceptions
// reach their callers.
using TPlatformExceptionHandler = void (*)(const std::exception& e);
void SetPlatformExceptionHandler(TPlatformExceptionHandler handler);
void HandlePlatformException(const std::exception& e) noexcept;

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

// Marks where the platform calls in: the delivery of a widget's event to a
// control, and every event in a program whose application object Initialize
// made. Within it, the outermost event handler reached handles what escapes
// it, right there: the platform's own code between the call and the handler
// (a button's click signal, a timer) is never unwound through. Handlers that
// handlers call, and handlers called from code outside any platform call,
// let exceptions through to their callers.
class TPlatformScope {
public:
    TPlatformScope() noexcept;
    ~TPlatformScope();
    TPlatformScope(const TPlatformScope&) = delete;
    TPlatformScope& operator=(const TPlatformScope&) = delete;

private:
    int FSavedHandlerDepth;
};

// True when the handler being entered is the outermost one of a platform
// call; every EnterHandler is matched by a LeaveHandler.
bool EnterHandler() noexcept;
void LeaveHandler() noexcept;

// Runs an event handler; the event types call it.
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

// What an event is bound to, so that events compare as the VCL's method
// pointers do: equal when they call the same method of the same object.
// A method bound by pointer and one bound by name are told apart (the
// platform cannot say that a member pointer names a published method), and
// an event bound to any other callable equals only its own copies: two
// callables cannot be compared. Unbound events are equal.
class TEventBinding {
public:
    TEventBinding() = default;

    // `method` of `target`, bound by its member pointer.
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
    // The published method with meta-method index `index` of `target`.
    static TEventBinding Published(const QObject* target, int index);
    // A callable of its own: equal only to the copies of this binding.
    static TEventBinding Callable();

    bool operator==(const TEventBinding& other) const;

private:
    const void* FTarget = nullptr;
    const std::type_info* FKind = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> FMethod{};
    // Keeps a callable's identity alive while copies of it exist.
    std::shared_ptr<const char> FToken;
};

// An event taking the sender, like the VCL's TNotifyEvent method pointer.
// Bound in code to any callable, or by name to a published method of a
// component (the form reader does that); a handler bound by name remembers
// the name so that the form writer can store it again.
class TNotifyEvent {
public:
    TNotifyEvent() = default;
    TNotifyEvent(std::nullptr_t) {}
    template <typename C, typename M>
    TNotifyEvent(C* target, void (M::*method)(TObject*))
        : FCall([target, method](TObject* sender) { (target->*method)(sender); }),
          FBinding(TEventBinding::Method(target, method)) {}
    explicit TNotifyEvent(std::function<void(TObject*)> call)
        : FCall(std::move(call)), FBinding(FCall ? TEventBinding::Callable() : TEventBinding()) {}

    // Binds the published method `methodName` (a slot taking vcl::TObject*)
    // of target; an empty event when target has no such method.
    static TNotifyEvent ByName(TComponent* target, const String& methodName);

    void operator()(TObject* sender) const {
        if (FCall) InvokeHandler([&] { FCall(sender); });
    }
    explicit operator bool() const { return static_cast<bool>(FCall); }
    const String& MethodName() const { return FMethodName; }
    // The same method of the same object, or both unbound (see
    // TEventBinding).
    bool operator==(const TNotifyEvent& other) const { return FBinding == other.FBinding; }

private:
    std::function<void(TObject*)> FCall;
    TEventBinding FBinding;
    String FMethodName;
};

class TComponent;

// What the registry knows of a component class: its name, its published
// interface and its virtual constructor.
struct TComponentClass {
    const QMetaObject* Meta;
    TComponent* (*Create)(TComponent* owner);
};

class TComponent : public QObject, public TPersistent {
    Q_OBJECT
    Q_PROPERTY(vcl::String Name READ Name WRITE SetName)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default:Tag", "0")

public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    Integer ComponentCount() const { return static_cast<Integer>(FComponents.size()); }
    TComponent* Components(Integer index) const;
    TComponent* FindComponent(const String& name) const;

    const String& Name() const { return FName; }
    virtual void SetName(const String& name);
    Integer Tag() const { return FTag; }
    void SetTag(Integer tag) { FTag = tag; }

    TComponentState ComponentState() const { return FComponentState; }
    // Design state passes from an owner to everything it owns, as in the
    // designer, where a dropped component is in design state from its
    // constructor on.
    void SetDesigning(bool designing);

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    // After this, `component` is told (Notification with opRemove) when this
    // component is destroyed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // The class name without namespace, "TCorvane" for untCorvane::TCorvane.
    String ClassName() const;

    // Called by the form reader once every property of the tree is read.
    virtual void Loaded();
    void BeginLoading();
    void EndLoading();

protected:
    virtual void Notification(TComponent* component, TOperation operation);
    void Destroying();
    // Tells everyone who asked that this component goes (Notification with
    // opRemove); the destructor does it, and a class whose destructor must
    // be told about while the object is still whole calls it first.
    void SendFreeNotifications();
    void DestroyComponents();

private:
    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    String FName;
    Integer FTag = 0;
    TComponentState FComponentState;
};

// A reference to a component that reads nullptr once the component is
// freed. Code that runs a nested message loop (a modal form, a pop-up menu)
// holds one across it: meanwhile the program may free anything, the
// component that started the loop included.
template <typename T>
class TComponentRef {
public:
    explicit TComponentRef(T* component) : FComponent(component) {}
    T* Get() const { return static_cast<T*>(FComponent.data()); }
    explicit operator bool() const { return !FComponent.isNull(); }

private:
    QPointer<QObject> FComponent;
};

// The registry of component classes the form reader and the designer
// create by name.
void RegisterClass(const TComponentClass* componentClass);
const TComponentClass* FindClass(const String& name);
std::vector<const TComponentClass*> RegisteredClasses();

template <typename T>
const TComponentClass* ClassOf() {
    static const TComponentClass info{&T::staticMetaObject,
                                      [](TComponent* owner) -> TComponent* { return new T(owner); }};
    return &info;
}

// The class name without namespace: "TCorvane" for untCorvane::TCorvane.
String ClassNameOf(const QMetaObject* meta);
inline String ClassNameOf(const TComponentClass* c) { return ClassNameOf(c->Meta); }

}  // namespace vcl

Q_DECLARE_METATYPE(vcl::TNotifyEvent)
Q_DECLARE_METATYPE(vcl::TObject*)
