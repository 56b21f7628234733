// The byte-level pieces of text the run-time library's conversions share
// (internal to the core).
#pragma once

#include <charconv>
#include <cstdint>

#include "vcl/core/System.h"

namespace vcl {

// The largest width or precision a format may ask for. Display formats come
// from host programs; this keeps any one conversion to a few kilobytes.
constexpr long long MaxFormatWidth = 4096;

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline String UnsignedToText(std::uint64_t value, int base) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    String text(buffer, result.ptr);
    for (char& c : text) c = AsciiUpper(c);
    return text;
}

inline void PadWithZeros(String& digits, long long minimum) {
    if (minimum > static_cast<long long>(digits.size()))
        digits.insert(0, static_cast<std::size_t>(minimum) - digits.size(), '0');
}

}  // namespace vcl
