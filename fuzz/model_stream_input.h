// How fuzz_model_streams reads its input, shared with model_seeds: byte 0
// picks what the stream holds (bits 0-1) and the stream version its reader
// assumes (bits 2-3); the rest is the stream.
#pragma once

#include <cstdint>

namespace kvx {

namespace fuzz {

enum class ModelStreamKind : uint8_t { Library = 0, Shape = 1, Image = 2, Styles = 3 };

struct StreamVersion {
    int major, minor;
};
// The current version first; then one of each older image and object layout.
inline constexpr StreamVersion kStreamVersions[] = {{1, 62}, {1, 0}, {1, 61}, {2, 1}};

inline uint8_t ModelStreamHeader(ModelStreamKind kind, int version)
{
    return uint8_t(uint8_t(kind) | version << 2);
}

} // namespace fuzz

} // namespace kvx
