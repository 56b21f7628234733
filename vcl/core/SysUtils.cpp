// SysUtils: the format routine, the conversions between numbers and text,
// file names and the run-time library's random generator.
//
// Nothing here goes through the C library's locale-dependent printf or
// strtod: the host (Qt among others) may have called setlocale, and the
// decimal notation must come from FormatSettings alone.
#include "vcl/core/SysUtils.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

namespace vcl {

TFormatSettings FormatSettings;
Cardinal RandSeed = 0;

namespace {

// The largest width or precision a format may ask for. Display formats come
// from host programs; this keeps any one conversion to a few kilobytes.
constexpr long long MaxFormatWidth = 4096;

// Floating-point conversions show at most as many digits as an Extended holds.
constexpr int MaxFloatPrecision = 18;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Characters are counted as UTF-8 code points, so that padding lines up and a
// precision never cuts a character in half.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CodePointCount(std::string_view s) {
    std::size_t count = 0;
    for (char c : s)
        if (!IsContinuationByte(c)) ++count;
    return count;
}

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

String UnsignedToText(std::uint64_t value, int base) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    String text(buffer, result.ptr);
    for (char& c : text) c = AsciiUpper(c);
    return text;
}

void PadWithZeros(String& digits, long long minimum) {
    if (minimum > static_cast<long long>(digits.size()))
        digits.insert(0, static_cast<std::size_t>(minimum) - digits.size(), '0');
}

// ---------------------------------------------------------------------------
// Floating-point text.
//
// A double is turned into its exact decimal expansion first, and every
// rounding works on those digits: half away from zero on the true value. So
// 12.5 rounds to 13 and 0.125 to 0.13, while 2.675, which the binary value
// puts just below the half, rounds to 2.67.

struct Decimal {
    String digits;  // significant digits, no leading or trailing zeros; empty for zero
    int point = 0;  // the value is 0.digits times 10 to the power point
    bool negative = false;

    bool IsZero() const { return digits.empty(); }
};

Decimal ExactDecimal(double value) {
    Decimal d;
    d.negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) return d;

    // magnitude = mantissa * 2^exponent with an integral 53-bit mantissa; it
    // has exactly -(exponent + trailing zero bits) decimals, at most 1074.
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int lowestBit = binaryExponent - 53 + __builtin_ctzll(mantissa);
    const int decimals = lowestBit < 0 ? -lowestBit : 0;

    char buffer[1500];  // 309 integer digits, a point and 1074 decimals
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));

    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fractionDigits = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    d.point = static_cast<int>(whole.size());
    d.digits.reserve(whole.size() + fractionDigits.size());
    for (std::string_view part : {whole, fractionDigits}) {
        for (char c : part) {
            if (d.digits.empty() && c == '0')
                --d.point;  // a leading zero only moves the point
            else
                d.digits += c;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Keeps the first `keep` digits and rounds half away from zero: the exact
// expansion is at hand, so the first dropped digit decides.
void RoundDigits(Decimal& d, long long keep) {
    if (keep >= static_cast<long long>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
    } else {
        const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
        d.digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
            if (d.digits.empty()) {
                d.digits = "1";
                ++d.point;
            } else {
                ++d.digits.back();
            }
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
}

char DigitAt(const Decimal& d, long long index) {
    return index >= 0 && index < static_cast<long long>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)]
                                                                         : '0';
}

// A value that shows as zero carries no sign. Delphi prints negative zero as
// "0", and a negative that rounds away to nothing ("%3.0f" of -0.4) is shown
// the same way, so a display never reads "-0".
String SignOf(const Decimal& d) { return d.negative && !d.IsZero() ? "-" : ""; }

// NaN and the infinities have texts of their own; empty for finite values.
String NonFiniteText(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    return String();
}

// The sign, the whole part with its thousand separators, and the decimals
// after the locale's decimal separator.
String AssembleFixed(bool negative, std::string_view whole, std::string_view fraction, char thousandSeparator) {
    String text;
    text.reserve(whole.size() + whole.size() / 3 + fraction.size() + 2);
    if (negative) text += '-';
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (thousandSeparator != '\0' && i > 0 && (whole.size() - i) % 3 == 0) text += thousandSeparator;
        text += whole[i];
    }
    if (!fraction.empty()) {
        text += FormatSettings.DecimalSeparator;
        text.append(fraction);
    }
    return text;
}

