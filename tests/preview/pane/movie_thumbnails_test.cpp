// The thumbnail list's pictures: drawn from the opened movie in a model of
// their own, or from an edited record's preview movie.
#include "preview/pane/movie_thumbnails.h"

#include "appcore/app_profile.h"
#include "browser/core/current_movie.h"
#include "preview/core/player_background.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "support/swf_fixture_builder.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/tag_code.h"
#include "util/file_io.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <wx/image.h>
#include <wx/utils.h>

namespace kvx {

namespace {

const CSWFTag* FirstShape(const CMySWFParse& movie)
{
    for (const CSWFTag* record : movie.GetRoot()->Children())
        if (record->tagCode == TagCode::DefineShape) return record;
    return nullptr;
}

bool RedAtCentre(const wxBitmap& picture)
{
    if (!picture.IsOk() || picture.GetSize() != wxSize(96, 96)) return false;
    const wxImage image = picture.ConvertToImage();
    return image.GetRed(48, 48) == 255 && image.GetGreen(48, 48) == 0 && image.GetBlue(48, 48) == 0;
}

TEST(MovieThumbnails, DrawsRecordsInAModelOfItsOwn)
{
    const test::kit::Movie bytes = test::kit::OneRectangle();
    auto movie = std::make_unique<CMySWFParse>();
    ASSERT_TRUE(movie->ParseBytes(bytes, false));
    const CSWFTag* shape = FirstShape(*movie);
    ASSERT_NE(shape, nullptr);
    SetSwfParser(std::move(movie));

    // The shape editor's model, say: the pictures must leave it as it is.
    ModelRun editor;
    zelLibrary& library = zelDataKeeper::Instance().Library();

    MovieThumbnails pictures;
    pictures.SetSubjects({{7, {shape, -1}}});
    ThumbnailItem item;
    item.caption = u"shape 1";
    item.data = 7;
    EXPECT_TRUE(RedAtCentre(pictures.RenderThumbnail(item)));
    EXPECT_EQ(&zelDataKeeper::Instance().Library(), &library);
    EXPECT_EQ(library.FindComponent(shape->characterId), nullptr);

    // Unknown items draw nothing; a restart imports the movie again.
    item.data = 8;
    EXPECT_FALSE(pictures.RenderThumbnail(item).IsOk());
    pictures.Restart();
    item.data = 7;
    EXPECT_TRUE(RedAtCentre(pictures.RenderThumbnail(item)));
    SetSwfParser(nullptr);
}

// A font's thumbnail draws its glyphs, as opening the font does.
// A movie opened from its file is imported again on a worker, from the file:
// the list is told to wait, and the window thread goes on meanwhile.
TEST(MovieThumbnails, AMovieFromAFile_IsImportedOnAWorker)
{
    test::ScratchDir scratch;
    const std::string path = (scratch.path() / "rectangle.swf").string();
    test::WriteFile(path, test::kit::OneRectangle());
    auto movie = std::make_unique<CMySWFParse>();
    movie->SetSourcePath(path);
    ASSERT_TRUE(movie->ParseFile(path, false));
    const CSWFTag* shape = FirstShape(*movie);
    ASSERT_NE(shape, nullptr);
    SetSwfParser(std::move(movie));

    MovieThumbnails pictures;
    pictures.SetSubjects({{7, {shape, -1}}});
    EXPECT_FALSE(pictures.CanRender());
    bool ready = false;
    for (int i = 0; i < 500 && !ready; ++i) {
        ready = pictures.CanRender();
        if (!ready) wxMilliSleep(10);
    }
    ASSERT_TRUE(ready);
    ThumbnailItem item;
    item.caption = u"shape 1";
    item.data = 7;
    EXPECT_TRUE(RedAtCentre(pictures.RenderThumbnail(item)));

    // A file gone meanwhile draws nothing, and is not read again and again.
    pictures.Restart();
    std::filesystem::remove(path);
    while (!pictures.CanRender()) wxMilliSleep(10);
    EXPECT_FALSE(pictures.RenderThumbnail(item).IsOk());
    SetSwfParser(nullptr);
}

TEST(MovieThumbnails, AFontDrawsItsGlyphs)
{
    const test::kit::Movie bytes = test::kit::StaticTextWithFont();
    auto movie = std::make_unique<CMySWFParse>();
    ASSERT_TRUE(movie->ParseBytes(bytes, false));
    const CSWFTag* font = nullptr;
    for (const CSWFTag* record : movie->GetRoot()->Children())
        if (record->GetCategory() == ResourceCategory::Font) font = record;
    ASSERT_NE(font, nullptr);
    SetSwfParser(std::move(movie));
    MovieThumbnails pictures;
    pictures.SetSubjects({{7, {font, -1}}});
    ThumbnailItem item;
    item.caption = u"font 1";
    item.data = 7;
    const wxBitmap picture = pictures.RenderThumbnail(item);
    ASSERT_TRUE(picture.IsOk());
    const wxImage image = picture.ConvertToImage();
    const unsigned char background[3] = {image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)};
    int drawn = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            drawn += image.GetRed(x, y) != background[0] || image.GetGreen(x, y) != background[1] ||
                     image.GetBlue(x, y) != background[2];
    EXPECT_GT(drawn, 10) << "an empty square";
    SetSwfParser(nullptr);
}

TEST(MovieThumbnails, FramesOfTheMainTimeline_ShowTheStageScaledDown)
{
    const test::kit::Movie bytes = test::kit::MovingSquare();
    auto movie = std::make_unique<CMySWFParse>();
    ASSERT_TRUE(movie->ParseBytes(bytes, false));
    SetSwfParser(std::move(movie));
    MovieThumbnails pictures;
    pictures.SetSubjects({{1, {nullptr, 0}}, {2, {nullptr, 2}}});
    // The red square moves right from frame to frame: its leftmost column
    // in the picture moves with it.
    const auto leftmostRed = [&](int64_t data) {
        ThumbnailItem item;
        item.data = data;
        const wxImage image = pictures.RenderThumbnail(item).ConvertToImage();
        for (int x = 0; x < image.GetWidth(); ++x)
            for (int y = 0; y < image.GetHeight(); ++y)
                if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60) return x;
        return -1;
    };
    const int first = leftmostRed(1);
    const int third = leftmostRed(2);
    EXPECT_GE(first, 0);
    EXPECT_GT(third, first + 20);
    SetSwfParser(nullptr);
}

