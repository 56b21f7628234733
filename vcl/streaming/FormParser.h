// FormParser: a form description as text, parsed into a tree of objects
// and their properties. The whole text is parsed before anything is created
// (vcl/streaming/FormReader.cpp then applies the tree to components), so a malformed
// text leaves nothing half made. vcl/streaming/FormReader.h describes the grammar.
#pragma once

#include <vector>

#include "vcl/core/SysUtils.h"

namespace vcl {

// A text that is not a form description.
class EParserError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace vcl

namespace vcl::formtext {

struct Value {
    enum class Kind { Integer, Float, String, Ident, Set, List, Binary, Collection };
    Kind kind = Kind::Integer;
    Int64 integer = 0;
    bool hex = false;  // written with $: may fill all 32 bits of an Integer
    double real = 0.0;
    String text;                // String, Ident; the bytes of Binary
    std::vector<String> names;  // Set
    std::vector<Value> items;   // List
    int line = 0;
};

struct Property {
    String name;
    Value value;
    int line = 0;
};

struct ObjectNode {
    bool inherited = false;  // "inherited" or "inline": may name an existing component
    String name;
    String className;
    int line = 0;
    std::vector<Property> properties;
    std::vector<ObjectNode> children;
};

// " on line 7": the end of every message about a place in the text.
String LineSuffix(int line);

// Parses a whole description into its root object. EParserError, naming the
// line, for a text that is not one (nesting deeper than 128 levels included).
ObjectNode Parse(const String& text);

}  // namespace vcl::formtext
