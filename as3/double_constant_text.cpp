/*
 * Settles the non-finite values first, then lets std::to_chars, which ignores the locale, write
 * the rest.
 */
#include "as3/double_constant_text.h"

#include <charconv>
#include <cmath>

namespace kvx {

std::string FormatDoubleConstant(double value)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The largest double has 309 integer digits.
    char buffer[400];
    // Infinity equals its own floor, so it must be gone by now.
    const bool whole = value == std::floor(value);
    const auto result = whole ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0)
                              : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    // to_chars writes no terminator; its end pointer gives the length.
    return std::string(buffer, result.ptr);
}

} // namespace kvx
