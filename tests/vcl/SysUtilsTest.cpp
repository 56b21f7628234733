// The format routine, the text/number conversions, file names and the
// random generator of SysUtils.
#include "vcl/core/SysUtils.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

using namespace vcl;

namespace {

// One Format argument in a table; turned into a TVarRec at the call.
using Arg = std::variant<int, long long, unsigned, double, const char*, const void*>;

// Format takes a braced list whose length is fixed when the test is compiled, so the run-time
// length of the vector is mapped onto one call per size. Zero to four arguments are covered; a
// longer table row is reported as a test failure and yields an empty string.
String FormatWith(const String& format, const std::vector<Arg>& args) {
    std::vector<TVarRec> recs;
    // The visitor sees the alternative's own type, so 1, 1LL, 1u and 1.0 each become a record of
    // their own kind. The rows that expect a kind mismatch, such as "%d" with 1.5, depend on no
    // conversion happening here.
    for (const Arg& a : args) recs.push_back(std::visit([](auto v) { return TVarRec(v); }, a));
    switch (recs.size()) {
        case 0:
            return Format(format, {});
        case 1:
            return Format(format, {recs[0]});
        case 2:
            return Format(format, {recs[0], recs[1]});
        case 3:
            return Format(format, {recs[0], recs[1], recs[2]});
        case 4:
            return Format(format, {recs[0], recs[1], recs[2], recs[3]});
    }
    // ADD_FAILURE records the failure but does not leave the function, so a value still has to be
    // returned.
    ADD_FAILURE() << "too many arguments in a test case";
    return String();
}

// The message of the EConvertError a call raises; nothing when it raises none.
template <typename Call>
std::optional<String> ConvertErrorOf(Call call) {
    // Only EConvertError is turned into a value; any other exception leaves the helper and fails
    // the test. An empty optional is unequal to every string, so comparing the result with an
    // expected message also fails when the call raised nothing.
    try {
        call();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return std::nullopt;
}

// The message quotes the whole format string, not just the specifier at fault: "abc%" is reported
// as "Format 'abc%' invalid or incompatible with argument".
String Invalid(const String& format) { return "Format '" + format + "' invalid or incompatible with argument"; }
String NoArgument(const String& format) { return "No argument for format '" + format + "'"; }

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Every test that depends on the decimal notation starts from the point and
// the comma, whatever the machine's locale, and leaves the settings as found.
class SysUtilsLocale : public ::testing::Test {
protected:
    // The whole settings record is copied before any field changes, so TearDown can put back
    // fields this fixture never touches. GoogleTest runs TearDown after a failed ASSERT too, so
    // the change does not leak into later tests.
    void SetUp() override {
        FSaved = FormatSettings;
        FormatSettings.DecimalSeparator = '.';
        FormatSettings.ThousandSeparator = ',';
    }
    void TearDown() override { FormatSettings = FSaved; }

private:
    TFormatSettings FSaved;
};

class SysUtilsCommaLocale : public SysUtilsLocale {
protected:
    // The base SetUp has to come first: it saves the settings as found. Setting the comma before
    // that call would save the comma, and TearDown would then leave it behind for the tests that
    // follow.
    void SetUp() override {
        SysUtilsLocale::SetUp();
        FormatSettings.DecimalSeparator = ',';
        FormatSettings.ThousandSeparator = '.';
    }
};

struct FormatCase {
    const char* format;
    std::vector<Arg> args;
    const char* expected;
};

// The exception is caught inside the loop, so a row that raises is reported with its message and
// the remaining rows still run. The trace adds the format string to each failure, since the line
// number alone would not tell the rows apart.
void CheckFormats(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        try {
            EXPECT_EQ(FormatWith(c.format, c.args), c.expected);
        } catch (const Exception& e) {
            ADD_FAILURE() << "raised: " << e.Message();
        }
    }
}

}  // namespace

// For integers the precision is a minimum number of digits and the width is applied afterwards:
// "%6.3d" turns 7 into "007" and then pads it to six characters. The zeros go behind the sign, as
// in "-0042". %u and %x show the bit pattern in the argument's own size, so -1 gives eight F
// digits and -1LL sixteen. Surplus arguments are ignored.
TEST_F(SysUtilsLocale, FormatIntegers) {
    CheckFormats({
        {"%d", {42}, "42"},
        {"%d", {-42}, "-42"},
        {"%D", {7}, "7"},
        {"%5d|", {42}, "   42|"},
        {"%-5d|", {42}, "42   |"},
        {"%.4d", {-42}, "-0042"},
        {"%6.3d", {7}, "   007"},
        {"%-6.3d|", {7}, "007   |"},
        {"%.0d", {0}, "0"},
        {"%d", {std::numeric_limits<long long>::min()}, "-9223372036854775808"},
        {"%d", {4294967295u}, "4294967295"},
        {"%u", {-1}, "4294967295"},
        {"%u", {-1LL}, "18446744073709551615"},
        {"%x", {255}, "FF"},
        {"%x", {0xabcdef}, "ABCDEF"},
        {"%.4x", {255}, "00FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%x", {-1LL}, "FFFFFFFFFFFFFFFF"},
        {"%d", {5, 6}, "5"},
    });
}

