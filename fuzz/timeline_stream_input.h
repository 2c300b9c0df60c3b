// How fuzz_timeline_streams reads its input, shared with timeline_seeds:
// byte 0 picks what the stream holds (bits 0-3, modulo the kinds) and the
// stream version its reader assumes (bits 4-5, model_stream_input.h's
// versions); the rest is the stream.
#pragma once

#include "model_stream_input.h"

#include <cstdint>

namespace kvx {

namespace fuzz {

enum class TimelineStreamKind : uint8_t {
    SimpleActions,
    Action,
    CharacterKey,
    EdgeList,
    Timeline,
    Button,
    Sprite,
    MorphShape,
    Video,
    Count,
};

inline uint8_t TimelineStreamHeader(TimelineStreamKind kind, int version)
{
    return uint8_t(uint8_t(kind) | version << 4);
}

inline TimelineStreamKind TimelineStreamKindOf(uint8_t header)
{
    return TimelineStreamKind((header & 0x0F) % uint8_t(TimelineStreamKind::Count));
}

} // namespace fuzz

} // namespace kvx
