// The FLA and XFL exports import images as fast PNG files (no row filters,
// zlib level 1): the media data they write must be the bytes the smaller
// default files give.
#include "exportkit/bitmap_media_data.h"

#include "model/image/image.h"
#include "model/image/image_record.h"
#include "support/bitmap_records.h"
#include "support/fixtures.h"
#include "swf/codec/png_encoder.h"
#include "swf/parse/bitmap_files.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The media data of the image record made with the effort; empty when it is refused.
std::vector<uint8_t> MediaDataWithEffort(const CSWFParse& movie, const CSWFTag& record, PngEffort effort)
{
    std::vector<uint8_t> data;
    std::string error;
    const auto image = MakeImageFromRecord(movie, record, effort);
    if (!kvx::BuildBitmapMediaData(*image, data, error)) data.clear();
    return data;
}

// Every image record of the movie gives the same media data either way; the count of them.
size_t ExpectSameMediaData(const CSWFParse& movie, const std::string& name)
{
    size_t images = 0;
    for (const CSWFTag* record : movie.MovieRoot()->Children()) {
        if (!GetBitmapFileType(record->tagCode)) continue;
        ++images;
        EXPECT_EQ(MediaDataWithEffort(movie, *record, PngEffort::Small),
                  MediaDataWithEffort(movie, *record, PngEffort::Fast))
            << name << ": image " << record->characterId;
    }
    return images;
}

TEST(BitmapMediaData, FastPngImagesGiveTheSameMediaData_EveryKindOfImageRecord)
{
    CSWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::BuildBitmapShowcase().movie, false));
    EXPECT_GE(ExpectSameMediaData(movie, "showcase"), 5u);
}

TEST(BitmapMediaData, FastPngImagesGiveTheSameMediaData_EveryMovie)
{
    size_t images = 0;
    for (const auto& file : test::CorpusMovies()) {
        CMySWFParse movie;
        if (movie.ParseFile(file.string(), false)) images += ExpectSameMediaData(movie, file.stem().string());
    }
    RecordProperty("images", int(images));
}

TEST(BitmapMediaData, FastPngIsAnotherFileOfTheSamePixels)
{
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 64 * 64; ++i) rgba.insert(rgba.end(), {uint8_t(i), uint8_t(i / 64 * 4), uint8_t(i * 7), 255});
    std::vector<uint8_t> small, fast;
    ASSERT_TRUE(EncodeRgbaAsPng(small, rgba, 64, 64, PngEffort::Small));
    ASSERT_TRUE(EncodeRgbaAsPng(fast, rgba, 64, 64, PngEffort::Fast));
    EXPECT_NE(small, fast);
    zelImage smallImage, fastImage;
    smallImage.SetImageData(small, ImageFormatPng);
    fastImage.SetImageData(fast, ImageFormatPng);
    kvx::PaletteBytes palette{};
    std::vector<uint8_t> smallPixels, fastPixels;
    uint32_t width = 0, height = 0;
    ASSERT_EQ(smallImage.DecodePixels(palette, smallPixels, width, height), 32);
    ASSERT_EQ(fastImage.DecodePixels(palette, fastPixels, width, height), 32);
    EXPECT_EQ(smallPixels, fastPixels);
}

} // namespace
