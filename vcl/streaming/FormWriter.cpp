/*
 * Writes a component tree as form text by walking it depth first: header, properties, nested
 * objects, end. Nesting in the text follows parents and menus, while ownership by the root decides
 * whether a component is written at all. Each property passes a chain of tests, from its kind and
 * its stored rule to the comparison with its declared default, and what survives becomes one line.
 * Values are put in the forms that FormReader.cpp converts back, so a change to one side needs a
 * matching change to the other. The output grows in a single string.
 */
#include "vcl/streaming/FormWriter.h"

#include <QByteArray>
#include <QMetaMethod>

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "vcl/controls/Controls.h"
#include "vcl/controls/Menus.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/streaming/TypInfo.h"

namespace vcl {

namespace {

// As deep as the reader reads.
constexpr int kMaxDepth = 128;
// Nested objects inside nested objects: a font inside a font is no form.
constexpr int kMaxNesting = 8;

String Indent(int level) { return String(static_cast<size_t>(level) * 2, ' '); }

// Printable ASCII goes inside quotes (a quote doubled), control characters
// as #n codes between the quoted runs, and UTF-8 sequences as they are.
String QuotedString(const String& text) {
    // Without this an empty text would give no characters at all, since quotes are opened only by
    // a printable character.
    if (text.empty()) return "''";
    String out;
    bool quoted = false;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        // For a, byte 13, b the output grows from 'a to 'a' to 'a'#13 and ends as 'a'#13'b': a
        // code must stand outside the quotes, so an open run is closed first. Bytes from 128 up
        // are not matched, which keeps UTF-8 sequences whole.
        if (byte < 32 || byte == 127) {
            if (quoted) {
                out += '\'';
                quoted = false;
            }
            out += '#' + IntToStr(byte);
            continue;
        }
        if (!quoted) {
            out += '\'';
            quoted = true;
        }
        if (ch == '\'') out += '\'';
        out += ch;
    }
    if (quoted) out += '\'';
    return out;
}

// to_chars without a precision gives the shortest text that reads back as the same double, with a
// point in any locale: 0.1 stays 0.1, and 2.0 becomes 2. The buffer is far larger than the longest
// such text.
String FloatText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return String(buffer, result.ptr);
}

// The class info is looked up through the base classes too, so a class derived from a transient
// one is transient unless it declares otherwise.
bool TransientClass(const QMetaObject* meta) {
    const int index = meta->indexOfClassInfo("transient");
    return index >= 0 && SameText(meta->classInfo(index).value(), "true");
}

// Collects the text of one root. WriteObject recurses through Children, and WriteProperties
// recurses through nested objects such as fonts.
class Writer {
public:
    explicit Writer(TComponent* root) : FRoot(root) {}

    String Write() {
        WriteObject(FRoot, 0);
        // Moves the text out of the member, so a Writer is good for one call.
        return std::move(FOut);
    }

private:
    void Line(int level, const String& text) {
        FOut += Indent(level);
        FOut += text;
        FOut += '\n';
    }

    void WriteObject(TComponent* component, int level) {
        // Stops the recursion with an error; nothing is returned then, not even the part already
        // written.
        if (level > kMaxDepth) throw EWriteError("Form nested too deeply to be stored");
        const String header =
            component->Name().empty() ? component->ClassName() : component->Name() + ": " + component->ClassName();
        Line(level, "object " + header);
        WriteProperties(component, component->metaObject(), component, false, "", level + 1, 0);
        for (TComponent* child : Children(component)) WriteObject(child, level + 1);
        Line(level, "end");
    }

    // Only what the root itself owns is stored. A part that a control creates and owns for itself
    // is left out, as the control will create it again.
    bool Stored(TComponent* owner, TComponent* child) const {
        return child && child->Owner() == FRoot && child != owner && !TransientClass(child->metaObject());
    }