// A display shows a new number on every sample, so the common case takes a
// short road in integers. The value is m times 2 to the e, so times 10 to
// the decimals it is m * 5^decimals * 2^(e + decimals): exact in 128 bits,
// and the bits shifted out decide the rounding, a half away from zero. Left
// to the whole exact expansion: results beyond 64 bits.
__extension__ typedef unsigned __int128 UInt128;

bool QuickFixedText(double value, int decimals, char thousandSeparator, String& text) {
    if (decimals < 0 || decimals > MaxFloatPrecision) return false;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t(1) << 52);
    const int exponent = (biased == 0 ? 1 : biased) - 1075;

    UInt128 scaled = mantissa;
    for (int i = 0; i < decimals; ++i) scaled *= 5;  // below 2^95
    const int shift = exponent + decimals;
    UInt128 rounded = 0;
    if (shift >= 0) {
        if (shift > 30) return false;
        rounded = scaled << shift;
    } else if (shift > -100) {
        rounded = scaled >> -shift;
        const UInt128 rest = scaled & ((UInt128(1) << -shift) - 1);
        if (rest >= UInt128(1) << (-shift - 1)) ++rounded;
    }  // else below 2^95 / 2^100: rounds to zero
    if (rounded > std::numeric_limits<std::uint64_t>::max()) return false;

    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint64_t>(rounded)).ptr;
    std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
    // At least one whole digit ahead of the decimals.
    char padded[48];
    const auto wanted = static_cast<std::size_t>(decimals) + 1;
    if (digits.size() < wanted) {
        const std::size_t zeros = wanted - digits.size();
        std::fill_n(padded, zeros, '0');
        std::copy(digits.begin(), digits.end(), padded + zeros);
        digits = std::string_view(padded, wanted);
    }
    const std::size_t wholeDigits = digits.size() - static_cast<std::size_t>(decimals);
    text = AssembleFixed(std::signbit(value) && rounded != 0, digits.substr(0, wholeDigits), digits.substr(wholeDigits),
                         thousandSeparator);
    return true;
}

String FixedText(double value, int decimals, char thousandSeparator) {
    if (String special = NonFiniteText(value); !special.empty()) return special;
    if (String quick; QuickFixedText(value, decimals, thousandSeparator, quick)) return quick;
    Decimal d = ExactDecimal(value);
    RoundDigits(d, static_cast<long long>(d.point) + decimals);

    String whole;
    if (d.point <= 0) {
        whole = "0";
    } else {
        whole.reserve(static_cast<std::size_t>(d.point));
        for (int i = 0; i < d.point; ++i) whole += DigitAt(d, i);
    }
    String fraction;
    fraction.reserve(static_cast<std::size_t>(decimals));
    for (int i = 0; i < decimals; ++i) fraction += DigitAt(d, static_cast<long long>(d.point) + i);
    return AssembleFixed(!SignOf(d).empty(), whole, fraction, thousandSeparator);
}

// Scientific notation with `precision` significant digits, trailing zeros
// kept, and an exponent with its sign and at least three digits.
String ExponentText(double value, int precision) {
    if (String special = NonFiniteText(value); !special.empty()) return special;
    Decimal d = ExactDecimal(value);
    RoundDigits(d, precision);
    const int exponent = d.IsZero() ? 0 : d.point - 1;

    String text = SignOf(d);
    text += DigitAt(d, 0);
    if (precision > 1) {
        text += FormatSettings.DecimalSeparator;
        for (int i = 1; i < precision; ++i) text += DigitAt(d, i);
    }
    text += exponent < 0 ? "E-" : "E+";
    String exponentDigits = UnsignedToText(static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent), 10);
    PadWithZeros(exponentDigits, 3);
    return text + exponentDigits;
}

