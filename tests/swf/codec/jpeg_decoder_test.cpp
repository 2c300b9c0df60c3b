/*
 * Checks how the JPEG functions tell a JPEG from other data, and how they fail. A failure must
 * clear the size and the pixels, give a reason to a caller that asks for one, and print nothing,
 * although the JPEG library reports errors on stderr by default. For that reason stderr is
 * captured around the calls and compared with an empty string at the end.
 */
#include "codec_test_util.h"

#include "support/fixtures.h"
#include "support/image_files.h"
#include "swf/codec/jpeg_decoder.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;

TEST(JpegData, HeaderDecides)
{
    const auto images = test::RepoFixturesDir() / "images";
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(IsJpegData(test::ReadBytes(images / "jpeg-progressive.jpg")));
    EXPECT_TRUE(GetJpegSize(test::ReadBytes(images / "jpeg-cmyk.jpg"), width, height));
    EXPECT_EQ(width, 37u);
    EXPECT_EQ(height, 23u);
    testing::internal::CaptureStderr();
    const ByteVector png = test::ReadBytes(images / "rgb-8.png");
    EXPECT_FALSE(IsJpegData(png));
    // The size still holds 37 x 23 from the call above, so the zeros below show that a failure
    // resets it.
    EXPECT_FALSE(GetJpegSize(png, width, height));
    EXPECT_EQ(width, 0u);
    EXPECT_EQ(height, 0u);
    EXPECT_FALSE(IsJpegData({}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(JpegDecode, DamagedAndOversizedImagesFailQuietly)
{
    const ByteVector good = test::CodecFixture("images", "jpeg-baseline.jpg");
    ASSERT_FALSE(good.empty());
    EXPECT_TRUE(IsJpegData(good));
    struct Case {
        const char* what;
        ByteVector jpeg;
        const char* error;
    };
    // Dropping two bytes removes the start marker. The "tables only" data is a start and an end
    // marker with no image between them, so even well-formed markers don't make it a JPEG here.
    const Case cases[] = {
        {"no data", {}, "no JPEG data"},
        {"not a JPEG", ByteVector(good.begin() + 2, good.end()), "JPEG: Not a JPEG file"},
        {"tables only", {0xFF, 0xD8, 0xFF, 0xD9}, "JPEG: "},
        {"cut in the header", ByteVector(good.begin(), good.begin() + 100), "JPEG: "},
        {"65000 x 65000", test::JpegClaimingSize(65000, 65000), "pixel limit"},
        {"width 0", test::JpegClaimingSize(0, 23), "JPEG: "},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Begins with a byte in it, and the size with 1 x 1, so that a failure which leaves the
        // outputs alone is noticed.
        ByteVector pixels{1};
        uint32_t width = 1, height = 1;
        std::string error;
        EXPECT_FALSE(DecodeJpegToRgb(c.jpeg, pixels, width, height, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Called without an error string, which is optional.
        EXPECT_EQ(DecodeJpegToArgb(c.jpeg, pixels, width, height), 0);
        EXPECT_TRUE(pixels.empty());
        EXPECT_FALSE(GetJpegSize(c.jpeg, width, height));
        EXPECT_FALSE(IsJpegData(c.jpeg));
        EXPECT_EQ(width, 0u);
        EXPECT_EQ(height, 0u);
    }
    // Missing scan data is a warning to the library: the image decodes with
    // its missing part filled in, and nothing is printed.
    ByteVector pixels;
    uint32_t width = 0, height = 0;
    // Cutting 40 bytes off the end leaves the headers whole and loses just scan data and the end
    // marker.
    EXPECT_TRUE(DecodeJpegToRgb(ByteVector(good.begin(), good.end() - 40), pixels, width, height));
    EXPECT_EQ(pixels.size(), size_t{37} * 23 * 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace

} // namespace kvx
