// Standalone movies of single records and frames: what each category
// copies and adds, and the ids, frames and rectangles they come out with.
#include "parsed_movie.h"
#include "swf/records/tag_code.h"
#include "resource_bytes.h"
#include "standalone_checks.h"

#include "support/bitmap_records.h"
#include "support/image_files.h"
#include "swf/parse/definition_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::ParsedMovie;
using test::ReparsedMovie;
using test::SwfFixtureBuilder;
using Codes = std::vector<uint16_t>;


// The export of one record of a built movie, parsed again.
struct RecordMovie {
    // Members are initialised in declaration order, not in the order written here: path needs dir,
    // the export fills rect, and movie opens the file the export has just written. Moving rect or
    // written below movie would break that chain. A failed export still gets as far as building
    // movie, so tests look at written before trusting the rest.
    RecordMovie(ParsedMovie& source, const CSWFTag& record, bool includeScripts = true)
        : written(source.parse.ExportTagAsSwf(path, record, rect, includeScripts)), movie(path)
    {
    }
    // Picks the record by tag code, passing over the first skip records of that code. The pointer
    // is dereferenced at once, so the source movie must hold such a record.
    RecordMovie(ParsedMovie& source, uint16_t code, size_t skip = 0, bool includeScripts = true)
        : RecordMovie(source, *source.Record(code, skip), includeScripts)
    {
    }

    // Comes first because path is built from it.
    test::ScratchDir dir;
    std::string path = (dir / "alone.swf").string();
    kvx::TwipsRect rect;
    // Must stay above movie: its initialiser runs the export that movie then parses.
    bool written;
    ReparsedMovie movie;
};

// A complete JPEG with its own tables. At 20 twips a pixel it covers 740 by 460 twips.
ByteVector Jpeg()
{
    return test::ImageFixture("jpeg-baseline.jpg");  // 37 x 23
}

// The JPEG goes in as two streams, tables and image, so that the movie's DefineBits depends on a
// separate tables tag, which exports have to bring along.
ParsedMovie Showcase()
{
    const test::JpegStreams streams = test::SplitJpegTables(Jpeg());
    return ParsedMovie(test::ResourceShowcase(streams.tables, streams.image));
}

TEST(StandaloneMovies, EveryResourceAndFrameOfTheShowcaseStandsAlone)
{
    ParsedMovie showcase = Showcase();
    ASSERT_TRUE(showcase.ok);
    test::ScratchDir dir;
    test::ExpectEveryResourceStandsAlone(showcase.parse, dir.path());
}

TEST(StandaloneMovies, EachCategoryCopiesWhatItNeeds)
{
    ParsedMovie showcase = Showcase();
    // Each row names a record of the showcase and the complete list of top-level tag codes its
    // movie must have. In these lists 9 sets the background, 26 places a character, 1 shows a
    // frame and 0 ends the movie.
    const struct {
        uint16_t code;
        // Records of the same code to pass over: code 11 with skip 1 is the second text of the
        // showcase.
        size_t skip;
        Codes codes;
    } cases[] = {
        {TagCode::DefineShape, 0, {9, 8, 6, 20, 2, 26, 1, 0}},  // the tables ahead of DefineBits
        {11, 0, {9, 10, 13, 11, 26, 1, 0}},             // the font with its info
        {11, 1, {9, 11, 26, 1, 0}},                     // no placeholder font
        {37, 0, {9, 48, 37, 26, 1, 0}},
        {34, 0, {9, 8, 6, 20, 2, 14, 34, 17, 26, 1, 0}},  // the button's sound after it
        {14, 0, {9, 14, 15, 1, 0}},
        {18, 0, {9, 18, 19, 1, 19, 1, 0}},
        {60, 0, {9, 60, 26, 61, 26, 1, 61, 26, 1, 0}},
        {87, 0, {9, 1, 0}},  // one empty frame
    };
    // The lists are compared whole, so a missing, extra or misplaced tag fails the case. A wrong
    // list lets the later cases run, while a movie that was not written or does not open ends the
    // test, with the trace naming the case.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " #" << c.skip);
        const RecordMovie exported(showcase, c.code, c.skip);
        ASSERT_TRUE(exported.written && exported.movie.ok);
        EXPECT_EQ(exported.movie.TopCodes(), c.codes);
    }
}

