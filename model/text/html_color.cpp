/*
 * Converts numbers between radixes as text, and parses colours on top of that. ParseHtmlColor has
 * the digits after the # rewritten from radix 16 to radix 10, adds up the decimal digits and swaps
 * red and blue. An unknown digit gives an empty string, which adds up to 0.
 */
#include "model/text/html_color.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace kvx {

namespace {

constexpr std::u16string_view kDigits = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::optional<int> DigitValue(char16_t c, int radix)
{
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    const size_t value = kDigits.find(c);
    if (value == std::u16string_view::npos || int(value) >= radix) return std::nullopt;
    return int(value);
}

} // namespace

std::u16string ConvertRadix(std::u16string_view digits, int from, int to)
{
    if (from < 2 || from > 36 || to < 2 || to > 36) return {};
    const size_t point = digits.find(u'.');
    const std::u16string_view whole = digits.substr(0, point);
    uint64_t value = 0;
    for (const char16_t c : whole) {
        const std::optional<int> digit = DigitValue(c, from);
        if (!digit) return {};
        const uint64_t most = std::numeric_limits<uint64_t>::max();
        // Tests before multiplying, so the product cannot wrap; once at the top, the value stays
        // there.
        value = value > (most - uint64_t(*digit)) / uint64_t(from) ? most : value * uint64_t(from) + uint64_t(*digit);
    }
    std::u16string out;
    // Runs at least once, so 0 or an empty whole part still gives a digit.
    do {
        out.insert(out.begin(), kDigits[value % uint64_t(to)]);
        value /= uint64_t(to);
    } while (value != 0);

    if (point == std::u16string_view::npos || point + 1 >= digits.size()) return out;
    double fraction = 0;
    double scale = 1;
    for (const char16_t c : digits.substr(point + 1)) {
        const std::optional<int> digit = DigitValue(c, from);
        if (!digit) return {};
        scale /= from;
        fraction += *digit * scale;
    }
    out += u'.';
    for (int i = 0; i < 10; ++i) {
        // Each round brings one digit before the point: 0.5 in radix 16 gives 8, then zeros.
        fraction *= to;
        const int digit = std::min(int(std::floor(fraction)), to - 1);
        out += kDigits[size_t(digit)];
        fraction -= digit;
    }
    return out;
}

int32_t ParseHtmlColor(std::u16string_view text)
{
    if (text.size() != 7 || text[0] != u'#') return 0;
    const std::u16string decimal = ConvertRadix(text.substr(1), 16, 10);
    uint32_t rgb = 0;
    for (const char16_t c : decimal) rgb = rgb * 10 + uint32_t(c - u'0');
    // #FF8000 comes back as 0x0080FF.
    return int32_t((rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF));
}

} // namespace kvx
