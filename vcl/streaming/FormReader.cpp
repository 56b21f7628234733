/*
 * Turns a parsed object tree into live components under a root. The text is parsed in full first;
 * then one pass creates or finds the components, names and parents them and writes their
 * properties, and a last pass sets the references between them. A component gets its parent before
 * its properties, and its properties before the objects nested in it are read. The kind of the
 * target property decides how a value is converted, so one literal may suit one property and be
 * refused by another. References wait in a list shared by the whole read, because a name may
 * belong to an object further down the text.
 */
#include "vcl/streaming/FormReader.h"

#include <QPointer>

#include <cstdint>
#include <limits>
#include <vector>

#include "vcl/controls/Controls.h"
#include "vcl/controls/ExtCtrls.h"
#include "vcl/controls/Menus.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/streaming/FormParser.h"
#include "vcl/streaming/TypInfo.h"

namespace vcl {

namespace {

using formtext::LineSuffix;
using formtext::ObjectNode;
using formtext::Property;
using formtext::Value;

// Applies a parsed description (vcl/streaming/FormParser.h) to the component tree.

String ComponentLabel(const TComponent* component) {
    // An unnamed component is labelled by its class, so an error message can still say where it
    // arose.
    if (!component) return "";
    return component->Name().empty() ? component->ClassName() : component->Name();
}

// Where a property path ends. Callers must test `property` for validity before using it: an
// invalid one means that the path led nowhere.
struct PropertyTarget {
    void* instance = nullptr;
    // Set once the path has stepped into a nested object, which is read and written as a gadget
    // and not as a QObject.
    bool gadget = false;
    QMetaProperty property;
};

// Holds the state of one read: the root, which is passed as owner to each component created here,
// and the references still to be set. ReadChild recurses through the nested objects and
// SetProperty queues references, which ResolveFixups sets when the recursion is done.
class Loader {
public:
    explicit Loader(TComponent* root) : FRoot(root) {}

    void Load(const ObjectNode& node) {
        FRoot->BeginLoading();
        try {
            // A root that has a name already keeps it, whatever the description says.
            if (FRoot->Name().empty() && !node.name.empty()) SetUniqueName(FRoot, node.name, node.line);
            ReadProperties(node, FRoot);
            for (const ObjectNode& child : node.children) ReadChild(child, FRoot);
            // Must follow the loop over the children: only then does each component that a
            // reference may name exist. It also runs before EndLoading, so references are set
            // while the root is still loading.
            ResolveFixups();
        } catch (...) {
            FFixups.clear();
            // Whatever was read stays with the root, consistent: out of the
            // loading state and laid out.
            try {
                // An error raised here is swallowed so that the rethrow below reports the first
                // failure, the one that explains the rest.
                FRoot->EndLoading();
            } catch (...) {
            }
            throw;
        }
        // Outside the try block on purpose: if this call throws, the handler above does not run
        // EndLoading a second time.
        FRoot->EndLoading();
    }

private:
    // A reference read but not yet set. It keeps the path as text and not a pointer to the nested
    // object, so the place to write is looked up afresh when the reference is set.
    struct Fixup {
        // Becomes null if the component is destroyed before the references are set, and
        // ResolveFixups then skips the entry.
        QPointer<TComponent> instance;
        String path;
        String target;
        int line;
    };

    // The callers rely on this not returning: Resolve, for one, uses a nested pointer straight
    // after the null test that ends here.
    [[noreturn]] void PropertyError(const TComponent* instance, const String& path, const String& message, int line) {
        throw EReadError("Error reading " + ComponentLabel(instance) + "." + path + ": " + message + LineSuffix(line));
    }
    [[noreturn]] void ComponentError(const String& name, const String& message, int line) {
        throw EReadError("Error reading " + name + ": " + message + LineSuffix(line));
    }

