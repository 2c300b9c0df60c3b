// Bytes of a record that stay in the movie buffer (sound, video and action
// data) rather than being copied. A view must not outlive the buffer it
// looks into. Views compare by the bytes they hold, so that records holding
// them compare as values.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

namespace kvx {

class ByteView : public std::span<const uint8_t> {
public:
    using std::span<const uint8_t>::span;
    ByteView() = default;
    ByteView(std::span<const uint8_t> bytes) : std::span<const uint8_t>(bytes) {}

    friend bool operator==(ByteView a, ByteView b) { return std::ranges::equal(a, b); }
};

} // namespace kvx
