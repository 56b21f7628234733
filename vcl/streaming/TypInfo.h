// TypInfo: what the form reader and writer know about published properties,
// taken from the meta-object system alone.
//
// A published property is a Q_PROPERTY declared from TComponent down (Qt's
// own objectName is not one). Its kind follows from its C++ type:
//   bool, int, qlonglong, double, vcl::String   plain values;
//   an int whose name is Color or ends in Color  a TColor, written as its
//                                                identifier (clBtnFace) when
//                                                it has one;
//   a Q_ENUM / Q_ENUM_NS type                    written by key name;
//   a registered set type (RegisterSetType)      written as [key, key];
//   a registered event type (RegisterEventType)  written as the name of the
//                                                root's published method;
//   a pointer to a TComponent-derived class      a reference, written as the
//                                                component's name;
//   a pointer to a Q_GADGET (TFont, ...)         a nested object, written as
//                                                Font.Name = ...;
//   QByteArray                                   binary data { hex }.
//
// Declared defaults and stored rules travel with the class as class info:
//   Q_CLASSINFO("default:BevelOuter", "bvRaised")  the default as written;
//   Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")  a Q_INVOKABLE bool
//       method of the class; or "nonempty", "true", "false".
// Qt's own STORED false is honoured as well.
#pragma once

#include <QMetaEnum>
#include <QMetaProperty>
#include <QMetaType>

#include <cstdint>
#include <utility>

#include "vcl/core/Classes.h"

namespace vcl {

enum class TPropKind {
    Unsupported,
    Boolean,
    Integer,
    Color,
    Int64,
    Float,
    String,
    Enumeration,
    Set,
    Event,
    Component,
    Persistent,
    Binary,
};

TPropKind PropKind(const QMetaProperty& property);

// A set type Set<E, N> published with the keys of the enumeration E.
struct TSetTypeInfo {
    QMetaEnum Enum;
    std::uint64_t (*ToBits)(const void* set);
    void (*FromBits)(void* set, std::uint64_t bits);
};

// An event type bound by name to a published method of the form.
struct TEventTypeInfo {
    // Binds `event` to root's method; false when root has no such method.
    bool (*Bind)(void* event, TComponent* root, const String& methodName);
    // The method's name, or empty when the event is unbound or bound in code.
    String (*MethodName)(const void* event);
    bool (*Assigned)(const void* event);
};

void RegisterSetType(QMetaType type, const TSetTypeInfo& info);
void RegisterEventType(QMetaType type, const TEventTypeInfo& info);
const TSetTypeInfo* FindSetType(QMetaType type);
const TEventTypeInfo* FindEventType(QMetaType type);

// What the reader and writer need of Set<E, N>; E must be a Q_ENUM(_NS).
template <typename S, typename E>
TSetTypeInfo SetTypeInfoOf() {
    return TSetTypeInfo{QMetaEnum::fromType<E>(),
                        [](const void* set) -> std::uint64_t { return static_cast<const S*>(set)->ToBits(); },
                        [](void* set, std::uint64_t bits) {
                            using Bits = decltype(std::declval<S>().ToBits());
                            *static_cast<S*>(set) = S::FromBits(static_cast<Bits>(bits));
                        }};
}

// What they need of an event type that has `static E ByName(TComponent*,
// const String&)`, `const String& MethodName() const` and `explicit
// operator bool`.
template <typename E>
TEventTypeInfo EventTypeInfoOf() {
    return TEventTypeInfo{[](void* event, TComponent* root, const String& name) {
                              E bound = E::ByName(root, name);
                              if (!bound) return false;
                              *static_cast<E*>(event) = bound;
                              return true;
                          },
                          [](const void* event) -> String { return static_cast<const E*>(event)->MethodName(); },
                          [](const void* event) { return static_cast<bool>(*static_cast<const E*>(event)); }};
}

// Registers a set or event type once, e.g. at namespace scope in the unit
// that declares it: `const bool registered = RegisterSetType<TFoos, TFoo>();`
template <typename S, typename E>
bool RegisterSetType() {
    RegisterSetType(QMetaType::fromType<S>(), SetTypeInfoOf<S, E>());
    return true;
}
template <typename E>
bool RegisterEventType() {
    RegisterEventType(QMetaType::fromType<E>(), EventTypeInfoOf<E>());
    return true;
}

// The property of `meta` named `name`, compared without regard to case as
// the VCL compares names; QObject's own properties are not published.
// Invalid when there is none.
QMetaProperty FindPublishedProperty(const QMetaObject* meta, const String& name);

// The class info "default:<name>" of meta or its ancestors, or nullptr.
const char* DeclaredDefault(const QMetaObject* meta, const char* name);
// The class info "stored:<name>", or nullptr.
const char* StoredRule(const QMetaObject* meta, const char* name);

// Reads and writes a property of an instance that is a QObject when
// `gadget` is false, else a gadget of the property's class.
QVariant ReadProperty(const QMetaProperty& property, const void* instance, bool gadget);
bool WriteProperty(const QMetaProperty& property, void* instance, bool gadget, const QVariant& value);

// The object a Persistent property's value points at (the TFont of "Font").
void* NestedObject(const QVariant& value);
// The component a Component property's value refers to, or nullptr.
TComponent* ComponentReference(const QVariant& value);

}  // namespace vcl
