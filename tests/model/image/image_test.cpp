/*
 * Checks how zelImage takes in image data, streams and clones it, reads older stream layouts,
 * loads files and hands out pixels, along with the JPEG helpers that copy files and encode raw
 * pixels. Data set through SetImageData stays as it was given, and CreateBitmap or GetRGBAndAlpha
 * turns it into pixels or JPEG parts later. JPEG colours are compared within a small tolerance or
 * between two decodes, because the format is lossy. The version set in zelDataKeeper decides which
 * layout a stream is read by, so it has to be set before reading.
 */
#include "model/image/image_samples.h"
#include "model/support/model_streams.h"

#include "model/image/image.h"
#include "model/image/jpeg_files.h"
#include "model/image/png_filter.h"
#include "model/object/data_keeper.h"
#include "model/value/color.h"
#include "swf/codec/jpeg_decoder.h"
#include "swf/codec/png_encoder.h"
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

void WriteFile(const std::filesystem::path& path, const ByteVector& bytes)
{
    // The temporary stream closes the file at the end of the statement, so code that opens the
    // path next sees all the bytes.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

ByteVector DecodedArgb(const ByteVector& jpeg)
{
    // Four bytes per pixel in the order alpha, red, green, blue, so index 1 is the red of the
    // first pixel.
    ByteVector argb;
    uint32_t w = 0, h = 0;
    DecodeJpegToArgb(jpeg, argb, w, h);
    return argb;
}

ByteVector Inflate(const ByteVector& zlib, size_t size)
{
    ByteVector out(size);
    uLongf length = size;
    // The stream must inflate to exactly the expected size. A plane of 3 bytes where 4 are wanted
    // gives an empty vector, as does a longer or damaged one.
    if (uncompress(out.data(), &length, zlib.data(), zlib.size()) != Z_OK || length != size) return {};
    return out;
}

// A 2 x 2 RGBA PNG: opaque red, half-transparent green, transparent blue, opaque white.
ByteVector RgbaPng()
{
    const ByteVector rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};
    ByteVector png;
    EncodeRgbaAsPng(png, rgba, 2, 2);
    return png;
}

// An 8 x 8 RGBA PNG of one colour.
ByteVector PlainPng(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    ByteVector rgba;
    for (int i = 0; i < 64; ++i) rgba.insert(rgba.end(), {r, g, b, a});
    ByteVector png;
    EncodeRgbaAsPng(png, rgba, 8, 8);
    return png;
}

TEST(Image, SetImageDataReadsTheSizeOfEachFormat)
{
    struct Case {
        const char* name;
        ByteVector data;
        int32_t format;
        int32_t kept;
        uint16_t width, height;
        uint8_t bits;
    };
    // Data that does not match its claimed format is kept as bytes, but the format falls back to
    // ImageFormatNone and the size to 0. For a JPEG the size is read while the bit count stays 0.
    const Case cases[] = {
        {"bitmap file", test::ImageFixture("bmp-8.bmp"), ImageFormatBmp, ImageFormatBmp, 13, 9, 8},
        {"PNG", test::ImageFixture("rgba-8.png"), ImageFormatPng, ImageFormatPng, 13, 9, 32},
        {"JPEG", test::ImageFixture("jpeg-baseline.jpg"), ImageFormatJpeg, ImageFormatJpeg, 37, 23, 0},
        {"not a PNG", ByteVector(20, 7), ImageFormatPng, ImageFormatNone, 0, 0, 0},
        {"not a bitmap", ByteVector(20, 7), ImageFormatBmp, ImageFormatNone, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zelImage image;
        image.SetImageData(c.data, c.format);
        EXPECT_EQ(image.format, c.kept);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.bitsPerPixel, c.bits);
        EXPECT_EQ(image.Data(), c.data);
    }
}

