/*
 * Builds small BMP images in memory and checks the pixels, palette alpha and error texts that
 * DecodeBmp and GetBmpInfo give for them. The helpers turn a result into RGBA bytes or palette
 * indices, so that a case can state its pixels as plain numbers; they return an empty vector when
 * decoding fails, and the failure tests rely on that. The alpha flag goes in as the caller's wish
 * and comes out as what was found, so a flag used again carries state into the next call.
 * Malformed images go through both functions, which must refuse the same data.
 */
#include "codec_test_util.h"

#include "swf/codec/bmp_decoder.h"
#include "util/limits.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::BuildBmp;
using test::ByteVector;

// Decodes and returns the pixels as RGBA; `form` gets the result.
ByteVector DecodeBmpBytes(const ByteVector& bmp, int& form, bool& withAlpha, uint32_t width, uint32_t height)
{
    kvx::PaletteBytes palette{};
    ByteVector pixels;
    std::string error;
    // The value already in withAlpha is an input here: true makes the decoder keep the stored
    // fourth bytes even when all are zero.
    form = DecodeBmp(bmp, palette, pixels, withAlpha, &error);
    // Form 0 means failure. The size comes from the test, not from the file, and must match the
    // image for ToRgba to walk the rows.
    return form ? test::ToRgba(form, palette, pixels, width, height) : ByteVector{};
}

// For images whose form and alpha flag don't matter; alpha is kept only if the decoder finds it by
// itself.
ByteVector DecodeRgba(const ByteVector& bmp, uint32_t width, uint32_t height)
{
    int form = 0;
    bool withAlpha = false;
    return DecodeBmpBytes(bmp, form, withAlpha, width, height);
}

// The three channel masks of a bit-field BMP as 12 bytes, red first, each low byte first: 0xF800
// becomes 00 F8 00 00.
ByteVector Masks(uint32_t red, uint32_t green, uint32_t blue)
{
    ByteVector b;
    for (uint32_t m : {red, green, blue})
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(m >> (8 * i)));
    return b;
}

