// Nothing here goes through the C library's locale-dependent strtod: the
// host (Qt among others) may have called setlocale, and the decimal notation
// must come from FormatSettings alone.
#include "vcl/core/SysUtils.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "vcl/core/internal/FloatText.h"
#include "vcl/core/internal/TextDigits.h"

namespace vcl {

namespace {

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

}  // namespace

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

}  // namespace vcl