    // Tries the plain name, then adds _1, _2 and so on until the owner has no other component of
    // that name. With Form1 and Form1_1 taken, the result is Form1_2. A component without an owner
    // has nothing to clash with and takes the name as it is.
    void SetUniqueName(TComponent* component, const String& name, int line) {
        TComponent* owner = component->Owner();
        String candidate = name;
        // A second form of the same class gets Form1_1, as in the VCL.
        for (int i = 1; owner && owner->FindComponent(candidate) && owner->FindComponent(candidate) != component; ++i)
            candidate = name + "_" + IntToStr(i);
        // SetName may refuse a name; the error is raised again as an EReadError that carries the
        // line.
        try {
            component->SetName(candidate);
        } catch (const std::exception& e) {
            ComponentError(name, e.what(), line);
        }
    }

    // Reads one nested object and, by recursion, those inside it. `nesting` is the component whose
    // block encloses this one; it decides the parent, while the owner of a new component is the
    // root at any depth.
    void ReadChild(const ObjectNode& node, TComponent* nesting) {
        TComponent* instance = nullptr;
        bool created = false;
        // For an existing component the class name in the text is not consulted; it matters only
        // when one has to be created.
        if (node.inherited && !node.name.empty()) instance = FRoot->FindComponent(node.name);
        if (!instance) {
            const TComponentClass* componentClass = FindClass(node.className);
            if (!componentClass) throw EClassNotFound("Class " + node.className + " not found" + LineSuffix(node.line));
            try {
                instance = componentClass->Create(FRoot);
            } catch (const std::exception& e) {
                ComponentError(node.name.empty() ? node.className : node.name, e.what(), node.line);
            }
            created = true;
        }
        // Tracks whether the component still exists, so the handler below does not delete it twice
        // if something destroyed it during the read.
        QPointer<TComponent> guard(instance);
        try {
            instance->BeginLoading();
            // A component that was found has its name already; only a new one is named.
            if (created && !node.name.empty()) {
                try {
                    instance->SetName(node.name);
                } catch (const std::exception& e) {
                    ComponentError(node.name, e.what(), node.line);
                }
            }
            SetField(node, instance);
            // Done before the properties are read, so their setters run with the parent in place.
            SetParentComponent(instance, nesting);
            ReadProperties(node, instance);
            for (const ObjectNode& child : node.children) ReadChild(child, instance);
        } catch (...) {
            // The component being read goes; those read before it stay.
            if (created && guard) delete guard.data();
            throw;
        }
    }

    // A control's parent is the windowed control it is nested in; a menu
    // entry joins the menu or entry it is nested in. Anything else has no
    // parent.
    static void SetParentComponent(TComponent* instance, TComponent* nesting) {
        // A control nested in something that is not a windowed control gets no parent here, and
        // the menu test below is not tried for it.
        if (auto* control = dynamic_cast<TControl*>(instance)) {
            if (auto* parent = dynamic_cast<TWinControl*>(nesting)) control->SetParent(parent);
            return;
        }
        if (auto* item = dynamic_cast<TMenuItem*>(instance)) {
            if (auto* menu = dynamic_cast<TPopupMenu*>(nesting))
                menu->Items()->Add(item);
            else if (auto* parentItem = dynamic_cast<TMenuItem*>(nesting))
                parentItem->Add(item);
        }
    }

    // The root's published field named after the component, if it has one.
    void SetField(const ObjectNode& node, TComponent* instance) {
        if (node.name.empty() || instance == FRoot) return;
        // The lookup uses the name from the text. No such property, or one that does not hold a
        // component, is no error: the field is optional.
        const QMetaProperty field = FindPublishedProperty(FRoot->metaObject(), node.name);
        if (!field.isValid() || PropKind(field) != TPropKind::Component) return;
        // The variant carries a plain QObject pointer, as in ResolveFixups, and WriteProperty
        // reports whether the field's own pointer type can take it.
        QObject* object = instance;
        if (!WriteProperty(field, FRoot, false, QVariant::fromValue(object)))
            PropertyError(FRoot, field.name(),
                          "Field " + String(field.name()) + " cannot hold a " + instance->ClassName(), node.line);
    }

