// The pixels of the image files that bitmap records decode to, in forms the
// tests compare.
#pragma once

#include "support/pixel_rows.h"
#include "swf/codec/bmp_decoder.h"
#include "swf/codec/jpeg_decoder.h"
#include "swf/codec/pixel_forms.h"
#include "swf/codec/png_decoder.h"
#include "swf/parse/bitmap_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace kvx {

namespace test {

// Pixels of a decoded BMP or PNG file as straight RGBA.
inline std::vector<uint8_t> FileRgba(ImageFileType type, const std::vector<uint8_t>& file)
{
    kvx::PaletteBytes palette{};
    std::vector<uint8_t> pixels;
    uint16_t width = 0, height = 0;
    int bitCount = 0;
    bool withAlpha = false;
    if (type == ImageFileType::Bmp) {
        const int form = DecodeBmp(file, palette, pixels, withAlpha);
        GetBmpInfo(file, width, height, bitCount);
        return form ? ToRgba(form, palette, pixels, width, height) : std::vector<uint8_t>{};
    }
    const int form = DecodePngFromMemory(file, palette, pixels);
    ReadPngInfoFromMemory(file, width, height, bitCount);
    return form ? ToRgba(form, palette, pixels, width, height) : std::vector<uint8_t>{};
}

inline std::vector<uint8_t> JpegRgb(const std::vector<uint8_t>& jpeg)
{
    std::vector<uint8_t> rgb;
    uint32_t width = 0, height = 0;
    DecodeJpegToRgb(jpeg, rgb, width, height);
    return rgb;
}

// What a JPEG with an alpha plane shows: RGB taken as premultiplied by the
// alpha, as straight RGBA.
inline std::vector<uint8_t> UnpremultipliedRgba(const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& alpha)
{
    std::vector<uint8_t> rgba;
    for (size_t i = 0; i < alpha.size() && 3 * i + 2 < rgb.size(); ++i) {
        for (int c = 0; c < 3; ++c) rgba.push_back(kvx::Unpremultiply(rgb[3 * i + c], alpha[i]));
        rgba.push_back(alpha[i]);
    }
    return rgba;
}

inline void ExpectNear(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected, int tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    int worst = 0;
    for (size_t i = 0; i < actual.size(); ++i) worst = std::max(worst, std::abs(actual[i] - expected[i]));
    EXPECT_LE(worst, tolerance);
}

} // namespace test

} // namespace kvx
