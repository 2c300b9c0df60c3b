// The decompiled source of assembled ActionScript 1/2 code, as the source
// view shows a frame's actions: four-space indents, braces on lines of their own.
#pragma once

#include "as2/action_segment.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

namespace test {

inline std::string SourceOf(const std::vector<uint8_t>& code, uint8_t endComments = 1, int swfVersion = 6)
{
    CSWFActionSegment segment(code.data(), static_cast<uint32_t>(code.size()), static_cast<uint8_t>(swfVersion),
                              ASK_FRAME, 0, nullptr, 0, 0, 1);
    return segment.GetDecompiledText(endComments, 0, 4);
}

} // namespace test

} // namespace kvx