// For strings the precision is a maximum, and it cuts before the width pads: "%4.2s" first
// shortens "abcdef" to "ab" and then fills up to four characters. A precision of 0 leaves nothing.
TEST_F(SysUtilsLocale, FormatStringsAndLiterals) {
    CheckFormats({
        {"", {}, ""},
        {"abc", {}, "abc"},
        {"100%%", {}, "100%"},
        {"%%%d%%", {1}, "%1%"},
        {"%s", {"abc"}, "abc"},
        {"[%5s]", {"ab"}, "[   ab]"},
        {"[%-5s]", {"ab"}, "[ab   ]"},
        {"[%.2s]", {"abcdef"}, "[ab]"},
        {"[%4.2s]", {"abcdef"}, "[  ab]"},
        {"[%.0s]", {"abc"}, "[]"},
        // UTF-8 counts by characters: no character is cut, padding lines up.
        {"[%.1s]", {"\xC3\xA9t\xC3\xA9"}, "[\xC3\xA9]"},
        {"[%3s]", {"\xC3\xA9"}, "[  \xC3\xA9]"},
    });
    // Arg has no String alternative, so an argument that is a String object is checked by a direct
    // call.
    const String owned = "owned";
    EXPECT_EQ(Format("%s!", {owned}), "owned!");
}

// A star takes its number from the argument list in reading order, ahead of the value: "%*.*f"
// with 8, 2 and 3.14159 uses width 8 and precision 2, giving "3.14" behind four blanks. A star
// before the colon supplies the index instead, so "%*:s" with 1 picks argument 1, counted from 0.
// A 64-bit integer will do for a star as well.
TEST_F(SysUtilsLocale, FormatIndexAndStar) {
    CheckFormats({
        {"%1:s %0:s", {"a", "b"}, "b a"},
        // An index moves the position: the next plain specifier takes the
        // argument after it.
        {"%1:s %s %0:s %s", {"a", "b", "c"}, "b c a b"},
        {"%0:s%0:s", {"x"}, "xx"},
        {"%1:-4d|", {1, 2}, "2   |"},
        {"%*d", {5, 42}, "   42"},
        {"%-*d|", {4, 7}, "7   |"},
        {"%.*f", {3, 3.14159}, "3.142"},
        {"%*.*f", {8, 2, 3.14159}, "    3.14"},
        {"%*:s", {1, "b"}, "b"},
        {"%.*d", {3LL, 5}, "005"},
    });
    // 4096 is the largest width accepted; the rejection table below holds the other side of the
    // bound with 4097.
    EXPECT_EQ(Format("%4096d", {1}).size(), 4096u);
}

TEST_F(SysUtilsLocale, FormatFixedRoundsHalvesAwayFromZero) {
    CheckFormats({
        {"%f", {1.0}, "1.00"},
        {"%.3f", {-1.5}, "-1.500"},
        {"%.0f", {0.5}, "1"},
        {"%.0f", {1.5}, "2"},
        {"%.0f", {2.5}, "3"},
        {"%.0f", {-2.5}, "-3"},
        {"%.2f", {0.125}, "0.13"},
        {"%.2f", {-0.125}, "-0.13"},
        {"%.1f", {0.25}, "0.3"},
        // Below the half in binary, so they round down.
        {"%.2f", {2.675}, "2.67"},
        {"%.2f", {1.005}, "1.00"},
        // Above the half in binary.
        {"%.1f", {0.05}, "0.1"},
        {"%.1f", {0.35}, "0.3"},
        // Carries through every digit.
        {"%.0f", {99.5}, "100"},
        {"%.1f", {9.96}, "10.0"},
        {"%.2f", {1e20}, "100000000000000000000.00"},
        {"%.0f", {1e-300}, "0"},
        // No "-0" on a display.
        {"%f", {-0.0}, "0.00"},
        {"%3.0f", {-0.4}, "  0"},
        // Precision is capped at 18 decimals.
        {"%.20f", {0.1}, "0.100000000000000006"},
        {"%.18f", {0.1}, "0.100000000000000006"},
        {"%f", {NaN}, "NAN"},
        {"%f", {Inf}, "INF"},
        {"%f", {-Inf}, "-INF"},
        {"%5f|", {Inf}, "  INF|"},
        {"%-5g|", {NaN}, "NAN  |"},
    });
    // A float argument travels as an Extended.
    EXPECT_EQ(Format("%.1f", {0.25f}), "0.3");
}

// The fixed text of a value rounded half away from zero, worked out digit by
// digit from the value's whole exact expansion: the yardstick for every road
// the format routine may take to the same text.
std::string ExactFixed(double value, int decimals) {
    // A double has at most 1074 binary digits after the point and therefore at most 1074 decimals,
    // so asking for 1100 yields the exact value with no rounding by to_chars. At most 309 whole
    // digits, the point and 1100 decimals fit into the 2000 characters. The sign is left out here
    // and added at the end.
    std::vector<char> buffer(2000);
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::fixed, 1100)
            .ptr;
    std::string digits(buffer.data(), end);
    const std::size_t dot = digits.find('.');
    // The kept digits are joined without the point so that a carry can run through them as one
    // number. For 2.675 and two decimals this gives "267", and the first dropped digit is 4.
    std::string kept = digits.substr(0, dot) + digits.substr(dot + 1, static_cast<std::size_t>(decimals));
    // The first dropped digit alone decides: 5 or more means the rest is at least a half, and a
    // half goes away from zero. No later digit can change that, because the expansion is exact.
    if (digits[dot + 1 + static_cast<std::size_t>(decimals)] >= '5') {
        // The carry turns trailing nines into zeros and raises the digit before them. If every
        // digit was a nine, a new leading 1 is needed: 99.5 without decimals keeps "99", which
        // becomes "00" and then "100".
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0)
            kept.insert(0, "1");
        else
            ++kept[i - 1];
    }
    // Counted only after the carry, which may have made the text one digit longer. The number of
    // decimals stays fixed, so the extra digit belongs to the whole part: 9.96 with one decimal
    // goes from "99" to "100" and is split into "10" and "0".
    const std::size_t wholeDigits = kept.size() - static_cast<std::size_t>(decimals);
    std::string text = kept.substr(0, wholeDigits);
    if (decimals > 0) text += "." + kept.substr(wholeDigits);
    // Looks at the rounded digits rather than the value, so a small negative number that rounds to
    // zero gets no minus sign, the same rule the format routine is held to.
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    return (std::signbit(value) && !zero ? "-" : "") + text;
}

