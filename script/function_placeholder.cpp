/*
 * Finds, reads and builds the three-marker placeholders that stand in statement texts. A search
 * either fills the whole result or leaves it untouched, and a later placeholder is reached by
 * starting each search at the end of the one before.
 */
#include "script/function_placeholder.h"

#include "util/number_text.h"

namespace kvx {

bool FindFunctionPlaceholder(std::string_view text, size_t from, FunctionPlaceholder& out)
{
    const size_t first = text.find(kFunctionMarker, from);
    if (first == std::string_view::npos) return false;
    const size_t second = text.find(kFunctionMarker, first + kFunctionMarker.size());
    if (second == std::string_view::npos) return false;
    const size_t third = text.find(kFunctionMarker, second + kFunctionMarker.size());
    if (third == std::string_view::npos) return false;
    const size_t numberStart = second + kFunctionMarker.size();
    // In "@%@f@%@7@%@" this gives start 0, headStart 3, headEnd 4, end 11 and number 7.
    out = {first, first + kFunctionMarker.size(), second, third + kFunctionMarker.size(),
           kvx::ParseLeadingInt(text.substr(numberStart, third - numberStart))};
    return true;
}

int ParseFunctionMarker(std::string_view text, uint8_t n)
{
    FunctionPlaceholder placeholder;
    size_t from = 0;
    for (int i = 0; i <= n; ++i) {
        if (!FindFunctionPlaceholder(text, from, placeholder)) return -1;
        from = placeholder.end;
    }
    return placeholder.number;
}

std::string MakeFunctionMarker(std::string_view head, uint32_t number)
{
    std::string text(kFunctionMarker);
    text.append(head).append(kFunctionMarker).append(std::to_string(number)).append(kFunctionMarker);
    return text;
}

} // namespace kvx