TEST(StandaloneMovies, Image_BitmapTakesId1_ItsRectangleShapeId2)
{
    // The bitmap cannot be placed by itself, so the export adds a shape filled with it and places
    // that shape, id 2, at depth 1.
    ParsedMovie showcase = Showcase();
    const RecordMovie exported(showcase, TagCode::DefineBits);
    EXPECT_EQ(exported.movie.TopCodes(), (Codes{9, 8, 6, 2, 26, 1, 0}));
    EXPECT_EQ(exported.movie.DefinitionCode(1), TagCode::DefineBits);
    EXPECT_EQ(exported.movie.DefinitionCode(2), TagCode::DefineShape);
    test::ExpectPlacedAtDepthOne(exported.movie, 2);
    // The rectangle is the picture's pixel size in twips: 37 x 20 = 740 wide and 23 x 20 = 460
    // high.
    EXPECT_EQ(exported.rect, (kvx::TwipsRect{0, 37 * 20, 0, 23 * 20}));

    // Without tables in the movie, DefineBits is copied alone.
    SwfFixtureBuilder alone;
    // The body is id 4 followed by the unsplit JPEG, and the last argument asks for the long
    // header form. This movie sets no background either, so the expected codes start at 6, with
    // neither 9 nor 8 ahead of it.
    alone.Tag(TagCode::DefineBits, Bytes().U16(4).Raw(Jpeg()), true).ShowFrame().End();
    ParsedMovie noTables(alone.Fws());
    const RecordMovie bare(noTables, TagCode::DefineBits);
    EXPECT_EQ(bare.movie.TopCodes(), (Codes{6, 2, 26, 1, 0}));
    EXPECT_EQ(bare.rect, (kvx::TwipsRect{0, 37 * 20, 0, 23 * 20}));
}

TEST(StandaloneMovies, MorphShape_25FramesOfRatiosUpTo62904_WithItsBitmap)
{
    ParsedMovie showcase = Showcase();
    const RecordMovie exported(showcase, 46);
    // Code 20 is the bitmap the morph shape fills with; it has to travel with the morph.
    EXPECT_EQ(exported.movie.DefinitionCode(2), 20);
    const auto& frames = exported.movie.Frames();
    ASSERT_EQ(frames.size(), 25u);
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(frames[i]->Characters().size(), 1u);
        // The ratio grows by 2621 a frame: 0, 2621, 5242 and so on. The 25th frame has i = 24, and
        // 24 x 2621 = 62904, a little short of the 65535 a 16-bit ratio could reach.
        EXPECT_EQ(frames[i]->Characters()[0].value->ratio, i * 2621);
    }
    EXPECT_EQ(frames.back()->Characters()[0].value->ratio, 62904);
    EXPECT_EQ(exported.rect, (kvx::TwipsRect{0, 200, 0, 200}));
}

TEST(StandaloneMovies, Font401Glyphs_TwoPagesOf20ColumnsAnd1)
{
    // A page holds 20 x 20 = 400 glyphs, so 401 is the smallest count that needs a second page,
    // and that page shows a single glyph.
    std::vector<uint16_t> codes(401);
    // The codes run from 0x100 to 0x290. All of them lie between 0x80 and 0x7FF, where UTF-8 takes
    // exactly two bytes; the text length checked below relies on it.
    for (size_t i = 0; i < codes.size(); ++i) codes[i] = uint16_t(0x100 + i);
    SwfFixtureBuilder builder;
    builder.Tag(TagCode::DefineFont2, test::Font2Body(3, 0x04, "Wide", codes)).ShowFrame().End();
    ParsedMovie source(builder.Fws());
    const RecordMovie exported(source, TagCode::DefineFont2);
    ASSERT_TRUE(exported.movie.ok);
    // Each page is a text (33) of its own with a frame of its own. Before the second text is
    // placed, 28 removes the first, or both pages would show in frame two.
    EXPECT_EQ(exported.movie.TopCodes(), (Codes{48, 33, 26, 1, 33, 28, 26, 1, 0}));
    // The stage is the first page plus 400 twips each way: 20 x 960 + 400 = 19600 and 21 x 960 +
    // 400 = 20560.
    EXPECT_EQ(exported.rect, (kvx::TwipsRect{0, 19600, 0, 20560}));
    // One frame a second, so each page stays up for a second.
    EXPECT_EQ(exported.movie.parse.GetFrameRate(), 1.0f);
    // The pages take the ids right after font 3.
    const CSWFTag* first = exported.movie.parse.GetRoot()->FindById(4, false);
    const CSWFTag* second = exported.movie.parse.GetRoot()->FindById(5, false);
    ASSERT_TRUE(first && second);
    // Cells are 960 twips square, and the height counts one row more than the glyphs fill: 20 rows
    // give 21 x 960, and the single row of the second page gives 2 x 960 = 1920.
    EXPECT_EQ(first->bounds, (kvx::TwipsRect{0, 20 * 960, 0, 21 * 960}));
    EXPECT_EQ(second->bounds, (kvx::TwipsRect{0, 960, 0, 1920}));
    EXPECT_EQ(first->GetPropertyText("Text String").size(), 400u * 2);  // two UTF-8 bytes a glyph
    for (const auto& frame : exported.movie.Frames()) EXPECT_EQ(test::StageOf(*frame).size(), 1u);
}

