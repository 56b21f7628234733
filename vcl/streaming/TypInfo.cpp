/*
 * Sorts published properties into kinds and gives the form reader and writer one way to reach
 * their values. PropKind works from a property's meta type and from two tables, filled by
 * registration, that hold the conversion functions of set and event types. A type must therefore
 * be registered before a property of that type is classified. ReadProperty yields a QVariant, from
 * which NestedObject or ComponentReference takes the pointer for the kinds that hold one.
 */
#include "vcl/streaming/TypInfo.h"

#include <QByteArray>

#include <cstring>
#include <deque>
#include <utility>

#include "vcl/graphics/Graphics.h"

namespace vcl {

namespace {

// A deque, so an entry found stays where it is when others are added.
template <typename Info>
struct TypeTable {
    std::deque<std::pair<QMetaType, Info>> entries;

    void Add(QMetaType type, const Info& info) {
        for (auto& e : entries)
            if (e.first == type) {
                // Overwriting in place keeps pointers already handed out by Find valid; they then
                // show the new info.
                e.second = info;
                return;
            }
        entries.emplace_back(type, info);
    }
    const Info* Find(QMetaType type) const {
        for (const auto& e : entries)
            if (e.first == type) return &e.second;
        return nullptr;
    }
};

TypeTable<TSetTypeInfo>& SetTypes() {
    // The vcl layer's own set types are known from the start, whatever the
    // order in which the units' static data is set up.
    static TypeTable<TSetTypeInfo> table = [] {
        TypeTable<TSetTypeInfo> t;
        t.Add(QMetaType::fromType<TFontStyles>(), SetTypeInfoOf<TFontStyles, TFontStyle>());
        return t;
    }();
    return table;
}

TypeTable<TEventTypeInfo>& EventTypes() {
    // The entry for TNotifyEvent is added while the table is being built, so it is there before
    // any other registration, and a later one for the same type replaces it.
    static TypeTable<TEventTypeInfo> table = [] {
        TypeTable<TEventTypeInfo> t;
        t.Add(QMetaType::fromType<TNotifyEvent>(), EventTypeInfoOf<TNotifyEvent>());
        return t;
    }();
    return table;
}

bool EndsWith(const char* text, const char* suffix) {
    const size_t n = std::strlen(text), m = std::strlen(suffix);
    // The length test comes first so that text + n - m cannot point before text. A text equal to
    // the suffix matches too.
    return n >= m && std::memcmp(text + n - m, suffix, m) == 0;
}

// Joins prefix and name into the key, so "default:" and "Caption" look up "default:Caption". Qt
// searches the class itself and then its ancestors, so a derived class can override an inherited
// entry. The returned text belongs to the meta-object and outlives the temporary key.
const char* ClassInfo(const QMetaObject* meta, const char* prefix, const char* name) {
    if (!meta || !name) return nullptr;
    const QByteArray key = QByteArray(prefix) + name;
    const int index = meta->indexOfClassInfo(key.constData());
    return index < 0 ? nullptr : meta->classInfo(index).value();
}

}  // namespace

void RegisterSetType(QMetaType type, const TSetTypeInfo& info) { SetTypes().Add(type, info); }
void RegisterEventType(QMetaType type, const TEventTypeInfo& info) { EventTypes().Add(type, info); }
const TSetTypeInfo* FindSetType(QMetaType type) { return SetTypes().Find(type); }
const TEventTypeInfo* FindEventType(QMetaType type) { return EventTypes().Find(type); }

TPropKind PropKind(const QMetaProperty& property) {
    const QMetaType type = property.metaType();
    switch (type.id()) {
        case QMetaType::Bool:
            return TPropKind::Boolean;
        case QMetaType::Int:
            // Only the name tells a colour from a number: "Color" and "BackColor" give Color,
            // while "Colors" and "color" give Integer.
            return EndsWith(property.name(), "Color") ? TPropKind::Color : TPropKind::Integer;
        case QMetaType::LongLong:
            return TPropKind::Int64;
        case QMetaType::Double:
        case QMetaType::Float:
            return TPropKind::Float;
        case QMetaType::QByteArray:
            return TPropKind::Binary;
        default:
            break;
    }
    if (type == QMetaType::fromType<String>()) return TPropKind::String;
    // Qt reports flag types as enum types as well, so they are ruled out here; one gets a kind
    // only if a table below knows it. A valid enumerator is required because values are written by
    // key.
    if (property.isEnumType() && !property.isFlagType() && property.enumerator().isValid())
        return TPropKind::Enumeration;
    if (FindSetType(type)) return TPropKind::Set;
    if (FindEventType(type)) return TPropKind::Event;
    // The class must derive from TComponent: a pointer to any other QObject class fails here, is
    // no gadget pointer either, and ends as Unsupported.
    if ((type.flags() & QMetaType::PointerToQObject) && type.metaObject() &&
        type.metaObject()->inherits(&TComponent::staticMetaObject))
        return TPropKind::Component;
    if ((type.flags() & QMetaType::PointerToGadget) && type.metaObject()) return TPropKind::Persistent;
    return TPropKind::Unsupported;
}

QMetaProperty FindPublishedProperty(const QMetaObject* meta, const String& name) {
    if (!meta || name.empty()) return {};
    // QObject's own properties (objectName) come first and are not published.
    const int first = meta->inherits(&QObject::staticMetaObject) ? QObject::staticMetaObject.propertyCount() : 0;
    // Qt numbers inherited properties before a class's own, so going backwards meets the most
    // derived declaration first. For a gadget first is 0, so all its properties are searched.
    for (int i = meta->propertyCount() - 1; i >= first; --i) {
        const QMetaProperty p = meta->property(i);
        if (SameText(p.name(), name)) return p;
    }
    return {};
}

const char* DeclaredDefault(const QMetaObject* meta, const char* name) { return ClassInfo(meta, "default:", name); }
const char* StoredRule(const QMetaObject* meta, const char* name) { return ClassInfo(meta, "stored:", name); }

QVariant ReadProperty(const QMetaProperty& property, const void* instance, bool gadget) {
    if (!instance) return {};
    // The cast from void* adjusts nothing, so for a QObject the caller must pass the address of
    // its QObject part. The gadget flag must match the instance, as nothing here can check it.
    return gadget ? property.readOnGadget(instance) : property.read(static_cast<const QObject*>(instance));
}

bool WriteProperty(const QMetaProperty& property, void* instance, bool gadget, const QVariant& value) {
    if (!instance) return false;
    return gadget ? property.writeOnGadget(instance, value) : property.write(static_cast<QObject*>(instance), value);
}

void* NestedObject(const QVariant& value) {
    // The flags prove that the variant stores a pointer, which the cast below depends on.
    if (!value.isValid() || !(value.metaType().flags() & (QMetaType::PointerToGadget | QMetaType::PointerToQObject)))
        return nullptr;
    // constData gives the address of the stored pointer, not of the object, hence the extra
    // dereference. A stored null comes back as nullptr.
    return *static_cast<void* const*>(value.constData());
}

TComponent* ComponentReference(const QVariant& value) {
    if (!value.isValid() || !(value.metaType().flags() & QMetaType::PointerToQObject)) return nullptr;
    QObject* object = *static_cast<QObject* const*>(value.constData());
    // Checks the object's actual class at run time, so a null pointer or an object that is not a
    // TComponent gives nullptr.
    return qobject_cast<TComponent*>(object);
}

}  // namespace vcl
