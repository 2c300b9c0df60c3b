/*
 * Checks that the BMP, JPEG and PNG filters turn file bytes into the right 0xAARRGGBB pixels and
 * refuse what they cannot read. A test wraps bytes in a filter and hands it to
 * zelBitmap32::Decode, which has the filter fill the bitmap bottom row first and then flips it, so
 * expected pixels are listed top row first. A refused image must leave the bitmap empty. PNG
 * results are compared with libpng's own decode, BMP pixels with values worked out by hand.
 */
#include "model/image/image_samples.h"
#include "model/support/allocation_probe.h"

#include "model/image/bitmap32.h"
#include "model/image/jpeg_filter.h"
#include "model/image/png_filter.h"
#include "model/image/win_bitmap_filter.h"
#include "support/fixtures.h"
#include "support/image_files.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>

namespace kvx {

namespace {

using ByteVector = test::ByteVector;

bool DecodeDib(const ByteVector& dib, zelBitmap32& bitmap, bool premultiply = false)
{
    // The filter lives only for this call, so the callers compare pixels that must outlast it.
    zelWinBitmapFilter filter(dib);
    return bitmap.Decode(filter, premultiply);
}

ByteVector Le16(uint16_t v)
{
    // Low byte first, then two zero bytes, because BMP rows are padded to four bytes: 0x4210
    // becomes 10 42 00 00, a whole row of one pixel.
    return {uint8_t(v), uint8_t(v >> 8), 0, 0};
}

TEST(WinBitmapFilter, SixteenBitChannelsAtTheirMaximumBecome255)
{
    struct Case {
        uint16_t pixel;
        uint32_t argb;
    };
    // Each channel has five bits. A channel of 16 is expected as 128, which is 16 * 8, but 31 must
    // give 255 and not 31 * 8 = 248, so a plain shift by three would fail the first and third
    // cases.
    for (const Case c : {Case{0x7FFF, 0xFFFFFFFF}, Case{0x4210, 0xFF808080}, Case{0x7C00, 0xFFFF0000}}) {
        zelBitmap32 bitmap;
        ASSERT_TRUE(DecodeDib(test::DibOf({.bitCount = 16, .pixels = Le16(c.pixel)}), bitmap));
        EXPECT_EQ(bitmap.pixels, std::vector<uint32_t>{c.argb}) << std::hex << c.pixel;
    }
}

TEST(WinBitmapFilter, PremultipliesThirtyTwoBitColoursWhenAsked)
{
    // With alpha 128 the red 50 becomes 50 * 128 / 255 = 25 (0x19), green 100 becomes 50 (0x32)
    // and blue 200 becomes 100 (0x64). The straight decode keeps 0x32, 0x64 and 0xC8.
    const ByteVector dib = test::DibOf({.bitCount = 32, .pixels = {200, 100, 50, 128}});  // blue, green, red, alpha
    zelBitmap32 straight, premultiplied;
    ASSERT_TRUE(DecodeDib(dib, straight, false));
    ASSERT_TRUE(DecodeDib(dib, premultiplied, true));
    EXPECT_EQ(straight.pixels, std::vector<uint32_t>{0x803264C8});
    EXPECT_EQ(premultiplied.pixels, std::vector<uint32_t>{0x80193264});
    // A file that leaves every fourth byte 0 is opaque.
    zelBitmap32 reserved;
    // Premultiplying is asked for here on purpose: taking the 0 as a real alpha would turn the
    // colour black, so the opaque rule has to come first.
    ASSERT_TRUE(DecodeDib(test::DibOf({.bitCount = 32, .pixels = {1, 2, 3, 0}}), reserved, true));
    EXPECT_EQ(reserved.pixels, std::vector<uint32_t>{0xFF030201});
}

TEST(WinBitmapFilter, RefusesOtherHeadersDepthsAndShortBlocks)
{
    struct Case {
        const char* name;
        ByteVector dib;
        const char* reason;
    };
    ByteVector v5 = test::DibOf({.bitCount = 24, .pixels = {1, 2, 3, 0}});
    // The size field now says 124, and the 84 zero bytes put in after the first 40 make the header
    // really that long. The refusal must therefore come from the header size and not from missing
    // bytes.
    v5[0] = 124;
    v5.insert(v5.begin() + 40, 84, 0);
    // In the last case a row takes 4 * 3 = 12 bytes, so four rows need 48 and only 20 are there.
    // The case before it holds six bytes that claim a 40-byte header.
    const Case cases[] = {
        {"V5 header", v5, "124 bytes"},
        {"depth 0", test::DibOf({.bitCount = 0, .pixels = ByteVector(64)}), "bit count 0"},
        {"depth 3", test::DibOf({.bitCount = 3, .pixels = ByteVector(64)}), "bit count 3"},
        {"depth 64", test::DibOf({.bitCount = 64, .pixels = ByteVector(64)}), "bit count 64"},
        {"shorter than a header", ByteVector{40, 0, 0, 0, 1, 0}, "shorter than its info header"},
        {"rows missing", test::DibOf({.width = 4, .height = 4, .bitCount = 24, .pixels = ByteVector(20)}), "too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zelWinBitmapFilter filter(c.dib);
        zelBitmap32 bitmap;
        EXPECT_FALSE(bitmap.Decode(filter, false));
        EXPECT_TRUE(bitmap.Empty());
        // Matching the reason keeps a case from passing because the filter stumbled over some
        // other fault first.
        EXPECT_NE(filter.Error().find(c.reason), std::string::npos) << filter.Error();
    }
}

TEST(WinBitmapFilter, AHugeClaimedSizeIsRefusedBeforeAnythingIsAllocated)
{
    // The claimed pixels would take 60000 * 60000 * 4 = 14,400,000,000 bytes, more than 32 bits
    // can count, so a size worked out in 32 bits would wrap to a smaller number.
    const ByteVector dib = test::DibOf({.width = 60000, .height = 60000, .bitCount = 32, .pixels = ByteVector(100)});
    zelWinBitmapFilter filter(dib);
    zelBitmap32 bitmap;
    // Declared last, right before the decode, so that building the file and the filter is not part
    // of what is measured. The limit of 4096 bytes leaves room for an error message.
    test::LargestAllocation probe;
    EXPECT_FALSE(bitmap.Decode(filter, false));
    EXPECT_LT(probe.Bytes(), 4096u);
}

TEST(WinBitmapFilter, APaletteIndexPastThePaletteTakesItsLastColour)
{
    // Two colours (blue, green, red, reserved); indexes 0, 1 and 5.
    const ByteVector dib = test::DibOf({.width = 3,
                                   .bitCount = 8,
                                   .colorsUsed = 2,
                                   .palette = {10, 20, 30, 0, 40, 50, 60, 0},
                                   .pixels = {0, 1, 5, 0}});
    // Index 5 has no entry and must give the same pixel as index 1: blue 40, green 50, red 60,
    // which is 0xFF3C3228. The fourth pixel byte only pads the row.
    zelBitmap32 bitmap;
    ASSERT_TRUE(DecodeDib(dib, bitmap));
    EXPECT_EQ(bitmap.pixels, (std::vector<uint32_t>{0xFF1E140A, 0xFF3C3228, 0xFF3C3228}));
}

TEST(WinBitmapFilter, RowsComeOutTopFirstForBottomUpAndTopDownFiles)
{
    // The two rows differ, so a missing or doubled flip shows up as swapped pixels.
    const ByteVector rows = {1, 1, 1, 0, 2, 2, 2, 0};  // stored first, stored second (24-bit, padded)
    zelBitmap32 bottomUp, topDown;
    ASSERT_TRUE(DecodeDib(test::DibOf({.height = 2, .bitCount = 24, .pixels = rows}), bottomUp));
    // A negative height marks rows stored top first. The filter has to hand them over in reverse,
    // since Decode flips what it gets whichever way the file was stored.
    ASSERT_TRUE(DecodeDib(test::DibOf({.height = -2, .bitCount = 24, .pixels = rows}), topDown));
    EXPECT_EQ(bottomUp.pixels, (std::vector<uint32_t>{0xFF020202, 0xFF010101}));
    EXPECT_EQ(topDown.pixels, (std::vector<uint32_t>{0xFF010101, 0xFF020202}));
}

// Delivers fixed rows, bottom first, as the filters do.
class RowsFilter : public zelBitmapFilter {
public:
    // Each value is a row of its own, as the bitmap is one pixel wide.
    explicit RowsFilter(std::vector<uint32_t> rows) : rows_(std::move(rows)) {}
    bool Decode(zelBitmap32& bitmap, bool) override
    {
        // The size must be set before the pixels are assigned, so that width, height and the
        // number of pixels agree.
        if (!bitmap.Allocate(1, uint32_t(rows_.size()), &error_)) return false;
        bitmap.pixels = rows_;
        return true;
    }

private:
    std::vector<uint32_t> rows_;
};

TEST(Bitmap32, DecodeFlipsBitmapsOfMoreThanOneRow)
{
    // One bitmap serves all three decodes, so each must also replace the size and pixels of the
    // one before. An even count swaps every row, while in an odd count the middle row stays where
    // it is.
    zelBitmap32 bitmap;
    RowsFilter one({7});
    ASSERT_TRUE(bitmap.Decode(one, false));
    EXPECT_EQ(bitmap.pixels, std::vector<uint32_t>{7});
    RowsFilter two({1, 2});
    ASSERT_TRUE(bitmap.Decode(two, false));
    EXPECT_EQ(bitmap.pixels, (std::vector<uint32_t>{2, 1}));
    RowsFilter three({1, 2, 3});
    ASSERT_TRUE(bitmap.Decode(three, false));
    EXPECT_EQ(bitmap.pixels, (std::vector<uint32_t>{3, 2, 1}));
}

// Samples run row by row with the components of a pixel side by side, the order MakeJpeg reads.
// Values wrap at 256: the last sample of a 4 x 4 image with 4 components is 90 + 60 + 180 = 330,
// stored as 74.
ByteVector Gradient(uint32_t width, uint32_t height, int components)
{
    ByteVector samples;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) samples.push_back(uint8_t(x * 30 + y * 20 + c * 60));
    return samples;
}

TEST(JpegFilter, RefusesCmykAndDecodesGreyAndColour)
{
    zelBitmap32 bitmap;
    const ByteVector cmyk = test::MakeJpeg(4, 4, 4, Gradient(4, 4, 4));
    auto cmykFilter = zelJPEGFilter::FromMemory(cmyk);
    EXPECT_FALSE(bitmap.Decode(cmykFilter, false));
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_NE(cmykFilter.Error().find("4 colour components"), std::string::npos);

    // A flat 0x80 is the middle level that JPEG subtracts before its transform, so nothing is left
    // to round and the pixels can be compared exactly in spite of the lossy format.
    const ByteVector grey = test::MakeJpeg(4, 3, 1, ByteVector(12, 0x80));
    auto greyFilter = zelJPEGFilter::FromMemory(grey);
    ASSERT_TRUE(bitmap.Decode(greyFilter, false));
    EXPECT_EQ(bitmap.width, 4);
    EXPECT_EQ(bitmap.height, 3);
    for (uint32_t p : bitmap.pixels) EXPECT_EQ(p, 0xFF808080);
}

TEST(JpegFilter, TakesAlphaFromAnInflatedPlaneOrStaysOpaque)
{
    const ByteVector rgb = test::MakeJpeg(2, 2, 3, ByteVector(12, 0xC0));
    // Four different values, so a plane applied upside down or mirrored is noticed.
    const ByteVector plane = {10, 20, 30, 40};  // top row first
    // compressBound gives the worst-case size. compress2 then stores the real length in size, and
    // the vector is cut to it so that no unused bytes follow the stream.
    ByteVector zlib(compressBound(plane.size()));
    uLongf size = zlib.size();
    ASSERT_EQ(compress2(zlib.data(), &size, plane.data(), plane.size(), 1), Z_OK);
    zlib.resize(size);

    zelBitmap32 bitmap;
    auto withAlpha = zelJPEGFilter::FromMemory(rgb, zlib);
    ASSERT_TRUE(bitmap.Decode(withAlpha, false));
    ASSERT_EQ(bitmap.pixels.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(bitmap.pixels[i] >> 24, plane[i]) << i;

    // The first two bytes are a valid zlib header, but 0xFF then announces a block type that
    // deflate reserves, so inflating fails after the start. The colours must still decode, with
    // alpha 255.
    const ByteVector damaged = {0x78, 0x9C, 0xFF, 0xFF, 0xFF};
    auto broken = zelJPEGFilter::FromMemory(rgb, damaged);
    ASSERT_TRUE(bitmap.Decode(broken, false));
    for (uint32_t p : bitmap.pixels) EXPECT_EQ(p >> 24, 0xFFu);
}

TEST(JpegFilter, ReadsAFile)
{
    test::ScratchDir dir;
    const ByteVector jpeg = test::MakeJpeg(3, 2, 3, Gradient(3, 2, 3));
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the filter opens it.
    std::ofstream(dir / "a.jpg", std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
    zelBitmap32 fromFile, fromMemory;
    auto file = zelJPEGFilter::FromFile((dir / "a.jpg").string());
    auto memory = zelJPEGFilter::FromMemory(jpeg);
    ASSERT_TRUE(fromFile.Decode(file, false));
    ASSERT_TRUE(fromMemory.Decode(memory, false));
    EXPECT_EQ(fromFile.pixels, fromMemory.pixels);
    // A missing file is not reported by FromFile but by the Decode that follows.
    auto missing = zelJPEGFilter::FromFile((dir / "none.jpg").string());
    EXPECT_FALSE(fromFile.Decode(missing, false));
}

struct PngCase {
    int colorType;
    int bitDepth;
};

TEST(PngFilter, EveryColourTypeAndDepthDecodesAsLibpngDoes)
{
    const PngCase cases[] = {
        {PNG_COLOR_TYPE_GRAY, 1},       {PNG_COLOR_TYPE_GRAY, 2},       {PNG_COLOR_TYPE_GRAY, 4},
        {PNG_COLOR_TYPE_GRAY, 8},       {PNG_COLOR_TYPE_GRAY, 16},      {PNG_COLOR_TYPE_RGB, 8},
        {PNG_COLOR_TYPE_RGB, 16},       {PNG_COLOR_TYPE_PALETTE, 1},    {PNG_COLOR_TYPE_PALETTE, 2},
        {PNG_COLOR_TYPE_PALETTE, 4},    {PNG_COLOR_TYPE_PALETTE, 8},    {PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 16}, {PNG_COLOR_TYPE_RGB_ALPHA, 8}, {PNG_COLOR_TYPE_RGB_ALPHA, 16},
    };
    for (const PngCase& c : cases) {
        // PNG forbids a tRNS chunk in images that already have an alpha channel. Eleven of the
        // fifteen kinds can have one, which makes 11 * 4 + 4 * 2 = 52 images.
        const bool canHaveTrns = !(c.colorType & PNG_COLOR_MASK_ALPHA);
        for (const bool interlaced : {false, true}) {
            for (const bool transparency : {false, true}) {
                if (transparency && !canHaveTrns) continue;
                SCOPED_TRACE(testing::Message() << "type " << c.colorType << " depth " << c.bitDepth
                                                << (interlaced ? " interlaced" : "") << (transparency ? " tRNS" : ""));
                const ByteVector png = test::MakePng({.colorType = c.colorType,
                                                 .bitDepth = c.bitDepth,
                                                 .interlaced = interlaced,
                                                 .transparency = transparency});
                // MakePng and DecodePngDirectly both answer a failure with an empty vector.
                // Stopping here keeps a broken sample from being taken for a fault of the filter.
                ASSERT_FALSE(png.empty());
                uint32_t width = 0, height = 0;
                const std::vector<uint32_t> expected = test::DecodePngDirectly(png, width, height);
                ASSERT_FALSE(expected.empty());
                zelPNGFilter filter(png);
                zelBitmap32 bitmap;
                ASSERT_TRUE(bitmap.Decode(filter, false)) << filter.Error();
                EXPECT_EQ(uint32_t(bitmap.width), width);
                EXPECT_EQ(uint32_t(bitmap.height), height);
                EXPECT_EQ(bitmap.pixels, expected);
            }
        }
    }
}

// Each image fixture cut at 64 places and with bytes flipped: the filters
// answer true or false and leave no pixels behind on false; cut PNG and BMP
// files always fail (a cut JPEG decodes, its missing scans grey, as
// libjpeg finishes a short stream).
TEST(BitmapFilters, DamagedFixturesFailCleanly)
{
    for (const auto& entry : std::filesystem::directory_iterator(test::RepoFixturesDir() / "images")) {
        const std::string name = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        if (ext != ".bmp" && ext != ".png" && ext != ".jpg") continue;
        SCOPED_TRACE(name);
        const ByteVector whole = test::ImageFixture(name);
        // Decodes into a fresh bitmap each time, so pixels from an earlier attempt cannot hide a
        // failure.
        auto decode = [&](const ByteVector& bytes) {
            zelBitmap32 bitmap;
            bool decoded = false;
            if (ext == ".png") {
                zelPNGFilter filter(bytes);
                decoded = bitmap.Decode(filter, true);
            } else if (ext == ".jpg") {
                auto filter = zelJPEGFilter::FromMemory(bytes);
                decoded = bitmap.Decode(filter, true);
            } else {
                // The filter takes a BMP without its 14-byte file header. The minimum keeps the
                // start inside the vector when a cut leaves fewer than 14 bytes.
                const ByteVector dib(bytes.begin() + std::min<size_t>(14, bytes.size()), bytes.end());
                zelWinBitmapFilter filter(dib);
                decoded = bitmap.Decode(filter, true);
            }
            // The rule that holds for whole, cut and flipped files alike: pixels are there exactly
            // when Decode said true.
            EXPECT_EQ(decoded, !bitmap.Empty());
            return decoded;
        };
        const bool wholeDecodes = decode(whole);
        // The V5-header bitmaps and the CMYK JPEG are refused whole.
        const bool refused = name.rfind("im-v5", 0) == 0 || name.find("cmyk") != std::string::npos;
        EXPECT_EQ(wholeDecodes, !refused);
        for (size_t i = 0; i < 64; ++i) {
            // The cuts run from nothing at all (i = 0) to 63/64 of the file.
            const size_t cut = whole.size() * i / 64;
            const bool cutDecodes = decode(ByteVector(whole.begin(), whole.begin() + cut));
            if (ext != ".jpg") {
                EXPECT_FALSE(cutDecodes) << "cut at " << cut;
            }
            ByteVector flipped = whole;
            // Changes every 61st byte, starting at i. The mask runs from 0x5A to 0x99 and is never
            // 0, so each chosen byte really changes, and over the rounds each offset is hit at
            // least once.
            for (size_t at = i; at < flipped.size(); at += 61) flipped[at] ^= uint8_t(0x5A + i);
            // The answer is ignored because a flipped file may still decode. What counts is the
            // check inside the lambda.
            decode(flipped);
        }
    }
}

} // namespace

} // namespace kvx
