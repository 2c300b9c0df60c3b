// Every image fixture decodes to what ImageMagick decodes it to (the .rgba
// file beside it): exactly for PNG and BMP, within 1 per channel for JPEG.
#include "codec_test_util.h"

#include "swf/codec/bmp_decoder.h"
#include "swf/codec/jpeg_decoder.h"
#include "swf/codec/png_decoder.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>

namespace kvx {

namespace {

using test::ByteVector;

// One lossless fixture and what the decoders must report for it. The header's bit count and the
// decoded form are separate facts: a 4-bit BMP is decoded to one byte per index, which is form 8.
struct LosslessCase {
    const char* file;
    int bitCount;  // from the header information
    int form;      // the decoders' result: 8 indexed, 32 ARGB
};

// GoogleTest finds this overload by argument lookup, so it must stay in the namespace of
// LosslessCase; without it a failure would print the struct as raw bytes.
void PrintTo(const LosslessCase& c, std::ostream* out)
{
    *out << c.file;
}

// Test names from the fixture's file name: "grey-1.png" gives grey_1_png.
std::string FixtureName(const testing::TestParamInfo<LosslessCase>& info)
{
    // GoogleTest accepts only letters, digits and underscores in these names, and they must differ
    // within a suite, so two files may not differ in punctuation alone.
    std::string name = info.param.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// ImageMagick truncates 16-bit channels to 8 bits; the decoder rounds, so
// 16-bit images are checked against their 16-bit values, rounded.
ByteVector ExpectedPixels(const std::string& file)
{
    // An empty result means there are no 16-bit values for this image, and the plain .rgba file is
    // used as it is.
    const ByteVector wide = test::CodecFixture("images", file + ".rgba16");
    if (wide.empty()) return test::CodecFixture("images", file + ".rgba");
    ByteVector rounded;
    // Each channel is two bytes, low byte first. The value 255 gives (255 * 255 + 32767) / 65535 =
    // 1, where cutting off the low byte would give 0.
    for (size_t i = 0; i + 1 < wide.size(); i += 2)
        rounded.push_back(static_cast<uint8_t>(((wide[i] | wide[i + 1] << 8) * 255 + 32767) / 65535));
    return rounded;
}

// The info of both decoders, then the pixels against ImageMagick's.
void ExpectLosslessMatch(const LosslessCase& c, bool png)
{
    SCOPED_TRACE(c.file);
    const ByteVector file = test::CodecFixture("images", c.file);
    const ByteVector expected = ExpectedPixels(c.file);
    // Stops here when the fixture can't be read, so that the failure isn't taken for a decoder
    // error. ASSERT leaves just this helper, not the test that called it.
    ASSERT_FALSE(file.empty());
    uint16_t width = 0, height = 0;
    int bitCount = 0;
    // The info is read first because ToRgba needs its width and height below.
    ASSERT_TRUE(png ? ReadPngInfoFromMemory(file, width, height, bitCount)
                    : GetBmpInfo(file, width, height, bitCount));
    EXPECT_EQ(width, 13);
    EXPECT_EQ(height, 9);
    EXPECT_EQ(bitCount, c.bitCount);

    kvx::PaletteBytes palette{};
    ByteVector pixels;
    // Starts as false, so a BMP has to show by its own data that it has alpha.
    bool withAlpha = false;
    std::string error;
    const int form = png ? DecodePngFromMemory(file, palette, pixels, &error)
                         : DecodeBmp(file, palette, pixels, withAlpha, &error);
    ASSERT_EQ(form, c.form) << error;
    // An empty expectation can't pass, since a decoded image of 13 x 9 gives 468 bytes.
    EXPECT_EQ(test::ToRgba(form, palette, pixels, width, height), expected);
}

// Holds no state; the separate class gives the PNG cases a suite and a parameter list of their
// own.
class PngFixture : public testing::TestWithParam<LosslessCase> {};

TEST_P(PngFixture, DecodesAsImageMagickDoes)
{
    ExpectLosslessMatch(GetParam(), true);
}

// Grey images count as 24 bits, or 32 with an alpha channel, and are decoded to ARGB whatever
// their depth. Palette images report their stored depth and stay indexed unless they have
// transparency.
INSTANTIATE_TEST_SUITE_P(Images, PngFixture,
                         testing::Values(LosslessCase{"grey-1.png", 24, 32}, LosslessCase{"grey-2.png", 24, 32},
                                         LosslessCase{"grey-4.png", 24, 32}, LosslessCase{"grey-8.png", 24, 32},
                                         LosslessCase{"grey-16.png", 24, 32},
                                         LosslessCase{"grey-2-interlaced.png", 24, 32},
                                         LosslessCase{"grey-alpha-8.png", 32, 32},
                                         LosslessCase{"palette-2.png", 2, 8}, LosslessCase{"palette-8.png", 8, 8},
                                         // tRNS turns a palette image into the 32-bit form.
                                         LosslessCase{"palette-trns.png", 8, 32}, LosslessCase{"rgb-8.png", 24, 32},
                                         LosslessCase{"rgb-16.png", 24, 32}, LosslessCase{"rgba-8.png", 32, 32},
                                         LosslessCase{"rgba-16.png", 32, 32},
                                         LosslessCase{"rgba-8-interlaced.png", 32, 32}),
                         FixtureName);

class BmpFixture : public testing::TestWithParam<LosslessCase> {};

TEST_P(BmpFixture, DecodesAsImageMagickDoes)
{
    ExpectLosslessMatch(GetParam(), false);
}

// Images of up to 8 bits stay indexed, with or without run-length coding; the others become ARGB.
// The bit count follows the file's header and not its name: im-8.bmp holds 4 bits per pixel.
INSTANTIATE_TEST_SUITE_P(Images, BmpFixture,
                         testing::Values(LosslessCase{"bmp-1.bmp", 1, 8}, LosslessCase{"bmp-4.bmp", 4, 8},
                                         LosslessCase{"bmp-8.bmp", 8, 8},
                                         LosslessCase{"bmp-rle4.bmp", 4, 8}, LosslessCase{"bmp-rle8.bmp", 8, 8},
                                         LosslessCase{"bmp-24.bmp", 24, 32},
                                         LosslessCase{"bmp-24-top-down.bmp", 24, 32},
                                         LosslessCase{"bmp-32-alpha.bmp", 32, 32}, LosslessCase{"im-1.bmp", 1, 8},
                                         LosslessCase{"im-8.bmp", 4, 8}, LosslessCase{"im-rle8.bmp", 8, 8},
                                         LosslessCase{"im-v5-32.bmp", 32, 32}),
                         FixtureName);

// ImageMagick scales an n-bit channel by 255 / (2^n - 1); the decoder keeps
// the maximum at 255 and shifts every other value left by 8 - n. The oracle's
// channels are mapped back to n bits and widened the decoder's way.
TEST(BmpFixture16, DecodesAsImageMagickDoesUpToTheChannelRule)
{
    struct Case {
        const char* file;
        int redBits, greenBits, blueBits;
    };
    for (const Case c : {Case{"bmp-16-555.bmp", 5, 5, 5}, Case{"bmp-16-565-bitfields.bmp", 5, 6, 5},
                         Case{"im-v5-565.bmp", 5, 6, 5}}) {
        SCOPED_TRACE(c.file);
        ByteVector expected = test::CodecFixture("images", std::string(c.file) + ".rgba");
        ASSERT_FALSE(expected.empty());
        // Takes a 5-bit channel of 16, which the oracle scales to 132: (132 * 31 + 127) / 255
        // gives 16 back, and 16 << 3 is the decoder's 128. The maximum 31 becomes 255 instead of
        // 248. Adding 127 rounds the division; without it many values would come back one too low.
        for (size_t i = 0; i < expected.size(); ++i) {
            // The fourth entry is alpha: with 8 bits the mapping leaves it unchanged.
            const int bits[] = {c.redBits, c.greenBits, c.blueBits, 8};
            const int max = (1 << bits[i % 4]) - 1;
            const int value = (expected[i] * max + 127) / 255;
            expected[i] = static_cast<uint8_t>(value == max ? 255 : value << (8 - bits[i % 4]));
        }
        const ByteVector file = test::CodecFixture("images", c.file);
        kvx::PaletteBytes palette{};
        ByteVector pixels;
        bool withAlpha = false;
        ASSERT_EQ(DecodeBmp(file, palette, pixels, withAlpha), 32);
        EXPECT_EQ(test::ToRgba(32, palette, pixels, 13, 9), expected);
    }
}

TEST(JpegFixture, DecodesWithinOneOfImageMagick)
{
    for (const char* name : {"jpeg-baseline.jpg", "jpeg-progressive.jpg", "jpeg-grey.jpg", "jpeg-cmyk.jpg"}) {
        SCOPED_TRACE(name);
        const ByteVector file = test::CodecFixture("images", name);
        const ByteVector expected = test::CodecFixture("images", std::string(name) + ".rgba");
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(GetJpegSize(file, width, height));
        EXPECT_EQ(width, 37u);
        EXPECT_EQ(height, 23u);

        ByteVector argb, rgb;
        std::string error;
        // Both decoders write the size again, and the conversion below uses what they wrote.
        ASSERT_EQ(DecodeJpegToArgb(file, argb, width, height, &error), 32) << error;
        ASSERT_TRUE(DecodeJpegToRgb(file, rgb, width, height, &error)) << error;
        const ByteVector rgba = test::ToRgba(32, {}, argb, width, height);
        ASSERT_EQ(rgba.size(), expected.size());
        // Checked before the loop, which indexes all three vectors by the position in rgba.
        ASSERT_EQ(rgb.size(), expected.size() / 4 * 3);
        int worst = 0;
        for (size_t i = 0; i < rgba.size(); ++i) {
            worst = std::max(worst, std::abs(rgba[i] - expected[i]));
            // Byte i belongs to pixel i / 4 and channel i % 4, so byte 6, the blue of pixel 1, is
            // byte 5 of the RGB data. Alpha has no partner there, but it does count in worst.
            if (i % 4 != 3) {
                EXPECT_EQ(rgb[i / 4 * 3 + i % 4], rgba[i]) << "at byte " << i;
            }
        }
        // One step per channel is allowed because JPEG decoders may round differently; the two
        // outputs of this decoder must agree exactly.
        EXPECT_LE(worst, 1);
    }
}

} // namespace

} // namespace kvx
