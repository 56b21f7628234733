#include "vcl/core/Classes.h"

#include <QMetaMethod>

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <typeinfo>

namespace vcl {

namespace {

// The class's name as its source spells it, without the namespace: the
// run-time type's name is the compiler's mangled form.
String TypeNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
    const String name = status == 0 && readable ? String(readable.get()) : String(type.name());
    const size_t scope = name.rfind("::");
    return scope == String::npos ? name : name.substr(scope + 2);
}

}  // namespace

void TPersistent::Assign(const TPersistent& source) {
    throw EConvertError("Cannot assign a " + TypeNameOf(typeid(source)) + " to a " + TypeNameOf(typeid(*this)));
}

// ---------------------------------------------------------------------------
// Events bound by name

TNotifyEvent TNotifyEvent::ByName(TComponent* target, const String& methodName) {
    TNotifyEvent event;
    if (!target || methodName.empty()) return event;
    const QMetaObject* meta = target->metaObject();
    // Matched by parameter type rather than by signature text, so a handler
    // declared as taking "TObject*" inside the namespace is found too.
    int index = -1;
    for (int i = meta->methodCount() - 1; i >= 0 && index < 0; --i) {
        const QMetaMethod m = meta->method(i);
        if (m.parameterCount() == 1 && m.name() == QByteArray::fromStdString(methodName) &&
            m.parameterMetaType(0) == QMetaType::fromType<TObject*>())
            index = i;
    }
    if (index < 0) return event;
    const QMetaMethod method = meta->method(index);
    event.FCall = [target, method](TObject* sender) {
        method.invoke(target, Qt::DirectConnection, Q_ARG(vcl::TObject*, sender));
    };
    event.FBinding = TEventBinding::Published(target, index);
    event.FMethodName = methodName;
    return event;
}

// ---------------------------------------------------------------------------
// TEventBinding

TEventBinding TEventBinding::Published(const QObject* target, int index) {
    TEventBinding binding;
    binding.FTarget = target;
    binding.FKind = &typeid(QMetaMethod);
    std::memcpy(binding.FMethod.data(), &index, sizeof(index));
    return binding;
}

TEventBinding TEventBinding::Callable() {
    TEventBinding binding;
    binding.FToken = std::make_shared<const char>('\0');
    binding.FTarget = binding.FToken.get();
    binding.FKind = &typeid(void);
    return binding;
}

bool TEventBinding::operator==(const TEventBinding& other) const {
    if (FTarget != other.FTarget || FMethod != other.FMethod) return false;
    if (!FKind || !other.FKind) return FKind == other.FKind;
    return *FKind == *other.FKind;
}

// ---------------------------------------------------------------------------
// TComponent

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    Destroying();
    // Everyone who asked is told before anything owned goes away, so no
    // one keeps a reference to this component.
    SendFreeNotifications();
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::SendFreeNotifications() {
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        other->RemoveFreeNotification(this);
        other->Notification(this, opRemove);
    }
}

void TComponent::Destroying() {
    if (FComponentState.Contains(csDestroying)) return;
    FComponentState.Include(csDestroying);
    for (TComponent* c : FComponents) c->Destroying();
    // The platform's object tree keeps the owned components in a list that
    // it searches from the front for each one that leaves it; they are
    // freed last first, so that would take time growing with the square of
    // their number. Taken out front first, each is found at once.
    for (TComponent* c : FComponents) c->QObject::setParent(nullptr);
}

void TComponent::DestroyComponents() {
    // Last first, as the VCL frees them; each is taken out of the list
    // before it is freed, so it does not call back into a half-gone owner.
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        FComponents.pop_back();
        c->FOwner = nullptr;
        c->QObject::setParent(nullptr);
        delete c;
    }
}

TComponent* TComponent::Components(Integer index) const {
    if (index < 0 || index >= ComponentCount()) return nullptr;
    return FComponents[static_cast<size_t>(index)];
}

TComponent* TComponent::FindComponent(const String& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->Name(), name)) return c;
    return nullptr;
}

void TComponent::SetName(const String& name) {
    if (name == FName) return;
    if (FOwner && !name.empty()) {
        TComponent* existing = FOwner->FindComponent(name);
        if (existing && existing != this) throw EComponentError("A component named " + name + " already exists");
    }
    FName = name;
    setObjectName(QString::fromStdString(name));
}

void TComponent::SetDesigning(bool designing) {
    if (designing)
        FComponentState.Include(csDesigning);
    else
        FComponentState.Exclude(csDesigning);
    for (TComponent* c : FComponents) c->SetDesigning(designing);
}

