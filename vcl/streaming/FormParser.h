// FormParser: a form description as text, parsed into a tree of objects
// and their properties.
#pragma once

#include <vector>

#include "vcl/core/SysUtils.h"

namespace vcl {

/// A text that is not a form description; the message ends in the line
/// (" on line 7").
class EParserError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace vcl

/// The parsed form of a form description, as the form reader applies it.
/// ReadComponentText (vcl/streaming/FormReader.h) describes the grammar.
namespace vcl::formtext {

/// One property value as the text wrote it.
struct Value {
    /// Which kind of value it is, and so which field holds it.
    enum class Kind {
        Integer,    ///< A whole number (-11, $00FFFF), in #integer.
        Float,      ///< A number with a fraction or an exponent (1.5, 2E3), in #real.
        String,     ///< Quoted text with `#n` codes, joined across "+", in #text (UTF-8).
        Ident,      ///< An identifier (True, alClient, a component or method name, nil), in #text.
        Set,        ///< [a, b], the names in #names.
        List,       ///< ( ... ), the values in #items.
        Binary,     ///< { hex }, the bytes in #text.
        Collection  ///< \< item ... end \>: checked for its syntax, nothing kept.
    };
    Kind kind = Kind::Integer;  ///< The kind of value.
    Int64 integer = 0;          ///< The value of an Integer, sign applied.
    /// True for an Integer written with "$": it may fill all 32 bits of an
    /// Integer property ($80000005 reads as a negative Integer).
    bool hex = false;
    double real = 0.0;          ///< The value of a Float, sign applied.
    String text;                ///< The text of a String or an Ident; the bytes of a Binary.
    std::vector<String> names;  ///< The names of a Set, in the order written.
    std::vector<Value> items;   ///< The values of a List, in the order written.
    int line = 0;               ///< The line the value starts on, from 1.
};

/// One "name = value" line of an object.
struct Property {
    String name;   ///< The property's name or path ("Font.Name"), as written.
    Value value;   ///< Its value.
    int line = 0;  ///< The line it is on, from 1.
};

/// One object ... end block: a component and what it holds.
struct ObjectNode {
    /// True for "inherited" or "inline": the block may name a component
    /// that exists already.
    bool inherited = false;
    String name;                       ///< The component's name; empty when the header gives only a class.
    String className;                  ///< The class name, as written.
    int line = 0;                      ///< The line of the header, from 1.
    std::vector<Property> properties;  ///< Its properties, in the order written.
    std::vector<ObjectNode> children;  ///< The objects nested in it, in the order written.
};

/// " on line 7": the end of every message about a place in the text.
String LineSuffix(int line);

/// Parses a whole description into its root object. EParserError, naming the
/// line, for a text that is not one (nesting deeper than 128 levels included).
///
/// The whole text is parsed before anything is created (ReadComponentText
/// then applies the tree to components), so a malformed text leaves nothing
/// half made. A UTF-8 byte order mark before the text is skipped; nothing
/// but blanks and line breaks may follow the root's "end".
ObjectNode Parse(const String& text);

}  // namespace vcl::formtext
