// The bytes a typed record holds by reference instead of copying them:
// image, sound and action data stay where they were read (the movie buffer)
// or where a writer was given them. A value holding a view must not outlive
// those bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

namespace kvx {

// Two views are equal when their bytes are, so records holding views still
// compare as values.
class ByteView : public std::span<const uint8_t> {
public:
    using Span = std::span<const uint8_t>;
    using Span::Span;
    ByteView() = default;
    ByteView(Span bytes) : Span(bytes) {}

    friend bool operator==(ByteView a, ByteView b) { return std::ranges::equal(a, b); }
};

} // namespace kvx