TEST_F(SysUtilsLocale, FormatFixedMatchesTheExactExpansion) {
    // A fixed seed gives the same generator output on every run, so a failure can be reproduced.
    std::mt19937_64 random(13);
    std::vector<double> values;
    // Near the halves of the decimals the display formats keep, on both
    // sides, and exactly on them.
    for (int k = 0; k < 2000; ++k) {
        // Each divisor puts the half at a different decimal: 1000 at the third, 100 at the second,
        // 10 at the first. Most of these quotients have no exact binary form and fall slightly to
        // one side of the half.
        values.push_back((k + 0.5) / 1000.0);
        values.push_back(-(k + 0.5) / 10.0);
        // One representable step towards zero and, on the next line, one step up. The pair lies as
        // close to the half as a double can, where a shortcut that multiplies and rounds would
        // most easily go wrong.
        values.push_back(std::nextafter((k + 0.5) / 100.0, 0.0));
        values.push_back(std::nextafter((k + 0.5) / 100.0, 1e9));
        // Exactly representable, so with no decimals these are true halves that must round up.
        values.push_back(k + 0.5);
    }
    // Across the magnitudes, up to where the short road gives way.
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 17);
    for (int k = 0; k < 20000; ++k) values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    // Edge values added by hand: both sides of 1e15, a value near the half at three decimals, one
    // that rounds to zero from below, and both zeros.
    values.insert(values.end(), {999999999999999.9, 999999999999999.5, 1e15, -1e15, 0.0005, -0.0004999, 0.0, -0.0});
    for (double v : values) {
        for (int decimals : {0, 1, 2, 3, 7, 18}) {
            const String format = "%." + std::to_string(decimals) + "f";
            // ASSERT stops at the first mismatch; there are about 180,000 comparisons, and one
            // systematic error would otherwise flood the output.
            ASSERT_EQ(Format(format, {v}), ExactFixed(v, decimals)) << format << " of " << v;
        }
    }
}

// The width is only a minimum, so "%2.1f" shows 200.0 in full as five characters. 2.05 is stored
// just below the half and gives "2.0", while 2.25 is an exact half and gives "2.3".
TEST_F(SysUtilsLocale, FormatDisplayFormats) {
    CheckFormats({
        {"%3.0f", {0.0}, "  0"},
        {"%3.0f", {200.0}, "200"},
        {"%3.0f", {25.0}, " 25"},
        {"%3.0f", {12.5}, " 13"},
        {"%3.0f", {20.0}, " 20"},
        {"%3.0f", {1234.0}, "1234"},
        {"%2.1f", {0.0}, "0.0"},
        {"%2.1f", {200.0}, "200.0"},
        {"%2.1f", {25.0}, "25.0"},
        {"%2.1f", {12.5}, "12.5"},
        {"%2.1f", {20.0}, "20.0"},
        {"%2.1f", {2.05}, "2.0"},
        {"%2.1f", {2.25}, "2.3"},
    });
}

