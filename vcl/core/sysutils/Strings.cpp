/*
 * Trims, changes case and compares strings byte by byte. Each function returns a new value and
 * leaves its argument alone. The case functions and CompareText share the per-character helpers
 * AsciiUpper and AsciiLower, and SameText is CompareText with a zero result.
 */
#include "vcl/core/SysUtils.h"

#include <cstddef>
#include <string_view>

#include "vcl/core/internal/TextDigits.h"

namespace vcl {

namespace {

String TrimLeftView(std::string_view s) {
    std::size_t start = 0;
    while (start < s.size() && static_cast<unsigned char>(s[start]) <= ' ') ++start;
    return String(s.substr(start));
}

}  // namespace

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

// Only the sign of the result has a meaning: "c" against "A" gives 67 - 65 = 2, while "ab" against
// "ABC" gives -1, the shorter text coming first when the common part matches.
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

}  // namespace vcl
