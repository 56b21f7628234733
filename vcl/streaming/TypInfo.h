// TypInfo: what the form reader and writer know about published properties,
// taken from the meta-object system alone.
#pragma once

#include <QMetaEnum>
#include <QMetaProperty>
#include <QMetaType>

#include <cstdint>
#include <utility>

#include "vcl/core/Classes.h"

namespace vcl {

/// The kind of a published property, which says how it is read and written.
///
/// A published property is a Q_PROPERTY declared from TComponent down (Qt's
/// own objectName is not one). Its kind follows from its C++ type:
/// @code{.unparsed}
///   bool, int, qlonglong, double, vcl::String   plain values;
///   an int whose name is Color or ends in Color  a TColor, written as its
///                                                identifier (clBtnFace) when
///                                                it has one;
///   a Q_ENUM / Q_ENUM_NS type                    written by key name;
///   a registered set type (RegisterSetType)      written as [key, key];
///   a registered event type (RegisterEventType)  written as the name of a
///                                                published method of the root;
///   a pointer to a TComponent-derived class      a reference, written as the
///                                                name of the component;
///   a pointer to a Q_GADGET (TFont, ...)         a nested object, written as
///                                                Font.Name = ...;
///   QByteArray                                   binary data { hex }.
/// @endcode
///
/// Declared defaults and stored rules travel with the class as class info:
/// - `Q_CLASSINFO("default:BevelOuter", "bvRaised")`: the default as written;
/// - `Q_CLASSINFO("stored:ShowHint", "IsShowHintStored")`: a Q_INVOKABLE bool
///   method of the class; or "nonempty", "true", "false".
///
/// Qt's own STORED false is honoured as well.
enum class TPropKind {
    Unsupported,  ///< Any other type (a Q_FLAG type among them): never written, refused when read.
    Boolean,      ///< bool: True or False.
    Integer,      ///< int: a 32-bit integer.
    Color,        ///< An int whose name ends in "Color" (case counts): a TColor.
    Int64,        ///< qlonglong: a 64-bit integer.
    Float,        ///< double or float.
    String,       ///< vcl::String: quoted text.
    Enumeration,  ///< A Q_ENUM or Q_ENUM_NS type, by key name.
    Set,          ///< A type registered with RegisterSetType: [key, key].
    Event,        ///< A type registered with RegisterEventType: a method name.
    Component,    ///< A pointer to a class derived from TComponent: a reference by name.
    Persistent,   ///< A pointer to a Q_GADGET: a nested object, by path.
    Binary,       ///< QByteArray: { hex }.
};

/// The kind of property (see TPropKind for the rules).
TPropKind PropKind(const QMetaProperty& property);

/// A set type Set\<E, N\> published with the keys of the enumeration E.
/// SetTypeInfoOf makes one.
struct TSetTypeInfo {
    QMetaEnum Enum;  ///< The enumeration whose keys name the members.
    /// The raw bits of the set at set (bit n for ordinal n).
    std::uint64_t (*ToBits)(const void* set);
    /// Sets the set at set from raw bits; bits above the set's size are
    /// dropped.
    void (*FromBits)(void* set, std::uint64_t bits);
};

/// An event type bound by name to a published method of the form.
/// EventTypeInfoOf makes one.
struct TEventTypeInfo {
    /// Binds `event` to root's method; false when root has no such method.
    bool (*Bind)(void* event, TComponent* root, const String& methodName);
    /// The method's name, or empty when the event is unbound or bound in code.
    String (*MethodName)(const void* event);
    /// True when the event at event has a handler.
    bool (*Assigned)(const void* event);
};

/// Makes type a set type for the reader and writer; registering a type
/// again replaces its info. TFontStyles is known from the start. Call it at
/// start-up (a namespace-scope initialiser), not from several threads.
void RegisterSetType(QMetaType type, const TSetTypeInfo& info);
/// Makes type an event type for the reader and writer; registering a type
/// again replaces its info. TNotifyEvent is known from the start.
void RegisterEventType(QMetaType type, const TEventTypeInfo& info);
/// The info registered for a set type, or nullptr. The pointer stays valid
/// for the program's life.
const TSetTypeInfo* FindSetType(QMetaType type);
/// The info registered for an event type, or nullptr. The pointer stays
/// valid for the program's life.
const TEventTypeInfo* FindEventType(QMetaType type);

/// What the reader and writer need of Set\<E, N\>; E must be a Q_ENUM(_NS).
/// @tparam S the set type, Set\<E, N\>.
/// @tparam E its enumeration; keys whose value is outside 0 .. 63 are
///   never members.
template <typename S, typename E>
TSetTypeInfo SetTypeInfoOf() {
    return TSetTypeInfo{QMetaEnum::fromType<E>(),
                        [](const void* set) -> std::uint64_t { return static_cast<const S*>(set)->ToBits(); },
                        [](void* set, std::uint64_t bits) {
                            using Bits = decltype(std::declval<S>().ToBits());
                            *static_cast<S*>(set) = S::FromBits(static_cast<Bits>(bits));
                        }};
}

/// What they need of an event type that has `static E ByName(TComponent*,
/// const String&)`, `const String& MethodName() const` and `explicit
/// operator bool`. Bind leaves the event as it was when root has no such
/// method.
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

/// Registers a set or event type once, e.g. at namespace scope in the unit
/// that declares it: `const bool registered = RegisterSetType<TFoos, TFoo>();`
/// Returns true, so that it can initialise such a constant.
template <typename S, typename E>
bool RegisterSetType() {
    RegisterSetType(QMetaType::fromType<S>(), SetTypeInfoOf<S, E>());
    return true;
}
/// Registers the event type E (see EventTypeInfoOf); returns true.
template <typename E>
bool RegisterEventType() {
    RegisterEventType(QMetaType::fromType<E>(), EventTypeInfoOf<E>());
    return true;
}

/// The property of `meta` named `name`, compared without regard to case as
/// the VCL compares names; QObject's own properties are not published.
/// Invalid when there is none.
///
/// A property a derived class declares again is found in the derived
/// class. Invalid too for a null meta or an empty name.
QMetaProperty FindPublishedProperty(const QMetaObject* meta, const String& name);

/// The class info `"default:<name>"` of meta or its ancestors, or nullptr.
/// The pointer is the meta-object's own, valid for the program's life.
const char* DeclaredDefault(const QMetaObject* meta, const char* name);
/// The class info `"stored:<name>"` of meta or its ancestors, or nullptr.
const char* StoredRule(const QMetaObject* meta, const char* name);

/// Reads and writes a property of an instance that is a QObject when
/// `gadget` is false, else a gadget of the property's class.
///
/// An invalid QVariant for a null instance.
QVariant ReadProperty(const QMetaProperty& property, const void* instance, bool gadget);
/// Writes value to the property (see ReadProperty); false when the
/// property refuses it (a type it cannot convert, no WRITE) or instance is
/// null. An exception the setter throws passes through.
bool WriteProperty(const QMetaProperty& property, void* instance, bool gadget, const QVariant& value);

/// The object a Persistent property's value points at (the TFont of "Font").
/// nullptr when value holds no pointer to a gadget or QObject.
void* NestedObject(const QVariant& value);
/// The component a Component property's value refers to, or nullptr.
TComponent* ComponentReference(const QVariant& value);

}  // namespace vcl