// In %e and %g the precision counts all significant digits, not decimals, so "%.3e" of 1234.5 is
// "1.23E+003". %g uses plain notation while the whole part fits the precision: with the default 15
// digits 1e14 is written out and 1e15 is not. On the small side 0.0001 is the last plain value.
// Rounding comes before that choice, so "%.3g" of 999.5 becomes 1000 and then "1E3".
TEST_F(SysUtilsLocale, FormatExponentGeneralAndNumber) {
    CheckFormats({
        {"%e", {1.0}, "1.00000000000000E+000"},
        {"%e", {0.0}, "0.00000000000000E+000"},
        {"%.3e", {1234.5}, "1.23E+003"},
        {"%.3e", {1235.0}, "1.24E+003"},
        {"%.2e", {-0.000123}, "-1.2E-004"},
        {"%.3e", {9.999e99}, "1.00E+100"},
        {"%.4e", {1e300}, "1.000E+300"},
        {"%.1e", {2.5}, "3E+000"},
        {"%E", {Inf}, "INF"},
        {"%g", {6.0}, "6"},
        {"%g", {4.5}, "4.5"},
        {"%g", {-2.5}, "-2.5"},
        {"%g", {0.0}, "0"},
        {"%g", {1e20}, "1E20"},
        {"%g", {1.5e-7}, "1.5E-7"},
        {"%g", {0.0001}, "0.0001"},
        {"%g", {0.00001}, "1E-5"},
        {"%g", {1e14}, "100000000000000"},
        {"%g", {1e15}, "1E15"},
        {"%g", {123456789012345678.0}, "1.23456789012346E17"},
        {"%.3g", {1234.0}, "1.23E3"},
        {"%.3g", {999.5}, "1E3"},
        {"%.3g", {0.5}, "0.5"},
        {"%.0g", {2.5}, "3"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%n", {-1234.5}, "-1,234.50"},
        {"%n", {123.0}, "123.00"},
        {"%.0n", {999.5}, "1,000"},
        {"%.1n", {-999999.96}, "-1,000,000.0"},
        {"%m", {1234.5}, "1,234.50"},
    });
}

TEST_F(SysUtilsLocale, FormatPointerShowsEveryDigit) {
    const void* p = reinterpret_cast<const void*>(std::uintptr_t{0x1234abcd});
    // Two hexadecimal digits per byte of a pointer, with leading zeros: where pointers have eight
    // bytes, that is eight zeros before "1234ABCD". A larger width then pads with blanks, not with
    // more zeros.
    const String expected = String(sizeof(void*) * 2 - 8, '0') + "1234ABCD";
    EXPECT_EQ(Format("%p", {p}), expected);
    const String padded = Format("%20p", {p});
    EXPECT_EQ(padded, String(20 - expected.size(), ' ') + expected);
}

// The separators apply to floating point conversions only; "%d" of 1234 stays ungrouped. Reading
// accepts the decimal separator but not the grouping one, which is why "1.234,5" is refused
// although %n writes numbers in that shape.
TEST_F(SysUtilsCommaLocale, FloatsUseTheLocalesSeparators) {
    CheckFormats({
        {"%2.1f", {0.0}, "0,0"},
        {"%2.1f", {200.0}, "200,0"},
        {"%2.1f", {25.0}, "25,0"},
        {"%2.1f", {12.5}, "12,5"},
        {"%3.0f", {12.5}, " 13"},
        {"%n", {1234.5}, "1.234,50"},
        {"%e", {1.5}, "1,50000000000000E+000"},
        {"%g", {0.5}, "0,5"},
        {"%g", {1.5e-7}, "1,5E-7"},
        {"%d", {1234}, "1234"},
    });
    EXPECT_EQ(FloatToStr(4.5), "4,5");
    EXPECT_EQ(StrToFloat("4,5"), 4.5);
    EXPECT_EQ(StrToFloat(" -12,25e1 "), -122.5);
    // What this locale writes, it reads back.
    EXPECT_EQ(StrToFloat(Trim(Format("%2.1f", {12.5}))), 12.5);
    EXPECT_EQ(ConvertErrorOf([] { StrToFloat("4.5"); }), "'4.5' is not a valid floating point value");
    EXPECT_EQ(ConvertErrorOf([] { StrToFloat("1.234,5"); }), "'1.234,5' is not a valid floating point value");
}

TEST_F(SysUtilsLocale, FormatRejectsWhatDoesNotFit) {
    struct Case {
        const char* format;
        std::vector<Arg> args;
        bool missing;  // "No argument" rather than "invalid or incompatible"
    };
    // Which message is due depends on where the format breaks. An index past the list, even one
    // too large for 32 bits, counts as a missing argument, while an oversized width or precision
    // counts as invalid. A star uses up an argument, so "%*d" with a single 5 has a width but no
    // value left. "%%" is a literal only when the two signs are adjacent; "%5%" is rejected.
    const std::vector<Case> cases = {
        // The argument's kind must match the conversion.
        {"%d", {1.5}, false},
        {"%u", {1.5}, false},
        {"%x", {1.0}, false},
        {"%d", {"1"}, false},
        {"%f", {1}, false},
        {"%f", {1LL}, false},
        {"%e", {"1"}, false},
        {"%g", {static_cast<const void*>(nullptr)}, false},
        {"%n", {1}, false},
        {"%s", {1}, false},
        {"%s", {1.0}, false},
        {"%p", {1}, false},
        {"%p", {"x"}, false},
        {"%3.0f", {200}, false},
        {"%d %s", {1, 2}, false},
        // Arguments that are not there.
        {"%s", {}, true},
        {"%d", {}, true},
        {"%f %f", {1.0}, true},
        {"%3:d", {1, 2}, true},
        {"%99999999999:d", {1}, true},
        {"%*d", {}, true},
        {"%*d", {5}, true},
        {"%.*f", {2}, true},
        // Malformed specifiers.
        {"%", {1}, false},
        {"abc%", {1}, false},
        {"%3", {1}, false},
        {"%-", {1}, false},
        {"%.", {1.0}, false},
        {"%1:", {1}, false},
        {"%k", {1}, false},
        {"% d", {1}, false},
        {"%5-d", {1}, false},
        {"%-1:d", {1}, false},
        {"%5%", {}, false},
        // Widths and precisions beyond the bound.
        {"%4097d", {1}, false},
        {"%1000000d", {1}, false},
        {"%99999999999999999999d", {1}, false},
        {"%.5000d", {1}, false},
        {"%.99999999999f", {1.0}, false},
        {"%*d", {100000, 1}, false},
        {"%*d", {std::numeric_limits<long long>::max(), 1}, false},
        {"%*d", {-5, 1}, false},
        {"%.*f", {-1, 1.0}, false},
        {"%*:d", {-1, 5}, false},
        {"%*d", {1.5, 1}, false},
        {"%*s", {"5", "x"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(ConvertErrorOf([&] { FormatWith(c.format, c.args); }),
                  c.missing ? NoArgument(c.format) : Invalid(c.format));
    }
}

// Formats built at random from the specifier grammar's pieces, with
// arguments of every kind: each call returns a bounded text or raises
// EConvertError; nothing else may happen (the sanitizer build watches for
// reads of the wrong argument).
TEST_F(SysUtilsLocale, FormatSurvivesArbitrarySpecifiers) {
    // The percent sign is listed three times so that more of the random strings contain a
    // specifier. 4097 lies one above the width bound, and 99999999999 does not fit into 32 bits.
    const char* pieces[] = {"%", "%", "%", "-", "*", ".", ":", "0", "1", "9", "4097", "99999999999", "d",
                            "u", "x", "e", "f", "g", "n", "m", "s", "p", "S", "z",    " ",           "%%"};
    // Values chosen to be awkward as star arguments too: -7 is negative, 100000 is above the
    // bound, and the text, the floats and the null pointer are of the wrong kind.
    const std::vector<Arg> pool = {
        -7, 3, 4096, 100000, -1LL, 2.5, -1e300, NaN, "text", "\xC3\xA9", static_cast<const void*>(nullptr)};
    std::mt19937 generator(20240601);
    // Returns an index from 0 to n - 1. n must be at least 1, because n - 1 is unsigned and would
    // wrap around for 0.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(generator); };
    int formatted = 0;
    int rejected = 0;
    for (int round = 0; round < 20000; ++round) {
        String format;
        for (std::size_t i = 0, n = 1 + pick(8); i < n; ++i) format += pieces[pick(std::size(pieces))];
        std::vector<Arg> args;
        // pick(5) gives zero to four arguments, which is as many as FormatWith can pass on.
        for (std::size_t i = 0, n = pick(5); i < n; ++i) args.push_back(pool[pick(pool.size())]);
        try {
            const String text = FormatWith(format, args);
            // A generous bound: a width or precision reaches 4096 at most, and a specifier takes
            // at least two characters of the format. The format is never empty, since at least one
            // non-empty piece is drawn.
            EXPECT_LE(text.size(), format.size() * 4100) << format;
            ++formatted;
        } catch (const EConvertError&) {
            ++rejected;
        }
    }
    // Both outcomes were exercised, so the loop tested something.
    EXPECT_GT(formatted, 1000);
    EXPECT_GT(rejected, 1000);
}

// Values are compared exactly, so the conversion has to return the nearest double. Digits and
// exponent must be combined before the range is judged: 0.000000000000000000001e21 is 1. A number
// too small to represent is accepted as 0, whereas one too large is refused in the next test.
TEST_F(SysUtilsLocale, StrToFloatAccepts) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1", 1.0},
        {" 1.5 ", 1.5},
        {"-2.5", -2.5},
        {"+3", 3.0},
        {"00012.50", 12.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1E+3", 1000.0},
        {"2.5e-3", 0.0025},
        {"0.1", 0.1},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"1.7976931348623157e308", DBL_MAX},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"1e-400", 0.0},
        {"0.000000000000000000001e21", 1.0},
        {"1000000000000000000000000e-23", 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects -1, so a conversion that reports success without storing a result is
        // noticed.
        double value = -1.0;
        EXPECT_TRUE(TryStrToFloat(c.text, value));
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(StrToFloat(c.text), c.value);
    }
    // -0.0 and 0.0 compare equal, so only the sign bit can show that the minus was kept.
    EXPECT_TRUE(std::signbit(StrToFloat("-0")));
}

// Blanks may surround a number, but tabs and line feeds may not. Hexadecimal, "inf" and "nan" are
// refused, although the C library's strtod would take them.
TEST_F(SysUtilsLocale, StrToFloatRejects) {
    const char* cases[] = {
        "",        " ",   "abc", "1.5x", "1,5", "1.2.3", "1,000",  "1 000",
        "0x10",    "$10", "inf", "-inf", "nan", "INF",   "1e",     "1e+",
        "e5",      ".",   "-",   "+-1",  "--1", "1e400", "-1e400", "1e99999999999999999999",
        "1.5e3.5", "\t1", "1\n",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        double value = 42.0;
        EXPECT_FALSE(TryStrToFloat(text, value));
        // A failed conversion must leave the caller's variable as it was, hence the preset 42.
        EXPECT_EQ(value, 42.0);
        EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(text); }),
                  "'" + String(text) + "' is not a valid floating point value");
    }
}

