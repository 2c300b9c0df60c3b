/*
 * Finds the movie inside a projector by probing fixed offsets for a three-byte signature.
 */
#include "swf/parse/projector.h"

#include <cstring>

namespace kvx {

std::optional<uint64_t> FindProjectorMovieOffset(uint64_t fileLength, const ReadThreeBytes& read)
{
    for (const uint32_t offset : kProjectorOffsets) {
        uint8_t signature[3];
        // The length test comes first, so no read is asked to go past the end.
        if (offset + sizeof signature > fileLength || !read(offset, signature)) continue;
        if (std::memcmp(signature, "FWS", 3) == 0 || std::memcmp(signature, "CWS", 3) == 0) return offset;
    }
    return std::nullopt;
}

} // namespace kvx
