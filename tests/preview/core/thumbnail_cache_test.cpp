// The thumbnail cache file and the renderer of records as thumbnails, on the
// kit's small movies.
#include "preview/core/thumbnail_cache.h"
#include "preview/core/thumbnail_renderer.h"

#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"
#include "support/movie_kit/movie_kit.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/tag_table.h"
#include "util/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// Checks that the cache keeps 96 x 96 pictures under text keys in one temporary file, and that the
// renderer draws movie records at that same size. The cache tests store pictures of a single
// colour and judge the result by looking the keys up, by the size of the file and by how many
// cache files the private temp folder holds. They reset the cache before the first store, which
// gives it an empty file to write to. The last test parses a small movie from disk and renders its
// records in turn with one renderer.
Bitmap32 Picture(int side, uint32_t colour)
{
    Bitmap32 picture;
    picture.width = picture.height = side;
    picture.stride = side * 4;
    picture.pixels.assign(size_t(side) * size_t(side), colour);
    return picture;
}

uintmax_t SizeOf(const std::string& path) { return fs::file_size(path); }

// The folder may hold cache files of others, so callers compare this count with one taken earlier
// rather than with a fixed number.
int CacheFilesInTempFolder()
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator(kvx::PrivateTempFolder())) {
        const std::string name = entry.path().filename().string();
        count += name.starts_with("~temp") && name.ends_with(".data");
    }
    return count;
}

TEST(ThumbnailCache, StoreTwice_OneCellAndTheFirstPictureKept)
{
    ThumbnailCache cache;
    ASSERT_TRUE(cache.ResetThumbnailCache());
    EXPECT_EQ(SizeOf(cache.FilePath()), 0u);
    ASSERT_TRUE(cache.StoreThumbnail(Picture(96, 0xFF112233), u"shape 1"));
    ASSERT_TRUE(cache.StoreThumbnail(Picture(96, 0xFF445566), u"shape 1"));
    // A cell is 96 * 96 pixels of 4 bytes, 36864 in all. The second store under the same key
    // reports success but adds no cell.
    EXPECT_EQ(SizeOf(cache.FilePath()), 36864u);
    ASSERT_TRUE(cache.StoreThumbnail(Picture(96, 0xFF778899), u"shape 2"));
    EXPECT_EQ(SizeOf(cache.FilePath()), 2 * 36864u);

    const auto first = cache.FindThumbnail(u"shape 1");
    const auto second = cache.FindThumbnail(u"shape 2");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->width, 96);
    // The last pixel of the cell shows that the whole picture came back, and its colour that the
    // second store did not replace the first.
    EXPECT_EQ(first->At(95, 95), 0xFF112233u);
    EXPECT_EQ(second->At(0, 0), 0xFF778899u);
    // Keys are compared with their case.
    EXPECT_FALSE(cache.FindThumbnail(u"Shape 1"));
}

TEST(ThumbnailCache, CloseAndReset_ForgetKeysAndDeleteTheFile)
{
    const int before = CacheFilesInTempFolder();
    ThumbnailCache cache;
    ASSERT_TRUE(cache.ResetThumbnailCache());
    ASSERT_TRUE(cache.StoreThumbnail(Picture(96, 1), u"a"));
    ASSERT_TRUE(cache.ResetThumbnailCache());
    EXPECT_EQ(CacheFilesInTempFolder(), before + 1);  // the previous file went
    EXPECT_FALSE(cache.FindThumbnail(u"a"));
    ASSERT_TRUE(cache.StoreThumbnail(Picture(96, 1), u"a"));

    // Taken before the close, so that the check looks for the file that was in use.
    const std::string path = cache.FilePath();
    cache.CloseThumbnailCache();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(cache.FindThumbnail(u"a"));
    EXPECT_FALSE(cache.StoreThumbnail(Picture(96, 1), u"a"));
    EXPECT_EQ(CacheFilesInTempFolder(), before);
}

TEST(ThumbnailCache, BadPicturesAndVanishedFile_MissWithoutFailing)
{
    ThumbnailCache cache;
    ASSERT_TRUE(cache.ResetThumbnailCache());
    Bitmap32 short96 = Picture(96, 1);
    short96.pixels.resize(95 * 95);  // says 96 x 96, holds less
    // One pixel too small, one too large, and 9025 pixels where 9216 are declared. A refused
    // picture must leave neither bytes in the file nor a key to find.
    for (const Bitmap32& bad : {Picture(95, 1), Picture(97, 1), short96})
        EXPECT_FALSE(cache.StoreThumbnail(bad, u"bad"));
    EXPECT_EQ(SizeOf(cache.FilePath()), 0u);
    EXPECT_FALSE(cache.FindThumbnail(u"bad"));

    ASSERT_TRUE(cache.StoreThumbnail(Picture(96, 1), u"kept"));
    // The key was stored, but its file is gone: lookup and store report failure and do not bring
    // the file back.
    fs::remove(cache.FilePath());
    EXPECT_FALSE(cache.FindThumbnail(u"kept"));
    EXPECT_FALSE(cache.StoreThumbnail(Picture(96, 1), u"new"));
    ASSERT_TRUE(cache.ResetThumbnailCache());  // a reset makes it usable again
    EXPECT_TRUE(cache.StoreThumbnail(Picture(96, 1), u"new"));
}

TEST(ThumbnailRenderer, ConsecutiveRenders_AlternateTheTwoNamesAndLeaveNoFile)
{
    test::ScratchDir dir;
    const std::string path = (dir / "movie.swf").string();
    test::WriteFile(path, test::kit::LinearMotion());
    CMySWFParse movie;
    ASSERT_TRUE(movie.ParseFile(path, false));
    const CSWFTag* shape = nullptr;
    const CSWFTag* sprite = nullptr;
    for (const CSWFTag* record : movie.GetRoot()->Children()) {
        if (record->GetCategory() == ResourceCategory::Shape && !shape) shape = record;
        if (record->GetCategory() == ResourceCategory::Sprite && !sprite) sprite = record;
    }
    ASSERT_TRUE(shape && sprite);

    kvx::ThumbnailRenderer renderer;
    ASSERT_FALSE(renderer.FirstName().empty());
    EXPECT_TRUE(renderer.FirstName().ends_with(".s"));
    // The names differ only at the end, ".s" and ".ss", so two renders in a row never use the same
    // one.
    EXPECT_EQ(renderer.SecondName(), renderer.FirstName() + "s");
    const std::string* expected[] = {&renderer.FirstName(), &renderer.SecondName(), &renderer.FirstName()};
    const CSWFTag* records[] = {shape, sprite, shape};
    for (int i = 0; i < 3; ++i) {
        const std::unique_ptr<Bitmap32> picture = renderer.RenderCharacterThumbnail(movie, *records[i], 0x1E1E1E);
        ASSERT_TRUE(picture) << i;
        EXPECT_EQ(picture->width, 96);
        EXPECT_EQ(picture->height, 96);
        EXPECT_EQ(renderer.CurrentMovie(), *expected[i]) << i;
        // The movie file is gone once the render returns, although CurrentMovie still gives its
        // name.
        EXPECT_FALSE(fs::exists(*expected[i])) << i;
        int red = 0, background = 0;
        for (uint32_t pixel : picture->pixels) {
            red += pixel == 0xFFFF0000;
            // The background is passed without alpha and comes back opaque. The match is exact, so
            // blended edge pixels count neither as red nor as background.
            background += pixel == 0xFF1E1E1E;
        }
        EXPECT_GT(red, 0) << i;
        EXPECT_GT(background, 0) << i;
    }
}

} // namespace

} // namespace kvx
