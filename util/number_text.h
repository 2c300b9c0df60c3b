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

// A double constant of decompiled ActionScript 3: a whole value in full digits
// without a decimal point (3, 1000000000000000000000), any other as
// FormatGeneral writes it ("3.14159", "0.1", "1e-07"); the non-finite values
// as the script spells them: Infinity, -Infinity, NaN.
std::string FormatDoubleConstant(double value);

// Six significant digits, as a standard stream prints a number by default
// (printf "%g" in the C locale: 0.1, 1.23457e+06, 1e-05), except that an
// exact half rounds away from zero.
std::string FormatGeneral(double value);

// The integer at the start of a text as atoi reads it (white space, a sign,
// digits; 0 when there are none), saturated to the int range instead of
// overflowing.
int ParseLeadingInt(std::string_view text);

} // namespace kvx
