// How fuzz_timeline_streams reads its input, shared with timeline_seeds:
// byte 0 picks what the stream holds (bits 0-1) and the stream version its
// reader assumes (bits 2-3, model_stream_input.h's versions); the rest is
// the stream.
#pragma once

#include "model_stream_input.h"

#include <cstdint>

namespace fuzz {

enum class TimelineStreamKind : uint8_t { SimpleActions = 0, Action = 1, CharacterKey = 2, EdgeList = 3 };

inline uint8_t TimelineStreamHeader(TimelineStreamKind kind, int version)
{
    return uint8_t(uint8_t(kind) | version << 2);
}

} // namespace fuzz