    std::vector<TComponent*> Children(TComponent* component) const {
        std::vector<TComponent*> children;
        if (auto* control = dynamic_cast<TWinControl*>(component))
            for (Integer i = 0; i < control->ControlCount(); ++i)
                if (Stored(component, control->Controls(i))) children.push_back(control->Controls(i));
        TMenuItem* entries = nullptr;
        if (auto* menu = dynamic_cast<TPopupMenu*>(component)) entries = menu->Items();
        if (auto* item = dynamic_cast<TMenuItem*>(component)) entries = item;
        if (entries)
            for (Integer i = 0; i < entries->Count(); ++i)
                if (Stored(component, entries->Items(i))) children.push_back(entries->Items(i));
        // The root also collects what has no place in a parent: controls are skipped here because
        // they are reached through their parent's list, and so are menu entries that have one.
        // Without these tests such components would be written twice.
        if (component == FRoot) {
            // Components without a parent of their own sit under the root.
            for (Integer i = 0; i < FRoot->ComponentCount(); ++i) {
                TComponent* owned = FRoot->Components(i);
                if (dynamic_cast<TControl*>(owned)) continue;
                if (auto* item = dynamic_cast<TMenuItem*>(owned); item && item->Parent()) continue;
                if (Stored(FRoot, owned)) children.push_back(owned);
            }
        }
        return children;
    }

    // Writes the properties of `instance`, which is the component itself or an object nested in
    // it. Nested ones keep the same indentation and lengthen the prefix: from Font the call goes
    // on with "Font." and writes lines such as "Font.Name = 'Arial'". `component` stays the same
    // throughout.
    void WriteProperties(TComponent* component, const QMetaObject* meta, void* instance, bool gadget,
                         const String& prefix, int level, int nesting) {
        // For a component, the properties of QObject itself, such as objectName, come first in the
        // index and are passed over. A gadget has no such base, so it starts at 0.
        const int first = gadget ? 0 : QObject::staticMetaObject.propertyCount();
        for (int i = first; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            const char* name = property.name();
            // A property a class declares again is written where it is
            // declared last.
            if (meta->indexOfProperty(name) != i) continue;
            // The name is the object's header.
            if (!gadget && std::strcmp(name, "Name") == 0) continue;
            const TPropKind kind = PropKind(property);
            if (kind == TPropKind::Unsupported) continue;
            // Tested before the value is read, and for nested objects too: a rule that says no for
            // Font drops all of its parts.
            if (!Stored(meta, instance, gadget, property)) continue;
            const QVariant value = ReadProperty(property, instance, gadget);
            if (kind == TPropKind::Persistent) {
                void* nested = NestedObject(value);
                // The depth limit also ends the walk if nested objects refer back to each other;
                // deeper ones are left out without an error.
                if (nested && nesting < kMaxNesting)
                    WriteProperties(component, property.metaType().metaObject(), nested, true, prefix + name + ".",
                                    level, nesting + 1);
                continue;
            }
            String text;
            if (!ValueText(kind, property, value, component, meta, text)) continue;
            if (const char* declared = DeclaredDefault(meta, name)) {
                // The default is compared in its written form, so that of a string has to be
                // declared with its quotes. Case counts for strings only: a default of "true"
                // matches True.
                const bool same = kind == TPropKind::String ? text == declared : SameText(text, declared);
                if (same) continue;
            }
            Line(level, prefix + name + " = " + text);
        }
    }

    // Decides by the property's STORED flag first, then by the rule declared for it: a fixed word,
    // or the name of a method without arguments that returns bool. No rule means stored.
    bool Stored(const QMetaObject* meta, void* instance, bool gadget, const QMetaProperty& property) const {
        if (!property.isStored()) return false;
        const char* rule = StoredRule(meta, property.name());
        if (!rule) return true;
        if (SameText(rule, "true")) return true;
        if (SameText(rule, "false")) return false;
        if (SameText(rule, "nonempty")) {
            const QVariant value = ReadProperty(property, instance, gadget);
            if (value.metaType() == QMetaType::fromType<String>()) return !value.value<String>().empty();
            return value.isValid();
        }
        const int index = meta->indexOfMethod((String(rule) + "()").c_str());
        // A rule that names no known method counts as stored, so a misspelt one writes too much
        // and loses nothing.
        if (index < 0) return true;
        const QMetaMethod method = meta->method(index);
        bool stored = true;
        if (gadget)
            method.invokeOnGadget(instance, Q_RETURN_ARG(bool, stored));
        else
            method.invoke(static_cast<QObject*>(instance), Qt::DirectConnection, Q_RETURN_ARG(bool, stored));
        return stored;
    }

