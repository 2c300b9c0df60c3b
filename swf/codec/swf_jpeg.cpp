/*
 * Rebuilds a complete JPEG file from the pieces a movie stores, by searching for marker byte pairs
 * rather than parsing segments. NormalizeSwfJpeg first puts a reversed marker pair in order, then
 * Normalize looks for the point where a tables stream ends and an image stream begins and gives
 * both halves to MergeJpegTables. Data that starts as a JPEG but has no such point is copied as it
 * is.
 */
#include "swf/codec/swf_jpeg.h"

#include <algorithm>
#include <array>

namespace kvx {

namespace {

constexpr uint8_t kMarker = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;

bool StartsWith(std::span<const uint8_t> data, uint8_t marker)
{
    return data.size() >= 2 && data[0] == kMarker && data[1] == marker;
}

bool EndsWith(std::span<const uint8_t> data, uint8_t marker)
{
    return data.size() >= 2 && data[data.size() - 2] == kMarker && data.back() == marker;
}

// Position of the first FF `marker` at or after `from`, or data.size().
size_t FindMarker(std::span<const uint8_t> data, uint8_t marker, size_t from)
{
    const std::array<uint8_t, 2> pair = {kMarker, marker};
    if (from >= data.size()) return data.size();
    return size_t(std::search(data.begin() + std::ptrdiff_t(from), data.end(), pair.begin(), pair.end()) -
                  data.begin());
}

bool Normalize(std::span<const uint8_t> data, std::vector<uint8_t>& out)
{
    if (!StartsWith(data, kStartOfImage)) return false;
    const size_t n = data.size();
    for (size_t from = 2;;) {
        const size_t p = FindMarker(data, kStartOfImage, from);
        if (p == n) {
            out.assign(data.begin(), data.end());
            return true;
        }
        // The image stream must follow an end marker directly. FF D8 FF D9 FF D8 ... splits at p =
        // 4; those tables are only 4 bytes, so the merge returns the image alone. An FF D8
        // elsewhere is passed over and the search goes on.
        const bool tablesEndHere = p > 3 && p < n - 3 && data[p - 2] == kMarker && data[p - 1] == kEndOfImage;
        if (tablesEndHere && EndsWith(data, kEndOfImage)) return MergeJpegTables(data.first(p), data.subspan(p), out);
        from = p + 1;
    }
}

} // namespace

bool MergeJpegTables(std::span<const uint8_t> tables, std::span<const uint8_t> image, std::vector<uint8_t>& out)
{
    out.clear();
    if (image.size() < 4) return false;
    const bool framed = StartsWith(tables, kStartOfImage) && EndsWith(tables, kEndOfImage) &&
                        StartsWith(image, kStartOfImage) && EndsWith(image, kEndOfImage);
    if (tables.size() <= 4 || !framed) {
        out.assign(image.begin(), image.end());
        return true;
    }
    size_t split = FindMarker(image, kStartOfScan, 0);
    // With no start of scan the tables go in just before the final FF D9.
    if (split == image.size()) split = image.size() - 2;
    // The start and end markers of the tables drop out: 10 bytes of tables and a 100-byte image
    // make 106.
    out.reserve(tables.size() + image.size() - 4);
    out.insert(out.end(), image.begin(), image.begin() + std::ptrdiff_t(split));
    out.insert(out.end(), tables.begin() + 2, tables.end() - 2);
    out.insert(out.end(), image.begin() + std::ptrdiff_t(split), image.end());
    return true;
}

bool NormalizeSwfJpeg(std::span<const uint8_t> data, std::vector<uint8_t>& out)
{
    out.clear();
    if (data.size() < 8) return false;
    if (data[1] == kEndOfImage && data[3] == kStartOfImage) {
        // Encoders before SWF 8 wrote FF D9 FF D8 in front; it is read as
        // an empty tables stream. The movie's bytes are shared, so a copy
        // takes the swap.
        std::vector<uint8_t> fixed(data.begin(), data.end());
        std::swap(fixed[1], fixed[3]);
        return Normalize(fixed, out);
    }
    return Normalize(data, out);
}

} // namespace kvx
