// DefineBitsJPEG2, DefineBitsJPEG3, DefineBitsLossless and DefineBitsLossless2.
#pragma once

#include "swf/records/bitmaps.h"
#include "swf/records/tag_code.h"
#include "swf/write/writer_object.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvx {

class FMovieWriter;

class FDTDefineBitsJPEG2 : public FDT {
public:
    static constexpr uint16_t kCode = TagCode::DefineBitsJpeg2;
    // With copy set the tag keeps its own copy; otherwise the caller's bytes
    // must outlive the movie's emission.
    FDTDefineBitsJPEG2(FMovieWriter& writer, std::span<const uint8_t> jpeg, bool copy);
    uint16_t GetId() const override { return record_.id; }
    void Write(FBitStream& out) override;

private:
    std::vector<uint8_t> copy_;
    kvx::DefineBitsJpeg2Record record_;  // the image unframed, in copy_ or the caller's bytes
};

class FDTDefineBitsJPEG3 : public FDT {
public:
    static constexpr uint16_t kCode = TagCode::DefineBitsJpeg3;
    // Both are copied; the alpha data is zlib-compressed already.
    FDTDefineBitsJPEG3(FMovieWriter& writer, std::span<const uint8_t> jpeg, std::span<const uint8_t> alpha);
    uint16_t GetId() const override { return record_.id; }
    void Write(FBitStream& out) override;

private:
    std::vector<uint8_t> jpeg_;
    std::vector<uint8_t> alpha_;
    kvx::DefineBitsJpeg3Record record_;  // over the copies, the image unframed
};

// Format 3: colour-mapped (8 bits per pixel, 1 to 256 colours); 4: 15-bit;
// 5: 32-bit. The colour table holds 3 bytes per colour (4 with alpha); the
// pixel rows are padded to 4 bytes each and taken as they are. Everything is
// compressed at construction; a refused image writes nothing and fails the
// movie's build with Error().
class FDTDefineBitsLosslessBase : public FDT {
public:
    static constexpr uint16_t kCode = TagCode::DefineBitsLossless;
    static constexpr uint16_t kCodeWithAlpha = TagCode::DefineBitsLossless2;
    FDTDefineBitsLosslessBase(FMovieWriter& writer, uint8_t format, uint16_t width, uint16_t height,
                              std::span<const uint8_t> colorTable, uint32_t colorCount,
                              std::span<const uint8_t> pixels, bool withAlpha = false);
    uint16_t GetId() const override { return record_.id; }
    const std::string& Error() const { return error_; }
    void Write(FBitStream& out) override;

private:
    std::string Name() const;
    void Compress(std::span<const uint8_t> colorTable, uint32_t colorCount, std::span<const uint8_t> pixels);

    bool withAlpha_;
    std::vector<uint8_t> compressed_;
    kvx::DefineBitsLosslessRecord record_;  // its zlib data in compressed_
    std::string error_;
};

class FDTDefineBitsLossless2 : public FDTDefineBitsLosslessBase {
public:
    FDTDefineBitsLossless2(FMovieWriter& writer, uint8_t format, uint16_t width, uint16_t height,
                           std::span<const uint8_t> colorTable, uint32_t colorCount, std::span<const uint8_t> pixels)
        : FDTDefineBitsLosslessBase(writer, format, width, height, colorTable, colorCount, pixels, true) {}
};

} // namespace kvx
