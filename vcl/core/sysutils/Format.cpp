/*
 * Expands a Delphi-style format string: plain text is copied, and each specifier after a percent
 * sign is replaced by the text of an argument. Format builds a Formatter for a single call, and
 * its Run walks the string from left to right. Specifier parses one directive, hands over to the
 * converter for its type letter and pads what that left in FText. FPos and FArgIndex are cursors
 * shared by these steps, so the order in which width, precision and value are read decides which
 * argument each gets. A malformed directive or an argument of the wrong kind ends the call with
 * EConvertError.
 */
#include "vcl/core/SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vcl/core/internal/FloatText.h"
#include "vcl/core/internal/TextDigits.h"

namespace vcl {

namespace {

// Characters are counted as UTF-8 code points, so that padding lines up and a
// precision never cuts a character in half.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CodePointCount(std::string_view s) {
    std::size_t count = 0;
    for (char c : s)
        if (!IsContinuationByte(c)) ++count;
    return count;
}

// The result is a prefix of s, so its size is the byte count StringText can cut to. The cut falls
// just before the first byte of the character that would exceed the limit: with limit 1, "éa"
// (three bytes) gives the two bytes of "é".
std::string_view FirstCodePoints(std::string_view s, std::size_t limit) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!IsContinuationByte(s[i])) {
            if (seen == limit) return s.substr(0, i);
            ++seen;
        }
    }
    return s;
}

// Holds the format by reference and a list that does not own its elements, so an instance must not
// outlive the call that made it. Run works once, since the cursors are not set back.
class Formatter {
public:
    Formatter(const String& format, std::initializer_list<TVarRec> args) : FFormat(format), FArgs(args) {}

    String Run() {
        String out;
        out.reserve(FFormat.size());
        const std::size_t n = FFormat.size();
        while (FPos < n) {
            const std::size_t percent = FFormat.find('%', FPos);
            if (percent == String::npos) {
                out.append(FFormat, FPos, String::npos);
                break;
            }
            out.append(FFormat, FPos, percent - FPos);
            FPos = percent + 1;
            // A doubled percent sign is settled here and uses up no argument. A lone one at the
            // end of the string goes on to Specifier, which throws.
            if (FPos < n && FFormat[FPos] == '%') {
                out += '%';
                ++FPos;
                continue;
            }
            Specifier();
            out += FText;
        }
        return out;
    }

private:
    [[noreturn]] void Invalid() const {
        throw EConvertError("Format '" + FFormat + "' invalid or incompatible with argument");
    }
    [[noreturn]] void NoArgument() const { throw EConvertError("No argument for format '" + FFormat + "'"); }

    bool AtEnd() const { return FPos >= FFormat.size(); }
    char Peek() const { return AtEnd() ? '\0' : FFormat[FPos]; }

    const TVarRec& NextArgument() {
        if (FArgIndex >= FArgs.size()) NoArgument();
        return FArgs.begin()[FArgIndex++];
    }

    static bool IsInteger(const TVarRec& arg) {
        return arg.VType() == TVarRec::Kind::Integer || arg.VType() == TVarRec::Kind::Int64;
    }

    // A run of digits or "*"; the digits saturate instead of overflowing, so
    // that an absurd number is still seen as too large.
    long long Number() {
        if (Peek() == '*') {
            ++FPos;
            const TVarRec& arg = NextArgument();
            if (!IsInteger(arg)) Invalid();
            // The argument's value comes back as it is, possibly negative or huge; Specifier tests
            // it before use.
            return arg.AsInt64();
        }
        long long value = 0;
        while (IsDigit(Peek())) {
            // Past the limit the value stops growing, but the remaining digits are still consumed,
            // so parsing resumes at the character after the number.
            if (value <= MaxFormatWidth) value = value * 10 + (Peek() - '0');
            ++FPos;
        }
        return value;
    }

    bool NumberFollows() const { return IsDigit(Peek()) || Peek() == '*'; }

    void CheckBound(long long value) const {
        if (value < 0 || value > MaxFormatWidth) Invalid();
    }