TEST(Image, StreamRoundTripKeepsEveryStreamedField)
{
    ModelRun run;
    zelImage image;
    image.characterId = 12;
    image.SetImageData(RgbaPng(), ImageFormatPng);
    // The name holds a two-byte UTF-8 letter, so a conversion that loses non-ASCII text would
    // show.
    image.sourceName = "b\xC3\xA4r.png";
    // Set after SetImageData and different from the data's own format, so a reader that mixed up
    // the two format fields would be caught.
    image.sourceFormat = ImageFormatBmp;
    image.recompress = 1;
    image.quality = 60;
    const ByteVector bytes = test::Streamed(image);
    zelImage read;
    ASSERT_EQ(test::ReadBack(read, bytes), "");
    EXPECT_EQ(read.Data(), image.Data());
    EXPECT_EQ(read.format, ImageFormatPng);
    EXPECT_EQ(read.width, 2);
    EXPECT_EQ(read.bitsPerPixel, 32);
    EXPECT_EQ(read.sourceName, image.sourceName);
    EXPECT_EQ(read.sourceFormat, ImageFormatBmp);
    EXPECT_EQ(read.recompress, 1);
    EXPECT_EQ(read.quality, 60);
    // Streaming the copy again also covers fields that are not compared above, such as
    // characterId.
    EXPECT_EQ(test::Streamed(read), bytes);
    const std::unique_ptr<zelObj> clone = image.Clone();
    EXPECT_EQ(test::Streamed(static_cast<zelImage&>(*clone)), bytes);
}

TEST(Image, CopyKeepsKeptPixels)
{
    zelImage image;
    // Two pixels of four bytes each, alpha first. The palette is left empty because 32-bit pixels
    // hold their colours directly.
    image.SetDecodedPixels(32, {}, {255, 1, 2, 3, 128, 4, 5, 6}, 2, 1);
    const std::unique_ptr<zelObj> clone = image.Clone();
    const auto& copy = static_cast<const zelImage&>(*clone);
    int form = 0;
    kvx::PaletteBytes palette{};
    // KeptPixels returns a pointer that may be null and reports the bit count and palette through
    // its arguments, so the pointer is tested before it is followed.
    ASSERT_NE(copy.KeptPixels(form, palette), nullptr);
    EXPECT_EQ(*copy.KeptPixels(form, palette), (ByteVector{255, 1, 2, 3, 128, 4, 5, 6}));
    EXPECT_EQ(form, 32);
    EXPECT_EQ(copy.Data(), image.Data());
}

// The component part of the older layouts (`strings` of linkage name,
// import source and class name), the format and the old image data.
ByteVector OldImageStream(int strings, int32_t format, const ByteVector& image, const ByteVector& alpha, uint16_t width,
                     uint16_t height)
{
    // The values follow one another without names, so a field added, dropped or moved here shifts
    // everything read after it.
    test::StreamBytes s;
    s.U16(4).Blob({}).Narrow("");
    s.Raw(test::Streamed(zelMatrix())).Raw(test::Streamed(zelCxform())).Raw(ByteVector(16)).U8(0);
    s.U16(0).U16(6).U16(0).U16(0).U16(0);
    for (int i = 0; i < strings; ++i) s.Narrow("");
    s.U32(uint32_t(format)).Blob(image).U16(width).U16(height);
    // All 256 colours are written whatever the image is, even for a JPEG.
    for (int i = 0; i < 256; ++i) s.Raw(test::Streamed(zelColor(1, 2, 3)));
    s.Blob({9, 9}).Blob(alpha);
    return s.bytes();
}

