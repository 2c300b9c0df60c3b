/*
 * Turns numbers into text in several fixed layouts, and reads a leading integer back. The fixed,
 * exponent and general forms have to_chars write the exact decimal expansion and then round those
 * digits here, so that halves go away from zero. The ActionScript form instead takes the shortest
 * digits that read back as the same value and only lays them out. The sign is taken from the sign
 * bit and added apart from the digits, so negative zero keeps its minus.
 */
#include "util/number_text.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace kvx {

namespace {

constexpr int kDecimals = 6;
constexpr int kGeneralDigits = 6;
// Every double is a multiple of 2^-1074, so this many decimals (or 767
// significant digits) show its value exactly and the rounding below is exact.
constexpr int kExactDecimals = 1074;
// A little above the 767 digits needed, so nothing is rounded before RoundDigits sees it.
constexpr int kExactSignificantDigits = 770;

std::string NonFinite(double value, bool upper)
{
    std::string text = std::signbit(value) ? "-" : "";
    text += std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    return text;
}

// Rounds the digits in place at `keep` digits after the point; an exact
// half and above rounds away from zero. Returns true when a carry left the
// leading digit, so the caller must put a "1" in front.
bool RoundDigits(std::string& digits, size_t point, size_t keep)
{
    // Index of the first dropped digit. The text must reach at least this far, or resize would pad
    // it with null characters. For "0.125" with point 1 and keep 2 it is 4, the "5", and the
    // result is "0.13".
    const size_t cut = point + 1 + keep;
    // One digit decides, because the expansion is exact: 1.005 is stored slightly below its name,
    // so two decimals give "1.00".
    const bool up = cut < digits.size() && digits[cut] >= '5';
    digits.resize(cut);
    if (!up) return false;
    // Carries leftwards over nines: "9.99" becomes "0.00" and the function returns true.
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '.') continue;
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// The scientific text of the shortest digits ("1.5e-07") laid out as
// ActionScript writes a number.
std::string ActionScriptLayout(std::string_view scientific, bool negative)
{
    const size_t e = scientific.find('e');
    std::string digits(scientific.substr(0, e));
    if (digits.size() > 1) digits.erase(1, 1); // the point
    const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
    // The point stands after `point` digits.
    const int point = exponent + 1;
    const int count = static_cast<int>(digits.size());
    constexpr int kLargestPlain = 21;
    constexpr int kSmallestPlain = -6;
    std::string out = negative ? "-" : "";
    // Whole numbers are padded with zeros: 1e+20 has one digit and point 21, so it is written out
    // in full, while 1e+21 has point 22 and falls to the exponent form.
    if (count <= point && point <= kLargestPlain) {
        out += digits + std::string(size_t(point - count), '0');
    } else if (0 < point && point <= kLargestPlain) {
        // 1.25e+01 has digits "125" and point 2, giving "12.5".
        out += digits.substr(0, size_t(point)) + "." + digits.substr(size_t(point));
    } else if (kSmallestPlain < point && point <= 0) {
        // 1.5e-06 has point -5 and gives "0.0000015"; 1.5e-07 has point -6 and becomes "1.5e-7",
        // its exponent without padding.
        out += "0." + std::string(size_t(-point), '0') + digits;
    } else {
        out += digits.substr(0, 1);
        if (count > 1) out += "." + digits.substr(1);
        out += exponent < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(exponent));
    }
    return out;
}

// Kept generic so that a float gets the shortest digits for a float: 0.1f reads "0.1", where
// widening it to double first would give "0.10000000149011612".
template <typename Number>
std::string FormatShortest(Number value)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    std::array<char, 64> buffer;
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::scientific);
    return ActionScriptLayout(std::string_view(buffer.data(), result.ptr - buffer.data()), std::signbit(value));
}

} // namespace

std::string FormatActionScriptNumber(double value) { return FormatShortest(value); }

std::string FormatActionScriptNumber(float value) { return FormatShortest(value); }

std::string FormatFixed(double value) { return FormatFixed(value, kDecimals); }

std::string FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value)) return NonFinite(value, false);
    // A negative count means none, and a larger one than the buffer's exact decimals would make
    // RoundDigits read past the text it has.
    decimals = std::clamp(decimals, 0, kExactDecimals);
    // 309 integer digits, the point and the exact decimals.
    std::array<char, 400 + kExactDecimals> buffer;
    const double magnitude = std::fabs(value);
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed, kExactDecimals);
    std::string digits(buffer.data(), result.ptr);
    // 9.999 at two decimals is cut to "9.99", carries to "0.00" and gets its "1" back as "10.00".
    if (RoundDigits(digits, digits.find('.'), size_t(decimals))) digits.insert(0, "1");
    // Rounding leaves the point in place even when no decimals are kept: 2.5 becomes "3." and then
    // "3".
    if (decimals == 0) digits.pop_back();  // the point
    return std::signbit(value) ? "-" + digits : digits;
}

