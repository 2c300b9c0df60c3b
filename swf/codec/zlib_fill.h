// Inflating a movie's zlib data into a buffer of known size.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kvx {

// Inflates `zlib` into `out` until `out` is full or the data ends; whatever
// the stream leaves unfilled keeps its bytes. False, with the reason, when
// the data is not a valid zlib stream.
bool InflateInto(std::span<const uint8_t> zlib, std::span<uint8_t> out, std::string* error);

} // namespace kvx