    void ReadProperties(const ObjectNode& node, TComponent* instance) {
        for (const Property& property : node.properties) SetProperty(instance, property);
    }

    // Walks "Font.Name" down to the nested object that has the last part.
    PropertyTarget Resolve(TComponent* instance, const String& path, int line) {
        // For "Font.Name" the first turn finds Font on the component, steps into the object it
        // holds and goes on with that object's meta-object; the second finds Name there and
        // returns, as no dot is left. The result then has the font as instance and `gadget` set.
        PropertyTarget target{instance, false, {}};
        const QMetaObject* meta = instance->metaObject();
        size_t start = 0;
        for (;;) {
            const size_t dot = path.find('.', start);
            const String part = path.substr(start, dot == String::npos ? String::npos : dot - start);
            target.property = FindPublishedProperty(meta, part);
            if (!target.property.isValid()) return target;
            if (dot == String::npos) return target;
            if (PropKind(target.property) != TPropKind::Persistent) {
                // A dot after a property that has no nested object: the property is reset to
                // invalid, so SetProperty treats the whole path as one that does not exist.
                target.property = QMetaProperty();
                return target;
            }
            void* nested = NestedObject(ReadProperty(target.property, target.instance, target.gadget));
            if (!nested) PropertyError(instance, path, "Invalid property path", line);
            target.instance = nested;
            target.gadget = true;
            meta = target.property.metaType().metaObject();
            start = dot + 1;
        }
    }

    void SetProperty(TComponent* instance, const Property& property) {
        // Lists (string lists) and item collections are read and left out.
        if (property.value.kind == Value::Kind::List || property.value.kind == Value::Kind::Collection) return;
        // Comes after the test for lists and collections, so those are skipped even when the
        // property they name does not exist.
        const PropertyTarget target = Resolve(instance, property.name, property.line);
        if (!target.property.isValid()) {
            // Binary data for what this layer does not have (a glyph's
            // bitmap) is left out too.
            if (property.value.kind == Value::Kind::Binary) return;
            // Non-visual components carry their place on the design form
            // as Left and Top; a form at run time has no use for them.
            if (!dynamic_cast<TControl*>(instance) && property.value.kind == Value::Kind::Integer &&
                (SameText(property.name, "Left") || SameText(property.name, "Top")))
                return;
            PropertyError(instance, property.name, "Property " + property.name + " does not exist", property.line);
        }
        const TPropKind kind = PropKind(target.property);
        // A nested object cannot be assigned as a whole, only through its parts: "Font = x" fails
        // where "Font.Name = 'Arial'" works.
        if (kind == TPropKind::Persistent)
            PropertyError(instance, property.name, "Invalid property value", property.line);
        // Tested before references are queued, so a read-only reference property fails at once and
        // not at the end of the read.
        if (!target.property.isWritable())
            PropertyError(instance, property.name, "Property " + property.name + " is read-only", property.line);
        if (kind == TPropKind::Component) {
            if (property.value.kind != Value::Kind::Ident)
                PropertyError(instance, property.name, "Invalid property value", property.line);
            if (SameText(property.value.text, "nil")) {
                // A nil of the property's own type: Qt will not turn a nil
                // QObject* into one.
                Write(instance, target, QVariant(target.property.metaType()), property);
                return;
            }
            // References are set once every component of the tree exists.
            FFixups.push_back(Fixup{instance, property.name, property.value.text, property.line});
            return;
        }
        QVariant value;
        if (!Convert(kind, target.property, property.value, value))
            PropertyError(instance, property.name, ConvertError(kind, property.value), property.line);
        Write(instance, target, value, property);
    }

    // A setter can fail in two ways, by throwing or by WriteProperty returning false; both end as
    // an EReadError naming the property and its line. Of `property` only the name and the line are
    // used, which is why ResolveFixups can pass one without a value.
    void Write(TComponent* instance, const PropertyTarget& target, const QVariant& value, const Property& property) {
        bool written = false;
        try {
            written = WriteProperty(target.property, target.instance, target.gadget, value);
        } catch (const std::exception& e) {
            PropertyError(instance, property.name, e.what(), property.line);
        }
        if (!written) PropertyError(instance, property.name, "Invalid property value", property.line);
    }

