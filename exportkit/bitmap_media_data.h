// The bitmap data of an image in an authoring document, the same in a
// binary FLA media stream and an XFL ".dat" file: JPEG data as kept, with
// the bounds in twips after it, or the decoded pixels (32-bit ones
// premultiplied) compressed with zlib at level 1 and cut into chunks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvx {

class zelImage;

// Appends the data of the image to `out`. False, with the reason and
// nothing appended, for an image of another format or whose pixels do not
// decode.
bool BuildBitmapMediaData(const zelImage& image, std::vector<uint8_t>& out, std::string& error);
// A zlib stream as chunks (u16 length, bytes): its two header bytes first,
// then pieces of 2048 bytes, then the end mark u16 0.
void AppendZlibChunks(std::span<const uint8_t> stream, std::vector<uint8_t>& out);

} // namespace kvx
