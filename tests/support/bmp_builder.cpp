/*
 * Lays out a BMP file from a spec, low byte first. Sizes and the pixel offset follow from the
 * vectors' lengths, while the other spec fields are stored unchecked, so a header may contradict
 * its data.
 */
#include "support/bmp_builder.h"

namespace kvx {

namespace test {

namespace {

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

} // namespace

std::vector<uint8_t> BuildBmp(const BmpSpec& s)
{
    // The file header takes 14 bytes and the info header 40: with a 1024-byte palette and no masks
    // the pixels start at 1078.
    const uint32_t offset = static_cast<uint32_t>(14 + 40 + s.masks.size() + s.palette.size());
    std::vector<uint8_t> b{'B', 'M'};
    Put32(b, static_cast<uint32_t>(offset + s.pixels.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(s.width));
    Put32(b, static_cast<uint32_t>(s.height));
    Put16(b, 1);
    Put16(b, s.bitCount);
    Put32(b, s.compression);
    Put32(b, static_cast<uint32_t>(s.pixels.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, s.colorsUsed);
    Put32(b, 0);
    b.insert(b.end(), s.masks.begin(), s.masks.end());
    b.insert(b.end(), s.palette.begin(), s.palette.end());
    b.insert(b.end(), s.pixels.begin(), s.pixels.end());
    return b;
}

} // namespace test

} // namespace kvx
