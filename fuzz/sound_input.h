// How fuzz_sound reads its input, shared with sound_seeds: byte 0 picks
// what the rest is (bits 0-1) and, for model streams, the stream version
// its reader assumes (bits 2-3).
#pragma once

#include <cstdint>

namespace kvx {

namespace fuzz {

enum class SoundInputKind : uint8_t { Probes = 0, SoundData = 1, SoundStream = 2, InstanceStream = 3 };

struct SoundStreamVersion {
    int major, minor;
};
// The current version first; then the oldest sound layouts.
inline constexpr SoundStreamVersion kSoundStreamVersions[] = {{1, 62}, {1, 0}, {1, 60}, {2, 1}};

inline uint8_t SoundInputHeader(SoundInputKind kind, int version)
{
    return uint8_t(uint8_t(kind) | version << 2);
}

} // namespace fuzz

} // namespace kvx