// The shortest text with at most `precision` significant digits: plain
// notation while the exponent lies in -4 .. precision - 1, otherwise a
// mantissa without trailing zeros and a bare exponent ("1E20", "1.5E-7").
String GeneralText(double value, int precision) {
    if (String special = NonFiniteText(value); !special.empty()) return special;
    Decimal d = ExactDecimal(value);
    RoundDigits(d, precision);
    if (d.IsZero()) return "0";

    const int count = static_cast<int>(d.digits.size());
    const int exponent = d.point - 1;
    String text = SignOf(d);
    if (exponent >= precision || exponent < -4) {
        text += d.digits[0];
        if (count > 1) {
            text += FormatSettings.DecimalSeparator;
            text.append(d.digits, 1);
        }
        text += 'E';
        if (exponent < 0) text += '-';
        text += UnsignedToText(static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent), 10);
    } else if (d.point <= 0) {
        text += '0';
        text += FormatSettings.DecimalSeparator;
        text.append(static_cast<std::size_t>(-d.point), '0');
        text += d.digits;
    } else {
        for (int i = 0; i < d.point; ++i) text += DigitAt(d, i);
        if (count > d.point) {
            text += FormatSettings.DecimalSeparator;
            text.append(d.digits, static_cast<std::size_t>(d.point));
        }
    }
    return text;
}

// ---------------------------------------------------------------------------
// Format.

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
            return arg.AsInt64();
        }
        long long value = 0;
        while (IsDigit(Peek())) {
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

        if (NumberFollows()) {
            const long long first = Number();
            if (Peek() == ':') {
                ++FPos;
                if (first < 0) Invalid();
                FArgIndex = static_cast<std::size_t>(first);
            } else {
                width = first;
                hasWidth = true;
            }
        }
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
            const std::uint64_t magnitude =
                value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
            FText = UnsignedToText(magnitude, 10);
            if (value < 0) sign = "-";
        } else {
            FText = UnsignedToText(bits, type == 'X' ? 16 : 10);
        }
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

// ---------------------------------------------------------------------------
// Text to numbers.

bool ParseInteger(const String& s, Integer& result) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

    int base = 10;
    if (i < n && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }

    // Hexadecimal digits spell a 32-bit pattern, so the whole unsigned range
    // is theirs; decimal numbers must fit the signed one.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu
                                : negative ? std::uint64_t{1} << 31
                                           : (std::uint64_t{1} << 31) - 1;
    std::uint64_t value = 0;
    const std::size_t firstDigit = i;
    for (; i < n; ++i) {
        const char c = s[i];
        int digit;
        if (IsDigit(c))
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit) return false;
    }
    if (i == firstDigit) return false;
    const auto pattern = static_cast<std::uint32_t>(negative ? 0u - value : value);
    result = static_cast<Integer>(pattern);
    return true;
}

bool ParseFloat(const String& s, double& result) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

    // The number is gathered as 0.digits times 10 to the power point, so
    // the text handed to from_chars is normalised and its exponent small.
    String digits;
    long long point = 0;
    bool anyDigit = false;
    for (; i < n && IsDigit(s[i]); ++i) {
        anyDigit = true;
        if (digits.empty() && s[i] == '0') continue;
        digits += s[i];
        ++point;
    }
    if (i < n && s[i] == FormatSettings.DecimalSeparator) {
        for (++i; i < n && IsDigit(s[i]); ++i) {
            anyDigit = true;
            if (digits.empty() && s[i] == '0')
                --point;
            else
                digits += s[i];
        }
    }
    if (!anyDigit) return false;

    long long exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
        if (i >= n || !IsDigit(s[i])) return false;
        for (; i < n && IsDigit(s[i]); ++i)
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (s[i] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    while (i < n && s[i] == ' ') ++i;
    if (i != n) return false;

    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) {
        result = negative ? -0.0 : 0.0;
        return true;
    }

    // Far beyond any double's range either way; clamping keeps the text short
    // without changing the outcome.
    long long scale = point + exponent;
    if (scale > 100000) scale = 100000;
    if (scale < -100000) scale = -100000;
    String normalised = "0." + digits + "e" + std::to_string(scale);

    double value = 0.0;
    const auto parsed = std::from_chars(normalised.data(), normalised.data() + normalised.size(), value);
    if (parsed.ec == std::errc::result_out_of_range) {
        if (scale > 0) return false;  // too large: no double holds it
        value = 0.0;                  // too small: it is zero
    } else if (parsed.ec != std::errc() || std::isinf(value)) {
        return false;
    }
    result = negative ? -value : value;
    return true;
}

// ---------------------------------------------------------------------------
// The locale.

