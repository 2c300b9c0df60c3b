/*
 * Checks the PNG encoder and decoder against each other, against stored BMP images with known
 * RGBA, and against damaged input. Encoder output goes back through ReadPngInfoFromMemory and
 * DecodePngFromMemory, whose result is the pixel form, 8 for indexed or 32 for RGBA, and 0 on
 * failure. The helpers at the top build PNGs by hand with valid chunk checksums, so that a header
 * can claim a size its data does not have. Failure cases start with non-empty outputs to show that
 * they are cleared.
 */
#include "codec_test_util.h"

#include "support/fixtures.h"
#include "swf/codec/png_decoder.h"
#include "swf/codec/png_encoder.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kvx {

namespace {

using test::ByteVector;

// Bitwise CRC-32 as PNG defines it: the register starts as all ones, each byte is shifted out low
// bit first, and the result is inverted. It is computed here, apart from the codec, so hand-built
// chunks pass the decoder's checksum test.
uint32_t Crc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

void PutBig32(ByteVector& b, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
}

// The length field counts the body alone, while the checksum covers type and body. That is why
// start is taken after the length has been written. An empty body still works, because the four
// type bytes are there to be summed; type must have at least four characters.
void AppendChunk(ByteVector& png, const char* type, const ByteVector& body)
{
    PutBig32(png, static_cast<uint32_t>(body.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    PutBig32(png, Crc32(&png[start], png.size() - start));
}

// A PNG whose header claims the size; its image data is one tiny zlib stream.
ByteVector ClaimingPng(uint32_t width, uint32_t height)
{
    ByteVector png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    ByteVector ihdr;
    PutBig32(ihdr, width);
    PutBig32(ihdr, height);
    // Bit depth 8 and colour type 6 (RGBA), then compression, filter and interlace methods all 0.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    AppendChunk(png, "IHDR", ihdr);
    AppendChunk(png, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    AppendChunk(png, "IEND", {});
    return png;
}

TEST(PngEncode, RgbaRoundTripsThroughTheDecoder)
{
    constexpr uint32_t kWidth = 7, kHeight = 5;
    ByteVector rgba;
    // Alpha runs from 3 to 173 over the 35 pixels, so no pixel is fully clear or opaque, and a
    // lost or multiplied-in alpha would show. The other products wrap at 256; the casts keep that
    // legal inside braces.
    for (uint32_t i = 0; i < kWidth * kHeight; ++i)
        rgba.insert(rgba.end(), {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 31), uint8_t(i * 5 + 3)});
    ByteVector png;
    ASSERT_TRUE(EncodeRgbaAsPng(png, rgba, kWidth, kHeight));
    uint16_t width = 0, height = 0;
    int bitCount = 0;
    ASSERT_TRUE(ReadPngInfoFromMemory(png, width, height, bitCount));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    EXPECT_EQ(bitCount, 32);
    kvx::PaletteBytes palette{};
    ByteVector pixels;
    ASSERT_EQ(DecodePngFromMemory(png, palette, pixels), 32);
    EXPECT_EQ(test::ToRgba(32, palette, pixels, kWidth, kHeight), rgba);
}

TEST(PngEncode, IndexedKeepsPaddedRowsAndPaletteColoursButNotPaletteAlpha)
{
    kvx::PaletteBytes palette{};
    for (size_t i = 0; i < 256; ++i) {
        // Alpha is i / 2, at most 127, so the 255 expected after decoding cannot have come from
        // this palette.
        palette[4 * i] = uint8_t(i), palette[4 * i + 1] = uint8_t(i * 3), palette[4 * i + 2] = uint8_t(~i);
        palette[4 * i + 3] = uint8_t(i / 2);
    }
    // 5 x 2 pixels, rows of 8 bytes; the padding must not be taken as pixels.
    const ByteVector indices = {1, 2, 3, 4, 5, 99, 99, 99, 250, 251, 252, 253, 254, 99, 99, 99};
    ByteVector png;
    ASSERT_TRUE(EncodeIndexedAsPng(png, palette, indices, 5, 2));
    uint16_t width = 0, height = 0;
    int bitCount = 0;
    ASSERT_TRUE(ReadPngInfoFromMemory(png, width, height, bitCount));
    EXPECT_EQ(bitCount, 8);
    kvx::PaletteBytes decoded{};
    ByteVector pixels;
    ASSERT_EQ(DecodePngFromMemory(png, decoded, pixels), 8);
    // The decoder pads rows to a multiple of 4 as well, 5 pixels to 8 bytes, but with zeros. A 99
    // here would mean that the source padding had been carried through.
    EXPECT_EQ(pixels, (ByteVector{1, 2, 3, 4, 5, 0, 0, 0, 250, 251, 252, 253, 254, 0, 0, 0}));
    for (size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(ByteVector(&decoded[4 * i], &decoded[4 * i] + 3), ByteVector(&palette[4 * i], &palette[4 * i] + 3));
        EXPECT_EQ(decoded[4 * i + 3], 255);
    }
}

TEST(PngEncode, RefusesMissingPixelsAndEmptySizes)
{
    ByteVector png = {1};
    // 3 x 2 RGBA pixels need 24 bytes; 23 are given.
    EXPECT_FALSE(EncodeRgbaAsPng(png, ByteVector(4 * 6 - 1), 3, 2));
    EXPECT_TRUE(png.empty());
    EXPECT_FALSE(EncodeRgbaAsPng(png, ByteVector(16), 0, 2));
    // Indexed rows are padded, so 3 x 2 needs 2 rows of 4 bytes. Seven bytes are refused even
    // though they outnumber the 6 pixels.
    EXPECT_FALSE(EncodeIndexedAsPng(png, {}, ByteVector(4 * 2 - 1), 3, 2));
}

TEST(PngEncode, ConvertsBmpImagesIndexedOrExpanded)
{
    for (const char* name : {"bmp-8.bmp", "bmp-rle4.bmp", "bmp-24.bmp", "bmp-32-alpha.bmp"}) {
        SCOPED_TRACE(name);
        const ByteVector bmp = test::CodecFixture("images", name);
        const ByteVector expected = test::CodecFixture("images", std::string(name) + ".rgba");
        // The name tells which fixtures have a palette: bmp-8 and bmp-rle4 match, bmp-24 and
        // bmp-32-alpha do not. The 4-bit one also comes out in the 8-bit form unless expanded.
        const bool indexed = std::string(name).find("-8") != std::string::npos ||
                             std::string(name).find("rle") != std::string::npos;
        for (const bool expand : {false, true}) {
            ByteVector png;
            ASSERT_TRUE(ConvertBmpToPng(png, bmp, expand));
            kvx::PaletteBytes palette{};
            ByteVector pixels;
            const int form = DecodePngFromMemory(png, palette, pixels);
            EXPECT_EQ(form, indexed && !expand ? 8 : 32);
            // All the fixtures are 13 x 9. Since 13 is no multiple of 4, indexed rows carry
            // padding that the comparison has to skip.
            EXPECT_EQ(test::ToRgba(form, palette, pixels, 13, 9), expected);
        }
    }
    ByteVector png;
    std::string error;
    EXPECT_FALSE(ConvertBmpToPng(png, ByteVector(20), false, &error));
    EXPECT_NE(error.find("shorter than its headers"), std::string::npos) << error;
}

TEST(PngDecode, DamagedAndOversizedImagesFailQuietly)
{
    const ByteVector good = test::CodecFixture("images", "rgba-8.png");
    // Keeps the fixed offsets used below, 20 from the front and 20 or 30 from the end, inside the
    // file.
    ASSERT_GT(good.size(), 60u);
    ByteVector badCrc = good;
    // Offset 20 is the top byte of the height, after the 8-byte signature, chunk length, type and
    // width. The stored checksum is left as it was and no longer matches.
    badCrc[20] ^= 0x40;  // a byte of IHDR
    ByteVector badData = good;
    // The last 12 bytes are IEND and the 4 before them a chunk checksum, so 20 from the end lands
    // in the data before that checksum.
    badData[good.size() - 20] ^= 0xFF;  // inside the compressed image data
    struct Case {
        const char* what;
        ByteVector png;
        const char* error;
    };
    // The sizes reach different checks. 8000 x 8000 RGBA would be 256,000,000 bytes, far more than
    // a 9-byte zlib stream can expand to, so it is refused for its data and not for its size.
    const Case cases[] = {
        {"not a PNG", ByteVector(good.begin() + 1, good.end()), "not a PNG"},
        {"cut in the header", ByteVector(good.begin(), good.begin() + 20), "PNG: "},
        {"cut in the image data", ByteVector(good.begin(), good.end() - 30), "PNG: "},
        {"header checksum wrong", badCrc, "PNG: "},
        {"image data damaged", badData, "PNG: "},
        {"100000 x 100000", ClaimingPng(100000, 100000), "PNG: "},
        {"65535 x 65535", ClaimingPng(65535, 65535), "pixel limit"},
        {"8000 x 8000 in a few bytes", ClaimingPng(8000, 8000), "image data too short"},
    };
    // Anything printed during the calls below fails the last check. Only EXPECT checks follow, so
    // the function cannot return early and leave the capture open.
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvx::PaletteBytes palette{};
        ByteVector pixels{1};
        std::string error;
        EXPECT_EQ(DecodePngFromMemory(c.png, palette, pixels, &error), 0);
        EXPECT_TRUE(pixels.empty());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    uint16_t width = 1, height = 1;
    int bitCount = 0;
    EXPECT_FALSE(ReadPngInfoFromMemory(ClaimingPng(100000, 100000), width, height, bitCount));
    // A refused width is reported as 0, not as its low 16 bits, which would be 34464. The bit
    // count is filled in even so.
    EXPECT_EQ(width, 0);
    EXPECT_EQ(bitCount, 32);
    // 65536 is the first width past 16 bits; cut, it would become 0.
    EXPECT_FALSE(ReadPngInfoFromMemory(ClaimingPng(65536, 1), width, height, bitCount))
        << "sizes past 16 bits are not cut";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The data-size check must never refuse an image that deflate really packed
// that tightly: a large plain image compresses about 1000-fold.
TEST(PngDecode, MaximallyCompressedImageStillDecodes)
{
    constexpr uint32_t kSide = 2048;
    const ByteVector rgba(size_t{kSide} * kSide * 4, 0);
    ByteVector png;
    ASSERT_TRUE(EncodeRgbaAsPng(png, rgba, kSide, kSide));
    // Makes sure the image is tight enough to test the limit: 16,777,216 bytes of pixels must pack
    // into fewer than 18,642.
    EXPECT_LT(png.size() * 900, rgba.size());
    kvx::PaletteBytes palette{};
    ByteVector pixels;
    std::string error;
    EXPECT_EQ(DecodePngFromMemory(png, palette, pixels, &error), 32) << error;
}

TEST(PngFile, SignatureDecides)
{
    const auto images = test::RepoFixturesDir() / "images";
    EXPECT_TRUE(IsPngFile((images / "palette-2.png").string()));
    EXPECT_FALSE(IsPngFile((images / "bmp-8.bmp").string()));
    EXPECT_FALSE(IsPngFile((images / "missing.png").string()));
    test::ScratchDir dir;
    // Half of the 8-byte signature. The temporary stream closes at the end of this statement, so
    // the bytes are on disk before IsPngFile reads them.
    std::ofstream(dir / "short.png", std::ios::binary).write("\x89PNG", 4);
    EXPECT_FALSE(IsPngFile((dir / "short.png").string()));
}

} // namespace

} // namespace kvx
