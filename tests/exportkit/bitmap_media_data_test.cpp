// The FLA and XFL exports import images keeping their decoded pixels: the
// media data they write must be the bytes the PNG files of the default
// import give, and such an image must make the same PNG file when asked.
#include "exportkit/bitmap_media_data.h"

#include "model/image/image.h"
#include "model/image/image_record.h"
#include "support/bitmap_records.h"
#include "support/fixtures.h"
#include "swf/parse/bitmap_files.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"
#include "util/limits.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace kvx {

namespace {

// The media data of the image; empty when it is refused.
std::vector<uint8_t> MediaDataOf(const zelImage& image)
{
    std::vector<uint8_t> data;
    std::string error;
    if (!kvx::BuildBitmapMediaData(image, data, error)) data.clear();
    return data;
}

// Every image record of the movie gives the same media data and the same
// image either way; the count of them.
size_t ExpectSameMediaData(const CSWFParse& movie, const std::string& name)
{
    size_t images = 0;
    for (const CSWFTag* record : movie.MovieRoot()->Children()) {
        if (!GetBitmapFileType(record->tagCode)) continue;
        ++images;
        const auto fromFile = MakeImageFromRecord(movie, *record, RecordImageForm::File);
        const auto fromPixels = MakeImageFromRecord(movie, *record, RecordImageForm::Pixels);
        const std::string where = name + ": image " + std::to_string(record->characterId);
        EXPECT_EQ(MediaDataOf(*fromFile), MediaDataOf(*fromPixels)) << where;
        EXPECT_EQ(std::tie(fromFile->format, fromFile->width, fromFile->height, fromFile->bitsPerPixel),
                  std::tie(fromPixels->format, fromPixels->width, fromPixels->height, fromPixels->bitsPerPixel))
            << where;
        EXPECT_EQ(fromFile->Data(), fromPixels->Data()) << where;
    }
    return images;
}

TEST(BitmapMediaData, KeptPixelsGiveTheSameMediaData_EveryKindOfImageRecord)
{
    CSWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::BuildBitmapShowcase().movie, false));
    EXPECT_GE(ExpectSameMediaData(movie, "showcase"), 5u);
}

TEST(BitmapMediaData, KeptPixelsGiveTheSameMediaData_EveryMovie)
{
    size_t images = 0;
    for (const auto& file : test::CorpusMovies()) {
        CMySWFParse movie;
        if (movie.ParseFile(file.string(), false)) images += ExpectSameMediaData(movie, file.stem().string());
    }
    RecordProperty("images", int(images));
}

// A movie of many large images must not have them all decoded at once:
// an image made for its pixels holds none until its media data is built,
// and none after.
TEST(BitmapMediaData, ImagesForTheirPixelsHoldNoneBetweenUses)
{
    CSWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::BuildBitmapShowcase().movie, false));
    size_t loading = 0;
    for (const CSWFTag* record : movie.MovieRoot()->Children()) {
        if (!GetBitmapFileType(record->tagCode)) continue;
        const auto image = MakeImageFromRecord(movie, *record, RecordImageForm::Pixels);
        int form = 0;
        kvx::PaletteBytes palette{};
        EXPECT_EQ(image->KeptPixels(form, palette), nullptr) << "image " << record->characterId;
        if (!image->LoadPixels()) continue;
        ++loading;
        EXPECT_FALSE(MediaDataOf(*image).empty());
        EXPECT_EQ(image->KeptPixels(form, palette), nullptr) << "image " << record->characterId;
    }
    EXPECT_GE(loading, 3u) << "the lossless images and the JPEG with alpha";
}

// An image past the pixel cap is refused for that, not for its format.
TEST(BitmapMediaData, AnImagePastThePixelCapSaysSo)
{
    CSWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::BuildBitmapShowcase().movie, false));
    const ScopedLimit<uint64_t> cap(GetLimits().imagePixels, 4);
    size_t refused = 0;
    for (const CSWFTag* record : movie.MovieRoot()->Children()) {
        if (record->tagCode != TagCode::DefineBitsLossless && record->tagCode != TagCode::DefineBitsLossless2) continue;
        for (const RecordImageForm form : {RecordImageForm::File, RecordImageForm::Pixels}) {
            const auto image = MakeImageFromRecord(movie, *record, form);
            std::vector<uint8_t> data;
            std::string error;
            if (kvx::BuildBitmapMediaData(*image, data, error)) continue;
            ++refused;
            EXPECT_NE(error.find("exceeds the pixel limit of 4"), std::string::npos) << error;
        }
    }
    EXPECT_EQ(refused, 10u) << "five lossless images, two ways";
}

TEST(BitmapMediaData, KeptIndexedPixelsReadAsTheirPngFileDoes)
{
    // Palette alpha and row padding that the PNG file does not carry.
    kvx::PaletteBytes palette{};
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t(i * 3 + 1);
    const std::vector<uint8_t> rows = {1, 2, 3, 0xEE, 4, 5, 6, 0xDD};
    zelImage kept;
    kept.SetDecodedPixels(8, palette, rows, 3, 2);
    zelImage fromFile;
    fromFile.SetImageData(kept.Data(), ImageFormatPng);
    kvx::PaletteBytes keptPalette{}, filePalette{};
    std::vector<uint8_t> keptPixels, filePixels;
    uint32_t width = 0, height = 0;
    ASSERT_EQ(kept.DecodePixels(keptPalette, keptPixels, width, height), 8);
    ASSERT_EQ(fromFile.DecodePixels(filePalette, filePixels, width, height), 8);
    EXPECT_EQ(keptPalette, filePalette);
    EXPECT_EQ(keptPixels, filePixels);
    EXPECT_EQ(MediaDataOf(kept), MediaDataOf(fromFile));
}

} // namespace

} // namespace kvx