// Worked through for the hexadecimal rows: $FFFFFFE2 is 4294967266, and subtracting 2^32 gives
// -30. With a minus, $80000001 first becomes -2147483647 and is then negated to 2147483647.
// Decimal input does not wrap; it has to lie within the Integer range.
TEST(SysUtilsConvert, StrToIntAccepts) {
    const struct {
        const char* text;
        Integer value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"  42", 42},
        {"-42", -42},
        {"+42", 42},
        {"-0", 0},
        {"007", 7},
        {"$FF", 255},
        {"$ff", 255},
        {"0x1F", 31},
        {"0X1f", 31},
        {"-$10", -16},
        {"$7FFFFFFF", 2147483647},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<Integer>::min()},
        {"-$80000000", std::numeric_limits<Integer>::min()},
        // Every prefix the run-time library takes for hexadecimal.
        {"x1F", 31},
        {"X1f", 31},
        {"-x10", -16},
        {"+X10", 16},
        {"  $1f", 31},
        {"-0x10", -16},
        {"$0000000001", 1},
        // Hexadecimal spells a 32-bit pattern: above MaxInt it wraps.
        {"$FFFFFFE2", -30},
        {"$FFFFFFFF", -1},
        {"0xFFFFFFFF", -1},
        {"xFFFFFFFF", -1},
        {"$80000000", std::numeric_limits<Integer>::min()},
        {"$80000001", -2147483647},
        // A minus sign negates the pattern in 32 bits, as the library does.
        {"-$FFFFFFFF", 1},
        {"-$80000001", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.value);
        // The default 12345 is no row's expected value, so falling back to it by mistake shows up
        // as a mismatch.
        EXPECT_EQ(StrToIntDef(c.text, 12345), c.value);
    }
}