TEST(StandaloneMovies, FontTexts_TakeIdsAboveTheFont_UpToTheLastId)
{
    SwfFixtureBuilder builder;
    // Two fonts of code 10: the first leaves room for a text id above it, the second holds the
    // highest id 16 bits can carry.
    builder.Tag(10, test::Font1Body(5, 2)).Tag(10, test::Font1Body(65535, 1)).ShowFrame().End();
    ParsedMovie source(builder.Fws());
    const RecordMovie exported(source, 10);
    EXPECT_EQ(exported.movie.TopCodes(), (Codes{10, 33, 26, 1, 0}));
    EXPECT_EQ(exported.movie.DefinitionCode(6), TagCode::DefineText2);

    // A text after font 65535 would take id 0.
    const RecordMovie last(source, 10, 1);
    // The constructor has tried to parse a file that was not written, so the test looks at written
    // and path and leaves movie alone.
    EXPECT_FALSE(last.written);
    // A refused export must leave nothing on disk, not even an empty file.
    EXPECT_FALSE(std::filesystem::exists(last.path));
}

TEST(StandaloneMovies, SpriteWithoutScripts_LosesOnlyItsScriptTags)
{
    SwfFixtureBuilder inner;
    // The script tags sit between the placement and the frame label, so the export has to take
    // them out of the middle and carry on with what follows.
    inner.Tag(26, test::PlaceNew(1, 1)).Tag(TagCode::DoAction, {0x07, 0}).Tag(TagCode::DoInitAction, Bytes().U16(2).U8(0));
    inner.Tag(TagCode::DoAbc2, Bytes().U32(1).Str("").U8(0)).Tag(43, Bytes().Str("here")).ShowFrame().End();
    SwfFixtureBuilder builder;
    builder.Tag(TagCode::DefineShape, test::ShapeBody(1, 1, test::StyleArrays({test::SolidFill(false)}, 0, false)));
    builder.Tag(TagCode::DefineSprite, test::SpriteBody(2, 1, inner.Records())).ShowFrame().End();
    ParsedMovie source(builder.Fws());

    const RecordMovie with(source, TagCode::DefineSprite, 0, true);
    // The sprite itself (39) does not appear: its own tags become the main timeline, after the
    // shape they place.
    EXPECT_EQ(with.movie.TopCodes(), (Codes{2, 26, TagCode::DoAction, TagCode::DoInitAction, TagCode::DoAbc2, 43, 1, 0}));
    const RecordMovie without(source, TagCode::DefineSprite, 0, false);
    // The frame label (43) is no script and stays, as do the placement and the frame.
    EXPECT_EQ(without.movie.TopCodes(), (Codes{2, 26, 43, 1, 0}));
}

