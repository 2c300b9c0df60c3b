// Decodes JPEG images, from a file or from memory with an optional zlib
// alpha plane (as DefineBitsJPEG3 keeps one).
#pragma once

#include "model/image/bitmap32.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvx {

class zelJPEGFilter : public zelBitmapFilter {
public:
    // The file (a UTF-8 path) is read when decoding.
    static zelJPEGFilter FromFile(std::string utf8Path);
    // The bytes must outlive the filter.
    static zelJPEGFilter FromMemory(std::span<const uint8_t> jpeg, std::span<const uint8_t> zlibAlpha = {});

    // Grey and colour images only (CMYK is refused). An alpha plane that
    // does not inflate leaves the image opaque; rows it does not reach too.
    bool Decode(zelBitmap32& bitmap, bool premultiply) override;

private:
    enum class Mode { File = 1, Memory = 2 };
    zelJPEGFilter(Mode mode) : mode_(mode) {}

    Mode mode_;
    std::string path_;
    std::span<const uint8_t> jpeg_;
    std::span<const uint8_t> alpha_;
};

} // namespace kvx
