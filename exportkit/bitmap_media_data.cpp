#include "exportkit/bitmap_media_data.h"

#include "model/image/image.h"
#include "swf/codec/pixel_forms.h"

#include <zlib.h>

#include <algorithm>

namespace kvx {

namespace {

constexpr uint8_t kLosslessKind = 3;
constexpr uint8_t kPalettePixels = 3;
constexpr uint8_t kArgbPixels = 5;
constexpr uint8_t kOtherPixels = 0;
constexpr uint16_t kPaletteEntries = 256;
constexpr size_t kZlibHeader = 2;
constexpr size_t kChunk = 2048;

void U8(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }
void U16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}
void U32(std::vector<uint8_t>& out, uint32_t value)
{
    U16(out, uint16_t(value));
    U16(out, uint16_t(value >> 16));
}

// x min 0, x max, y min 0, y max: the picture's bounds in twips.
void Bounds(std::vector<uint8_t>& out, uint32_t width, uint32_t height)
{
    U32(out, 0);
    U32(out, width * 20);
    U32(out, 0);
    U32(out, height * 20);
}

// Alpha, red, green, blue per pixel: each colour becomes colour × alpha / 255.
void Premultiply(std::vector<uint8_t>& pixels)
{
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        for (size_t c = 1; c < 4; ++c) pixels[i + c] = uint8_t(pixels[i + c] * pixels[i] / 255);
}

bool Compress(const std::vector<uint8_t>& pixels, std::vector<uint8_t>& stream)
{
    uLongf size = compressBound(uLong(pixels.size()));
    stream.resize(size);
    if (compress2(stream.data(), &size, pixels.data(), uLong(pixels.size()), 1) != Z_OK) return false;
    stream.resize(size);
    return true;
}

} // namespace

bool BuildBitmapMediaData(const zelImage& image, std::vector<uint8_t>& out, std::string& error)
{
    if (image.format == ImageFormatJpeg) {
        out.insert(out.end(), image.Data().begin(), image.Data().end());
        Bounds(out, image.width, image.height);
        return true;
    }
    if (image.format != ImageFormatPng && image.format != ImageFormatBmp) {
        error = "image " + std::to_string(image.characterId) + " is of no format an authoring document holds";
        return false;
    }
    PaletteBytes palette{};
    std::vector<uint8_t> decoded;
    uint32_t width = 0, height = 0;
    int depth = 0;
    // Kept pixels are read in place, copied only to be premultiplied.
    const std::vector<uint8_t>* kept = image.KeptPixels(depth, palette);
    if (kept) {
        width = image.width, height = image.height;
        if (depth == 32) decoded = *kept;
    } else {
        depth = image.DecodePixels(palette, decoded, width, height);
    }
    if (depth == 32) Premultiply(decoded);
    const std::vector<uint8_t>& pixels = kept && depth != 32 ? *kept : decoded;
    std::vector<uint8_t> stream;
    if (depth == 0 || !Compress(pixels, stream)) {
        error = "image " + std::to_string(image.characterId) + " does not decode";
        return false;
    }
    // The record holds the row stride, width and height in 16 bits.
    const uint32_t stride = depth == 8 ? IndexedStride(width) : width * 4;
    if (stride > 0xFFFF || width > 0xFFFF || height > 0xFFFF) {
        error = "image " + std::to_string(image.characterId) + " is " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels, larger than an authoring document holds";
        return false;
    }
    const uint8_t pixelFormat = depth == 8 ? kPalettePixels : depth == 32 ? kArgbPixels : kOtherPixels;
    U8(out, kLosslessKind);
    U8(out, pixelFormat);
    U16(out, uint16_t(stride));
    U16(out, uint16_t(width));
    U16(out, uint16_t(height));
    Bounds(out, width, height);
    U8(out, 1);
    if (pixelFormat == kPalettePixels) {
        U16(out, kPaletteEntries);
        // Kept red, green, blue, alpha; stored alpha first.
        for (size_t i = 0; i < palette.size(); i += 4)
            out.insert(out.end(), {palette[i + 3], palette[i], palette[i + 1], palette[i + 2]});
    }
    U8(out, 1);
    AppendZlibChunks(stream, out);
    for (int i = 0; i < 4; ++i) U32(out, 0);
    return true;
}

void AppendZlibChunks(std::span<const uint8_t> stream, std::vector<uint8_t>& out)
{
    const size_t head = std::min(stream.size(), kZlibHeader);
    U16(out, uint16_t(head));
    out.insert(out.end(), stream.begin(), stream.begin() + head);
    for (size_t at = head; at < stream.size(); at += kChunk) {
        const size_t length = std::min(kChunk, stream.size() - at);
        U16(out, uint16_t(length));
        out.insert(out.end(), stream.begin() + at, stream.begin() + at + length);
    }
    U16(out, 0);
}

} // namespace kvx