// A sprite's own tags are copied up to a header that claims more than the
// sprite holds; nothing after its End is copied.
TEST(StandaloneMovies, SpriteTags_StopAtAHeaderPastTheSpriteOrAtEnd)
{
    // A tail is put raw behind a sprite's valid tags, since the builder's own tags would come out
    // well formed.
    struct TailCase {
        const char* name;
        ByteVector tail;
    };
    const TailCase cases[] = {
        {"short length past the sprite", {0xCA, 0x0A, 'a', 0}},   // FrameLabel claiming 10 bytes
        {"long length past the sprite", {0xFF, 0x0A, 3, 0, 0, 0, 'a', 0}},
        {"long length cut short", {0xFF, 0x0A, 3, 0}},
        {"a tag after End", {0x00, 0x00, 0xC4, 0x0A, 'a', 'b', 'c', 0}},
    };
    for (const TailCase& c : cases) {
        SCOPED_TRACE(c.name);
        SwfFixtureBuilder inner;
        inner.Tag(26, test::PlaceNew(1, 1)).ShowFrame();
        ByteVector records = inner.Records();
        // The sprite's length covers the tail, so the broken header lies inside the sprite's body
        // and the main timeline after it stays intact.
        records.insert(records.end(), c.tail.begin(), c.tail.end());
        SwfFixtureBuilder builder;
        builder.Tag(TagCode::DefineShape, test::ShapeBody(1, 1, test::StyleArrays({test::SolidFill(false)}, 0, false)));
        builder.Tag(TagCode::DefineSprite, test::SpriteBody(2, 1, records)).ShowFrame().End();
        ParsedMovie source(builder.Fws());

        const RecordMovie alone(source, TagCode::DefineSprite);
        ASSERT_TRUE(alone.written);
        // Every tail gives the same movie: shape, placement, one frame and End. In the first three
        // cases the sprite has no End of its own, so the export has to supply the final 0.
        EXPECT_EQ(alone.movie.TopCodes(), (Codes{2, 26, 1, 0}));
    }
}

// Records that show nothing, in movies that set no background, still make
// movies that open: one frame on the source's stage, or on the authoring
// tool's default stage when the source's is empty too.
TEST(StandaloneMovies, RecordsThatShowNothing_MakeMoviesThatOpen)
{
    // Each of these is exported from both stages below, eight movies in all.
    const struct {
        const char* what;
        uint16_t code;
        ByteVector body;
    } records[] = {
        {"a sprite of no frames", TagCode::DefineSprite, test::SpriteBody(1, 0, SwfFixtureBuilder().End().Records())},
        {"a sprite of nothing", TagCode::DefineSprite, test::SpriteBody(1, 0, {})},
        {"a font of no glyphs", TagCode::DefineFont2, test::Font2Body(1, 0, "Sans", {})},
        {"an export name", TagCode::ExportAssets, Bytes().U16(1).U16(1).Str("x")},
    };
    // The rectangle the source declares, then the one its sprite's movie must have. The default of
    // 11000 by 8000 twips is 550 by 400 pixels.
    const struct {
        const char* what;
        kvx::TwipsRect stage;
        kvx::TwipsRect shown;
    } stages[] = {
        {"a stage", {0, 4000, 0, 3000}, {0, 4000, 0, 3000}},
        {"an empty stage", {0, 0, 0, 0}, {0, 11000, 0, 8000}},
    };
    for (const auto& stage : stages)
        for (const auto& record : records) {
            SCOPED_TRACE(std::string(record.what) + " on " + stage.what);
            SwfFixtureBuilder builder;
            builder.Stage(stage.stage.xmin, stage.stage.xmax, stage.stage.ymin, stage.stage.ymax);
            builder.Tag(record.code, record.body).ShowFrame().End();
            ParsedMovie source(builder.Fws());
            ASSERT_TRUE(source.ok);
            const RecordMovie alone(source, record.code);
            ASSERT_TRUE(alone.written);
            ASSERT_TRUE(alone.movie.ok) << alone.movie.parse.GetLoadError();
            EXPECT_EQ(alone.movie.Frames().size(), 1u);
            // Just the sprites are held to the expected rectangle. For the other records it is
            // enough that the rectangle handed back equals the stage stored in the file, which is
            // checked next.
            if (record.code == TagCode::DefineSprite) EXPECT_EQ(alone.rect, stage.shown);
            EXPECT_EQ(alone.movie.parse.GetStageRect(), alone.rect);
        }
}