void TComponent::InsertComponent(TComponent* component) {
    if (!component || component->FOwner == this) return;
    if (component->FOwner) component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    component->FOwner = this;
    component->QObject::setParent(this);
    if (FComponentState.Contains(csDesigning)) component->SetDesigning(true);
    Notification(component, opInsert);
}

namespace {
// Components are freed last first, so the one to take out of a list is
// looked for from its end.
template <typename T>
typename std::vector<T*>::iterator FindFromEnd(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.rbegin(), list.rend(), item);
    return it == list.rend() ? list.end() : (it + 1).base();
}
}  // namespace

void TComponent::RemoveComponent(TComponent* component) {
    if (!component) return;
    auto it = FindFromEnd(FComponents, component);
    if (it == FComponents.end()) return;
    Notification(component, opRemove);
    // Notification may have changed the list; look again.
    it = FindFromEnd(FComponents, component);
    if (it != FComponents.end()) FComponents.erase(it);
    component->FOwner = nullptr;
    component->QObject::setParent(nullptr);
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
        FFreeNotifies.push_back(component);
    if (std::find(component->FFreeNotifies.begin(), component->FFreeNotifies.end(), this) ==
        component->FFreeNotifies.end())
        component->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component);
    if (it != FFreeNotifies.end()) FFreeNotifies.erase(it);
    // Both sides forget, as in the VCL: were only this side to forget, the
    // other would keep a pointer and call it once this component is freed.
    if (component && component != this) {
        auto& other = component->FFreeNotifies;
        auto jt = std::find(other.begin(), other.end(), this);
        if (jt != other.end()) other.erase(jt);
    }
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && component) RemoveFreeNotification(component);
    // The VCL passes every removal down the ownership tree, so owned
    // components drop their references too. Not while this component is
    // being destroyed: everything it owns goes with it, and telling each of
    // them about each of the others would make freeing many components take
    // time that grows with the square of their number. A component that
    // must hear of another's end on the way out asks for FreeNotification.
    if (operation == opRemove && !FComponentState.Contains(csDestroying)) {
        const std::vector<TComponent*> owned = FComponents;
        for (TComponent* c : owned)
            if (c != component) c->Notification(component, operation);
    }
}

String TComponent::ClassName() const { return ClassNameOf(metaObject()); }

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::BeginLoading() {
    FComponentState.Include(csLoading);
    for (TComponent* c : FComponents) c->BeginLoading();
}

void TComponent::EndLoading() {
    for (TComponent* c : FComponents) c->EndLoading();
    Loaded();
}

// ---------------------------------------------------------------------------
// Exceptions that escape platform callbacks

namespace {
TPlatformExceptionHandler platformExceptionHandler = nullptr;
}  // namespace

void SetPlatformExceptionHandler(TPlatformExceptionHandler handler) { platformExceptionHandler = handler; }

namespace {
thread_local int platformDepth = 0;
thread_local int handlerDepth = 0;
}  // namespace

TPlatformScope::TPlatformScope() noexcept : FSavedHandlerDepth(handlerDepth) {
    // A platform call inside a handler (a modal loop it runs) starts afresh.
    handlerDepth = 0;
    ++platformDepth;
}

TPlatformScope::~TPlatformScope() {
    --platformDepth;
    handlerDepth = FSavedHandlerDepth;
}

bool EnterHandler() noexcept { return handlerDepth++ == 0 && platformDepth > 0; }

void LeaveHandler() noexcept { --handlerDepth; }

void HandlePlatformException(const std::exception& e) noexcept {
    if (platformExceptionHandler) {
        platformExceptionHandler(e);
        return;
    }
    std::fprintf(stderr, "%s\n", e.what());
}

// ---------------------------------------------------------------------------
// Class registry

namespace {
std::vector<const TComponentClass*>& Registry() {
    static std::vector<const TComponentClass*> registry;
    return registry;
}
}  // namespace

String ClassNameOf(const QMetaObject* meta) {
    String name = meta ? meta->className() : "";
    const auto pos = name.rfind("::");
    return pos == String::npos ? name : name.substr(pos + 2);
}

void RegisterClass(const TComponentClass* componentClass) {
    if (!componentClass) return;
    auto& registry = Registry();
    const String name = ClassNameOf(componentClass);
    for (auto& existing : registry) {
        if (SameText(ClassNameOf(existing), name)) {
            existing = componentClass;
            return;
        }
    }
    registry.push_back(componentClass);
}

const TComponentClass* FindClass(const String& name) {
    for (const TComponentClass* c : Registry())
        if (SameText(ClassNameOf(c), name)) return c;
    return nullptr;
}

std::vector<const TComponentClass*> RegisteredClasses() { return Registry(); }

}  // namespace vcl