// A separator must be one byte. Locales whose thousands separator is a
// no-break space (U+00A0, U+202F) get a plain blank; one with no separator
// or another wide one gets whichever of ',' and '.' is not the decimal one.
TFormatSettings ReadLocaleSettings() {
    TFormatSettings settings;
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return settings;

    const std::string_view radix = nl_langinfo_l(RADIXCHAR, locale);
    const std::string_view thousands = nl_langinfo_l(THOUSEP, locale);
    if (radix.size() == 1) settings.DecimalSeparator = radix[0];
    if (thousands.size() == 1)
        settings.ThousandSeparator = thousands[0];
    else if (thousands == "\xC2\xA0" || thousands == "\xE2\x80\xAF")
        settings.ThousandSeparator = ' ';
    else
        settings.ThousandSeparator = settings.DecimalSeparator == ',' ? '.' : ',';
    if (settings.ThousandSeparator == settings.DecimalSeparator)
        settings.ThousandSeparator = settings.DecimalSeparator == ',' ? '.' : ',';
    freelocale(locale);
    return settings;
}

// FormatSettings itself is constant-initialised, so any code that runs
// before this reads '.' and ','; the locale replaces them at load time.
struct LocaleAtStartUp {
    LocaleAtStartUp() { GetLocaleFormatSettings(); }
} localeAtStartUp;

String TrimLeftView(std::string_view s) {
    std::size_t start = 0;
    while (start < s.size() && static_cast<unsigned char>(s[start]) <= ' ') ++start;
    return String(s.substr(start));
}

}  // namespace

String Format(const String& format, std::initializer_list<TVarRec> args) { return Formatter(format, args).Run(); }

void GetLocaleFormatSettings() { FormatSettings = ReadLocaleSettings(); }

// Trimming removes blanks and control characters: every byte up to ' '.
// Bytes of UTF-8 sequences are above it and stay.
String Trim(const String& s) { return TrimLeftView(TrimRight(s)); }

String TrimLeft(const String& s) { return TrimLeftView(s); }

String TrimRight(const String& s) {
    std::size_t end = s.size();
    while (end > 0 && static_cast<unsigned char>(s[end - 1]) <= ' ') --end;
    return s.substr(0, end);
}

String UpperCase(const String& s) {
    String result = s;
    for (char& c : result) c = AsciiUpper(c);
    return result;
}

String LowerCase(const String& s) {
    String result = s;
    for (char& c : result) c = AsciiLower(c);
    return result;
}

int CompareText(const String& a, const String& b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const int ca = static_cast<unsigned char>(AsciiUpper(a[i]));
        const int cb = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (ca != cb) return ca - cb;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameText(const String& a, const String& b) { return CompareText(a, b) == 0; }

String IntToStr(Int64 value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return String(buffer, result.ptr);
}

// A negative value shows its two's complement pattern in the width of its
// type. The digit count is held to the same bound as a format width.
String IntToHex(Integer value, int digits) {
    String text = UnsignedToText(static_cast<std::uint32_t>(value), 16);
    PadWithZeros(text, digits < MaxFormatWidth ? digits : MaxFormatWidth);
    return text;
}

String IntToHex(Int64 value, int digits) {
    String text = UnsignedToText(static_cast<std::uint64_t>(value), 16);
    PadWithZeros(text, digits < MaxFormatWidth ? digits : MaxFormatWidth);
    return text;
}

Integer StrToInt(const String& s) {
    Integer value = 0;
    if (!ParseInteger(s, value)) throw EConvertError("'" + s + "' is not a valid integer value");
    return value;
}

Integer StrToIntDef(const String& s, Integer defaultValue) {
    Integer value = 0;
    return ParseInteger(s, value) ? value : defaultValue;
}

double StrToFloat(const String& s) {
    double value = 0.0;
    if (!ParseFloat(s, value)) throw EConvertError("'" + s + "' is not a valid floating point value");
    return value;
}

bool TryStrToFloat(const String& s, double& value) {
    double parsed = 0.0;
    if (!ParseFloat(s, parsed)) return false;
    value = parsed;
    return true;
}

String FloatToStr(double value) { return GeneralText(value, 15); }

String ChangeFileExt(const String& fileName, const String& extension) {
    const std::size_t slash = fileName.rfind('/');
    const std::size_t nameStart = slash == String::npos ? 0 : slash + 1;
    const std::size_t dot = fileName.rfind('.');
    if (dot == String::npos || dot < nameStart) return fileName + extension;
    return fileName.substr(0, dot) + extension;
}

String ExtractFileName(const String& fileName) {
    const std::size_t slash = fileName.rfind('/');
    return slash == String::npos ? fileName : fileName.substr(slash + 1);
}

String ExtractFilePath(const String& fileName) {
    const std::size_t slash = fileName.rfind('/');
    return slash == String::npos ? String() : fileName.substr(0, slash + 1);
}

// Only a file counts, not a directory; a link counts when it leads to one.
bool FileExists(const String& fileName) {
    if (fileName.empty()) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(fileName, error);
}

String ExecutablePath() {
    String path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return String();
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        if (path.size() >= 65536) return String();
        path.resize(path.size() * 2);
    }
}

