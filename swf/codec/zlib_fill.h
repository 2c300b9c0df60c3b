// Inflating a movie's zlib data into a buffer of known size.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kvx {

// Deflate never expands data by more than this factor: n bytes of zlib data
// inflate to at most n times it.
inline constexpr uint64_t kMostDeflateRatio = 1032;

// Inflates `zlib` into `out` until `out` is full or the data ends; whatever
// the stream leaves unfilled keeps its bytes, and `filled` receives how many
// it gave. False, with the reason, when the data is not a valid zlib stream.
bool InflateInto(std::span<const uint8_t> zlib, std::span<uint8_t> out, std::string* error,
                 uint64_t* filled = nullptr);

} // namespace kvx