TEST(Image, OldLayoutsTurnBitmapsAndAlphaPlanesIntoPng)
{
    const ByteVector bmp = test::ImageFixture("bmp-24.bmp");
    const ByteVector jpeg = test::MakeJpeg(2, 2, 3, ByteVector(12, 0x40));
    const ByteVector plane = {0, 85, 170, 255};
    // compressBound gives an upper limit, and the resize cuts the vector to the length compress2
    // reports.
    ByteVector alpha(compressBound(4));
    uLongf size = alpha.size();
    compress2(alpha.data(), &size, plane.data(), 4, 1);
    alpha.resize(size);

    struct Case {
        const char* name;
        int major, minor;
        ByteVector stream;
        int32_t format;
        uint16_t width;
        uint8_t bits;
        std::string sourceName;
        int32_t sourceFormat;
        uint8_t quality;
    };
    // The first stream claims a size of 1 x 1, yet a width of 13 is expected, which is the
    // fixture's own: the size comes from the image and not from the stream. A JPEG with an alpha
    // plane has to become a PNG, as JPEG cannot hold alpha, while one without stays a JPEG.
    // Layouts that do not store a quality give 75, and only the 2.1 stream brings its own name,
    // source format and quality.
    const Case cases[] = {
        {"1.0 bitmap", 1, 0, OldImageStream(1, ImageFormatBmp, bmp, {}, 1, 1), ImageFormatPng, 13, 24, "", 3, 75},
        {"1.0 JPEG with alpha", 1, 0, OldImageStream(1, ImageFormatJpeg, jpeg, alpha, 2, 2), ImageFormatPng, 2, 0, "",
         1, 75},
        {"1.0 JPEG", 1, 0, OldImageStream(1, ImageFormatJpeg, jpeg, {}, 2, 2), ImageFormatJpeg, 2, 0, "", 1, 75},
        {"1.61", 1, 61,
         test::StreamBytes().Raw(OldImageStream(2, ImageFormatJpeg, jpeg, {}, 2, 2)).U8(24).U32(0xDEAD).bytes(),
         ImageFormatJpeg, 2, 24, "", 1, 75},
        {"2.1", 2, 1,
         test::StreamBytes()
             .Raw(OldImageStream(3, ImageFormatJpeg, jpeg, {}, 2, 2))
             .U8(24)
             .U32(0xDEAD)
             .Narrow("old.jpg")
             .U32(3)
             .U8(1)
             .U8(50)
             .bytes(),
         ImageFormatJpeg, 2, 24, "old.jpg", 3, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRun run;
        // Must come before the read, since the same bytes mean different fields under another
        // version.
        zelDataKeeper::Instance().SetVersion(c.major, c.minor);
        zelImage read;
        ASSERT_EQ(test::ReadBack(read, c.stream), "");
        EXPECT_EQ(read.format, c.format);
        EXPECT_EQ(read.width, c.width);
        EXPECT_EQ(read.bitsPerPixel, c.bits);
        EXPECT_EQ(read.sourceName, c.sourceName);
        EXPECT_EQ(read.sourceFormat, c.sourceFormat);
        EXPECT_EQ(read.quality, c.quality);
        if (c.format == ImageFormatPng) {
            // A right format number is not enough, so the converted data has to decode as a PNG
            // too.
            zelPNGFilter filter(read.Data());
            zelBitmap32 bitmap;
            EXPECT_TRUE(bitmap.Decode(filter, false));
        }
    }
    ModelRun run;
    zelDataKeeper::Instance().SetVersion(1, 0);
    zelImage withAlpha;
    ASSERT_EQ(test::ReadBack(withAlpha, OldImageStream(1, ImageFormatJpeg, jpeg, alpha, 2, 2)), "");
    EXPECT_EQ(withAlpha.tagCode, 6);
    zelBitmap32* bitmap = withAlpha.CreateBitmap(false);
    ASSERT_NE(bitmap, nullptr);
    // The plane must survive the conversion with its rows in order: pixel 1 has alpha 85 and pixel
    // 2 has 170.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(bitmap->pixels[i] >> 24, plane[i]) << i;
}

TEST(Image, CreateBitmapDecodesEachFormatOnceAndKeepsIt)
{
    for (const char* file : {"bmp-8.bmp", "bmp-rle4.bmp", "rgba-8.png", "jpeg-baseline.jpg"}) {
        SCOPED_TRACE(file);
        const std::string name = file;
        const int32_t format = name.ends_with(".bmp")   ? ImageFormatBmp
                               : name.ends_with(".png") ? ImageFormatPng
                                                        : ImageFormatJpeg;
        zelImage image;
        image.SetImageData(test::ImageFixture(file), format);
        zelBitmap32* bitmap = image.CreateBitmap(false);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(uint32_t(bitmap->width), image.width);
        EXPECT_EQ(uint32_t(bitmap->height), image.height);
        // The second call passes the other flag and still gets the same pointer. The image keeps
        // the bitmap it made first, so the flag of the first call is the one that counts, and the
        // caller does not delete the result.
        EXPECT_EQ(image.CreateBitmap(true), bitmap);
    }
    // Without data there is nothing to decode, and the answer is null.
    zelImage empty;
    EXPECT_EQ(empty.CreateBitmap(false), nullptr);
}

TEST(Image, BitmapFilesDecodeTheSameAsThePngTheyBecome)
{
    const ByteVector bmp = test::ImageFixture("bmp-8.bmp");
    ByteVector png;
    // The PNG is made outside zelImage, so the two images reach their pixels through different
    // filters and must still agree.
    ASSERT_TRUE(ConvertBmpToPng(png, bmp, false));
    zelImage fromBmp, fromPng;
    fromBmp.SetImageData(bmp, ImageFormatBmp);
    fromPng.SetImageData(png, ImageFormatPng);
    ASSERT_NE(fromBmp.CreateBitmap(false), nullptr);
    ASSERT_NE(fromPng.CreateBitmap(false), nullptr);
    EXPECT_EQ(fromBmp.CreateBitmap(false)->pixels, fromPng.CreateBitmap(false)->pixels);
}

TEST(Image, LoadFromFileKeepsBitmapsAsPngAndJpegsAsTheirLosslessCopy)
{
    test::ScratchDir dir;
    WriteFile(dir / "a.bmp", test::ImageFixture("bmp-24.bmp"));
    WriteFile(dir / "a.png", RgbaPng());
    const ByteVector jpeg = test::ImageFixture("jpeg-progressive.jpg");
    WriteFile(dir / "a.jpg", jpeg);
    WriteFile(dir / "a.txt", ByteVector(100, 'x'));

    // One image takes all the loads in turn, so each success also has to replace the data, format
    // and size left by the one before.
    zelImage image;
    ASSERT_TRUE(image.LoadFromFile((dir / "a.bmp").string()));
    EXPECT_EQ(image.format, ImageFormatPng);
    // The source format names what was stored after the conversion, not the bitmap file that was
    // read.
    EXPECT_EQ(image.sourceFormat, ImageFormatPng);
    EXPECT_EQ(image.width, 13);
    // The second byte of the PNG signature is the letter P. The size is tested first so that the
    // index stays in range.
    EXPECT_TRUE(image.Data().size() > 8 && image.Data()[1] == 'P');

    ASSERT_TRUE(image.LoadFromFile((dir / "a.jpg").string()));
    EXPECT_EQ(image.format, ImageFormatJpeg);
    EXPECT_EQ(image.width, 37);
    // Pixels are compared and not bytes, because a lossless copy may arrange the same coefficients
    // in another way.
    EXPECT_EQ(DecodedArgb(image.Data()), DecodedArgb(jpeg));

    ASSERT_TRUE(image.LoadFromFile((dir / "a.png").string()));
    EXPECT_EQ(image.Data(), RgbaPng());
    EXPECT_EQ(image.format, ImageFormatPng);

    // Neither a file of an unknown kind nor a missing one may disturb the image, so the PNG loaded
    // before must still be there.
    EXPECT_FALSE(image.LoadFromFile((dir / "a.txt").string()));
    EXPECT_FALSE(image.LoadFromFile((dir / "none.png").string()));
    EXPECT_EQ(image.Data(), RgbaPng());
}

TEST(JpegFiles, TheLosslessCopyDecodesToTheSamePixels)
{
    test::ScratchDir dir;
    for (const char* file : {"jpeg-baseline.jpg", "jpeg-progressive.jpg", "jpeg-grey.jpg"}) {
        SCOPED_TRACE(file);
        const ByteVector source = test::ImageFixture(file);
        WriteFile(dir / "in.jpg", source);
        // The copy answers 1 on success and -1 when the source cannot be read.
        ASSERT_EQ(JpegFileCopy((dir / "in.jpg").string(), (dir / "out.jpg").string()), 1);
        EXPECT_EQ(DecodedArgb(test::ReadBytes(dir / "out.jpg")), DecodedArgb(source));
    }
    WriteFile(dir / "bad.jpg", ByteVector(50, 1));
    EXPECT_EQ(JpegFileCopy((dir / "bad.jpg").string(), (dir / "never.jpg").string()), -1);
    // The source has to be accepted before the target is created, or a failed copy would leave a
    // useless file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "never.jpg"));
    EXPECT_EQ(JpegFileCopy((dir / "none.jpg").string(), (dir / "never.jpg").string()), -1);
}

TEST(JpegFiles, PixelsAreWrittenThroughThePaletteOrPremultiplied)
{
    test::ScratchDir dir;
    kvx::PaletteBytes palette{};
    // An entry takes four bytes, so entry 1 starts at byte 4 with red, green and blue. Its fourth
    // byte is 0, which would give black if it were used as alpha.
    palette[4] = 200, palette[5] = 100, palette[6] = 50, palette[7] = 0;  // entry 1, alpha ignored
    const ByteVector indexed = {1, 1, 0, 0, 1, 1, 0, 0};                        // 2 x 2, rows padded to 4
    ASSERT_EQ(WritePixelsAsJpeg(8, 2, 2, indexed, palette, (dir / "i.jpg").string(), 100), 1);
    const ByteVector argb = DecodedArgb(test::ReadBytes(dir / "i.jpg"));
    ASSERT_EQ(argb.size(), 16u);
    // Even at quality 100 the colour conversion rounds, hence the tolerance of 3.
    EXPECT_NEAR(argb[1], 200, 3);
    EXPECT_NEAR(argb[2], 100, 3);
    EXPECT_NEAR(argb[3], 50, 3);

    const ByteVector direct(16, 0);
    // Alpha comes first. At 128 the red 200 becomes 200 * 128 / 255 = 100, green 100 becomes 50
    // and blue 50 becomes 25, the values expected below.
    ByteVector half = {128, 200, 100, 50, 128, 200, 100, 50, 128, 200, 100, 50, 128, 200, 100, 50};
    ByteVector jpeg;
    ASSERT_TRUE(PixelsToJpeg(jpeg, 32, 2, 2, half, palette, 100));
    const ByteVector premultiplied = DecodedArgb(jpeg);
    EXPECT_NEAR(premultiplied[1], 100, 3);
    EXPECT_NEAR(premultiplied[2], 50, 3);
    EXPECT_NEAR(premultiplied[3], 25, 3);

    // A bit count that is not supported gives 0.
    EXPECT_EQ(WritePixelsAsJpeg(12, 2, 2, direct, palette, (dir / "x.jpg").string(), 75), 0);
    // 4 x 4 pixels of 32 bits need 64 bytes and the vector has 16, so the encoder must refuse
    // rather than read past the end.
    EXPECT_FALSE(PixelsToJpeg(jpeg, 32, 4, 4, direct, palette, 75));  // too few pixels
}

TEST(Image, RgbAndAlphaForADefineBitsJpeg3)
{
    zelImage png;
    png.SetImageData(RgbaPng(), ImageFormatPng);
    ByteVector color, alpha;
    ASSERT_TRUE(png.GetRGBAndAlpha(color, alpha));
    // The alpha plane is compressed with zlib and holds one byte per pixel, top row first.
    EXPECT_EQ(Inflate(alpha, 4), (ByteVector{255, 128, 0, 255}));
    // Only the size is checked, 2 * 2 * 4 bytes: four strongly different neighbours blur into each
    // other in a JPEG. The plain image below checks the colours.
    EXPECT_EQ(DecodedArgb(color).size(), 16u);

    zelImage halfGreen;
    halfGreen.SetImageData(PlainPng(40, 240, 80, 128), ImageFormatPng);
    ASSERT_TRUE(halfGreen.GetRGBAndAlpha(color, alpha));
    EXPECT_EQ(Inflate(alpha, 64), ByteVector(64, 128));
    const ByteVector argb = DecodedArgb(color);
    ASSERT_EQ(argb.size(), 256u);
    // 40 * 128 / 255 is 20, and in the same way 240 becomes 120 and 80 becomes 40.
    EXPECT_NEAR(argb[1], 20, 3);  // premultiplied
    EXPECT_NEAR(argb[2], 120, 3);
    EXPECT_NEAR(argb[3], 40, 3);

    zelImage jpeg;
    const ByteVector jpegData = test::MakeJpeg(8, 8, 3, ByteVector(192, 0x70));
    jpeg.SetImageData(jpegData, ImageFormatJpeg);
    ASSERT_TRUE(jpeg.GetRGBAndAlpha(color, alpha));
    // A JPEG that is not to be recompressed passes through byte for byte. The empty alpha also
    // shows that the plane left from the call before was cleared.
    EXPECT_EQ(color, jpegData);
    EXPECT_TRUE(alpha.empty());
    // With recompress set, the data is encoded again at the image's own quality, so the bytes
    // change while the size in pixels stays 8 x 8.
    jpeg.recompress = 1;
    jpeg.quality = 10;
    ASSERT_TRUE(jpeg.GetRGBAndAlpha(color, alpha));
    EXPECT_NE(color, jpegData);
    EXPECT_EQ(DecodedArgb(color).size(), 8u * 8 * 4);

    zelImage broken;
    // A good PNG goes in first, so the failure below proves that the second call replaced it and
    // that no earlier pixels are used in place of the bad data.
    broken.SetImageData(RgbaPng(), ImageFormatPng);
    broken.SetImageData(ByteVector(30, 1), ImageFormatBmp);
    EXPECT_FALSE(broken.GetRGBAndAlpha(color, alpha));
}

} // namespace

} // namespace kvx
