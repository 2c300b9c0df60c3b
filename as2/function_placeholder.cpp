#include "as2/function_placeholder.h"

#include "swf/util/number_text.h"

namespace {

constexpr std::string_view kMarker = "@%@";

} // namespace

bool FindFunctionPlaceholder(std::string_view text, size_t from, FunctionPlaceholder& out)
{
    const size_t first = text.find(kMarker, from);
    if (first == std::string_view::npos) return false;
    const size_t second = text.find(kMarker, first + kMarker.size());
    if (second == std::string_view::npos) return false;
    const size_t third = text.find(kMarker, second + kMarker.size());
    if (third == std::string_view::npos) return false;
    const size_t numberStart = second + kMarker.size();
    out = {first, first + kMarker.size(), second, third + kMarker.size(),
           kvx::ParseLeadingInt(text.substr(numberStart, third - numberStart))};
    return true;
}
