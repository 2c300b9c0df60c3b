/*
 * Builds the texts on the shared number formatters, adding the float's sign, the division by 255
 * and the hexadecimal digits here.
 */
#include "exportkit/xfl_values.h"

#include "util/number_text.h"

#include <cmath>

namespace kvx {

std::string FormatXflInt(int32_t value) { return FormatInt(value); }

std::string FormatXflFloat(float value, int decimals)
{
    const std::string digits = FormatFixed(std::fabs(double(value)), decimals);
    return value < 0 ? "-" + digits : digits;
}

std::string FormatXflSolidAlpha(uint8_t alpha) { return FormatXflFloat(float(alpha) / 255.0f, 8); }

std::string FormatXflFilterFraction(uint8_t value) { return FormatFixed(double(value) / 255.0, 8); }

std::string FormatXflColor(int32_t color)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string digits;
    // Unsigned, so the shift brings in zeros and a negative colour stops after eight digits. 0
    // skips the loop, and the padding alone makes #000000.
    for (uint32_t rest = uint32_t(color); rest != 0; rest >>= 4) digits.insert(digits.begin(), kHex[rest & 15]);
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    return "#" + digits;
}

} // namespace kvx
