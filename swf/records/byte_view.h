// Bytes of a record that a typed value shows without copying them: action
// blocks, payloads, stored blocks. A view points into the buffer it was read
// from (for a parsed movie, the movie buffer) and must not outlive it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

namespace kvx {

struct ByteView : std::span<const uint8_t> {
    using std::span<const uint8_t>::span;
    ByteView(std::span<const uint8_t> bytes) : std::span<const uint8_t>(bytes) {}

    // Values compare by what they hold, not by where.
    friend bool operator==(const ByteView& a, const ByteView& b) { return std::ranges::equal(a, b); }
};

} // namespace kvx