// ffmpeg defines every picture under id 0 and one shape filling with bitmap
// 0 before them: the shape's movie shows the first picture, and each frame's
// movies the frame's picture alone, before the shape that fills with it.
TEST(StandaloneMovies, PicturesUnderIdZero_EachMovieCarriesThePictureItShows)
{
    // Copies a record's body into a string, zero bytes included, so that bodies can be kept and
    // compared whole after their movie is gone.
    const auto bodyOf = [](const CSWFBaseParse& parse, const CSWFTag& record) {
        const auto body = parse.GetRecordBody(record);
        return std::string(body.begin(), body.end());
    };
    SwfFixtureBuilder builder;
    // The fill names bitmap 0 before any picture is defined, so the export cannot find the picture
    // by looking back from the shape.
    builder.Tag(TagCode::DefineShape, test::ShapeBody(1, 1, test::StyleArrays({test::BitmapFill(0)}, 0, false)));
    bool first = true;
    for (const char* picture : {"jpeg-baseline.jpg", "jpeg-grey.jpg", "jpeg-progressive.jpg"}) {
        // Before id 0 is defined again, the shape is taken off depth 1 and the old picture is
        // freed. The first round has nothing to remove.
        if (!first) builder.Tag(TagCode::RemoveObject, Bytes().U16(1).U16(1)).Tag(TagCode::FreeCharacter, Bytes().U16(0));
        first = false;
        builder.Tag(TagCode::DefineBitsJpeg2, Bytes().U16(0).Raw(test::ImageFixture(picture)), true);
        builder.Tag(26, test::PlaceNew(1, 1)).ShowFrame();
    }
    ParsedMovie source(builder.End().Fws());
    ASSERT_TRUE(source.ok);
    std::vector<std::string> pictures;
    // The pictures are collected in file order, one defined before each ShowFrame, so pictures[i]
    // belongs to frame i.
    for (const CSWFTag* record : source.parse.GetRoot()->Children())
        if (record->tagCode == TagCode::DefineBitsJpeg2) pictures.push_back(bodyOf(source.parse, *record));
    ASSERT_EQ(pictures.size(), 3u);
    // The codes up to the shape, and the picture the movie defines.
    const auto expectShows = [&](const std::string& path, const std::string& picture) {
        const ReparsedMovie movie(path);
        // An ASSERT in this lambda leaves the lambda, not the test, so the remaining movies are
        // still checked.
        ASSERT_TRUE(movie.ok);
        // Copying the pictures of other frames too would define id 0 more than once.
        EXPECT_EQ(movie.RepeatedDefinitions(), std::vector<int32_t>{});
        const Codes codes = movie.TopCodes();
        const auto jpeg = std::find(codes.begin(), codes.end(), TagCode::DefineBitsJpeg2);
        // Both sides are positions in the code list. A code that is absent gives the list's
        // length, so a missing picture fails here as well.
        EXPECT_LT(jpeg - codes.begin(), std::find(codes.begin(), codes.end(), TagCode::DefineShape) - codes.begin());
        const CSWFTag* defined = nullptr;
        for (const CSWFTag* record : movie.parse.GetRoot()->Children())
            if (record->tagCode == TagCode::DefineBitsJpeg2) defined = record;
        ASSERT_NE(defined, nullptr);
        EXPECT_EQ(bodyOf(movie.parse, *defined), picture);
    };
    const RecordMovie shape(source, TagCode::DefineShape);
    ASSERT_TRUE(shape.written);
    expectShows(shape.path, pictures[0]);
    for (size_t frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        kvx::TwipsRect rect;
        // Every export of the loop overwrites the shape's file. That is fine because expectShows
        // has read the file to the end each time before the next one is written.
        ASSERT_TRUE(source.parse.ExportTagAsSwf(shape.path, source.Frame(frame), rect, true));
        expectShows(shape.path, pictures[frame]);
        ASSERT_TRUE(source.parse.ExportPlacementsAsMovie(shape.path, source.Frame(frame), rect, true));
        expectShows(shape.path, pictures[frame]);
    }
}