    // An identifier given to an event can fail only because Bind did not accept it, so the message
    // names the method.
    String ConvertError(TPropKind kind, const Value& value) const {
        if (kind == TPropKind::Event && value.kind == Value::Kind::Ident) return "Method " + value.text + " not found";
        return "Invalid property value";
    }

    // Leaves `out` untouched when it returns false.
    static bool ToInteger(const Value& value, Integer& out) {
        if (value.kind != Value::Kind::Integer) return false;
        const Int64 v = value.integer;
        if (v >= std::numeric_limits<Integer>::min() && v <= std::numeric_limits<Integer>::max()) {
            out = static_cast<Integer>(v);
            return true;
        }
        // $80000005: a hexadecimal value fills the 32 bits, as colours do.
        if (value.hex && v >= 0 && v <= static_cast<Int64>(std::numeric_limits<std::uint32_t>::max())) {
            // $80000005 is 2147483653, above the Integer maximum of 2147483647; going through the
            // unsigned type keeps the bits and gives -2147483643. The same number written in
            // decimal is refused.
            out = static_cast<Integer>(static_cast<std::uint32_t>(v));
            return true;
        }
        return false;
    }

    // Builds in `out` a variant of the type the property expects. False means that the value does
    // not fit, and the caller then raises the error. Component references do not come through
    // here; SetProperty handles them first.
    bool Convert(TPropKind kind, const QMetaProperty& property, const Value& value, QVariant& out) const {
        switch (kind) {
            case TPropKind::Boolean:
                if (value.kind != Value::Kind::Ident) return false;
                if (SameText(value.text, "True")) {
                    out = QVariant(true);
                    return true;
                }
                if (SameText(value.text, "False")) {
                    out = QVariant(false);
                    return true;
                }
                return false;
            case TPropKind::Color:
                // An identifier must be a known colour name; any other value is read as an integer
                // by the next case, so $80000005 works for a colour too.
                if (value.kind == Value::Kind::Ident) {
                    TColor color = 0;
                    if (!IdentToColor(value.text, color)) return false;
                    out = QVariant(static_cast<int>(color));
                    return true;
                }
                [[fallthrough]];
            case TPropKind::Integer: {
                Integer v = 0;
                if (!ToInteger(value, v)) return false;
                out = QVariant(static_cast<int>(v));
                return true;
            }
            case TPropKind::Int64:
                if (value.kind != Value::Kind::Integer) return false;
                out = QVariant(static_cast<qlonglong>(value.integer));
                return true;
            case TPropKind::Float:
                // A whole number is accepted as well, since a float may be written without a
                // fraction: FormWriter stores 2.0 as 2.
                if (value.kind == Value::Kind::Integer)
                    out = QVariant(static_cast<double>(value.integer));
                else if (value.kind == Value::Kind::Float)
                    out = QVariant(value.real);
                else
                    return false;
                return true;
            case TPropKind::String:
                if (value.kind != Value::Kind::String) return false;
                out = QVariant::fromValue(value.text);
                return true;
            case TPropKind::Enumeration: {
                if (value.kind != Value::Kind::Ident) return false;
                // The keys are compared one by one with SameText because the match must ignore
                // case.
                const QMetaEnum e = property.enumerator();
                for (int i = 0; i < e.keyCount(); ++i)
                    if (SameText(e.key(i), value.text)) {
                        out = QVariant(e.value(i));
                        return true;
                    }
                return false;
            }
            case TPropKind::Set: {
                if (value.kind != Value::Kind::Set) return false;
                const TSetTypeInfo* info = FindSetType(property.metaType());
                // Builds the set as a mask with one bit per ordinal: names with ordinals 0 and 2
                // give 1 + 4 = 5. A repeated name sets the same bit again, an empty set stays 0,
                // and one unknown name refuses the whole value.
                std::uint64_t bits = 0;
                for (const String& name : value.names) {
                    bool found = false;
                    for (int i = 0; i < info->Enum.keyCount() && !found; ++i) {
                        const int ordinal = info->Enum.value(i);
                        // The mask has 64 bits, so a key outside 0 to 63 cannot be a member;
                        // shifting by such an ordinal would be undefined.
                        if (ordinal >= 0 && ordinal < 64 && SameText(info->Enum.key(i), name)) {
                            bits |= std::uint64_t{1} << ordinal;
                            found = true;
                        }
                    }
                    if (!found) return false;
                }
                out = QVariant(property.metaType());
                info->FromBits(out.data(), bits);
                return true;
            }
            case TPropKind::Event: {
                if (value.kind != Value::Kind::Ident) return false;
                // A default-constructed value of the event's type stands for nil; otherwise Bind
                // fills it in place from the root and the method name.
                out = QVariant(property.metaType());
                if (SameText(value.text, "nil")) return true;
                return FindEventType(property.metaType())->Bind(out.data(), FRoot, value.text);
            }
            case TPropKind::Binary:
                if (value.kind != Value::Kind::Binary) return false;
                out = QVariant(QByteArray(value.text.data(), static_cast<qsizetype>(value.text.size())));
                return true;
            case TPropKind::Unsupported:
            case TPropKind::Component:
            case TPropKind::Persistent:
                return false;
        }
        return false;
    }

