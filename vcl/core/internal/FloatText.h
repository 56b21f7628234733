// Doubles as decimal text, rounded on their exact decimal expansion
// (internal to the core).
#pragma once

#include "vcl/core/System.h"

namespace vcl {

// Floating-point conversions show at most as many digits as an Extended holds.
constexpr int MaxFloatPrecision = 18;

// The plain notation with `decimals` decimals, and the thousand separator
// between groups of three whole digits unless it is '\0'.
String FixedText(double value, int decimals, char thousandSeparator);

// Scientific notation with `precision` significant digits, trailing zeros
// kept, and an exponent with its sign and at least three digits.
String ExponentText(double value, int precision);

// The shortest text with at most `precision` significant digits: plain
// notation while the exponent lies in -4 .. precision - 1, otherwise a
// mantissa without trailing zeros and a bare exponent ("1E20", "1.5E-7").
String GeneralText(double value, int precision);

}  // namespace vcl
