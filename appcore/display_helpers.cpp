#include "appcore/display_helpers.h"

#include "util/utf.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace kvx {

std::string FormatNumberGrouped(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 20);
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    const std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);

    // Only the digits are grouped: the sign stays in front of them.
    const size_t first = text.find_first_of("0123456789");
    if (first == std::string::npos) return text;  // inf, nan
    size_t last = text.find_first_not_of("0123456789", first);
    if (last == std::string::npos) last = text.size();

    std::string out = text.substr(0, first);
    const size_t count = last - first;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) out.push_back(',');
        out.push_back(text[first + i]);
    }
    out += text.substr(last);
    return out;
}

void FitRectToScreen(kvx::ScreenRect& rect, int screenWidth, int screenHeight)
{
    const auto fit = [](int& low, int& high, int limit) {
        int shift = 0;
        if (low < 0) shift = -low;
        else if (high > limit) shift = std::max(limit - high, -low);
        low += shift;
        high += shift;
    };
    fit(rect.left, rect.right, screenWidth);
    fit(rect.top, rect.bottom, screenHeight);
}

std::u16string GetLastErrorText() { return GetLastErrorText(errno); }

std::u16string GetLastErrorText(int code)
{
    if (!strerrordesc_np(code)) return NativeUtf8ToWide("(" + std::to_string(code) + ")");
    char buffer[256];
    // The GNU strerror_r, which gives the text in the user's language.
    return NativeUtf8ToWide(strerror_r(code, buffer, sizeof buffer));
}

std::vector<std::u16string> SplitComboItems(std::u16string_view text)
{
    std::vector<std::u16string> items;
    for (;;) {
        const size_t lf = text.find(u'\n');
        items.emplace_back(text.substr(0, lf));
        if (lf == std::u16string_view::npos) return items;
        text.remove_prefix(lf + 1);
    }
}

uint64_t RoundedKilobytes(uint64_t bytes)
{
    if (bytes == 0) return 0;
    return bytes < 1024 ? 1 : bytes / 1024 + (bytes % 1024 >= 512 ? 1 : 0);
}

} // namespace kvx