// Leading blanks are allowed but trailing ones are not, so "12 " fails where "  42" passes.
// Hexadecimal input is limited by value rather than by length: $100000000 needs 33 bits and is
// refused, although the longer $0000000001 is accepted above. Prefixes cannot be combined, and a
// sign must stand before the prefix.
TEST(SysUtilsConvert, StrToIntRejects) {
    const char* cases[] = {
        "",           " ",           "-",          "+",           "1.5",
        "1.",         "1.-1",        "0.1.2",      "12a",         "a12",
        "12 ",        "1 2",         "2147483648", "-2147483649", "99999999999999999999",
        "$",          "0x",          "x",          "X",           "-x",
        "$100000000", "0x100000000", "x1FFFFFFFF", "-$100000000", "0x-1",
        "x-1",        "$G",          "xG",         "xx1",         "0xx1",
        "$x1",        "x$1",         "$ 1",        "x 1",         "1e3",
        "--1",        "\t1",         "1x",         "0X",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ConvertErrorOf([&] { StrToInt(text); }), "'" + String(text) + "' is not a valid integer value");
        EXPECT_EQ(StrToIntDef(text, 12345), 12345);
    }
}

// Rounding to 15 significant digits hides binary noise: 0.1 + 0.2 is stored as 0.30000000000000004
// and shows as "0.3". The price is that the text need not read back as the same value; DBL_MAX,
// for one, is rounded up to a number above itself.
TEST_F(SysUtilsLocale, FloatToStrIsTheShortestWithin15Digits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {6.0, "6"},
        {4.5, "4.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {100.0, "100"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e20, "1E20"},
        {1.5e-7, "1.5E-7"},
        {0.0001, "0.0001"},
        {1e-5, "1E-5"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {0.1 + 0.2, "0.3"},
        {DBL_MAX, "1.79769313486232E308"},
        {NaN, "NAN"},
        {Inf, "INF"},
        {-Inf, "-INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStr(c.value), c.text);
    }
}

// Everything up to and including the blank (0x20) is trimmed at the ends, while 0x7F stays. The
// comparison has to be unsigned: as signed chars the bytes of UTF-8 letters would be negative and
// would be trimmed away.
TEST(SysUtilsText, TrimRemovesBlanksAndControlCharacters) {
    EXPECT_EQ(Trim("\t\r\n abc \x01\x1f"), "abc");
    EXPECT_EQ(Trim(" a b "), "a b");
    EXPECT_EQ(Trim(" \t\n"), "");
    EXPECT_EQ(Trim(""), "");
    // Bytes of UTF-8 characters are above the blank and stay, also at the ends.
    EXPECT_EQ(Trim(" \xC3\xA9\xC3\xA9 "), "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(Trim("\x7f"), "\x7f");
    EXPECT_EQ(TrimLeft("\t a \t"), "a \t");
    EXPECT_EQ(TrimRight("\t a \t"), "\t a");
}

// Only the ASCII letters change case; the accented pair keeps its bytes and therefore counts as
// different text. The sign of CompareText is what matters, and a text that is the beginning of
// another sorts before it.
TEST(SysUtilsText, CaseIsAsciiOnly) {
    EXPECT_EQ(UpperCase("abcXYZ 09 \xC3\xA9"), "ABCXYZ 09 \xC3\xA9");
    EXPECT_EQ(LowerCase("ABCxyz \xC3\x89"), "abcxyz \xC3\x89");
    EXPECT_TRUE(SameText("Hello", "hELLO"));
    EXPECT_FALSE(SameText("\xC3\xA9", "\xC3\x89"));
    EXPECT_FALSE(SameText("abc", "abcd"));
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_LT(CompareText("a", "ab"), 0);
    EXPECT_GT(CompareText("b", "A"), 0);
    // Letters compare as upper case, so they sort before '[' and '_'.
    EXPECT_GT(CompareText("[", "a"), 0);
    EXPECT_GT(CompareText("_", "z"), 0);
    // Bytes compare unsigned: UTF-8 sorts after ASCII.
    EXPECT_GT(CompareText("\xC3\xA9", "z"), 0);
}

TEST(SysUtilsText, IntegersToText) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-5), "-5");
    // The smallest Int64 has no positive counterpart, so a conversion that simply negates first
    // would overflow on it.
    EXPECT_EQ(IntToStr(std::numeric_limits<Int64>::min()), "-9223372036854775808");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    // The digit count is a minimum: 0x1234 keeps its four digits when two are asked for, and 0
    // still shows one digit when none are.
    EXPECT_EQ(IntToHex(0x1234, 2), "1234");
    EXPECT_EQ(IntToHex(0, 0), "0");
}

