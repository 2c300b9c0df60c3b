// Where a Flash projector executable keeps its movie: one table for every
// reader that looks inside a projector (the movie loader, the explorer's
// movie test, the preview).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace kvx {

// The twelve places where projector executables keep their movie, in the
// order they are tried.
inline constexpr uint32_t kProjectorOffsets[] = {
    0x46000, 0x47000, 0x5C000, 0xC8000, 0xF1000, 0xF5000,
    0x182000, 0x2558C8, 0x33C000, 0x409600, 0x424780, 0x4E7BD0,
};

// Fills the three bytes at `offset`; false when they cannot be read.
using ReadThreeBytes = std::function<bool(uint64_t offset, uint8_t (&bytes)[3])>;

// The first offset of the table, inside a file of `fileLength` bytes, where
// an uncompressed ("FWS") or zlib-compressed ("CWS") movie header starts.
std::optional<uint64_t> FindProjectorMovieOffset(uint64_t fileLength, const ReadThreeBytes& read);

} // namespace kvx
