#include "swf/codec/lossless_bitmap.h"

#include "swf/codec/bmp_layout.h"
#include "swf/codec/pixel_forms.h"
#include "swf/codec/zlib_fill.h"

#include <algorithm>
#include <climits>

namespace kvx {

namespace {

// Where the colour table and the rows lie in the inflated data.
struct Layout {
    uint32_t entries = 0;
    uint32_t entrySize = 0;
    uint64_t tableBytes = 0;
    uint64_t rowBytes = 0;
    uint64_t pixelBytes = 0;
};

Layout LayoutOf(const LosslessBitmap& b, uint32_t entrySize)
{
    Layout l;
    l.entries = b.bytesPerPixel == 1 ? b.storedTableSize + 1u : 0;
    l.entrySize = entrySize;
    l.tableBytes = uint64_t{l.entries} * entrySize;
    l.rowBytes = (uint64_t{b.width} * b.bytesPerPixel + 3) & ~uint64_t{3};
    l.pixelBytes = l.rowBytes * b.height;
    return l;
}

// A stream that fills less than this share (one part in so many) of the
// colour table and rows is refused: a few bytes of a cut or forged record
// must not become a full-size blank image.
constexpr uint64_t kLeastFilledShare = 8;

// The colour table followed by the rows, zeros where the stream ends early.
bool Inflate(const LosslessBitmap& b, const Layout& l, std::vector<uint8_t>& data, std::string* error)
{
    if (b.bytesPerPixel != 1 && b.bytesPerPixel != 2 && b.bytesPerPixel != 4)
        return kvx::Fail(error, "lossless bitmap of " + std::to_string(b.bytesPerPixel) + " bytes per pixel");
    if (!kvx::ImageSizeAllowed(b.width, b.height, error)) return false;
    if (b.zlib.empty()) return kvx::Fail(error, "the record holds no pixel data");
    const uint64_t needed = l.tableBytes + l.pixelBytes;
    // Checked before allocating: even the best-compressed data this short
    // cannot fill the share.
    if (b.zlib.size() * kvx::kMostDeflateRatio < needed / kLeastFilledShare)
        return kvx::Fail(error, "the pixel data of " + std::to_string(b.zlib.size()) +
                                    " bytes is far too short for the image's " + std::to_string(needed) + " bytes");
    uint64_t filled = 0;
    if (!kvx::AllocatePixels(data, needed, error) || !kvx::InflateInto(b.zlib, data, error, &filled)) return false;
    if (filled == 0) return kvx::Fail(error, "the pixel data inflates to nothing");
    if (filled < needed / kLeastFilledShare)
        return kvx::Fail(error, "the pixel data covers only " + std::to_string(filled) + " of the image's " +
                                    std::to_string(needed) + " bytes");
    return true;
}

// The highest colour index the pixels use; the row padding is no pixel.
uint32_t HighestIndex(const LosslessBitmap& b, const Layout& l, const std::vector<uint8_t>& data)
{
    uint8_t highest = 0;
    for (uint32_t y = 0; y < b.height; ++y) {
        const uint8_t* row = data.data() + l.tableBytes + y * l.rowBytes;
        highest = std::max(highest, *std::max_element(row, row + b.width));
    }
    return highest;
}

void PutLe(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// File header and 40-byte info header of an uncompressed bottom-up image.
void PutBmpHeaders(std::vector<uint8_t>& out, const LosslessBitmap& b, const Layout& l)
{
    const uint64_t dataOffset = kvx::kBmpFileHeaderSize + kvx::kBmpInfoHeaderSize + uint64_t{l.entries} * 4;
    out.push_back('B');
    out.push_back('M');
    PutLe(out, dataOffset + l.pixelBytes, 4);
    PutLe(out, 0, 4);
    PutLe(out, dataOffset, 4);
    PutLe(out, kvx::kBmpInfoHeaderSize, 4);
    PutLe(out, b.width, 4);
    PutLe(out, b.height, 4);
    PutLe(out, 1, 2);  // planes
    PutLe(out, b.bytesPerPixel * 8, 2);  // bit count
    out.insert(out.end(), 4 * 4, 0);  // no compression, no image size, no resolution
    PutLe(out, l.entries, 4);  // colours used
    PutLe(out, 0, 4);  // colours important
}

} // namespace

bool LosslessToBmp(std::vector<uint8_t>& out, const LosslessBitmap& b, bool withAlpha, std::string* error)
{
    out.clear();
    const Layout l = LayoutOf(b, withAlpha ? 4 : 3);
    std::vector<uint8_t> data;
    if (!Inflate(b, l, data, error)) return false;
    Layout written = l;
    if (b.bytesPerPixel == 1) written.entries = std::max(l.entries, HighestIndex(b, l, data) + 1u);
    std::vector<uint8_t> head;
    PutBmpHeaders(head, b, written);
    for (uint32_t i = 0; i < l.entries; ++i) {
        const uint8_t* e = &data[i * l.entrySize];
        head.insert(head.end(), {e[2], e[1], e[0], withAlpha ? e[3] : uint8_t{255}});
    }
    // Image readers refuse an index past the palette: those pixels get black,
    // transparent where the table has alpha, as in DefineBitsLossless2.
    const uint8_t padAlpha = withAlpha ? 0 : 255;
    for (uint32_t i = l.entries; i < written.entries; ++i) head.insert(head.end(), {0, 0, 0, padAlpha});
    if (head.size() + l.pixelBytes > UINT32_MAX) return kvx::Fail(error, "image too large for a BMP file");
    if (!kvx::AllocatePixels(out, head.size() + l.pixelBytes, error)) return false;
    uint8_t* p = std::copy(head.begin(), head.end(), out.data());
    const uint8_t* rows = data.data() + l.tableBytes;
    for (uint32_t y = b.height; y-- > 0;) {
        uint8_t* next = std::copy_n(rows + y * l.rowBytes, l.rowBytes, p);
        if (b.bytesPerPixel == 4) {
            for (uint32_t x = 0; x < b.width; ++x, p += 4) std::swap(p[0], p[3]), std::swap(p[1], p[2]);
        } else if (b.bytesPerPixel == 2) {
            for (uint32_t x = 0; x < b.width; ++x, p += 2) std::swap(p[0], p[1]);
        }
        p = next;
    }
    return true;
}

bool Lossless2ToRgba(std::vector<uint8_t>& rgba, const LosslessBitmap& b, std::string* error)
{
    rgba.clear();
    if (b.bytesPerPixel == 2) return kvx::Fail(error, "DefineBitsLossless2 holds no 15-bit pixels");
    const Layout l = LayoutOf(b, 4);
    std::vector<uint8_t> data;
    if (!Inflate(b, l, data, error) || !kvx::AllocatePixels(rgba, uint64_t{b.width} * b.height * 4, error))
        return false;
    // Players draw a colour-mapped pixel like a 32-bit one of the same bytes:
    // the table is premultiplied too.
    std::vector<uint8_t> table(data.begin(), data.begin() + l.tableBytes);
    for (size_t i = 0; i < table.size(); i += 4) {
        const uint8_t a = table[i + 3];
        for (size_t c = i; c < i + 3; ++c) table[c] = kvx::Unpremultiply(table[c], a);
    }
    uint8_t* p = rgba.data();
    for (uint32_t y = 0; y < b.height; ++y) {
        const uint8_t* row = data.data() + l.tableBytes + y * l.rowBytes;
        for (uint32_t x = 0; x < b.width; ++x, p += 4) {
            if (b.bytesPerPixel == 4) {
                const uint8_t* argb = row + 4 * x;
                const uint8_t a = argb[0];
                p[0] = kvx::Unpremultiply(argb[1], a);
                p[1] = kvx::Unpremultiply(argb[2], a);
                p[2] = kvx::Unpremultiply(argb[3], a);
                p[3] = a;
            } else if (row[x] < l.entries) {
                std::copy_n(table.data() + 4 * row[x], 4, p);
            }  // else transparent black, as allocated
        }
    }
    return true;
}

} // namespace kvx