TEST(SysUtilsConvert, IntToHexShowsThePatternOfItsType) {
    const struct {
        Int64 value;
        bool wide;
        int digits;
        const char* text;
    } cases[] = {
        {-30, false, 1, "FFFFFFE2"},
        {-30, false, 8, "FFFFFFE2"},
        {-1, false, 2, "FFFFFFFF"},
        {-1, false, 12, "0000FFFFFFFF"},
        {std::numeric_limits<Integer>::min(), false, 0, "80000000"},
        {std::numeric_limits<Integer>::max(), false, 0, "7FFFFFFF"},
        {255, false, 4, "00FF"},
        {-30, true, 1, "FFFFFFFFFFFFFFE2"},
        {-1, true, 2, "FFFFFFFFFFFFFFFF"},
        {0x123456789A, true, 0, "123456789A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The overload is picked by static type, so a narrow row has to be cast back from the
        // table's Int64 to Integer. Without the cast -30 would show sixteen digits instead of
        // FFFFFFE2.
        if (c.wide)
            EXPECT_EQ(IntToHex(c.value, c.digits), c.text);
        else
            EXPECT_EQ(IntToHex(static_cast<Integer>(c.value), c.digits), c.text);
    }
    // Other integer types go by their size.
    EXPECT_EQ(IntToHex(0xFFFFFFE2u, 0), "FFFFFFE2");
    // A short is widened to 32 bits with its sign, which gives eight digits rather than four.
    EXPECT_EQ(IntToHex(static_cast<short>(-30), 0), "FFFFFFE2");
    EXPECT_EQ(IntToHex(-30LL, 0), "FFFFFFFFFFFFFFE2");
    EXPECT_EQ(IntToHex(std::uint64_t{1} << 63, 0), "8000000000000000");
    // What IntToHex writes, StrToInt reads back.
    const Integer roundTrips[] = {
        -30, -1, 0, 1, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()};
    // Negative values survive only because StrToInt wraps hexadecimal above MaxInt: -30 is written
    // as FFFFFFE2 and read back as -30.
    for (const Integer value : roundTrips) EXPECT_EQ(StrToInt("$" + IntToHex(value, 8)), value);
}

// Only the last dot after the last slash starts an extension. The dot in "/a/b.d/prog" belongs to
// a folder, so ".ini" is appended; "prog.tar.gz" loses just ".gz"; a trailing dot counts as an
// empty extension and is replaced.
TEST(SysUtilsFiles, ChangeFileExtLooksOnlyAtTheFileName) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"/a/b/prog", "/a/b/prog.ini"}, {"/a/b.d/prog", "/a/b.d/prog.ini"},
        {"/a/prog.exe", "/a/prog.ini"}, {"/a/prog.tar.gz", "/a/prog.tar.ini"},
        {"/a/prog.", "/a/prog.ini"},    {"prog", "prog.ini"},
        {"./prog", "./prog.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChangeFileExt(c.name, ".ini"), c.expected);
    }
}

// The path keeps its final slash, so path and name joined give the original text again, also when
// one of them is empty.
TEST(SysUtilsFiles, ExtractNameAndPath) {
    EXPECT_EQ(ExtractFileName("/a/b.d/prog"), "prog");
    EXPECT_EQ(ExtractFilePath("/a/b.d/prog"), "/a/b.d/");
    EXPECT_EQ(ExtractFileName("prog"), "prog");
    EXPECT_EQ(ExtractFilePath("prog"), "");
    EXPECT_EQ(ExtractFileName("/a/"), "");
    EXPECT_EQ(ExtractFilePath("/a/"), "/a/");
}

TEST(SysUtilsFiles, ExecutablePathNamesThisProgram) {
    const String path = ExecutablePath();
    // Has to be an ASSERT, because the next line reads the first character.
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path[0], '/');
    // The GNU C library takes this name from argv[0], so the check relies on the program being
    // started under its file's own name and not through a differently named link.
    EXPECT_EQ(ExtractFileName(path), program_invocation_short_name);
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(ExtractFilePath(path)));  // a directory is no file
    EXPECT_FALSE(FileExists(path + ".does-not-exist"));
    EXPECT_FALSE(FileExists(""));
}

namespace {

// Keeps the generator's state around a test that moves it.
class SysUtilsRandom : public ::testing::Test {
protected:
    // RandSeed is global state shared by everything that draws numbers, so each test sets its own
    // start and the previous value is put back afterwards.
    void SetUp() override { FSaved = RandSeed; }
    void TearDown() override { RandSeed = FSaved; }

private:
    Cardinal FSaved = 0;
};

}  // namespace

TEST_F(SysUtilsRandom, FollowsTheRunTimeLibrarysSequence) {
    RandSeed = 0;
    // The sequence every unseeded Delphi program sees for Random(100).
    const Integer known[] = {0, 3, 86, 20, 27, 67};
    // The second value worked out: seed 0 steps to 1 and then to 0x08088406, which is 134775814;
    // times 100 and divided by 2^32 that is 3.1, hence 3.
    for (Integer value : known) EXPECT_EQ(Random(100), value);

    RandSeed = 0;
    Cardinal seed = 0;
    for (Integer range : {1, 2, 50, 20, 1000, 2147483647}) {
        SCOPED_TRACE(range);
        // Unsigned 32-bit arithmetic wraps modulo 2^32, and the sequence depends on that; a wider
        // type would go astray after a few steps.
        seed = seed * 0x08088405u + 1u;
        // The seed is treated as a fraction of 2^32 and scaled by the range, so the result is at
        // least 0 and below the range. The product needs 64 bits before the shift.
        EXPECT_EQ(Random(range), static_cast<Integer>((std::uint64_t{seed} * static_cast<std::uint64_t>(range)) >> 32));
        // The seed is compared as well, since a small range hides most of it: with a range of 1
        // every seed gives 0.
        EXPECT_EQ(RandSeed, seed);
    }
}

TEST_F(SysUtilsRandom, StaysInRangeAndCoversIt) {
    RandSeed = 0;
    for (Integer range : {1, 7, 20, 50}) {
        SCOPED_TRACE(range);
        std::vector<int> seen(static_cast<std::size_t>(range), 0);
        for (int i = 0; i < 20000; ++i) {
            const Integer value = Random(range);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, range);
            ++seen[static_cast<std::size_t>(value)];
        }
        // Uniform: every value turns up roughly as often as the others.
        const int expected = 20000 / range;
        // The limits are 20 percent either side of the average. For a range of 50 the average is
        // 400, so counts from 320 exclusive to 480 inclusive pass. The seed was fixed at the
        // start, so the counts are the same on every run.
        for (int count : seen) {
            EXPECT_GT(count, expected * 8 / 10);
            EXPECT_LT(count, expected * 12 / 10 + 1);
        }
    }
}

