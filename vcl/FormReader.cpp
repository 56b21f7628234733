/*
 * Parses the text form of a component description and applies it to an existing root component.
 * ReadComponentText runs two stages: Parser turns the text into a tree of ObjectNode, Property and
 * Value, then Loader walks that tree, creating or finding components and converting values to the
 * types of their published properties. References to other components are queued during the walk
 * and written at its end, while the root is still in its loading state. Syntax errors surface as
 * EParserError before the root is touched; errors while applying arrive with the component, the
 * property path and the source line in the message.
 */
#include "vcl/FormReader.h"

#include <QPointer>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/Menus.h"
#include "vcl/TypInfo.h"

namespace vcl {

namespace {

// Deeper than any form a designer makes, and shallow enough that the
// recursive reader stays far from the end of the stack.
constexpr int kMaxDepth = 128;

// Shared by parser and loader messages, so both stages report positions in the same wording.
String LineSuffix(int line) { return " on line " + IntToStr(line); }

// ---------------------------------------------------------------------------
// The description as text: a tree of objects with their properties. The
// whole text is parsed before anything is created, so a malformed text
// leaves nothing half made.

struct Value {
    // Records the syntax that was written, not the type of the property. Loader::Convert later
    // decides whether the two fit, so an Ident may become a Boolean, a colour, an enumeration
    // value or a method name.
    enum class Kind { Integer, Float, String, Ident, Set, List, Binary, Collection };
    Kind kind = Kind::Integer;
    Int64 integer = 0;
    bool hex = false;  // written with $: may fill all 32 bits of an Integer
    double real = 0.0;
    String text;                 // String, Ident; the bytes of Binary
    std::vector<String> names;   // Set
    std::vector<Value> items;    // List
    // Line of the value's first token, which for a continued string is the line of its first
    // piece.
    int line = 0;
};

// The name may be a dotted path such as Font.Name. It is kept as written and taken apart in
// Loader::Resolve.
struct Property {
    String name;
    Value value;
    int line = 0;
};

// One object block. Properties and children go into separate lists, each in source order, so how
// the two were interleaved in the text is lost; the loader applies a node's properties before its
// children.
struct ObjectNode {
    bool inherited = false;  // "inherited" or "inline": may name an existing component
    // Empty when the header gives a class alone, as in "object TPanel". Such a component is
    // created unnamed and gets no field in the root.
    String name;
    String className;
    int line = 0;
    std::vector<Property> properties;
    std::vector<ObjectNode> children;
};

// Plain ASCII ranges, independent of the locale. A byte of a UTF-8 sequence outside a quoted
// string therefore matches no token and ends in "Invalid character".
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Gives 0 to 15, or -1 for anything else; the scanners use the -1 both to end a number and to
// reject bad binary data.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Encodes one code point in one to four bytes. Code 233 ($E9) takes the second branch and becomes
// C3 A9; 8364 ($20AC) takes the third and becomes E2 82 AC. The range is not checked here:
// ScanString has already refused surrogates and codes above $10FFFF.
void AppendUtf8(String& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Recursive descent with one token of lookahead: FToken is the token not yet consumed, and Next
// replaces it. Each parse method starts with FToken on its first token and leaves it just past its
// last one. The text is held by reference, so it must outlive the parser.
class Parser {
public:
    explicit Parser(const String& text) : FText(text) {
        // Editors may put a byte order mark before the text.
        if (FText.compare(0, 3, "\xEF\xBB\xBF") == 0) FPos = 3;
        // Loads the first token, since the parse methods look at FToken before they advance. The
        // scan can throw, so a bad first character already fails in the constructor.
        Next();
    }

    ObjectNode ParseRoot() {
        ObjectNode root = ParseObject(0);
        // One root object makes up the whole text. Anything but blanks after its "end" is an
        // error, not ignored.
        if (FToken.kind != Tok::End) Error("End of file expected");
        return root;
    }

private:
    enum class Tok { End, Ident, Integer, Float, String, Binary, Symbol };
    struct Token {
        Tok kind = Tok::End;
        String text;
        Int64 integer = 0;
        bool hex = false;
        double real = 0.0;
        char symbol = 0;
        int line = 1;
    };

    // Reports the line of the current token. The scanners use ErrorAt instead and pass the line
    // they are working on.
    [[noreturn]] void Error(const String& message) const { throw EParserError(message + LineSuffix(FToken.line)); }
    [[noreturn]] void ErrorAt(const String& message, int line) const {
        throw EParserError(message + LineSuffix(line));
    }

    bool AtEnd() const { return FPos >= FText.size(); }
    // Yields a zero character past the end. Zero is neither a digit nor an identifier character,
    // so callers can test what follows without a bounds check of their own.
    char Peek(size_t ahead = 0) const { return FPos + ahead < FText.size() ? FText[FPos + ahead] : '\0'; }

    void Next() {
        // Blanks and line breaks separate tokens; nothing else is skipped.
        while (!AtEnd()) {
            const char c = FText[FPos];
            if (c == '\n') {
                ++FLine;
                ++FPos;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++FPos;
            } else {
                break;
            }
        }
        // Starts from a fresh token so that no text, hex flag or number of the previous one
        // remains. At the end of the text this default, of kind End, is the result, with the last
        // line reached as its position.
        FToken = Token{};
        FToken.line = FLine;
        if (AtEnd()) return;
        const char c = FText[FPos];
        // The first character alone selects the scanner. A sign is not part of a number here: it
        // comes out as a symbol, and ParseValue joins it to the number that follows.
        if (IsIdentStart(c)) return ScanIdent();
        if (IsDigit(c) || c == '$') return ScanNumber();
        if (c == '\'' || c == '#') return ScanString();
        if (c == '{') return ScanBinary();
        switch (c) {
            case '=': case ':': case '[': case ']': case '(': case ')':
            case '<': case '>': case ',': case '+': case '-':
                FToken.kind = Tok::Symbol;
                FToken.symbol = c;
                ++FPos;
                return;
            default:
                ErrorAt("Invalid character", FLine);
        }
    }

    // Reads a dotted name as a single token, so "Font.Name" and "Form2.Button1" arrive whole. A
    // dot is taken only when a letter or underscore follows it; otherwise the identifier ends
    // before the dot.
    void ScanIdent() {
        const size_t start = FPos;
        while (!AtEnd()) {
            if (IsIdentChar(FText[FPos])) {
                ++FPos;
            } else if (FText[FPos] == '.' && IsIdentStart(Peek(1))) {
                // Steps over the dot and the character after it, which the condition has just
                // checked.
                FPos += 2;
            } else {
                break;
            }
        }
        FToken.kind = Tok::Ident;
        FToken.text = FText.substr(start, FPos - start);
    }

    // Scans an unsigned number: $ and hexadecimal digits, or decimal digits with an optional
    // fraction and exponent. A fraction or an exponent makes it a Float, so 10 is an Integer while
    // 1e1 is a Float.
    void ScanNumber() {
        const size_t start = FPos;
        if (FText[FPos] == '$') {
            ++FPos;
            std::uint64_t value = 0;
            int digits = 0;
            while (!AtEnd() && HexDigit(FText[FPos]) >= 0) {
                // Tests before shifting: once one of the top four bits is in use, another digit
                // would push it out of the 64 bits. Leading zeros do not count against the limit.
                if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) ErrorAt("Invalid number", FLine);
                value = (value << 4) | static_cast<std::uint64_t>(HexDigit(FText[FPos]));
                ++FPos;
                ++digits;
            }
            // A lone $ has no digits and is refused. The result must also fit the signed type, so
            // $7FFFFFFFFFFFFFFF is the largest value taken.
            if (digits == 0 || value > static_cast<std::uint64_t>(std::numeric_limits<Int64>::max()))
                ErrorAt("Invalid number", FLine);
            FToken.kind = Tok::Integer;
            FToken.integer = static_cast<Int64>(value);
            // Keeps the notation with the value, because ToInteger accepts a wider range for
            // hexadecimal than for decimal.
            FToken.hex = true;
            return;
        }
        while (!AtEnd() && IsDigit(FText[FPos])) ++FPos;
        bool real = false;
        if (Peek() == '.' && IsDigit(Peek(1))) {
            real = true;
            ++FPos;
            while (!AtEnd() && IsDigit(FText[FPos])) ++FPos;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            // Looks ahead with a separate position and moves FPos only once a digit is certain.
            // For "1e+" FPos stays on the e, and the check for a trailing identifier character
            // below reports the number as invalid.
            size_t p = FPos + 1;
            if (p < FText.size() && (FText[p] == '+' || FText[p] == '-')) ++p;
            if (p < FText.size() && IsDigit(FText[p])) {
                real = true;
                FPos = p;
                while (!AtEnd() && IsDigit(FText[FPos])) ++FPos;
            }
        }
        // Taken before the type letter is skipped, so strtod sees the digits of 1.5s without the
        // s.
        const String digits = FText.substr(start, FPos - start);
        // Delphi marks single, currency and date values with a letter.
        if (real && (Peek() == 's' || Peek() == 'S' || Peek() == 'c' || Peek() == 'C' || Peek() == 'd' || Peek() == 'D') &&
            !IsIdentChar(Peek(1)))
            ++FPos;
        // A number must not run into a name: 12abc is an error rather than the number 12 followed
        // by abc. An integer with a type letter, such as 12d, is refused here too, as the letter
        // is skipped for real numbers alone.
        if (IsIdentChar(Peek())) ErrorAt("Invalid number", FLine);
        if (real) {
            // strtod sets errno on a range error but does not reset it on success, so an old value
            // has to be cleared first.
            errno = 0;
            char* end = nullptr;
            const double value = std::strtod(digits.c_str(), &end);
            if (errno == ERANGE || !std::isfinite(value) || end != digits.c_str() + digits.size())
                ErrorAt("Invalid number", FLine);
            FToken.kind = Tok::Float;
            FToken.real = value;
            return;
        }
        Int64 value = 0;
        for (char d : digits) {
            // Rearranged so that the test itself cannot overflow. With 922337203685477580 read so
            // far, a further 7 gives exactly the Int64 maximum and passes, while an 8 lowers the
            // limit to ...579 and is refused.
            if (value > (std::numeric_limits<Int64>::max() - (d - '0')) / 10) ErrorAt("Invalid number", FLine);
            value = value * 10 + (d - '0');
        }
        FToken.kind = Tok::Integer;
        FToken.integer = value;
    }

    // One string token: quoted runs and #n character codes with nothing
    // between them.
    void ScanString() {
        // Collects all the runs of the token: 'a'#13#10'b' becomes four characters, a, carriage
        // return, line feed, b.
        String text;
        while (!AtEnd() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
            if (FText[FPos] == '\'') {
                ++FPos;
                for (;;) {
                    // A quoted run may not cross a line break. Longer text is written as several
                    // strings joined by +, which ParseValue puts together.
                    if (AtEnd() || FText[FPos] == '\n' || FText[FPos] == '\r') ErrorAt("Unterminated string", FLine);
                    const char c = FText[FPos++];
                    if (c == '\'') {
                        // A doubled quote stands for one quote inside the run: 'It''s' gives It's.
                        // At the end of the text Peek returns zero, so a closing quote there ends
                        // the run normally.
                        if (Peek() != '\'') break;
                        ++FPos;
                    }
                    text += c;
                }
            } else {
                ++FPos;
                std::uint32_t code = 0;
                int digits = 0;
                while (!AtEnd() && IsDigit(FText[FPos])) {
                    // At most seven digits keeps the code below ten million, far from overflowing
                    // 32 bits; the exact range is tested after the loop. Leading zeros count as
                    // digits here.
                    if (++digits > 7) ErrorAt("Invalid string constant", FLine);
                    code = code * 10 + static_cast<std::uint32_t>(FText[FPos] - '0');
                    ++FPos;
                }
                // Refuses a bare #, codes beyond the end of Unicode, and surrogate halves, which
                // have no valid UTF-8 form.
                if (digits == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    ErrorAt("Invalid string constant", FLine);
                AppendUtf8(text, code);
            }
        }
        FToken.kind = Tok::String;
        FToken.text = std::move(text);
    }

    // Decodes pairs of hexadecimal digits between braces, high digit first: {0A fF} gives the two
    // bytes 0A and FF. Blanks and line breaks are skipped even inside a pair, and {} gives an
    // empty value.
    void ScanBinary() {
        // The block may span many lines. The opening line is kept for the token and for errors
        // about the block as a whole, while a bad character is reported on its own line.
        const int line = FLine;
        ++FPos;
        String bytes;
        // The pending first digit of a pair, or -1 when the next digit starts a new byte.
        int high = -1;
        for (;;) {
            if (AtEnd()) ErrorAt("Invalid binary value", line);
            const char c = FText[FPos++];
            if (c == '}') break;
            if (c == '\n') {
                // Line breaks inside the block are consumed here, not in Next, so they must be
                // counted here or later messages would give too low a line.
                ++FLine;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r') continue;
            const int digit = HexDigit(c);
            if (digit < 0) ErrorAt("Invalid binary value", FLine);
            if (high < 0) {
                high = digit;
            } else {
                bytes += static_cast<char>((high << 4) | digit);
                high = -1;
            }
        }
        // An odd number of digits leaves half a byte pending, and the block is refused rather than
        // padded.
        if (high >= 0) ErrorAt("Invalid binary value", line);
        FToken.kind = Tok::Binary;
        FToken.text = std::move(bytes);
        FToken.line = line;
    }

    bool IsSymbol(char c) const { return FToken.kind == Tok::Symbol && FToken.symbol == c; }
    // Keywords are ordinary identifiers to the scanner and are recognised where the grammar allows
    // them. A quoted 'end' is a String token and does not match.
    bool IsKeyword(const char* word) const { return FToken.kind == Tok::Ident && SameText(FToken.text, word); }
    void Expect(char c) {
        if (!IsSymbol(c)) Error(String("'") + c + "' expected");
        Next();
    }
    // For object names, class names and set members, which must be single words; the scanner
    // delivers dotted names as one Ident, so the dot has to be refused here.
    String ExpectName() {
        if (FToken.kind != Tok::Ident || FToken.text.find('.') != String::npos) Error("Identifier expected");
        String name = FToken.text;
        Next();
        return name;
    }
    // Objects and values share one depth count, handed down by ParseObject and ParseValue, so
    // mixing nested objects with nested lists cannot get past the limit. The root is depth 0.
    void CheckDepth(int depth) const {
        if (depth > kMaxDepth) Error("Form description nested too deeply");
    }
    // "[n]" after an object or item header: the designer's creation order.
    void SkipIndex() {
        if (!IsSymbol('[')) return;
        Next();
        // The index must be a plain integer, and its value is dropped: components are created in
        // the order of the text.
        if (FToken.kind != Tok::Integer) Error("Number expected");
        Next();
        Expect(']');
    }

    // Parses a header, then properties and nested objects in whatever order they come, up to the
    // matching "end". The node is returned by value and becomes part of its parent's list.
    ObjectNode ParseObject(int depth) {
        CheckDepth(depth);
        ObjectNode node;
        node.line = FToken.line;
        if (IsKeyword("object")) {
            node.inherited = false;
        } else if (IsKeyword("inherited") || IsKeyword("inline")) {
            node.inherited = true;
        } else {
            Error("'object' expected");
        }
        Next();
        // Whether the first name is the component's or the class's is known only after the next
        // token: a colon follows in "Button1: TButton", none in "TPanel".
        String first = ExpectName();
        if (IsSymbol(':')) {
            Next();
            node.name = std::move(first);
            node.className = ExpectName();
        } else {
            node.className = std::move(first);
        }
        SkipIndex();
        for (;;) {
            // Tested first in each round, so a text that breaks off inside an object reports the
            // missing "end" instead of a missing identifier.
            if (FToken.kind == Tok::End) Error("'end' expected");
            if (IsKeyword("end")) {
                Next();
                return node;
            }
            // These words start a nested object wherever a property name could stand, so a
            // property cannot have one of them as its whole name.
            if (IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline")) {
                node.children.push_back(ParseObject(depth + 1));
                continue;
            }
            if (FToken.kind != Tok::Ident) Error("Identifier expected");
            Property property;
            property.name = FToken.text;
            property.line = FToken.line;
            Next();
            Expect('=');
            property.value = ParseValue(depth + 1);
            node.properties.push_back(std::move(property));
        }
    }

    // Reads one value of any kind, recursing for list elements and for the properties of
    // collection items. The switch handles values that begin with a token of their own kind; those
    // that begin with a symbol are handled after it.
    Value ParseValue(int depth) {
        CheckDepth(depth);
        Value value;
        value.line = FToken.line;
        switch (FToken.kind) {
            case Tok::Integer:
                value.kind = Value::Kind::Integer;
                value.integer = FToken.integer;
                value.hex = FToken.hex;
                Next();
                return value;
            case Tok::Float:
                value.kind = Value::Kind::Float;
                value.real = FToken.real;
                Next();
                return value;
            case Tok::Ident:
                value.kind = Value::Kind::Ident;
                value.text = FToken.text;
                Next();
                return value;
            case Tok::String:
                value.kind = Value::Kind::String;
                value.text = FToken.text;
                Next();
                // Long strings continue on the next line after a '+'.
                while (IsSymbol('+')) {
                    Next();
                    if (FToken.kind != Tok::String) Error("String expected");
                    value.text += FToken.text;
                    Next();
                }
                return value;
            case Tok::Binary:
                value.kind = Value::Kind::Binary;
                value.text = FToken.text;
                Next();
                return value;
            case Tok::Symbol:
                break;
            case Tok::End:
                Error("Property value expected");
        }
        if (IsSymbol('-') || IsSymbol('+')) {
            const bool negative = FToken.symbol == '-';
            Next();
            if (FToken.kind == Tok::Integer) {
                value.kind = Value::Kind::Integer;
                // Negation cannot overflow, as the scanner yields only values from 0 to the Int64
                // maximum.
                value.integer = negative ? -FToken.integer : FToken.integer;
                value.hex = FToken.hex;
            } else if (FToken.kind == Tok::Float) {
                value.kind = Value::Kind::Float;
                value.real = negative ? -FToken.real : FToken.real;
            } else {
                Error("Number expected");
            }
            Next();
            return value;
        }
        if (IsSymbol('[')) {
            value.kind = Value::Kind::Set;
            Next();
            // The empty set is handled apart, because the loop below requires a name after the
            // bracket and after each comma.
            if (IsSymbol(']')) {
                Next();
                return value;
            }
            for (;;) {
                value.names.push_back(ExpectName());
                if (IsSymbol(',')) {
                    Next();
                    continue;
                }
                Expect(']');
                return value;
            }
        }
        if (IsSymbol('(')) {
            value.kind = Value::Kind::List;
            Next();
            while (!IsSymbol(')')) value.items.push_back(ParseValue(depth + 1));
            // List elements stand side by side without commas. If the text ends before the closing
            // bracket, ParseValue throws on the End token, so the loop above cannot run on.
            Next();
            return value;
        }
        if (IsSymbol('<')) {
            // Item collections are read for their syntax and left out.
            value.kind = Value::Kind::Collection;
            Next();
            while (!IsSymbol('>')) {
                if (!IsKeyword("item")) Error("'item' expected");
                Next();
                SkipIndex();
                // An item needs its own "end" before the next item or the closing >. Reaching the
                // end of the text fails the identifier test below, which ends the loop.
                while (!IsKeyword("end")) {
                    if (FToken.kind != Tok::Ident) Error("Identifier expected");
                    Next();
                    Expect('=');
                    // The value is parsed to move past it and check its syntax, and the result is
                    // dropped. The depth still grows, so nested collections count towards the
                    // limit.
                    ParseValue(depth + 1);
                }
                Next();
            }
            Next();
            return value;
        }
        Error("Property value expected");
    }

    // A reference, not a copy: ReadComponentText keeps the string alive while the parser exists.
    const String& FText;
    size_t FPos = 0;
    int FLine = 1;
    Token FToken;
};

// ---------------------------------------------------------------------------
// Applying the description to the component tree.

String ComponentLabel(const TComponent* component) {
    // Falls back to the class name so that messages about unnamed components still say what was
    // being read.
    if (!component) return "";
    return component->Name().empty() ? component->ClassName() : component->Name();
}

// Where a property path ends: the object that has the property, and the property itself. An
// invalid property means that the path names nothing published.
struct PropertyTarget {
    void* instance = nullptr;
    // False while instance is the component itself, true once the path has gone into a nested
    // object. ReadProperty and WriteProperty are told which of the two they have.
    bool gadget = false;
    QMetaProperty property;
};

// Applies one parsed tree to one root. New components are created with the root as argument, names
// are looked up in it and event methods are bound to it, however deep the nesting. A failed read
// removes the components being read at that moment and leaves the ones already finished.
class Loader {
public:
    explicit Loader(TComponent* root) : FRoot(root) {}

    // Order matters: name and properties of the root, then the children, then the queued
    // references, which may point to components that come later in the text. EndLoading is called
    // once on either way out.
    void Load(const ObjectNode& node) {
        FRoot->BeginLoading();
        try {
            // A root that already has a name keeps it, whatever the text says.
            if (FRoot->Name().empty() && !node.name.empty()) SetUniqueName(FRoot, node.name, node.line);
            ReadProperties(node, FRoot);
            for (const ObjectNode& child : node.children) ReadChild(child, FRoot);
            ResolveFixups();
        } catch (...) {
            // The queued references belong to a read that has failed, so they are dropped, not
            // written.
            FFixups.clear();
            // Whatever was read stays with the root, consistent: out of the
            // loading state and laid out.
            try {
                // An exception from here is swallowed so that the original error is the one that
                // reaches the caller.
                FRoot->EndLoading();
            } catch (...) {
            }
            throw;
        }
        FRoot->EndLoading();
    }

private:
    // A reference waiting for its target: path is the property to write, target the component name
    // as written in the text.
    struct Fixup {
        // Turns null when the component is deleted, which lets ResolveFixups skip it.
        QPointer<TComponent> instance;
        String path;
        String target;
        int line;
    };

    [[noreturn]] void PropertyError(const TComponent* instance, const String& path, const String& message, int line) {
        throw EReadError("Error reading " + ComponentLabel(instance) + "." + path + ": " + message + LineSuffix(line));
    }
    [[noreturn]] void ComponentError(const String& name, const String& message, int line) {
        throw EReadError("Error reading " + name + ": " + message + LineSuffix(line));
    }

    // Finding the component itself under the candidate name does not count as a clash. With Form1
    // and Form1_1 both taken in the owner, the loop stops at Form1_2; a root without an owner
    // takes the name unchanged.
    void SetUniqueName(TComponent* component, const String& name, int line) {
        TComponent* owner = component->Owner();
        String candidate = name;
        // A second form of the same class gets Form1_1, as in the VCL.
        for (int i = 1; owner && owner->FindComponent(candidate) && owner->FindComponent(candidate) != component; ++i)
            candidate = name + "_" + IntToStr(i);
        try {
            component->SetName(candidate);
        } catch (const std::exception& e) {
            // Rewraps a refusal by SetName so that the message gains the name and the source line.
            ComponentError(name, e.what(), line);
        }
    }

    // Reads one nested object and, by recursion, everything inside it. nesting is the component
    // whose block encloses this one; it decides the parent, while lookup and creation go through
    // the root.
    void ReadChild(const ObjectNode& node, TComponent* nesting) {
        TComponent* instance = nullptr;
        bool created = false;
        // An "inherited" or "inline" block first looks for a component the root already has and
        // then changes that one. If there is none, it is created from its class like a plain
        // "object".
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
        // Watches the component while its content is read. Should it be deleted along the way, the
        // guard turns null and the handler below does not delete it a second time.
        QPointer<TComponent> guard(instance);
        try {
            instance->BeginLoading();
            // A component that was found already has its name; only a new one is named here.
            if (created && !node.name.empty()) {
                try {
                    instance->SetName(node.name);
                } catch (const std::exception& e) {
                    ComponentError(node.name, e.what(), node.line);
                }
            }
            // Field and parent are set before the properties, so property setters run with the
            // component already in place. Nested objects come last and find their parent ready.
            SetField(node, instance);
            SetParentComponent(instance, nesting);
            ReadProperties(node, instance);
            for (const ObjectNode& child : node.children) ReadChild(child, instance);
        } catch (...) {
            // The component being read goes; those read before it stay.
            if (created && guard) delete guard.data();
            // Passing the error on lets each enclosing ReadChild remove its own new component too,
            // out to the direct child of the root.
            throw;
        }
    }

    // A control's parent is the windowed control it is nested in; a menu
    // entry joins the menu or entry it is nested in. Anything else has no
    // parent.
    static void SetParentComponent(TComponent* instance, TComponent* nesting) {
        // The return below ends the matter for controls: one nested in something that is not a
        // windowed control stays without a parent here, without an error.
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
        // Skips unnamed components, for which there is no field name to look for.
        if (node.name.empty() || instance == FRoot) return;
        const QMetaProperty field = FindPublishedProperty(FRoot->metaObject(), node.name);
        // Having no such field is normal, and so is a published property of that name and another
        // kind; both are passed over silently.
        if (!field.isValid() || PropKind(field) != TPropKind::Component) return;
        QObject* object = instance;
        // The value goes in as a plain QObject pointer, and the write fails when the component is
        // not of the field's class. That is reported, so a field declared with the wrong type
        // shows up while loading.
        if (!WriteProperty(field, FRoot, false, QVariant::fromValue(object)))
            PropertyError(FRoot, field.name(),
                          "Field " + String(field.name()) + " cannot hold a " + instance->ClassName(), node.line);
    }

    void ReadProperties(const ObjectNode& node, TComponent* instance) {
        for (const Property& property : node.properties) SetProperty(instance, property);
    }

    // Walks "Font.Name" down to the nested object that has the last part.
    PropertyTarget Resolve(TComponent* instance, const String& path, int line) {
        PropertyTarget target{instance, false, {}};
        // Describes the object reached so far. For "Font.Name" the first round finds Font in the
        // component's class, and the second looks for Name in the class of the nested object.
        const QMetaObject* meta = instance->metaObject();
        size_t start = 0;
        for (;;) {
            const size_t dot = path.find('.', start);
            const String part = path.substr(start, dot == String::npos ? String::npos : dot - start);
            target.property = FindPublishedProperty(meta, part);
            // An unknown part is not an error here. The caller gets an invalid property and
            // decides, since SetProperty tolerates some unknown names.
            if (!target.property.isValid()) return target;
            if (dot == String::npos) return target;
            if (PropKind(target.property) != TPropKind::Persistent) {
                // There is more path to follow but this property has no nested object, so the path
                // is marked as naming nothing.
                target.property = QMetaProperty();
                return target;
            }
            // Reads the current value to reach the nested object itself, so the later write
            // changes that object and not a copy of the path's first part.
            void* nested = NestedObject(ReadProperty(target.property, target.instance, target.gadget));
            if (!nested) PropertyError(instance, path, "Invalid property path", line);
            target.instance = nested;
            target.gadget = true;
            meta = target.property.metaType().metaObject();
            start = dot + 1;
        }
    }

    // Applies one property line: find the target, rule out what cannot be assigned, then queue a
    // component reference or convert and write the value. Anything that is neither applied nor
    // deliberately skipped throws.
    void SetProperty(TComponent* instance, const Property& property) {
        // Lists (string lists) and item collections are read and left out.
        if (property.value.kind == Value::Kind::List || property.value.kind == Value::Kind::Collection) return;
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
        // A nested object cannot be assigned as a whole; its parts have to be named, as in
        // Font.Name.
        if (kind == TPropKind::Persistent) PropertyError(instance, property.name, "Invalid property value", property.line);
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
        // A false result covers both a wrong kind of value and a name that was not found;
        // ConvertError picks the message.
        if (!Convert(kind, target.property, property.value, value))
            PropertyError(instance, property.name, ConvertError(kind, property.value), property.line);
        Write(instance, target, value, property);
    }

    // Turns both ways a write can fail, an exception from the setter and a false result, into one
    // kind of error that names the property and its line.
    void Write(TComponent* instance, const PropertyTarget& target, const QVariant& value, const Property& property) {
        bool written = false;
        try {
            written = WriteProperty(target.property, target.instance, target.gadget, value);
        } catch (const std::exception& e) {
            PropertyError(instance, property.name, e.what(), property.line);
        }
        if (!written) PropertyError(instance, property.name, "Invalid property value", property.line);
    }

    // Separates an unknown event handler from other mismatches, so the message can name the
    // missing method.
    String ConvertError(TPropKind kind, const Value& value) const {
        if (kind == TPropKind::Event && value.kind == Value::Kind::Ident)
            return "Method " + value.text + " not found";
        return "Invalid property value";
    }

    // Accepts the signed 32-bit range in either notation. Out is left alone when the result is
    // false.
    static bool ToInteger(const Value& value, Integer& out) {
        if (value.kind != Value::Kind::Integer) return false;
        const Int64 v = value.integer;
        if (v >= std::numeric_limits<Integer>::min() && v <= std::numeric_limits<Integer>::max()) {
            out = static_cast<Integer>(v);
            return true;
        }
        // $80000005: a hexadecimal value fills the 32 bits, as colours do.
        if (value.hex && v >= 0 && v <= static_cast<Int64>(std::numeric_limits<std::uint32_t>::max())) {
            // Keeps the bit pattern: $80000005 is 2147483653, too large for Integer, and becomes
            // -2147483643. The same number in decimal is refused, since only hexadecimal is read
            // as raw bits.
            out = static_cast<Integer>(static_cast<std::uint32_t>(v));
            return true;
        }
        return false;
    }

    // Builds a variant of the type the property kind needs, or returns false. It does no widening
    // beyond what is listed: an integer is accepted for a Float property, but a Float is not
    // accepted for an integer one.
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
                // A colour can be a name or a number. A name must be known to IdentToColor; a
                // number falls through to the Integer case and its 32-bit hexadecimal rule.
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
                // Compares the written name with each key of the enumeration and stores the value
                // of the match, not its position, as the two can differ.
                const QMetaEnum e = property.enumerator();
                for (int i = 0; i < e.keyCount(); ++i)
                    if (SameText(e.key(i), value.text)) {
                        out = QVariant(e.value(i));
                        return true;
                    }
                return false;
            }
            case TPropKind::Set: {
                // Each name sets the bit given by its ordinal, so members with ordinals 0 and 2
                // give 1 + 4 = 5, and a repeated name changes nothing. One unknown name rejects
                // the whole set.
                if (value.kind != Value::Kind::Set) return false;
                const TSetTypeInfo* info = FindSetType(property.metaType());
                std::uint64_t bits = 0;
                for (const String& name : value.names) {
                    bool found = false;
                    for (int i = 0; i < info->Enum.keyCount() && !found; ++i) {
                        const int ordinal = info->Enum.value(i);
                        // The bits are collected in 64, so a key outside 0 to 63 cannot be
                        // represented and is treated as not found; shifting by such an amount
                        // would be undefined.
                        if (ordinal >= 0 && ordinal < 64 && SameText(info->Enum.key(i), name)) {
                            bits |= std::uint64_t{1} << ordinal;
                            found = true;
                        }
                    }
                    if (!found) return false;
                }
                // Creates an empty value of the property's own set type first, since FromBits
                // fills in existing storage.
                out = QVariant(property.metaType());
                info->FromBits(out.data(), bits);
                return true;
            }
            case TPropKind::Event: {
                if (value.kind != Value::Kind::Ident) return false;
                // Starts as an unassigned event of the right type. A nil leaves it so, which
                // clears the handler; otherwise Bind looks the method up by name on the root, even
                // when the event belongs to a nested component.
                out = QVariant(property.metaType());
                if (SameText(value.text, "nil")) return true;
                return FindEventType(property.metaType())->Bind(out.data(), FRoot, value.text);
            }
            case TPropKind::Binary:
                if (value.kind != Value::Kind::Binary) return false;
                // The size is passed explicitly, as binary data may contain zero bytes.
                out = QVariant(QByteArray(value.text.data(), static_cast<qsizetype>(value.text.size())));
                return true;
            case TPropKind::Unsupported:
            case TPropKind::Component:
            case TPropKind::Persistent:
                return false;
        }
        return false;
    }