namespace {

String settingsFileOverride;

// A file can be written where it is a regular file the process may write,
// or where it does not exist and its folder may be written to.
bool CanWrite(const String& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status))
        return std::filesystem::is_regular_file(status) && access(path.c_str(), W_OK) == 0;
    const String folder = ExtractFilePath(path);
    return !folder.empty() && access(folder.c_str(), W_OK | X_OK) == 0;
}

String ProgramName(const String& executable) {
    const String name = ExtractFileName(executable);
    const std::size_t dot = name.rfind('.');
    return dot == String::npos || dot == 0 ? name : name.substr(0, dot);
}

bool IsDefaultInConfigFolder(const String& fileName, const String& executable) {
    return fileName != ChangeFileExt(executable, ".ini") &&
           fileName == DefaultSettingsFileName(executable, getenv("XDG_CONFIG_HOME"), getenv("HOME"), CanWrite);
}

}  // namespace

String DefaultSettingsFileName(const String& executable, const char* xdgConfigHome, const char* home,
                               bool (*writable)(const String& path)) {
    const String beside = ChangeFileExt(executable, ".ini");
    // Without a program name there is no folder to name after it.
    if (writable(beside) || ProgramName(executable).empty()) return beside;
    String config;
    if (xdgConfigHome && xdgConfigHome[0] == '/')
        config = xdgConfigHome;
    else if (home && home[0] == '/')
        config = String(home) + "/.config";
    else
        return beside;
    while (config.size() > 1 && config.back() == '/') config.pop_back();
    const String program = ProgramName(executable);
    return config + "/" + program + "/" + program + ".ini";
}

String SettingsFileName() {
    if (!settingsFileOverride.empty()) return settingsFileOverride;
    return DefaultSettingsFileName(ExecutablePath(), getenv("XDG_CONFIG_HOME"), getenv("HOME"), CanWrite);
}

void SetSettingsFileName(const String& fileName) { settingsFileOverride = fileName; }

String SettingsFileToRead(const String& fileName) {
    std::error_code error;
    if (std::filesystem::exists(fileName, error)) return fileName;
    const String executable = ExecutablePath();
    const String beside = ChangeFileExt(executable, ".ini");
    if (IsDefaultInConfigFolder(fileName, executable) && FileExists(beside)) return beside;
    return fileName;
}

void PrepareSettingsFile(const String& fileName) {
    std::error_code error;
    const String folder = ExtractFilePath(fileName);
    if (!folder.empty() && !std::filesystem::exists(folder, error)) {
        if (std::filesystem::create_directories(folder, error))
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    if (std::filesystem::exists(fileName, error)) return;
    const String executable = ExecutablePath();
    const String beside = ChangeFileExt(executable, ".ini");
    if (IsDefaultInConfigFolder(fileName, executable) && FileExists(beside))
        if (std::filesystem::copy_file(beside, fileName, error))
            std::filesystem::permissions(fileName,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, error);
}

namespace {
TTextTranslator textTranslator = nullptr;
}  // namespace

void SetTextTranslator(TTextTranslator translator) { textTranslator = translator; }

String TranslateText(const char* Context, const String& Text) {
    if (!textTranslator || Text.empty()) return Text;
    return textTranslator(Context, Text);
}

// Every call steps the generator, also one with an empty range, so that the
// sequence depends only on how often it was called.
Integer Random(Integer range) {
    RandSeed = RandSeed * 0x08088405u + 1u;
    if (range <= 0) return 0;
    return static_cast<Integer>((static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint64_t>(range)) >> 32);
}

void Randomize() {
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    RandSeed = static_cast<Cardinal>(ticks ^ (ticks >> 32));
}

}  // namespace vcl
