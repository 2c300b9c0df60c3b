// JPEG data as movies store it: encoding tables kept apart from the image,
// and the stray end/start marker pair that old encoders put in front.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// One JPEG file image from a JPEGTables stream and a DefineBits image
// stream: the tables (without their start and end markers) go in before the
// image's start of scan. Tables of 4 bytes or fewer, or streams not framed
// by FF D8 ... FF D9, give a copy of the image. False, with `out` empty, for
// an image shorter than 4 bytes.
namespace kvx {

bool MergeJpegTables(std::span<const uint8_t> tables, std::span<const uint8_t> image, std::vector<uint8_t>& out);

// The JPEG file image of DefineBitsJPEG2/3 data: a leading FF D9 FF D8 is
// read as FF D8 FF D9, and a tables stream followed by an image stream is
// merged. The data itself is never changed. False, with `out` empty, for
// data shorter than 8 bytes or not starting with FF D8.
bool NormalizeSwfJpeg(std::span<const uint8_t> data, std::vector<uint8_t>& out);

} // namespace kvx
