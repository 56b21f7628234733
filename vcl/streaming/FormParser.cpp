#include "vcl/streaming/FormParser.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <vector>

namespace vcl::formtext {

namespace {

// Deeper than any form a designer makes, and shallow enough that the
// recursive reader stays far from the end of the stack.
constexpr int kMaxDepth = 128;

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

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

class Parser {
public:
    explicit Parser(const String& text) : FText(text) {
        // Editors may put a byte order mark before the text.
        if (FText.compare(0, 3, "\xEF\xBB\xBF") == 0) FPos = 3;
        Next();
    }

    ObjectNode ParseRoot() {
        ObjectNode root = ParseObject(0);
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

    [[noreturn]] void Error(const String& message) const { throw EParserError(message + LineSuffix(FToken.line)); }
    [[noreturn]] void ErrorAt(const String& message, int line) const { throw EParserError(message + LineSuffix(line)); }

    bool AtEnd() const { return FPos >= FText.size(); }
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
        FToken = Token{};
        FToken.line = FLine;
        if (AtEnd()) return;
        const char c = FText[FPos];
        if (IsIdentStart(c)) return ScanIdent();
        if (IsDigit(c) || c == '$') return ScanNumber();
        if (c == '\'' || c == '#') return ScanString();
        if (c == '{') return ScanBinary();
        switch (c) {
            case '=':
            case ':':
            case '[':
            case ']':
            case '(':
            case ')':
            case '<':
            case '>':
            case ',':
            case '+':
            case '-':
                FToken.kind = Tok::Symbol;
                FToken.symbol = c;
                ++FPos;
                return;
            default:
                ErrorAt("Invalid character", FLine);
        }
    }

    void ScanIdent() {
        const size_t start = FPos;
        while (!AtEnd()) {
            if (IsIdentChar(FText[FPos])) {
                ++FPos;
            } else if (FText[FPos] == '.' && IsIdentStart(Peek(1))) {
                FPos += 2;
            } else {
                break;
            }
        }
        FToken.kind = Tok::Ident;
        FToken.text = FText.substr(start, FPos - start);
    }

    void ScanNumber() {
        const size_t start = FPos;
        if (FText[FPos] == '$') {
            ++FPos;
            std::uint64_t value = 0;
            int digits = 0;
            while (!AtEnd() && HexDigit(FText[FPos]) >= 0) {
                if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) ErrorAt("Invalid number", FLine);
                value = (value << 4) | static_cast<std::uint64_t>(HexDigit(FText[FPos]));
                ++FPos;
                ++digits;
            }
            if (digits == 0 || value > static_cast<std::uint64_t>(std::numeric_limits<Int64>::max()))
                ErrorAt("Invalid number", FLine);
            FToken.kind = Tok::Integer;
            FToken.integer = static_cast<Int64>(value);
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
            size_t p = FPos + 1;
            if (p < FText.size() && (FText[p] == '+' || FText[p] == '-')) ++p;
            if (p < FText.size() && IsDigit(FText[p])) {
                real = true;
                FPos = p;
                while (!AtEnd() && IsDigit(FText[FPos])) ++FPos;
            }
        }
        const String digits = FText.substr(start, FPos - start);
        // Delphi marks single, currency and date values with a letter.
        if (real &&
            (Peek() == 's' || Peek() == 'S' || Peek() == 'c' || Peek() == 'C' || Peek() == 'd' || Peek() == 'D') &&
            !IsIdentChar(Peek(1)))
            ++FPos;
        if (IsIdentChar(Peek())) ErrorAt("Invalid number", FLine);
        if (real) {
            // from_chars and not strtod: a description's decimal point is a
            // point whatever the C library's locale, which a Qt program sets
            // from the user's (a decimal comma in many).
            double value = 0;
            const char* end = digits.data() + digits.size();
            const auto parsed = std::from_chars(digits.data(), end, value);
            if (parsed.ec != std::errc() || parsed.ptr != end || !std::isfinite(value))
                ErrorAt("Invalid number", FLine);
            FToken.kind = Tok::Float;
            FToken.real = value;
            return;
        }
        Int64 value = 0;
        for (char d : digits) {
            if (value > (std::numeric_limits<Int64>::max() - (d - '0')) / 10) ErrorAt("Invalid number", FLine);
            value = value * 10 + (d - '0');
        }
        FToken.kind = Tok::Integer;
        FToken.integer = value;
    }

    // One string token: quoted runs and #n character codes with nothing
    // between them.
    void ScanString() {
        String text;
        while (!AtEnd() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
            if (FText[FPos] == '\'') {
                ++FPos;
                for (;;) {
                    if (AtEnd() || FText[FPos] == '\n' || FText[FPos] == '\r') ErrorAt("Unterminated string", FLine);
                    const char c = FText[FPos++];
                    if (c == '\'') {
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
                    if (++digits > 7) ErrorAt("Invalid string constant", FLine);
                    code = code * 10 + static_cast<std::uint32_t>(FText[FPos] - '0');
                    ++FPos;
                }
                if (digits == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    ErrorAt("Invalid string constant", FLine);
                AppendUtf8(text, code);
            }
        }
        FToken.kind = Tok::String;
        FToken.text = std::move(text);
    }

    void ScanBinary() {
        const int line = FLine;
        ++FPos;
        String bytes;
        int high = -1;
        for (;;) {
            if (AtEnd()) ErrorAt("Invalid binary value", line);
            const char c = FText[FPos++];
            if (c == '}') break;
            if (c == '\n') {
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
        if (high >= 0) ErrorAt("Invalid binary value", line);
        FToken.kind = Tok::Binary;
        FToken.text = std::move(bytes);
        FToken.line = line;
    }

    bool IsSymbol(char c) const { return FToken.kind == Tok::Symbol && FToken.symbol == c; }
    bool IsKeyword(const char* word) const { return FToken.kind == Tok::Ident && SameText(FToken.text, word); }
    void Expect(char c) {
        if (!IsSymbol(c)) Error(String("'") + c + "' expected");
        Next();
    }
    String ExpectName() {
        if (FToken.kind != Tok::Ident || FToken.text.find('.') != String::npos) Error("Identifier expected");
        String name = FToken.text;
        Next();
        return name;
    }
    void CheckDepth(int depth) const {
        if (depth > kMaxDepth) Error("Form description nested too deeply");
    }
    // "[n]" after an object or item header: the designer's creation order.
    void SkipIndex() {
        if (!IsSymbol('[')) return;
        Next();
        if (FToken.kind != Tok::Integer) Error("Number expected");
        Next();
        Expect(']');
    }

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
            if (FToken.kind == Tok::End) Error("'end' expected");
            if (IsKeyword("end")) {
                Next();
                return node;
            }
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
                while (!IsKeyword("end")) {
                    if (FToken.kind != Tok::Ident) Error("Identifier expected");
                    Next();
                    Expect('=');
                    ParseValue(depth + 1);
                }
                Next();
            }
            Next();
            return value;
        }
        Error("Property value expected");
    }

    const String& FText;
    size_t FPos = 0;
    int FLine = 1;
    Token FToken;
};

}  // namespace

String LineSuffix(int line) { return " on line " + IntToStr(line); }

ObjectNode Parse(const String& text) { return Parser(text).ParseRoot(); }

}  // namespace vcl::formtext
