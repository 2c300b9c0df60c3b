#include "as3/function_marker.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::string_view kMarker = "@%@";

// Reads a number the way atoi does: leading blanks, a sign, digits; 0 when
// none. Saturates instead of overflowing.
int LeadingNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL + INT_MAX);
    if (negative) value = -value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

int ParseFunctionMarker(std::string_view text, uint8_t n)
{
    size_t from = 0;
    size_t second = 0;
    size_t third = 0;
    for (int group = 0; group <= n; ++group) {
        const size_t first = text.find(kMarker, from);
        if (first == std::string_view::npos) return -1;
        second = text.find(kMarker, first + kMarker.size());
        if (second == std::string_view::npos) return -1;
        third = text.find(kMarker, second + kMarker.size());
        if (third == std::string_view::npos) return -1;
        from = third + kMarker.size();
    }
    const size_t start = second + kMarker.size();
    return LeadingNumber(text.substr(start, third - start));
}
