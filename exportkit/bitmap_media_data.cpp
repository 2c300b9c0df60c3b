#include "exportkit/bitmap_media_data.h"

#include "model/image/image.h"
#include "swf/codec/pixel_forms.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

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

// The stream grows as it is written: pixels compress well, and room for
// the worst case would double what an image at the pixel cap holds.
bool Compress(const std::vector<uint8_t>& pixels, std::vector<uint8_t>& stream)
{
    z_stream z{};
    if (deflateInit(&z, 1) != Z_OK) return false;
    constexpr size_t kPiece = 1 << 16;
    z.next_in = const_cast<Bytef*>(pixels.data());
    int status = Z_OK;
    size_t left = pixels.size();
    while (status == Z_OK) {
        // zlib counts in 32 bits: the input goes in by the gigabyte.
        const size_t given = std::min<size_t>(left, 1u << 30);
        if (z.avail_in == 0 && given > 0) {
            z.avail_in = uInt(given);
            left -= given;
        }
        const size_t used = stream.size();
        stream.resize(used + kPiece);
        z.next_out = stream.data() + used;
        z.avail_out = uInt(kPiece);
        status = deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
        stream.resize(stream.size() - z.avail_out);
    }
    deflateEnd(&z);
    return status == Z_STREAM_END;
}

} // namespace

bool BuildBitmapMediaData(const zelImage& image, std::vector<uint8_t>& out, std::string& error)
{
    if (image.format == ImageFormatJpeg) {
        out.insert(out.end(), image.Data().begin(), image.Data().end());
        Bounds(out, image.width, image.height);
        return true;
    }
    const std::string named = "image " + std::to_string(image.characterId);
    if (!image.unreadable.empty()) {
        error = named + " does not decode: " + image.unreadable;
        return false;
    }
    if (image.format != ImageFormatPng && image.format != ImageFormatBmp) {
        error = named + " is of no format an authoring document holds";
        return false;
    }
    PaletteBytes palette{};
    std::vector<uint8_t> decoded;
    uint32_t width = 0, height = 0;
    int depth = 0;
    // Pixels decoded for this image alone are released when it is written;
    // kept ones are read in place, copied only to be premultiplied.
    const std::unique_ptr<zelImage> loaded = image.LoadPixels();
    const std::vector<uint8_t>* kept = nullptr;
    if (loaded && loaded->KeptPixels(depth, palette)) {
        width = loaded->width, height = loaded->height;
        decoded = loaded->TakeKeptPixels(depth, palette);
    } else if (!loaded && (kept = image.KeptPixels(depth, palette))) {
        width = image.width, height = image.height;
        if (depth == 32) decoded = *kept;
    } else if (!loaded) {
        depth = image.DecodePixels(palette, decoded, width, height);
    }
    if (depth == 32) Premultiply(decoded);
    const std::vector<uint8_t>& pixels = kept && depth != 32 ? *kept : decoded;
    std::vector<uint8_t> stream;
    if (depth == 0 || !Compress(pixels, stream)) {
        error = named + " does not decode";
        return false;
    }
    // The record holds the row stride, width and height in 16 bits.
    const uint32_t stride = depth == 8 ? IndexedStride(width) : width * 4;
    if (stride > 0xFFFF || width > 0xFFFF || height > 0xFFFF) {
        error = named + " is " + std::to_string(width) + " x " +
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