TEST(MovieThumbnails, AnEditedRecordShowsItsPreviewMovie)
{
    test::ScratchDir dir;
    const test::kit::Movie bytes = test::kit::OneRectangle();
    const std::string path = (dir / "edited.swf").string();
    ASSERT_TRUE(WriteBufferToFile(path, bytes.data(), bytes.size(), false));
    MovieThumbnails pictures;
    ThumbnailItem item;
    item.sourceMovie = path;
    // The first frame at stage size, scaled into the square: the rectangle
    // near the stage's top left corner.
    const wxBitmap picture = pictures.RenderThumbnail(item);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(picture.GetSize(), wxSize(96, 96));
    const wxImage image = picture.ConvertToImage();
    int red = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) red += image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0;
    EXPECT_GT(red, 50);
    EXPECT_EQ(image.GetGreen(90, 90), 255);
    item.sourceMovie = (dir / "missing.swf").string();
    EXPECT_FALSE(pictures.RenderThumbnail(item).IsOk());
}

} // namespace

namespace {

// A background picked for the preview shows behind the thumbnails too; a
// picture stored under a caption comes back from the cache file.
TEST(MovieThumbnails, PickedBackgroundAndCachedPictures)
{
    const test::kit::Movie bytes = test::kit::OneRectangle();
    auto movie = std::make_unique<CMySWFParse>();
    ASSERT_TRUE(movie->ParseBytes(bytes, false));
    const CSWFTag* shape = FirstShape(*movie);
    SetSwfParser(std::move(movie));
    MovieThumbnails pictures;
    pictures.SetSubjects({{7, {shape, -1}}});
    ThumbnailItem item;
    item.caption = u"shape 1";
    item.data = 7;
    kvx::SavePlayerBackground(0x102030);
    const wxBitmap picture = pictures.RenderThumbnail(item);
    kvx::AppProfile().DeleteSection("Player");
    ASSERT_TRUE(RedAtCentre(picture));
    const wxImage image = picture.ConvertToImage();
    EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), wxColour(0x10, 0x20, 0x30));

    EXPECT_FALSE(pictures.FindThumbnail(u"shape 1").IsOk());
    pictures.StoreThumbnail(u"shape 1", picture);
    EXPECT_TRUE(RedAtCentre(pictures.FindThumbnail(u"shape 1")));
    pictures.DropCachedPictures();
    EXPECT_FALSE(pictures.FindThumbnail(u"shape 1").IsOk());
    pictures.StoreThumbnail(u"shape 1", picture);
    EXPECT_TRUE(RedAtCentre(pictures.FindThumbnail(u"shape 1")));
    SetSwfParser(nullptr);
}

} // namespace

} // namespace kvx
