/*
 * Exports the images of the real corpus movies and compares each file's own header with the bounds
 * its record got while parsing. The two sizes are found by separate routes, so a mistake in either
 * shows as a mismatch. Movies that do not parse are skipped, and only direct children of the root
 * are visited.
 */
#include "swf/codec/bmp_decoder.h"
#include "swf/codec/gif_header.h"
#include "swf/codec/jpeg_decoder.h"
#include "swf/codec/png_decoder.h"
#include "swf/parse/bitmap_files.h"
#include "swf/parse/swf_parse.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

// The size the file's own header gives.
bool FileSize(ImageFileType type, const std::vector<uint8_t>& file, uint32_t& width, uint32_t& height)
{
    // The BMP and PNG readers give 16-bit sizes, so those cases leave the switch and are widened
    // below, while JPEG and GIF fill the results directly.
    uint16_t w = 0, h = 0;
    int bitCount = 0;
    switch (type) {
    case ImageFileType::Jpeg: return GetJpegSize(file, width, height);
    case ImageFileType::Gif: return GetGifSize(file, width, height);
    case ImageFileType::Bmp:
        if (!GetBmpInfo(file, w, h, bitCount)) return false;
        break;
    case ImageFileType::Png:
        if (!ReadPngInfoFromMemory(file, w, h, bitCount)) return false;
        break;
    }
    width = w, height = h;
    return true;
}

// Every image of the real movies exports as a file of the size its record
// was given while parsing.
TEST(BitmapCorpus, EveryImageExportsAtItsRecordSize)
{
    size_t images = 0;
    for (const auto& movie : test::CorpusMovies()) {
        SCOPED_TRACE(movie.filename().string());
        CMySWFParse parse;
        if (!parse.ParseFile(movie.string(), false)) continue;  // LZMA, see the walk's corpus test
        for (const CSWFTag* record : parse.GetRoot()->Children()) {
            if (record->GetCategory() != ResourceCategory::Image) continue;
            SCOPED_TRACE(record->FormatLabel(true, false));
            ++images;
            std::vector<uint8_t> file;
            ImageFileType type{};
            std::string error;
            ASSERT_TRUE(parse.DecodeBitmapTag(*record, file, type, &error)) << error;
            uint32_t width = 0, height = 0;
            ASSERT_TRUE(FileSize(type, file, width, height));
            // Bounds are in twips, 20 to a pixel, ordered as both x values, then both y values.
            EXPECT_EQ(record->bounds, (kvx::TwipsRect{0, int32_t(width) * 20, 0, int32_t(height) * 20}));
            EXPECT_TRUE(parse.GetBitmapTagSize(*record, width, height));
        }
    }
    // Without this the test would pass on an empty corpus.
    EXPECT_GT(images, 0u);
}

} // namespace

} // namespace kvx
