#include "as3/function_marker.h"

#include "as2/action_segment.h"

// Both decompilers write their placeholders alike.
int ParseFunctionMarker(std::string_view text, uint8_t n) { return CSWFActionSegment::ParseFunctionMarker(text, n); }
