/*
 * Produces JPEG files in two ways. One reads a file, copies its coefficients in memory and writes
 * the result; the other turns decoded pixels into packed RGB, encodes them and writes the bytes.
 * Both build the whole output in memory first, so a failed read, copy or encode leaves the target
 * alone.
 */
#include "model/image/jpeg_files.h"

#include "swf/codec/jpeg_encoder.h"
#include "util/file_io.h"

namespace kvx {

namespace {

constexpr uint64_t kMaxJpegFileBytes = 1ull << 30;

bool IsIndexedDepth(int depth)
{
    return depth == 1 || depth == 2 || depth == 4 || depth == 8;
}

bool IsDirectDepth(int depth)
{
    return depth == 16 || depth == 24 || depth == 32;
}

} // namespace

int JpegFileCopy(const std::string& sourcePath, const std::string& targetPath)
{
    std::vector<uint8_t> source, copy;
    if (!ReadFileBytes(sourcePath, source, kMaxJpegFileBytes)) return -1;
    if (!CopyJpegCoefficients(copy, source)) return -1;
    return WriteBufferToFile(targetPath, copy.data(), copy.size(), false) ? 1 : -1;
}

bool PixelsToJpeg(std::vector<uint8_t>& out, int bitDepth, uint32_t width, uint32_t height,
                  std::span<const uint8_t> pixels, const kvx::PaletteBytes& palette, int quality, std::string* error)
{
    // Cleared first, so a reused buffer does not keep old bytes after an early failure.
    out.clear();
    const bool indexed = IsIndexedDepth(bitDepth);
    if (!indexed && !IsDirectDepth(bitDepth))
        return kvx::Fail(error, "no JPEG from pixels of " + std::to_string(bitDepth) + " bits");
    if (!kvx::ImageSizeAllowed(width, height, error)) return false;
    const uint64_t stride = indexed ? kvx::IndexedStride(width) : uint64_t{width} * 4;
    // Dividing avoids a product that could overflow. The last row must span its full stride too:
    // an indexed image 5 wide and 2 high needs 16 bytes.
    if (pixels.size() / height < stride) return kvx::Fail(error, "pixels shorter than their size");

    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    uint8_t* o = rgb.data();
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels.data() + y * stride;
        for (uint32_t x = 0; x < width; ++x, o += 3) {
            if (indexed) {
                // A palette entry takes four bytes, so index 3 starts at byte 12; its alpha is
                // left out.
                const uint8_t* entry = &palette[4 * size_t(row[x])];
                o[0] = entry[0], o[1] = entry[1], o[2] = entry[2];
            } else {
                const uint8_t* p = row + 4 * x;
                // Alpha comes first in a direct pixel. A colour of 200 under alpha 128 becomes
                // 25600 / 255, cut to 100.
                const unsigned alpha = p[0];
                o[0] = uint8_t(p[1] * alpha / 255), o[1] = uint8_t(p[2] * alpha / 255),
                o[2] = uint8_t(p[3] * alpha / 255);
            }
        }
    }
    return EncodeRgbAsJpeg(out, rgb, width, height, quality, error);
}

int WritePixelsAsJpeg(int bitDepth, uint32_t width, uint32_t height, std::span<const uint8_t> pixels,
                      const kvx::PaletteBytes& palette, const std::string& targetPath, int quality)
{
    std::vector<uint8_t> jpeg;
    if (!PixelsToJpeg(jpeg, bitDepth, width, height, pixels, palette, quality)) return 0;
    return WriteBufferToFile(targetPath, jpeg.data(), jpeg.size(), false) ? 1 : 0;
}

} // namespace kvx