    // Parses one specifier after its "%" and leaves its text, padded, in FText.
    void Specifier() {
        bool leftJustify = false;
        bool hasWidth = false;
        long long width = 0;
        long long precision = -1;

        // What a leading number means shows only in the character after it: in "%2:d" it is an
        // argument index, in "%2d" a width.
        if (NumberFollows()) {
            const long long first = Number();
            if (Peek() == ':') {
                ++FPos;
                if (first < 0) Invalid();
                // The index moves the cursor for good, not just for this specifier: after "%2:d" a
                // plain "%d" takes argument 3, counting from 0. An index beyond the list is caught
                // by NextArgument.
                FArgIndex = static_cast<std::size_t>(first);
            } else {
                width = first;
                hasWidth = true;
            }
        }
        // A minus is accepted only while no width has been read: "%-5d" and "%0:-5d" pass, but
        // "%5-d" fails because '-' is then taken for the type letter.
        if (!hasWidth) {
            if (Peek() == '-') {
                leftJustify = true;
                ++FPos;
            }
            if (NumberFollows()) {
                width = Number();
                hasWidth = true;
            }
        }
        if (hasWidth) CheckBound(width);
        if (Peek() == '.') {
            ++FPos;
            // A point without a number means precision 0. With no point at all the precision stays
            // -1, which FloatText and StringText read as "none given".
            precision = NumberFollows() ? Number() : 0;
            CheckBound(precision);
        }
        if (AtEnd()) Invalid();
        const char type = AsciiUpper(FFormat[FPos++]);

        switch (type) {
            case 'D':
            case 'U':
            case 'X':
                IntegerText(type, precision);
                break;
            case 'E':
            case 'F':
            case 'G':
            case 'N':
            case 'M':
                FloatText(type, precision);
                break;
            case 'S':
                StringText(precision);
                break;
            case 'P':
                PointerText();
                break;
            default:
                Invalid();
        }

        // The width only pads, it never cuts: a text already as long as the width stays whole.
        if (width > 0) {
            const std::size_t length = CodePointCount(FText);
            const auto wanted = static_cast<std::size_t>(width);
            if (length < wanted) {
                if (leftJustify)
                    FText.append(wanted - length, ' ');
                else
                    FText.insert(0, wanted - length, ' ');
            }
        }
    }

    // An Integer argument is 32 bits wide, so %u and %x show a negative one
    // as its 32-bit pattern; an Int64 shows all 64 bits.
    void IntegerText(char type, long long precision) {
        const TVarRec& arg = NextArgument();
        if (!IsInteger(arg)) Invalid();
        const Int64 value = arg.AsInt64();
        const bool narrow = arg.VType() == TVarRec::Kind::Integer;
        const std::uint64_t bits = narrow ? static_cast<std::uint32_t>(value) : static_cast<std::uint64_t>(value);

        String sign;
        if (type == 'D') {
            // The negation is done in unsigned arithmetic because the lowest Int64 has a magnitude
            // of 2^63, which a signed 64-bit value cannot hold.
            const std::uint64_t magnitude =
                value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
            FText = UnsignedToText(magnitude, 10);
            if (value < 0) sign = "-";
        } else {
            FText = UnsignedToText(bits, type == 'X' ? 16 : 10);
        }
        // The zeros go in before the sign, so the precision counts digits only: -5 with "%.3d"
        // becomes "005" and then "-005".
        PadWithZeros(FText, precision);
        FText.insert(0, sign);
    }

    // "m" has no currency symbol or format of its own to follow here, so it
    // is shown as "n" is, which is what Delphi does with an empty currency
    // string and the currency format "1,234.50".
    void FloatText(char type, long long precision) {
        const TVarRec& arg = NextArgument();
        if (arg.VType() != TVarRec::Kind::Extended) Invalid();
        const double value = arg.AsExtended();
        const bool significant = type == 'E' || type == 'G';
        // For E and G the number counts significant digits, 15 by default and at least one, so
        // "%.0e" still shows a digit. For the other types it counts decimals, 2 by default, and 0
        // is allowed.
        int digits = precision < 0 ? (significant ? 15 : 2) : static_cast<int>(precision);
        if (digits > MaxFloatPrecision) digits = MaxFloatPrecision;
        if (significant && digits < 1) digits = 1;

        switch (type) {
            case 'E':
                FText = ExponentText(value, digits);
                break;
            case 'F':
                FText = FixedText(value, digits, '\0');
                break;
            case 'G':
                FText = GeneralText(value, digits);
                break;
            default:
                FText = FixedText(value, digits, FormatSettings.ThousandSeparator);
                break;
        }
    }

    void StringText(long long precision) {
        const TVarRec& arg = NextArgument();
        if (arg.VType() != TVarRec::Kind::String) Invalid();
        FText = arg.AsString();
        if (precision >= 0) FText.resize(FirstCodePoints(FText, static_cast<std::size_t>(precision)).size());
    }

    // All the pointer's digits: on a 64-bit system that is sixteen, as on
    // Win64; eight would cut the address in half.
    void PointerText() {
        const TVarRec& arg = NextArgument();
        if (arg.VType() != TVarRec::Kind::Pointer) Invalid();
        FText = UnsignedToText(reinterpret_cast<std::uintptr_t>(arg.AsPointer()), 16);
        PadWithZeros(FText, static_cast<long long>(sizeof(void*) * 2));
    }

    const String& FFormat;
    std::initializer_list<TVarRec> FArgs;
    std::size_t FPos = 0;
    std::size_t FArgIndex = 0;
    String FText;
};

}  // namespace

String Format(const String& format, std::initializer_list<TVarRec> args) { return Formatter(format, args).Run(); }

}  // namespace vcl
