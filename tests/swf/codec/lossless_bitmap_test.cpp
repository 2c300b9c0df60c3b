/*
 * Checks the conversion of zlib-compressed bitmap records to BMP and RGBA, and of a JPEG with a
 * separate alpha stream to PNG. Each test deflates a few literal bytes, converts them, and then
 * mostly decodes the result again with the BMP or PNG decoder, so a failure can lie on either
 * side. Alpha is the main difference between the paths: the RGBA and PNG results have their
 * colours divided by alpha, while the BMP result keeps them as stored. Failed conversions must
 * leave the output empty and name the reason.
 */
#include "codec_test_util.h"

#include "swf/codec/bmp_decoder.h"
#include "swf/codec/jpeg_alpha.h"
#include "swf/codec/jpeg_decoder.h"
#include "swf/codec/lossless_bitmap.h"
#include "swf/codec/png_decoder.h"
#include "swf/codec/png_encoder.h"
#include "util/limits.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace kvx {

namespace {

using test::ByteVector;

ByteVector Deflate(const ByteVector& data)
{
    // Room for the worst case; compress then sets size to what it used, and the vector is cut to
    // that. Empty input still gives a valid stream that inflates to nothing.
    uLongf size = compressBound(uLong(data.size()));
    ByteVector out(size);
    compress(out.data(), &size, data.data(), uLong(data.size()));
    out.resize(size);
    return out;
}

// A valid zlib header followed by a block of the reserved type, so inflating reports an error
// instead of just running out of data.
const ByteVector kDamagedZlib = {0x78, 0x9C, 0xFF, 0xFF, 0xFF};

// Gives an empty vector when the info or the pixels can't be read, so callers compare the size
// before they index into the result.
ByteVector PngRgba(const ByteVector& png)
{
    kvx::PaletteBytes palette{};
    ByteVector pixels;
    uint16_t width = 0, height = 0;
    int bitCount = 0;
    if (!ReadPngInfoFromMemory(png, width, height, bitCount)) return {};
    const int form = DecodePngFromMemory(png, palette, pixels);
    return form ? test::ToRgba(form, palette, pixels, width, height) : ByteVector{};
}

// withAlpha works both ways, as in DecodeBmp: set it to false to learn whether the BMP itself
// shows alpha.
ByteVector BmpRgba(const ByteVector& bmp, bool& withAlpha)
{
    kvx::PaletteBytes palette{};
    ByteVector pixels;
    uint16_t width = 0, height = 0;
    int bitCount = 0;
    if (!GetBmpInfo(bmp, width, height, bitCount)) return {};
    const int form = DecodeBmp(bmp, palette, pixels, withAlpha);
    return form ? test::ToRgba(form, palette, pixels, width, height) : ByteVector{};
}

// tableSize is the number of colours less one: 1 stands for two colours, 255 for 256. The result
// points at the bytes of zlib, so that vector must outlive it; a temporary serves only within the
// same full expression.
LosslessBitmap Bitmap(uint16_t width, uint16_t height, int bytesPerPixel, const ByteVector& zlib, uint8_t tableSize = 0)
{
    return {width, height, bytesPerPixel, tableSize, zlib};
}

TEST(LosslessToBmp, ColourTableWithAlphaBecomesThePaletteAlpha)
{
    // Two RGBA colours, 3 x 1 pixels in a row of 4 bytes.
    const ByteVector zlib = Deflate({10, 20, 30, 40, 50, 60, 70, 0, 1, 0, 1, 0});
    ByteVector bmp;
    // The stream holds the table first, in RGBA order, and then the indices 1, 0, 1 with one byte
    // of row padding.
    ASSERT_TRUE(LosslessToBmp(bmp, Bitmap(3, 1, 1, zlib, 1), true));
    // The pixels begin after the 14-byte and 40-byte headers and two palette entries of 4 bytes,
    // at 62.
    EXPECT_EQ(bmp[10], 14 + 40 + 2 * 4) << "data offset";
    EXPECT_EQ(bmp[46], 2) << "colours used";
    bool withAlpha = false;
    EXPECT_EQ(BmpRgba(bmp, withAlpha), (ByteVector{50, 60, 70, 0, 10, 20, 30, 40, 50, 60, 70, 0}));
    EXPECT_TRUE(withAlpha);
}

TEST(LosslessToBmp, IndexesPastTheTableGrowThePaletteWithBlack)
{
    // Two colours, 4 x 1 pixels of indexes 0, 1, 5 and 2.
    const struct {
        const char* what;
        bool withAlpha;
        ByteVector table;
        uint8_t pastAlpha;
    } cases[] = {
        {"colours", false, {10, 20, 30, 40, 50, 60}, 255},
        {"colours with alpha", true, {10, 20, 30, 255, 40, 50, 60, 128}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ByteVector data = c.table;
        data.insert(data.end(), {0, 1, 5, 2});
        ByteVector bmp;
        ASSERT_TRUE(LosslessToBmp(bmp, Bitmap(4, 1, 1, Deflate(data), 1), c.withAlpha));
        // The highest index, 5, decides: the palette needs entries 0 to 5, of which the record
        // defines the first two. Indices 5 and 2 both land on added entries.
        EXPECT_EQ(bmp[46], 6) << "colours used";
        EXPECT_EQ(bmp[10], 14 + 40 + 6 * 4) << "data offset";
        bool withAlpha = false;
        const ByteVector rgba = BmpRgba(bmp, withAlpha);
        ASSERT_EQ(rgba.size(), 16u);
        EXPECT_EQ(ByteVector(rgba.begin(), rgba.begin() + 3), (ByteVector{10, 20, 30}));
        // The added entries have reserved byte 0. Without alpha all reserved bytes are 0 and the
        // palette reads as opaque; with alpha the bytes 255 and 128 make the decoder keep the
        // zeros, so the added colours are transparent.
        EXPECT_EQ(ByteVector(rgba.begin() + 8, rgba.end()), (ByteVector{0, 0, 0, c.pastAlpha, 0, 0, 0, c.pastAlpha}));
    }
}

TEST(LosslessToBmp, AShortStreamLeavesTheRestZero_ADamagedOneFails)
{
    ByteVector bmp;
    // One pixel of four is 4 of 16 bytes, enough to pass the check for data that covers too little
    // of the image.
    ASSERT_TRUE(LosslessToBmp(bmp, Bitmap(2, 2, 4, Deflate({255, 1, 2, 3})), false));
    bool withAlpha = false;
    // Bottom-up rows: the one pixel given is the top left one.
    EXPECT_EQ(BmpRgba(bmp, withAlpha), (ByteVector{1, 2, 3, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // 64 bytes would more than fill the 16 the image needs, but half of the compressed stream ends
    // before its end mark.
    ByteVector cut = Deflate(ByteVector(64, 7));
    cut.resize(cut.size() / 2);
    EXPECT_TRUE(LosslessToBmp(bmp, Bitmap(2, 2, 4, cut), false)) << "a cut stream is short, not damaged";

    std::string error;
    // A byte from before, to show that the failure clears the output.
    bmp = {1};
    EXPECT_FALSE(LosslessToBmp(bmp, Bitmap(2, 2, 4, kDamagedZlib), false, &error));
    EXPECT_TRUE(bmp.empty());
    EXPECT_NE(error.find("zlib data damaged"), std::string::npos) << error;
}

TEST(Lossless2ToRgba, PremultipliedColoursBecomeStraight)
{
    // The input is alpha first, the result alpha last. In the last pixel 1 * 255 / 10 is cut to
    // 25, and 10, equal to its alpha, becomes 255. Alpha 0 can't be divided by, so those colours
    // pass through.
    const ByteVector argb = {128, 200, 64, 128,  // capped at 255; 64 * 255 / 128 = 127
                        0, 5, 6, 7,         // transparent: copied
                        255, 1, 2, 3,
                        10, 1, 10, 0};
    ByteVector rgba;
    ASSERT_TRUE(Lossless2ToRgba(rgba, Bitmap(2, 2, 4, Deflate(argb))));
    EXPECT_EQ(rgba, (ByteVector{255, 127, 255, 128, 5, 6, 7, 0, 1, 2, 3, 255, 25, 255, 0, 10}));
}

TEST(Lossless2ToRgba, ColourMappedRowsArePadded_IndexesPastTheTableAreTransparent)
{
    // Two opaque colours; 3 x 2 pixels in rows of 4 bytes, whose padding holds index 0.
    const ByteVector zlib = Deflate({9, 8, 7, 255, 1, 2, 3, 255, 0, 1, 2, 0, 1, 1, 0, 0});
    ByteVector rgba;
    ASSERT_TRUE(Lossless2ToRgba(rgba, Bitmap(3, 2, 1, zlib, 1)));
    // If the padding were read as pixels, the second row would begin with the colour of index 0.
    // Index 2 has no entry and gives four zeros.
    EXPECT_EQ(rgba, (ByteVector{9, 8, 7, 255, 1, 2, 3, 255, 0, 0, 0, 0, 1, 2, 3, 255, 1, 2, 3, 255, 9, 8, 7, 255}));
}

TEST(Lossless2ToRgba, ColourTableIsPremultipliedLikeThePixels)
{
    // The same four colours as 32-bit pixels (ARGB) and as a table (RGBA).
    const ByteVector argb = {128, 64, 64, 64, 128, 200, 64, 128, 0, 5, 6, 7, 255, 1, 2, 3};
    ByteVector table, indices;
    for (uint8_t i = 0; i < 4; ++i) {
        // Moves alpha from the front to the back, as the table has it. Four pixels fill a row of 4
        // bytes, so the indices appended below need no padding.
        table.insert(table.end(), {argb[4 * i + 1], argb[4 * i + 2], argb[4 * i + 3], argb[4 * i]});
        indices.push_back(i);
    }
    table.insert(table.end(), indices.begin(), indices.end());
    ByteVector fromPixels, fromTable;
    ASSERT_TRUE(Lossless2ToRgba(fromPixels, Bitmap(4, 1, 4, Deflate(argb))));
    ASSERT_TRUE(Lossless2ToRgba(fromTable, Bitmap(4, 1, 1, Deflate(table), 3)));
    const ByteVector straight = {127, 127, 127, 128, 255, 127, 255, 128, 5, 6, 7, 0, 1, 2, 3, 255};
    // Compared with literal values as well, since two paths with the same mistake would agree with
    // each other.
    EXPECT_EQ(fromPixels, straight);
    EXPECT_EQ(fromTable, straight);
    // The rows encode as a PNG that decodes back to them.
    ByteVector png;
    ASSERT_TRUE(EncodeRgbaAsPng(png, fromTable, 4, 1));
    // The transparent pixel must come back as 5, 6, 7, 0, so the encoder has to keep colours that
    // can't be seen.
    EXPECT_EQ(PngRgba(png), straight);
}

TEST(LosslessBitmap, RefusesWhatNoFileCanHold)
{
    const ByteVector zlib = Deflate(ByteVector(64, 1));
    struct Case {
        const char* what;
        LosslessBitmap bitmap;
        bool toRgba;
        const char* error;
    };
    const Case cases[] = {
        {"15-bit pixels in a 32-bit record", Bitmap(2, 2, 2, zlib), true, "no 15-bit pixels"},
        {"3 bytes per pixel", Bitmap(2, 2, 3, zlib), false, "3 bytes per pixel"},
        {"no width", Bitmap(0, 2, 4, zlib), true, "empty image"},
        {"past the pixel limit", Bitmap(2048, 2048, 4, zlib), false, "pixel limit"},
    };
    // 2048 x 2048 is 4194304 pixels, four times this cap of 1048576; the other cases are far below
    // it and fail for their own reasons.
    const kvx::ScopedLimit<uint64_t> cap(kvx::GetLimits().imagePixels, 1u << 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteVector out = {1};
        std::string error;
        EXPECT_FALSE(c.toRgba ? Lossless2ToRgba(out, c.bitmap, &error) : LosslessToBmp(out, c.bitmap, false, &error));
        EXPECT_TRUE(out.empty());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// A few bytes of data must not become a full-size blank image: data that
// fills less than an eighth of the colour table and rows is refused, before
// allocating when even the best compression could not fill that much.
TEST(LosslessBitmap, RefusesDataCoveringTooLittleOfTheImage)
{
    ByteVector noise(10000);
    uint32_t state = 1;
    // A fixed generator that wraps at 32 bits, so each run gets the same bytes. They hardly
    // compress, which keeps the deflated data long enough to pass the check made before inflating.
    for (uint8_t& byte : noise) byte = uint8_t((state = state * 1103515245 + 12345) >> 24);
    // The bitmaps only point at their data.
    const ByteVector nothing = Deflate({}), noisy = Deflate(noise), forged(20, 0x78);
    const ByteVector table = Deflate(ByteVector(noise.begin(), noise.begin() + 256 * 3)), pixel = Deflate({255, 1, 2, 3});
    struct Case {
        const char* what;
        LosslessBitmap bitmap;
        const char* error;  // empty: decodes
    };
    // The forged 20 bytes are refused by length alone, as deflate can't expand them to even an
    // eighth of 64 MiB, so their content doesn't matter. The 10 KB could inflate to enough and
    // fail afterwards, with 10000 bytes where 500000 are needed. The last case gives 4 of 32
    // bytes, exactly an eighth, which is accepted.
    const Case cases[] = {
        {"no zlib data", Bitmap(1877, 22021, 4, {}), "the record holds no pixel data"},
        {"a stream of nothing", Bitmap(2, 2, 4, nothing), "the pixel data inflates to nothing"},
        {"20 bytes for 64 MiB", Bitmap(4096, 4096, 4, forged),
         "the pixel data of 20 bytes is far too short for the image's 67108864 bytes"},
        {"10 KB for 4 MB", Bitmap(1000, 1000, 4, noisy),
         "the pixel data covers only 10000 of the image's 4000000 bytes"},
        // The table takes 768 bytes in a BMP, 1024 as RGBA.
        {"colour table only", Bitmap(1000, 1000, 1, table, 255), "the pixel data covers only 768 of the image's "},
        {"an eighth", Bitmap(8, 1, 4, pixel), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both conversions share the rule and its messages. The table case leaves out the total
        // because that differs between them.
        for (const bool toRgba : {false, true}) {
            ByteVector out = {1};
            std::string error;
            const bool decoded = toRgba ? Lossless2ToRgba(out, c.bitmap, &error) : LosslessToBmp(out, c.bitmap, false, &error);
            // An empty error text marks the case that must decode.
            EXPECT_EQ(decoded, *c.error == 0);
            EXPECT_EQ(out.empty(), !decoded);
            if (!decoded) {
                // rfind from position 0 matches just at the start, so the message must begin with
                // the expected text.
                EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
            }
        }
    }
}

TEST(JpegWithAlphaToPng, AlphaComesFromItsStream_UnreachedPixelsStayOpaque)
{
    const ByteVector jpeg = test::CodecFixture("images", "jpeg-baseline.jpg");
    ByteVector rgb;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(DecodeJpegToRgb(jpeg, rgb, width, height));
    const size_t pixels = size_t{width} * height;
    struct Case {
        const char* what;
        ByteVector alpha;   // inflated stream
        bool deflate;  // else passed as it is
    };
    // The image has 37 x 23 = 851 pixels. A short alpha stream is accepted whatever part it
    // covers, unlike short pixel data, and surplus bytes are ignored. The last case passes no
    // bytes at all rather than a deflated empty stream.
    const Case cases[] = {
        {"full plane", ByteVector(pixels, 0x80), true},
        {"short stream", ByteVector(10, 0x40), true},
        {"longer than the image", ByteVector(pixels + 99, 0xC0), true},
        {"no alpha data", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteVector png;
        std::string error;
        ASSERT_TRUE(JpegWithAlphaToPng(png, jpeg, c.deflate ? Deflate(c.alpha) : c.alpha, &error)) << error;
        const ByteVector rgba = PngRgba(png);
        ASSERT_EQ(rgba.size(), pixels * 4);
        for (size_t i = 0; i < pixels; ++i) {
            // Past the end of the alpha data the pixel is opaque, and dividing by 255 / 255 leaves
            // its colour as the JPEG has it.
            const uint8_t a = i < c.alpha.size() ? c.alpha[i] : 255;
            ASSERT_EQ(rgba[4 * i + 3], a) << i;
            // The JPEG's colours count as premultiplied, so the PNG must hold them divided by
            // alpha. Red stands for all three channels here.
            ASSERT_EQ(rgba[4 * i], kvx::Unpremultiply(rgb[3 * i], a)) << i;
        }
    }
}

TEST(JpegWithAlphaToPng, FailsForDamagedAlphaOrNoJpeg)
{
    const ByteVector jpeg = test::CodecFixture("images", "jpeg-baseline.jpg");
    ByteVector png = {1};
    std::string error;
    EXPECT_FALSE(JpegWithAlphaToPng(png, jpeg, kDamagedZlib, &error));
    EXPECT_NE(error.find("zlib"), std::string::npos) << error;
    // Without its start marker the data is turned down before the JPEG library sees it, hence this
    // text and not one that begins with "JPEG: ".
    EXPECT_FALSE(JpegWithAlphaToPng(png, ByteVector(jpeg.begin() + 2, jpeg.end()), {}, &error));
    EXPECT_EQ(error, "no JPEG data");
    testing::internal::CaptureStderr();
    // These 100 bytes do start as a JPEG, so the failure comes from reading them and must stay off
    // stderr.
    EXPECT_FALSE(JpegWithAlphaToPng(png, ByteVector(jpeg.begin(), jpeg.begin() + 100), {}, &error));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(png.empty());
}

} // namespace

} // namespace kvx
