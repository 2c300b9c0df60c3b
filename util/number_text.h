// Number texts for generated source, the same under every user locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvx {

// Six decimals, as printf("%f") in the C locale, except that an exact half
// rounds away from zero (0.0078125 gives 0.007813), as the movies' tools did.
std::string FormatFixed(double value);
// The same with that many decimals (0 to 1074; none writes no point).
std::string FormatFixed(double value, int decimals);

// Decimal integer, as printf("%i").
std::string FormatInt(int64_t value);

// One digit, six decimals and a signed exponent of at least two digits, as
// printf("%E") in the C locale (1.000000E+20); exact halves round away from zero.
std::string FormatExponent(double value);

// A double constant of decompiled ActionScript 3: the shortest text that
// reads back to the same value (FormatActionScriptNumber: "3", "4294967296",
// "123456789012345680000", "3.14159265", "0.1", "1e-7", "1e+21"), so
// recompiled source keeps the constant; the non-finite values as the script
// spells them: Infinity, -Infinity, NaN.
std::string FormatDoubleConstant(double value);

// Six significant digits, as a standard stream prints a number by default
// (printf "%g" in the C locale: 0.1, 1.23457e+06, 1e-05), except that an
// exact half rounds away from zero.
std::string FormatGeneral(double value);

// The shortest text that reads back to the same value, laid out as
// ActionScript turns a number into a string: plain decimals from 1e-6 up to
// below 1e21 (0.73, 0.123456789, 100), exponents outside (1.5e-7, 1e+21).
// Unlike the script, a negative zero keeps its sign (-0); the non-finite
// values read NaN, Infinity and -Infinity. The float form is shortest for
// the float, so 0.1f reads 0.1.
std::string FormatActionScriptNumber(double value);
std::string FormatActionScriptNumber(float value);

// The integer at the start of a text as atoi reads it (white space, a sign,
// digits; 0 when there are none), saturated to the int range instead of
// overflowing.
int ParseLeadingInt(std::string_view text);

} // namespace kvx