    // The value as written; false when there is nothing to write.
    bool ValueText(TPropKind kind, const QMetaProperty& property, const QVariant& value, TComponent* component,
                   const QMetaObject* meta, String& text) const {
        // An empty value is normally left out, but where a default is declared it must be written:
        // leaving it out would mean the default and not empty.
        const bool hasDefault = DeclaredDefault(meta, property.name()) != nullptr;
        switch (kind) {
            case TPropKind::Boolean:
                text = value.toBool() ? "True" : "False";
                return true;
            case TPropKind::Color:
                // A colour without a name falls through and is written as a decimal number,
                // negative if its top bit is set, which ToInteger in the reader accepts.
                if (ColorToIdent(value.toInt(), text)) return true;
                [[fallthrough]];
            case TPropKind::Integer:
                text = IntToStr(value.toInt());
                return true;
            case TPropKind::Int64:
                text = IntToStr(value.toLongLong());
                return true;
            case TPropKind::Float: {
                const double v = value.toDouble();
                // Infinity and NaN have no number form in the text, so the property is left out.
                if (!std::isfinite(v)) return false;
                text = FloatText(v);
                return true;
            }
            case TPropKind::String: {
                const String s = value.value<String>();
                if (s.empty() && !hasDefault) return false;
                text = QuotedString(s);
                return true;
            }
            case TPropKind::Enumeration: {
                // A value without a key could not be read back.
                const char* key = property.enumerator().valueToKey(value.toInt());
                if (!key) return false;
                text = key;
                return true;
            }
            case TPropKind::Set: {
                const TSetTypeInfo* info = FindSetType(property.metaType());
                // The reverse of the reader's mask: 5 is bits 0 and 2, so the keys with those
                // ordinals are listed. An empty set gives [].
                const std::uint64_t bits = info->ToBits(value.constData());
                text = "[";
                for (int i = 0; i < info->Enum.keyCount(); ++i) {
                    const int ordinal = info->Enum.value(i);
                    if (ordinal < 0 || ordinal >= 64 || !(bits & (std::uint64_t{1} << ordinal))) continue;
                    // Longer than the opening bracket means that a name is there already and needs
                    // a comma after it.
                    if (text.size() > 1) text += ", ";
                    text += info->Enum.key(i);
                }
                text += "]";
                return true;
            }
            case TPropKind::Event: {
                const TEventTypeInfo* info = FindEventType(property.metaType());
                if (!info->Assigned(value.constData())) return false;
                text = info->MethodName(value.constData());
                return !text.empty();
            }
            case TPropKind::Component: {
                TComponent* target = ComponentReference(value);
                if (!target || target->Name().empty()) return false;
                // A form's published field holds its own child.
                if (target->Owner() == component && SameText(target->Name(), property.name())) return false;
                if (target == FRoot || target->Owner() == FRoot) {
                    text = target->Name();
                    return true;
                }
                // A component of another form is written as "Form2.Button1"; without a named owner
                // there is no text the reader could look up.
                if (!target->Owner() || target->Owner()->Name().empty()) return false;
                text = target->Owner()->Name() + "." + target->Name();
                return true;
            }
            case TPropKind::Binary: {
                const QByteArray bytes = value.toByteArray();
                if (bytes.isEmpty() && !hasDefault) return false;
                text = "{" + bytes.toHex().toUpper().toStdString() + "}";
                return true;
            }
            case TPropKind::Persistent:
            case TPropKind::Unsupported:
                return false;
        }
        return false;
    }

    TComponent* FRoot;
    String FOut;
};

}  // namespace

String WriteComponentText(TComponent* root) {
    if (!root) return "";
    return Writer(root).Write();
}

}  // namespace vcl