    // Looks up a name as written in the text. A plain name can be the root itself or a component
    // of it. Returns null when nothing matches, which the caller reports.
    TComponent* FindReference(const String& name) const {
        const size_t dot = name.find('.');
        if (dot == String::npos) {
            if (SameText(name, FRoot->Name())) return FRoot;
            return FRoot->FindComponent(name);
        }
        // "Form2.Button1": a component of another form of the same owner.
        const String formName = name.substr(0, dot);
        const String componentName = name.substr(dot + 1);
        // The root's own name is tried first, so a reference that spells out its own form works
        // even when the root has no owner.
        TComponent* form = SameText(formName, FRoot->Name()) ? FRoot
                           : FRoot->Owner()                  ? FRoot->Owner()->FindComponent(formName)
                                                             : nullptr;
        return form ? form->FindComponent(componentName) : nullptr;
    }

    // Runs after the whole tree has been read, so a control may refer to a menu that is described
    // further down. The first name that cannot be found ends it with an error; references written
    // before that stay set.
    void ResolveFixups() {
        // Takes the list over, which leaves FFixups empty even if one of the writes throws.
        const std::vector<Fixup> fixups = std::move(FFixups);
        FFixups.clear();
        for (const Fixup& fixup : fixups) {
            if (!fixup.instance) continue;
            TComponent* instance = fixup.instance.data();
            TComponent* target = FindReference(fixup.target);
            if (!target)
                PropertyError(instance, fixup.path, "Component " + fixup.target + " not found", fixup.line);
            // Walks the path afresh, because a nested object may have been replaced since the
            // reference was queued.
            const PropertyTarget where = Resolve(instance, fixup.path, fixup.line);
            Property property;
            property.name = fixup.path;
            property.line = fixup.line;
            // Write uses only the name and line of the Property, for its messages; its value stays
            // at the default.
            Write(instance, where, QVariant::fromValue(static_cast<QObject*>(target)), property);
        }
    }

    // Not owned: the loader deletes components it has created itself, but not the root.
    TComponent* FRoot;
    std::vector<Fixup> FFixups;
};

// The vcl layer's own classes that form descriptions name; the other units
// register theirs where they are defined.
const bool classesRegistered = [] {
    RegisterClass(ClassOf<TPanel>());
    RegisterClass(ClassOf<TPopupMenu>());
    RegisterClass(ClassOf<TMenuItem>());
    return true;
}();

}  // namespace

// A null root returns at once, without even checking the text. Otherwise parsing finishes first,
// so a syntax error leaves the root as it was, while an error in Load can leave it partly filled.
void ReadComponentText(TComponent* root, const String& text) {
    if (!root) return;
    Parser parser(text);
    const ObjectNode node = parser.ParseRoot();
    Loader(root).Load(node);
}

}  // namespace vcl