std::string FormatInt(int64_t value)
{
    std::array<char, 24> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Gives one digit, six decimals and at least two exponent digits: 1234.5 reads "1.234500E+03".
std::string FormatExponent(double value)
{
    if (!std::isfinite(value)) return NonFinite(value, true);
    std::array<char, 16 + kExactSignificantDigits> buffer;
    const double magnitude = std::fabs(value);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific, kExactSignificantDigits);
    const std::string_view text(buffer.data(), result.ptr - buffer.data());
    const size_t e = text.find('e');
    std::string digits(text.substr(0, e));
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    if (RoundDigits(digits, 1, kDecimals)) {
        // 9.9999995 became 10.000000: one digit before the point again.
        digits = "1." + std::string(kDecimals, '0');
        ++exponent;
    }
    std::string out = std::signbit(value) ? "-" : "";
    out += digits;
    out += exponent < 0 ? "E-" : "E+";
    const int shown = std::abs(exponent);
    if (shown < 10) out += '0';
    out += FormatInt(shown);
    return out;
}

std::string FormatDoubleConstant(double value)
{
    // Whole values too: 123456789012345683968 reads 123456789012345680000, as
    // the script prints it and its author most likely wrote it.
    return FormatActionScriptNumber(value);
}

std::string FormatGeneral(double value)
{
    if (!std::isfinite(value)) return NonFinite(value, false);
    const std::string sign = std::signbit(value) ? "-" : "";
    // Zero must leave here, since trimming trailing zeros below would erase its only digit.
    if (value == 0) return sign + "0";
    std::array<char, 16 + kExactSignificantDigits> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                      std::chars_format::scientific, kExactSignificantDigits);
    const std::string_view text(buffer.data(), result.ptr - buffer.data());
    const size_t e = text.find('e');
    std::string digits(text.substr(0, e));
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    // Rounding comes before the layout is chosen, because a carry can change it: 999999.5 rounds
    // up to exponent 6 and reads "1e+06", not "1000000".
    if (RoundDigits(digits, 1, kGeneralDigits - 1)) {
        digits = "1." + std::string(kGeneralDigits - 1, '0');
        ++exponent;
    }
    // The significant digits without the point; trailing zeros are never shown.
    std::string significant = digits.substr(0, 1) + digits.substr(2);
    significant.erase(significant.find_last_not_of('0') + 1);

    std::string out = sign;
    if (exponent < -4 || exponent >= kGeneralDigits) {
        out += significant.substr(0, 1);
        if (significant.size() > 1) out += "." + significant.substr(1);
        out += exponent < 0 ? "e-" : "e+";
        if (std::abs(exponent) < 10) out += '0';
        out += FormatInt(std::abs(exponent));
    } else if (exponent < 0) {
        // 0.00012345 has exponent -4, so three zeros go before "12345".
        out += "0." + std::string(size_t(-exponent - 1), '0') + significant;
    } else {
        // Puts back the trimmed zeros that belong to the integer part: 1500 has "15" and exponent
        // 3, so it grows to "1500". For 12.5 the "125" is long enough and splits into "12" and
        // ".5".
        significant.resize(std::max(significant.size(), size_t(exponent) + 1), '0');
        out += significant.substr(0, size_t(exponent) + 1);
        if (significant.size() > size_t(exponent) + 1) out += "." + significant.substr(size_t(exponent) + 1);
    }
    return out;
}

// Skips leading white space, takes one optional sign and stops at the first non-digit: " -42px"
// gives -42, and text without digits gives 0. Values out of range stop at the nearest int.
int ParseLeadingInt(std::string_view text)
{
    size_t pos = text.find_first_not_of(" \t\n\v\f\r");
    if (pos == std::string_view::npos) return 0;
    const bool negative = text[pos] == '-';
    if (text[pos] == '+' || text[pos] == '-') ++pos;
    // Held at INT_MAX + 1 after each digit, so long input cannot overflow it and INT_MIN can still
    // be reached; the positive case is lowered to INT_MAX at the end.
    int64_t magnitude = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        magnitude = std::min<int64_t>(magnitude * 10 + (text[pos] - '0'), int64_t{INT_MAX} + 1);
    return static_cast<int>(negative ? -magnitude : std::min<int64_t>(magnitude, INT_MAX));
}

} // namespace kvx
