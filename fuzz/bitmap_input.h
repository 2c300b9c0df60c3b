// How fuzz_bitmaps reads its input, shared with bitmap_seeds: byte 0 picks
// the image record's code, bytes 1 and 2 (little-endian) give the length of
// a JPEGTables body that comes next (0: the movie has none), and the rest is
// the image record's body.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kvx {

namespace fuzz {

inline constexpr uint16_t kBitmapCodes[] = {6, 20, 21, 35, 36, 90};
inline constexpr size_t kBitmapInputHeader = 3;

} // namespace fuzz

} // namespace kvx
