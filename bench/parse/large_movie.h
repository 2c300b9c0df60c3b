// A large compressed movie written straight to a file, never held whole in
// memory: shapes, sprites of many frames and large bitmaps.
#pragma once

#include <cstdint>
#include <string>

namespace kvx {

namespace bench {

struct LargeMovieStats {
    uint64_t uncompressedBytes = 0;
    uint64_t records = 0;
};

// Writes the movie to `path`; false when the file cannot be written.
bool WriteLargeMovie(const std::string& path, LargeMovieStats& stats);

} // namespace bench

} // namespace kvx
