// Nothing here goes through the C library's locale-dependent printf: the
// host (Qt among others) may have called setlocale, and the decimal notation
// must come from FormatSettings alone.
//
// A double is turned into its exact decimal expansion first, and every
// rounding works on those digits: half away from zero on the true value. So
// 12.5 rounds to 13 and 0.125 to 0.13, while 2.675, which the binary value
// puts just below the half, rounds to 2.67.
#include "vcl/core/SysUtils.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "vcl/core/internal/FloatText.h"
#include "vcl/core/internal/TextDigits.h"

namespace vcl {

namespace {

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

}  // namespace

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

}  // namespace vcl
