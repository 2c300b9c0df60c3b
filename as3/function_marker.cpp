/*
 * Passes both calls straight to CSWFActionSegment, so writing a marker and reading its number
 * share one format.
 */
#include "as3/function_marker.h"

#include "as2/action_segment.h"

// Both decompilers write their placeholders alike.
int ParseFunctionMarker(std::string_view text, uint8_t n) { return CSWFActionSegment::ParseFunctionMarker(text, n); }

std::string MakeFunctionMarker(std::string_view head, uint32_t number)
{
    return CSWFActionSegment::MakeFunctionMarker(head, number);
}
