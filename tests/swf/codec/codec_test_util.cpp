#include "codec_test_util.h"

#include "support/fixtures.h"

namespace test {

Bytes CodecFixture(const std::string& folder, const std::string& name)
{
    return ReadBytes(RepoFixturesDir() / folder / name);
}

namespace {

void Put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Put16(Bytes& b, uint16_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

} // namespace

Bytes BuildBmp(const BmpSpec& s)
{
    const uint32_t offset = static_cast<uint32_t>(14 + 40 + s.masks.size() + s.palette.size());
    Bytes b{'B', 'M'};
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

Bytes ToRgba(int form, const kvx::PaletteBytes& palette, const Bytes& pixels, uint32_t width, uint32_t height)
{
    Bytes rgba;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            if (form == 8) {
                const uint8_t* e = &palette[4 * pixels.at(y * kvx::IndexedStride(width) + x)];
                rgba.insert(rgba.end(), e, e + 4);
            } else {
                const uint8_t* p = &pixels.at((size_t{y} * width + x) * 4);
                rgba.insert(rgba.end(), {p[1], p[2], p[3], p[0]});
            }
        }
    }
    return rgba;
}

} // namespace test