TEST(StandaloneMovies, Frame_KeepsFileAttributesFirst)
{
    ParsedMovie showcase = Showcase();
    test::ScratchDir dir;
    const std::string path = (dir / "frame.swf").string();
    kvx::TwipsRect rect;
    // Frames count from 0, so this is the second frame.
    ASSERT_TRUE(showcase.parse.ExportTagAsSwf(path, showcase.Frame(1), rect, true));
    const ReparsedMovie movie(path);
    const Codes codes = movie.TopCodes();
    ASSERT_GE(codes.size(), 2u);
    // SWF requires FileAttributes (69) to be the first tag, ahead even of the background (9). The
    // exports of single records above start at 9 instead.
    EXPECT_EQ(codes[0], 69);
    EXPECT_EQ(codes[1], 9);
    EXPECT_EQ(rect, showcase.parse.GetStageRect());
    // What stands on the stage is compared, not the tags that put it there.
    EXPECT_EQ(test::StageOf(*movie.Frames()[0]), test::StageOf(showcase.Frame(1)));
}

TEST(StandaloneMovies, BackgroundIsTheSourcesOrNone_FontTextsContrastWithWhatShows)
{
    // The expected text colour is the opaque complement of the background: 0x336699 gives FF-33,
    // FF-66, FF-99 = CC9966. With no background the text is set against white and comes out black.
    const struct {
        const char* what;
        std::optional<uint32_t> background;
        uint32_t textColor;
    } cases[] = {
        {"no background: players show white", std::nullopt, 0xFF000000},
        {"336699", 0x336699, 0xFFCC9966},
        {"black", 0x000000, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SwfFixtureBuilder builder;
        if (c.background) {
            const uint32_t rgb = *c.background;
            builder.Tag(TagCode::SetBackgroundColor, {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
        }
        builder.Tag(TagCode::DefineFont2, test::Font2Body(1, 0, "Sans", {'x'}));
        builder.Tag(TagCode::DefineShape, test::ShapeBody(2, 1, test::StyleArrays({test::SolidFill(false)}, 0, false)));
        builder.Tag(26, test::PlaceNew(1, 2)).ShowFrame().End();
        ParsedMovie source(builder.Fws());
        // A source without a background must give a movie without one: writing white in its place
        // would fail the first check.
        const auto expectBackground = [&](const ReparsedMovie& movie) {
            ASSERT_TRUE(movie.ok);
            EXPECT_EQ(movie.parse.HasBackgroundColor(), c.background.has_value());
            if (c.background) {
                EXPECT_EQ(movie.parse.GetBackgroundColor(), *c.background);
            }
        };
        const RecordMovie shape(source, TagCode::DefineShape);
        expectBackground(shape.movie);
        const RecordMovie font(source, TagCode::DefineFont2);
        expectBackground(font.movie);
        // In the source id 2 is the shape, but the font's movie gives it to the sample text, the
        // next id after font 1.
        const CSWFTag* text = font.movie.parse.GetRoot()->FindById(2, false);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetPropertyText("Text Color"), kvx::ArgbText(c.textColor));

        kvx::TwipsRect rect;
        ASSERT_TRUE(source.parse.ExportTagAsSwf(shape.path, source.Frame(0), rect, true));
        expectBackground(ReparsedMovie(shape.path));
        ASSERT_TRUE(source.parse.ExportPlacementsAsMovie(shape.path, source.Frame(0), rect, true));
        expectBackground(ReparsedMovie(shape.path));
    }
}

// Nothing can be created under /proc, whoever runs the test, so each exporter meets a target it
// cannot open and has to report it.
TEST(StandaloneMovies, UnwritableTargets_ReturnFalse)
{
    ParsedMovie showcase = Showcase();
    kvx::TwipsRect rect;
    EXPECT_FALSE(showcase.parse.ExportTagAsSwf("/proc/korvex/shape.swf", *showcase.Record(TagCode::DefineShape), rect, true));
    EXPECT_FALSE(showcase.parse.ExportTagAsSwf("/proc/korvex/frame.swf", showcase.Frame(0), rect, true));
    std::string path;
    EXPECT_FALSE(showcase.parse.ExportVideo("/proc/korvex", *showcase.Record(60), {}, &path));
    // The file name is handed back even though the export failed.
    EXPECT_EQ(path, "/proc/korvex/streamvideo 13.flv");
    EXPECT_FALSE(showcase.parse.ExportImage("/proc/korvex", *showcase.Record(20)));
    EXPECT_FALSE(showcase.parse.ExportSound("/proc/korvex", *showcase.Record(14)));
}

} // namespace

} // namespace kvx