TEST_F(SysUtilsRandom, EmptyRangeGivesZeroAndStillSteps) {
    RandSeed = 5;
    EXPECT_EQ(Random(0), 0);
    // The step is taken even when the range is empty, so a call with 0 shifts the numbers that
    // follow just as any other call does.
    EXPECT_EQ(RandSeed, 5u * 0x08088405u + 1u);
    EXPECT_EQ(Random(-10), 0);
    // A negative range must be caught before the multiplication: read as unsigned, this one would
    // be 2^31 and give large results.
    EXPECT_EQ(Random(std::numeric_limits<Integer>::min()), 0);
}

TEST_F(SysUtilsRandom, RandomizeMovesAwayFromTheFixedStart) {
    RandSeed = 0;
    Randomize();
    const Cardinal first = RandSeed;
    // Two clock readings a moment apart differ; either way it is not 0 twice.
    Randomize();
    EXPECT_FALSE(first == 0 && RandSeed == 0);
}

namespace {

// Runs GetLocaleFormatSettings under a given LC_ALL and restores both the
// environment and the settings afterwards.
class SysUtilsLocaleEnvironment : public SysUtilsLocale {
protected:
    void SetUp() override {
        SysUtilsLocale::SetUp();
        // The text is copied into a std::string because a later setenv may invalidate the pointer
        // from getenv. A variable that is not set leaves the optional empty.
        if (const char* value = std::getenv("LC_ALL")) FSavedLcAll = value;
        if (const char* value = std::getenv("LOCPATH")) FSavedLocPath = value;
    }
    // The variables are restored before the folder LOCPATH may point to is deleted, and the base
    // class puts the format settings back last. This also runs when the test stopped at an ASSERT.
    void TearDown() override {
        Restore("LC_ALL", FSavedLcAll);
        Restore("LOCPATH", FSavedLocPath);
        if (!FOwnLocales.empty()) std::filesystem::remove_all(FOwnLocales);
        SysUtilsLocale::TearDown();
    }
    // The system's locale of that name where it is installed (the install
    // script generates de_DE.UTF-8); else one built here from the system's
    // locale sources with localedef, found through LOCPATH, so the test
    // runs on a machine that never generated it.
    bool ProvideLocale(const char* name, const char* source) {
        if (LocaleInstalled(name)) return true;
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // chose.
        char folder[] = "/tmp/vcl-locales-XXXXXX";
        if (!mkdtemp(folder)) return false;
        // Stored before localedef runs, so TearDown removes the folder even if no locale could be
        // built.
        FOwnLocales = folder;
        // The result is written to a subfolder named after the locale, which is where the C
        // library looks for it under LOCPATH.
        const std::string command =
            std::string("localedef -i ") + source + " -f UTF-8 " + FOwnLocales + "/" + name + " >/dev/null 2>&1";
        // localedef reports warnings in its exit code; the locale is made all the same.
        (void)std::system(command.c_str());
        setenv("LOCPATH", FOwnLocales.c_str(), 1);
        return LocaleInstalled(name);
    }
    static bool LocaleInstalled(const char* name) {
        // Opening the locale is the test for its presence. newlocale makes a separate object and
        // leaves the program's current locale alone; the object must be freed again.
        locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
        if (locale == static_cast<locale_t>(nullptr)) return false;
        freelocale(locale);
        return true;
    }
    static void ReadUnder(const char* lcAll) {
        // '#' is no expected separator, so a field GetLocaleFormatSettings fails to set is caught
        // by the checks.
        FormatSettings.DecimalSeparator = '#';
        FormatSettings.ThousandSeparator = '#';
        // LC_ALL takes precedence over LC_NUMERIC and LANG, so setting this one variable is
        // enough. It must be set before the settings are read.
        setenv("LC_ALL", lcAll, 1);
        GetLocaleFormatSettings();
    }

private:
    static void Restore(const char* variable, const std::optional<std::string>& value) {
        // A variable that was not set is removed again instead of being set to an empty text,
        // which would be a different environment.
        if (value)
            setenv(variable, value->c_str(), 1);
        else
            unsetenv(variable);
    }
    std::optional<std::string> FSavedLcAll;
    std::optional<std::string> FSavedLocPath;
    std::string FOwnLocales;
};

}  // namespace

TEST_F(SysUtilsLocaleEnvironment, ReadsTheCLocale) {
    // The C locale defines no thousands separator, so the comma expected here is the default the
    // routine supplies itself.
    ReadUnder("C");
    EXPECT_EQ(FormatSettings.DecimalSeparator, '.');
    EXPECT_EQ(FormatSettings.ThousandSeparator, ',');
}

TEST_F(SysUtilsLocaleEnvironment, FallsBackWhenTheLocaleIsMissing) {
    // With a locale that cannot be opened, both separators still have to be set to the defaults
    // rather than left as they were.
    ReadUnder("xx_NO.such-locale");
    EXPECT_EQ(FormatSettings.DecimalSeparator, '.');
    EXPECT_EQ(FormatSettings.ThousandSeparator, ',');
}

TEST_F(SysUtilsLocaleEnvironment, ReadsACommaLocale) {
    // An ASSERT, because without the locale the routine would fall back to the point and the
    // checks below would fail for a misleading reason.
    ASSERT_TRUE(ProvideLocale("de_DE.UTF-8", "de_DE"))
        << "de_DE.UTF-8 is neither installed nor buildable with localedef (Debian package locales)";
    ReadUnder("de_DE.UTF-8");
    EXPECT_EQ(FormatSettings.DecimalSeparator, ',');
    EXPECT_EQ(FormatSettings.ThousandSeparator, '.');
    // Shows that Format picks up the separators just read, without any further step in between.
    EXPECT_EQ(Format("%2.1f", {25.0}), "25,0");
}
