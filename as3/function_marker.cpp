#include "as3/function_marker.h"

#include "as2/action_segment.h"

// Both decompilers write their placeholders alike.
int ParseFunctionMarker(std::string_view text, uint8_t n) { return CSWFActionSegment::ParseFunctionMarker(text, n); }

std::string MakeFunctionMarker(std::string_view head, uint32_t number)
{
    constexpr std::string_view kMarker = "@%@";
    std::string text(kMarker);
    text.append(head).append(kMarker).append(std::to_string(number)).append(kMarker);
    return text;
}
