// Number and colour texts of XFL attribute values. They never follow the
// user's locale, and halves round away from zero (glibc's printf rounds
// them to even: 0.125 would give 0.12).
#pragma once

#include <cstdint>
#include <string>

namespace kvx {

// Decimal digits with one leading "-" for a negative value.
std::string FormatXflInt(int32_t value);
// The absolute value with that many decimals, "-" in front when the value
// is below zero (so -0.001 gives -0.00 and -0.0 gives 0.00).
std::string FormatXflFloat(float value, int decimals);
// A byte as a fraction of 255 with 8 decimals. The authoring tool
// is not consistent about the precision: a solid colour's "alpha" (and a
// colour transform's) is computed in float, 128 giving 0.50196081; a filter
// colour's "alpha" and a filter gradient's ratios in double, 128 giving
// 0.50196078. Each writer takes the one its element needs.
std::string FormatXflSolidAlpha(uint8_t alpha);
std::string FormatXflFilterFraction(uint8_t value);
// "#" and at least six upper-case hexadecimal digits: 0x00FF80 gives
// #00FF80, 0x1000000 gives #1000000; a negative value shows its 32 bits.
std::string FormatXflColor(int32_t color);

} // namespace kvx