    // Looks up a name as ValueText in FormWriter.cpp writes it: plain for the root and what it
    // owns, with a form name in front for anything else. Null when nothing matches.
    TComponent* FindReference(const String& name) const {
        const size_t dot = name.find('.');
        if (dot == String::npos) {
            if (SameText(name, FRoot->Name())) return FRoot;
            return FRoot->FindComponent(name);
        }
        // "Form2.Button1": a component of another form of the same owner.
        const String formName = name.substr(0, dot);
        const String componentName = name.substr(dot + 1);
        // The root is compared by name first, so its own name as prefix works even when it has no
        // owner to search.
        TComponent* form = SameText(formName, FRoot->Name()) ? FRoot
                           : FRoot->Owner()                  ? FRoot->Owner()->FindComponent(formName)
                                                             : nullptr;
        return form ? form->FindComponent(componentName) : nullptr;
    }

    void ResolveFixups() {
        // The list is taken out of the member first, so FFixups is empty again even if a reference
        // below raises an error.
        const std::vector<Fixup> fixups = std::move(FFixups);
        FFixups.clear();
        for (const Fixup& fixup : fixups) {
            if (!fixup.instance) continue;
            TComponent* instance = fixup.instance.data();
            TComponent* target = FindReference(fixup.target);
            if (!target) PropertyError(instance, fixup.path, "Component " + fixup.target + " not found", fixup.line);
            // The path was resolved and checked when the reference was queued; it is walked again
            // to reach the nested object as it is now.
            const PropertyTarget where = Resolve(instance, fixup.path, fixup.line);
            Property property;
            property.name = fixup.path;
            property.line = fixup.line;
            Write(instance, where, QVariant::fromValue(static_cast<QObject*>(target)), property);
        }
    }

    TComponent* FRoot;
    std::vector<Fixup> FFixups;
};

// The vcl layer's own classes that form descriptions name; the other units
// register theirs where they are defined.
const bool classesRegistered = [] {
    // Initialising a constant makes these calls run during static initialisation, so no set-up
    // function has to be called before the first read.
    RegisterClass(ClassOf<TPanel>());
    RegisterClass(ClassOf<TPopupMenu>());
    RegisterClass(ClassOf<TMenuItem>());
    return true;
}();

}  // namespace

void ReadComponentText(TComponent* root, const String& text) {
    if (!root) return;
    const formtext::ObjectNode node = formtext::Parse(text);
    // A new Loader for each read, so no pending reference carries over from one description to the
    // next.
    Loader(root).Load(node);
}

}  // namespace vcl
