/*
 * Finds the next placeholder at or after an offset: three markers enclosing first a text, then a
 * number.
 */
#include "as2/function_placeholder.h"

#include "swf/util/number_text.h"

bool FindFunctionPlaceholder(std::string_view text, size_t from, FunctionPlaceholder& out)
{
    const size_t first = text.find(kFunctionMarker, from);
    if (first == std::string_view::npos) return false;
    const size_t second = text.find(kFunctionMarker, first + kFunctionMarker.size());
    if (second == std::string_view::npos) return false;
    const size_t third = text.find(kFunctionMarker, second + kFunctionMarker.size());
    if (third == std::string_view::npos) return false;
    const size_t numberStart = second + kFunctionMarker.size();
    // Written only once all three markers are found, so a failed search leaves the caller's record
    // untouched; offsets count from the start of text, not from.
    out = {first, first + kFunctionMarker.size(), second, third + kFunctionMarker.size(),
           kvx::ParseLeadingInt(text.substr(numberStart, third - numberStart))};
    return true;
}