TEST(Bmp16, ChannelAtMaximumIs255OtherValuesShiftLeft)
{
    struct Case {
        uint32_t compression;
        ByteVector masks;
        uint16_t pixel;
        ByteVector rgba;
    };
    const ByteVector k565 = Masks(0xF800, 0x07E0, 0x001F);
    const ByteVector kWide = Masks(0xFFF0, 0, 0x000F);  // a 12-bit channel and an absent one
    // In 0x4210 each 5-bit channel is 16, and 16 << 3 = 128. In 0x7C01 red is 31, the maximum, so
    // it gives 255 rather than 248, while blue 1 gives 8. With kWide, 0x8011 holds red 0x801,
    // whose top 8 bits are 128, and a 4-bit blue of 1, which gives 1 << 4 = 16; the empty green
    // mask gives 0.
    const Case cases[] = {
        {0, {}, 0x7FFF, {255, 255, 255, 255}}, {0, {}, 0x4210, {128, 128, 128, 255}},
        {0, {}, 0x0000, {0, 0, 0, 255}},       {0, {}, 0x7C01, {255, 0, 8, 255}},
        {3, k565, 0xFFFF, {255, 255, 255, 255}}, {3, k565, 0x8410, {128, 128, 128, 255}},
        {3, k565, 0x07E0, {0, 255, 0, 255}},   {3, kWide, 0x8011, {128, 0, 16, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel 0x" << std::hex << c.pixel << " compression " << c.compression);
        // The pixel is stored low byte first, and two zero bytes pad the row to four.
        const ByteVector bmp = BuildBmp({.width = 1, .height = 1, .bitCount = 16, .compression = c.compression,
                                    .masks = c.masks,
                                    .pixels = {static_cast<uint8_t>(c.pixel), static_cast<uint8_t>(c.pixel >> 8), 0, 0}});
        EXPECT_EQ(DecodeRgba(bmp, 1, 1), c.rgba);
    }
}

// Two 8-bit pixels (indices 0 and 1) over a two-entry palette.
ByteVector TwoColourBmp(uint8_t reserved0, uint8_t reserved1)
{
    // Palette entries are stored blue, green, red, reserved, so 10, 20, 30 reads back as red 30,
    // green 20, blue 10. Two more bytes pad the row of two pixels.
    return BuildBmp({.width = 2, .height = 1, .bitCount = 8, .colorsUsed = 2,
                     .palette = {10, 20, 30, reserved0, 40, 50, 60, reserved1}, .pixels = {0, 1, 0, 0}});
}

TEST(BmpPalette, ReservedBytesBecomeAlphaOnlyWhenOneIsNotZero)
{
    int form = 0;
    bool withAlpha = false;
    EXPECT_EQ(DecodeBmpBytes(TwoColourBmp(0, 0), form, withAlpha, 2, 1), (ByteVector{30, 20, 10, 255, 60, 50, 40, 255}));
    EXPECT_EQ(form, 8);
    EXPECT_FALSE(withAlpha);

    // One reserved byte that isn't zero gives the whole palette its stored alpha, so the first
    // colour turns from opaque to alpha 0.
    EXPECT_EQ(DecodeBmpBytes(TwoColourBmp(0, 7), form, withAlpha, 2, 1), (ByteVector{30, 20, 10, 0, 60, 50, 40, 7}));
    EXPECT_TRUE(withAlpha) << "the caller learns that the palette carries alpha";

    withAlpha = true;  // the caller asks for the stored bytes
    EXPECT_EQ(DecodeBmpBytes(TwoColourBmp(0, 0), form, withAlpha, 2, 1), (ByteVector{30, 20, 10, 0, 60, 50, 40, 0}));
}

// Checks two paddings that differ: a stored row of 5 bits fills 4 bytes, while a decoded row of 5
// indices fills 8.
TEST(BmpIndexed, RowsArePaddedToFourAndReadTopDownWhenHeightIsNegative)
{
    // Two rows of 5 one-bit pixels, stored top row first.
    const ByteVector bmp = BuildBmp({.width = 5, .height = -2, .bitCount = 1, .palette = {0, 0, 0, 0, 255, 255, 255, 0},
                                .pixels = {0b10100000, 0, 0, 0, 0b01011000, 0, 0, 0}});
    kvx::PaletteBytes palette{};
    ByteVector pixels;
    bool withAlpha = false;
    ASSERT_EQ(DecodeBmp(bmp, palette, pixels, withAlpha), 8);
    // The leftmost pixel is the highest bit, so 0b10100000 gives 1, 0, 1, 0, 0 and then three
    // bytes of padding.
    EXPECT_EQ(pixels, (ByteVector{1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0}));
}

TEST(Bmp32, FourthByteIsAlphaWhenAnyIsSetOrTheCallerAsks)
{
    struct Case {
        uint32_t compression;
        uint8_t fourth0, fourth1;
        bool callerAlpha;
        ByteVector alphas;
        bool alphaOut;
    };
    // The fourth bytes are taken for alpha or ignored for the image as a whole, which is why one 9
    // makes the other pixel transparent.
    const Case cases[] = {
        {0, 0, 0, false, {255, 255}, false},  // all zero: an opaque image
        {0, 0, 9, false, {0, 9}, true},       // one set: the whole image has alpha
        {0, 0, 0, true, {0, 0}, true},
        {3, 0, 9, false, {255, 255}, false},  // bit-field images only when asked
        {3, 0, 9, true, {0, 9}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "compression " << c.compression << " fourth " << int{c.fourth1});
        // The masks cover just the colour bytes, so in a bit-field image no mask claims the fourth
        // byte as alpha.
        const ByteVector bmp = BuildBmp({.width = 2, .height = 1, .bitCount = 32, .compression = c.compression,
                                    .masks = c.compression == 3 ? Masks(0xFF0000, 0xFF00, 0xFF) : ByteVector{},
                                    .pixels = {1, 2, 3, c.fourth0, 4, 5, 6, c.fourth1}});
        int form = 0;
        bool withAlpha = c.callerAlpha;
        EXPECT_EQ(DecodeBmpBytes(bmp, form, withAlpha, 2, 1), (ByteVector{3, 2, 1, c.alphas[0], 6, 5, 4, c.alphas[1]}));
        EXPECT_EQ(withAlpha, c.alphaOut);
    }
}

// A 4 x 3 run-length image over a 16-entry palette.
ByteVector RleBmp(uint32_t compression, const ByteVector& runs)
{
    ByteVector palette;
    // Sixteen grey entries with reserved byte 0; the tests compare indices, so the colours play no
    // part.
    for (int i = 0; i < 16; ++i) palette.insert(palette.end(), {uint8_t(i), uint8_t(i), uint8_t(i), 0});
    return BuildBmp({.width = 4, .height = 3, .bitCount = uint16_t(compression == 1 ? 8 : 4),
                     .compression = compression, .colorsUsed = 16, .palette = palette, .pixels = runs});
}

// Palette indices of the decoded image, top row first.
ByteVector RleIndices(const ByteVector& bmp, std::string* error = nullptr)
{
    kvx::PaletteBytes palette{};
    ByteVector pixels;
    bool withAlpha = false;
    // A failed decode and an unexpected form both give an empty vector; the error text tells them
    // apart. Width 4 needs no row padding, so the pixels are exactly 4 x 3 indices.
    if (DecodeBmp(bmp, palette, pixels, withAlpha, error) != 8) return {};
    return pixels;
}

TEST(BmpRle, CommandsFillRowsBottomUp)
{
    struct Case {
        const char* what;
        uint32_t compression;
        ByteVector runs;
        ByteVector indices;  // top row first, rows of 4
    };
    // A pair with a count above 0 is a run; after a 0 comes 0 for end of line, 1 for end of
    // bitmap, 2 for a move, or a literal's length. In the move case pixel 4 leaves the position at
    // column 1, the move of 2 and 1 leads to column 3 of the next row up, and 5 lands there, at
    // index 7 of the top-first result. The literal of 5 nibbles takes three bytes and one of
    // padding, and its fifth pixel falls off the row of 4.
    const Case cases[] = {
        {"runs and line ends", 1, {4, 1, 0, 0, 2, 2, 0, 0, 4, 3, 0, 1}, {3, 3, 3, 3, 2, 2, 0, 0, 1, 1, 1, 1}},
        {"early end of bitmap leaves rows 0", 1, {4, 5, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 5, 5}},
        {"literal pixels padded to a word", 1, {0, 3, 7, 8, 9, 0, 1, 6, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9, 6}},
        {"move right and down, skipped pixels 0", 1, {1, 4, 0, 2, 2, 1, 1, 5, 0, 1},
         {0, 0, 0, 0, 0, 0, 0, 5, 4, 0, 0, 0}},
        {"a move is clamped to the image", 1, {0, 2, 200, 200, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"pixels right of the row are dropped", 1, {9, 3, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3}},
        {"rle4 runs alternate nibbles", 2, {4, 0x12, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 2}},
        {"rle4 literal of 3 nibbles takes two bytes", 2, {0, 3, 0x34, 0x50, 1, 0xF0, 0, 1},
         {0, 0, 0, 0, 0, 0, 0, 0, 3, 4, 5, 15}},
        {"rle4 literal of 5 nibbles is padded to a word", 2, {0, 5, 0x12, 0x34, 0x50, 0, 0, 1},
         {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(RleIndices(RleBmp(c.compression, c.runs), &error), c.indices) << error;
    }
}

TEST(BmpRle, DataRunningPastItsEndFails)
{
    struct Case {
        const char* what;
        ByteVector runs;
        const char* error;
    };
    // In the last case three line ends lead to row 3 of an image with rows 0 to 2, so the pixel
    // that follows has nowhere to go.
    const Case cases[] = {
        {"no end-of-bitmap code", {4, 1, 0, 0}, "ends before its end-of-bitmap code"},
        {"a literal longer than the data", {0, 9, 1, 2}, "ends before its end-of-bitmap code"},
        {"a run cut after its count", {4}, "ends before its end-of-bitmap code"},
        {"pixels below the last row", {0, 0, 0, 0, 0, 0, 1, 1, 0, 1}, "writes below the last row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ByteVector bmp = RleBmp(1, c.runs);
        std::string error;
        EXPECT_TRUE(RleIndices(bmp, &error).empty());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Asking for the info has to fail on damaged runs as well, though the headers are sound.
        // Width starts at 1 and the bit count at 0, so the reset to 0 and 32 shows.
        uint16_t width = 1, height = 1;
        int bitCount = 0;
        EXPECT_FALSE(GetBmpInfo(bmp, width, height, bitCount));
        EXPECT_EQ(width, 0);
        EXPECT_EQ(bitCount, 32);
    }
}

// The bit count is the stored 4, not the 8 of the decoded form, and an end-of-bitmap code alone is
// enough pixel data.
TEST(BmpRle, InfoIsThatOfTheExpandedImage)
{
    uint16_t width = 0, height = 0;
    int bitCount = 0;
    ASSERT_TRUE(GetBmpInfo(RleBmp(2, {0, 1}), width, height, bitCount));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(bitCount, 4);
}

TEST(BmpValidation, MalformedAndOversizedImagesFailWithTheirReason)
{
    const ByteVector opaque = {0, 0, 0, 0};
    struct Case {
        const char* what;
        ByteVector bmp;
        const char* error;
    };
    ByteVector shortHeader = BuildBmp({});
    // One byte less than the 14-byte file header and the 40-byte info header together.
    shortHeader.resize(53);
    ByteVector os2Header = BuildBmp({});
    // Byte 14 is the low byte of the info header's size.
    os2Header[14] = 12;
    ByteVector offsetInHeaders = BuildBmp({.pixels = opaque});
    // Byte 10 is the low byte of the pixel data offset; 20 points into the info header.
    offsetInHeaders[10] = 20;
    // Each case breaks one rule and names a piece of the error expected for it, so a refusal for
    // another reason doesn't pass. In "pixels missing" a row of two 24-bit pixels takes 6 bytes
    // padded to 8, so the image needs 16 bytes and gets 4.
    const Case cases[] = {
        {"shorter than the headers", shortHeader, "shorter than its headers"},
        {"12-byte info header", os2Header, "info header of 12 bytes"},
        {"bit count 5", BuildBmp({.bitCount = 5, .pixels = opaque}), "bit count 5"},
        {"bit fields at 24 bits", BuildBmp({.compression = 3, .pixels = opaque}), "bit-field BMP with 24"},
        {"RLE8 at 4 bits", BuildBmp({.bitCount = 4, .compression = 1}), "RLE8 BMP with 4"},
        {"JPEG compression", BuildBmp({.compression = 4, .pixels = opaque}), "unknown BMP compression 4"},
        {"300 colours", BuildBmp({.bitCount = 8, .colorsUsed = 300, .pixels = opaque}), "palette of 300"},
        {"width 0", BuildBmp({.width = 0}), "empty image"},
        {"height 0", BuildBmp({.height = 0}), "empty image"},
        {"negative width", BuildBmp({.width = -1, .pixels = opaque}), "negative BMP width"},
        {"wider than 65535", BuildBmp({.width = 65536, .bitCount = 1}), "larger than 65535"},
        {"65535 x 65535 x 32 in 100 bytes", BuildBmp({.width = 65535, .height = 65535, .bitCount = 32}),
         "pixel limit"},
        {"pixels missing", BuildBmp({.width = 2, .height = 2, .pixels = opaque}), "too short"},
        {"data offset inside the headers", offsetInHeaders, "inside its headers"},
        {"run-length stored top-down", BuildBmp({.height = -1, .bitCount = 8, .compression = 1, .pixels = {0, 1}}),
         "top-down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvx::PaletteBytes palette{};
        ByteVector pixels;
        bool withAlpha = false;
        std::string error;
        EXPECT_EQ(DecodeBmp(c.bmp, palette, pixels, withAlpha, &error), 0);
        EXPECT_TRUE(pixels.empty());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        uint16_t width = 1, height = 1;
        int bitCount = 0;
        // GetBmpInfo gets the same bytes and must also clear the size, so that no caller goes on
        // with the values from before.
        EXPECT_FALSE(GetBmpInfo(c.bmp, width, height, bitCount));
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        EXPECT_EQ(bitCount, 32);
    }
}

TEST(BmpValidation, PixelCountIsCappedBeforeAnythingIsAllocated)
{
    // 20 pixels of 3 bytes make rows of 60 bytes, which need no padding; the image is valid and
    // has 400 pixels.
    const ByteVector bmp = BuildBmp({.width = 20, .height = 20, .pixels = ByteVector(60 * 20)});
    EXPECT_FALSE(DecodeRgba(bmp, 20, 20).empty());
    // One pixel below what the image has. The first decode shows that the cap alone causes the
    // second to fail, and the old limit returns when cap leaves its scope.
    kvx::ScopedLimit<uint64_t> cap(kvx::GetLimits().imagePixels, 399);
    EXPECT_TRUE(DecodeRgba(bmp, 20, 20).empty());
    // A run-length image holds any size in a few bytes; the cap bounds its expansion.
    EXPECT_TRUE(RleIndices(BuildBmp({.width = 65535, .height = 65535, .bitCount = 8, .compression = 1,
                                     .pixels = {0, 1}}))
                    .empty());
}

} // namespace

} // namespace kvx
