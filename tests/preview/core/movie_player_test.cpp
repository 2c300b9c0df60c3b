// The movie player: frames, clock, zoom, background, quality, bad files,
// and what the renderer adds for it (masks, morph ratios, filters), on the
// kit's small movies.
#include "preview/core/movie_player.h"

#include "model/import/import_movie.h"
#include "model/object/data_keeper.h"
#include "model/render/character_render.h"
#include "model/timeline/sprite.h"
#include "support/movie_kit/kit_writer.h"
#include "support/movie_kit/movie_kit.h"
#include "support/action_asm.h"
#include "support/action_codes.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"
#include "swf/parse/swf_parse.h"
#include "swf/write/font_tag.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace kvx {

namespace {


// Picture pixels are 0xAARRGGBB with the alpha set, while the background setters and getters below
// take and give 0xRRGGBB without it.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// GoogleTest builds a new fixture for each test, so neither loaded movies, zoom and colour
// settings nor written files carry over from one test to the next.
struct PlayerTest : ::testing::Test {
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = (dir / name).string();
        test::WriteFile(path, bytes);
        return path;
    }
    // Loads a kit movie; the picture of its stage (550 x 400).
    void Load(const test::kit::Movie& movie)
    {
        // ASSERT_TRUE returns from the enclosing function on failure, so it can stand only in one
        // that returns void.
        ASSERT_TRUE(player.PutMovie(Write("movie.swf", movie)));
    }
    // At 550 x 400 one picture pixel covers one movie pixel (20 twips), so tests can give
    // positions in the movie's own pixels.
    std::unique_ptr<Bitmap32> Stage() { return player.RenderTo(550, 400); }

    test::ScratchDir dir;
    MoviePlayer player;
};

// Pixels of one colour inside a rectangle and none outside.
void ExpectOnlyIn(const Bitmap32& picture, uint32_t colour, int left, int top, int right, int bottom)
{
    // The right and bottom edges are exclusive: 150..170 by 190..210 is 20 x 20, so exactly 400
    // matching pixels must lie inside. The colour must match exactly, so a blended edge pixel
    // counts as missing.
    int inside = 0, outside = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const bool in = x >= left && x < right && y >= top && y < bottom;
            (in ? inside : outside) += picture.At(x, y) == colour;
        }
    EXPECT_EQ(inside, (right - left) * (bottom - top));
    EXPECT_EQ(outside, 0);
}

TEST_F(PlayerTest, FrameScriptsStopPlayAndGoToFramesAndLabelsOfTheMainTimeline)
{
    using namespace test::action_codes;
    using V = test::PushValue;
    // Tag codes of the SWF format.
    constexpr uint16_t kDoAction = 12, kFrameLabel = 43;
    // Action code 0 ends the list of actions, so it is added to each script here rather than in
    // the calls below.
    const auto script = [](test::ActionAsm code) { return code.Op(0).Bytes(); };
    // Frame 1 stops; frame 2 goes to the label "end" (frame 4) and stops
    // there; frame 5 plays from frame 2 again, which goes to "end".
    test::SwfFixtureBuilder builder;
    // Frame numbers pushed for GotoFrame2 count from 1, while GetFrameNum counts from 0. The byte
    // after the action says whether to play on after the jump: 0 stops there, 1 plays.
    builder.FrameCount(5)
        .Tag(kDoAction, script(test::ActionAsm().Op(kStop))).ShowFrame()
        .Tag(kDoAction, script(test::ActionAsm().Push({V::Str("end")}).Begin(kGotoFrame2).U8(0).End())).ShowFrame()
        .ShowFrame()
        .Tag(kFrameLabel, test::Bytes().Str("end")).ShowFrame()
        .Tag(kDoAction, script(test::ActionAsm().Push({V::Int(2)}).Begin(kGotoFrame2).U8(1).End())).ShowFrame()
        .End();
    ASSERT_TRUE(player.PutMovie(Write("scripts.swf", builder.Fws())));
    const double frame = 1000 / player.FrameRate();
    // Time for ten frames passes, but the stop in the first frame holds the movie at index 0.
    player.AdvanceClock(10 * frame);
    EXPECT_EQ(player.GetFrameNum(), 0);
    EXPECT_FALSE(player.IsPlaying());
    player.Play();
    // One frame's time moves to index 1, whose script jumps to the label at index 3 and stops
    // there.
    player.AdvanceClock(frame);
    EXPECT_EQ(player.GetFrameNum(), 3);
    EXPECT_FALSE(player.IsPlaying());
    player.Play();
    // Index 4 sends the movie to frame 2, playing, and that frame's script sends it on to "end".
    // Both jumps have to be followed within this one step for it to finish at index 3, stopped.
    player.AdvanceClock(frame);
    EXPECT_EQ(player.GetFrameNum(), 3);
    EXPECT_FALSE(player.IsPlaying());
    // Showing a frame runs none of its script.
    player.GotoFrame(1);
    // Had the script of this frame run, the movie would be at index 3.
    EXPECT_EQ(player.GetFrameNum(), 1);
}

TEST_F(PlayerTest, GotoFrameShowsTheSquareWhereThatFrameHasItOnTheBackground)
{
    int readyState = 0;
    // Set before the load, because the load is what reports the state.
    player.SetReadyStateCallback([&](int state) { readyState = state; });
    Load(test::kit::MovingSquare());
    EXPECT_EQ(readyState, MoviePlayer::kLoaded);
    EXPECT_EQ(player.GetReadyState(), MoviePlayer::kLoaded);
    EXPECT_EQ(player.GetTotalFrames(), 3);
    player.GotoFrame(1);
    EXPECT_EQ(player.GetFrameNum(), 1);
    const auto picture = Stage();
    ASSERT_NE(picture, nullptr);
    ExpectOnlyIn(*picture, kRed, 150, 190, 170, 210);
    EXPECT_EQ(picture->At(0, 0), kWhite);
    player.GotoFrame(3);  // past the end: refused
    // Three frames give the indexes 0 to 2. A refused index leaves the current frame as it was
    // instead of going to the nearest valid one.
    EXPECT_EQ(player.GetFrameNum(), 1);
}

// The expected pictures come from a second path that does not use the player: the same file is
// parsed, imported and drawn by RenderStageFrame, then compared pixel for pixel.
TEST_F(PlayerTest, EachFrameAtStageSizeIsTheRendererStageFrame)
{
    const std::string path = Write("square.swf", test::kit::MovingSquare());
    ASSERT_TRUE(player.PutMovie(path));
    CMySWFParse parse;
    ASSERT_TRUE(parse.ParseFile(path, false));
    ModelRun run;
    const kvx::ImportedMovie movie = kvx::ImportSWF(parse, {});
    Rect stage;
    // In twips, 20 to the pixel: 550 x 400 pixels, the size Stage() draws. Another size would
    // scale the reference differently and the pixels could not match.
    stage.Set(0, 0, 11000, 8000);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        player.GotoFrame(frame);
        const auto ours = Stage();
        // White is passed explicitly because the player fills with white when neither the movie
        // nor the caller gives another colour.
        const auto reference = RenderStageFrame(*movie.root, frame, stage, 0xFFFFFF);
        ASSERT_TRUE(ours && reference);
        EXPECT_EQ(ours->pixels, reference->pixels);
    }
}

TEST_F(PlayerTest, TheClockAdvancesAtTheFrameRateAndLoopsUntilStopped)
{
    Load(test::kit::MovingSquare());  // 12 frames a second
    player.Play();
    struct Case {
        double tick;
        int ticks;
        int frame;
    };
    // Frames after the ticks, from frame 0 each time.
    for (const Case& c : {Case{25, 10, 0}, Case{250, 1, 0}, Case{83.3333, 1, 1}, Case{50, 2, 1}, Case{1000, 1, 0},
                          Case{40, 5, 2}}) {
        SCOPED_TRACE(c.tick);
        // Each case begins stopped at frame 0 and is then started, so the frame reached by the
        // case before it does not matter.
        player.GotoFrame(0);
        player.Stop();
        player.Play();
        for (int i = 0; i < c.ticks; ++i) player.AdvanceClock(c.tick);
        EXPECT_EQ(player.GetFrameNum(), c.frame);
    }
    player.GotoFrame(0);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    player.AdvanceClock(1000);
    EXPECT_EQ(player.GetFrameNum(), 0);
}

TEST_F(PlayerTest, ThePictureKeyFollowsTimeOnlyWhereATimelineHasFrames_AndEverySettingAlways)
{
    // The last case has a single frame on its main timeline, so a key made from the main frame
    // number alone would miss the movement in its sprite.
    const struct {
        const char* name;
        test::kit::Movie (*movie)();
        bool moves;
    } cases[] = {
        {"one frame, nothing moving", test::kit::OneRectangle, false},
        {"three frames", test::kit::MovingSquare, true},
        {"one frame holding a sprite of ten", test::kit::LinearMotion, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.movie());
        const MoviePlayer::PictureKey before = player.KeyOfPicture(550, 400);
        // Exactly one frame's time. Play is not called: a movie is already running once it has
        // loaded.
        player.AdvanceClock(1000 / player.FrameRate());
        EXPECT_EQ(player.KeyOfPicture(550, 400) != before, c.moves);
    }

    Load(test::kit::OneRectangle());
    MoviePlayer::PictureKey key = player.KeyOfPicture(550, 400);
    // std::exchange stores the new key and returns the old one, so each call compares with the
    // call before it and not with the first key. That lets one setting after another be tested on
    // its own.
    const auto changes = [&] {
        const MoviePlayer::PictureKey now = player.KeyOfPicture(550, 400);
        return std::exchange(key, now) != now;
    };
    // The size is part of the key too. This line leaves the stored key alone, so the next
    // comparison still starts from 550 x 400.
    EXPECT_NE(player.KeyOfPicture(551, 400), key);
    player.SetBackgroundColor(0x123456);
    EXPECT_TRUE(changes());
    player.Zoom(50);
    EXPECT_TRUE(changes());
    player.SetQuality2("Low");
    EXPECT_TRUE(changes());
    Load(test::kit::OneRectangle());
    EXPECT_TRUE(changes()) << "another load of the same file";
    // With nothing changed since the last call the key stays equal, which shows that the
    // differences above came from the settings and the load.
    EXPECT_FALSE(changes());
}

TEST_F(PlayerTest, ZoomHalvesAndDoublesTheVisibleExtentAndShowAllUndoesIt)
{
    Load(test::kit::MovingSquare());
    // Taken at frame 0, so the later comparisons return to frame 0 first.
    const auto whole = Stage();
    // Around the centre (275, 200) twice as far and twice as large: the
    // square of frame 2 at (150, 190)-(170, 210) goes to (25, 180)-(65, 220).
    player.Zoom(50);
    // The number is the percentage of the visible extent that remains, so 50 enlarges. The left
    // edge shows it: 275 + (150 - 275) * 2 = 25.
    player.GotoFrame(1);
    ExpectOnlyIn(*Stage(), kRed, 25, 180, 65, 220);
    player.GotoFrame(0);
    player.Zoom(200);
    EXPECT_EQ(Stage()->pixels, whole->pixels);
    player.Zoom(50);
    player.Zoom(50);
    // Zero drops the zoom altogether, however many steps led to it; here it undoes two at once.
    player.Zoom(0);
    EXPECT_EQ(Stage()->pixels, whole->pixels);
    // Left, top, right, bottom in twips: pixels 50 to 70 across and 190 to 210 down. This part is
    // square and the picture is not, yet the red has to fill all 550 x 400 pixels with no
    // background at the sides.
    player.SetZoomRect(1000, 3800, 1400, 4200);
    ExpectOnlyIn(*Stage(), kRed, 0, 0, 550, 400);
}

TEST_F(PlayerTest, BackgroundAndLowQuality)
{
    Load(test::kit::MovingSquare());
    player.SetBackgroundColor(0x1E1E1E);
    EXPECT_EQ(player.GetBackgroundColor(), 0x1E1E1Eu);
    EXPECT_EQ(Stage()->At(0, 0), 0xFF1E1E1Eu);
    // A zoom that puts the square's edges inside pixels.
    player.SetZoomRect(0, 0, 11010, 8010);
    // The set of distinct colours tells whether edges are blended, without depending on the exact
    // blend values.
    auto colours = [&] {
        const auto picture = Stage();
        return std::set<uint32_t>(picture->pixels.begin(), picture->pixels.end());
    };
    // Background and red make two; a third can only come from pixels that an edge of the square
    // partly covers.
    EXPECT_GT(colours().size(), 2u);
    player.SetQuality2("low");  // exact texts only
    EXPECT_EQ(player.GetQuality2(), "High");
    player.SetQuality2("Low");
    // In low quality a pixel is either wholly red or wholly background, so exactly two colours
    // remain for the same zoom rectangle.
    EXPECT_EQ(colours(), (std::set<uint32_t>{0xFF1E1E1E, kRed}));
}

TEST_F(PlayerTest, TheMoviesOwnBackgroundShowsUnlessAnotherIsSet)
{
    test::SwfFixtureBuilder builder;
    // Tag 9 is SetBackgroundColor, its body being the red, green and blue bytes, which read as
    // 0x009933.
    builder.Tag(9, {0x00, 0x99, 0x33}).ShowFrame().End();
    ASSERT_TRUE(player.PutMovie(Write("green.swf", builder.Fws())));
    EXPECT_EQ(player.GetBackgroundColor(), 0x009933u);
    player.SetBackgroundColor(0xC00000);
    EXPECT_EQ(player.GetBackgroundColor(), 0xC00000u);
    // Drops the colour set above, so the movie's own one counts again without another load.
    player.UseMovieBackground();
    EXPECT_EQ(player.RenderTo(4, 4)->At(0, 0), 0xFF009933u);
    // Nothing loaded: white, not the last movie's.
    player.Unload();
    EXPECT_EQ(player.GetBackgroundColor(), 0xFFFFFFu);
}

TEST_F(PlayerTest, ABadFileKeepsThePlayingMovie)
{
    Load(test::kit::MovingSquare());
    const std::string good = player.GetMovie();
    // Not the frame a load starts at, so a reload or a reset to the beginning would show below.
    player.GotoFrame(2);
    int calls = 0;
    // Set after the good load, so the count covers the failing loads alone: they may not report
    // any state.
    player.SetReadyStateCallback([&](int) { ++calls; });
    std::vector<uint8_t> truncated = test::kit::MovingSquare();
    // The header still states the full length, but only 20 bytes follow through to the file.
    truncated.resize(20);
    for (const std::string& bad :
         {Write("text.swf", {'h', 'e', 'l', 'l', 'o'}), Write("cut.swf", truncated), (dir / "missing.swf").string()}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(player.PutMovie(bad));
        EXPECT_EQ(player.GetMovie(), good);
        EXPECT_EQ(player.GetTotalFrames(), 3);
        EXPECT_EQ(player.GetFrameNum(), 2);
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(PlayerTest, AHugeStageAtHighZoomStaysWithinThePictureCaps)
{
    test::SwfFixtureBuilder builder;
    builder.Stage(0, 8192 * 20, 0, 8192 * 20).ShowFrame().End();
    ASSERT_TRUE(player.PutMovie(Write("huge.swf", builder.Fws())));
    // Forty halvings divide the visible extent by 2^40, about 10^12, so sizes worked out from the
    // zoom alone would be enormous.
    for (int i = 0; i < 40; ++i) player.Zoom(50);
    const auto picture = player.RenderTo(8192, 8192);
    ASSERT_NE(picture, nullptr);
    EXPECT_LE(picture->width, MoviePlayer::kMaxSide);
    // Widened to 64 bits before the multiplication, so that an oversized product could not wrap
    // round and pass as small.
    EXPECT_LE(int64_t(picture->width) * picture->height, MoviePlayer::kMaxPixels);
    // A side of zero gives no picture rather than an empty one.
    EXPECT_EQ(player.RenderTo(0, 400), nullptr);
}

TEST_F(PlayerTest, AMaskShowsTheLayersBelowItOnlyInsideIt)
{
    Load(test::kit::MaskWithTwoLayers());  // mask (25..175)², red rows 75..125, blue columns 75..125
    const auto picture = Stage();
    // Inside the red rows but left of the mask, so the background shows. (100, 10) below does the
    // same for the blue columns above the mask.
    EXPECT_EQ(picture->At(10, 100), kWhite);
    EXPECT_EQ(picture->At(50, 100), kRed);
    EXPECT_EQ(picture->At(100, 10), kWhite);
    EXPECT_EQ(picture->At(100, 50), 0xFF0000FFu);
    EXPECT_EQ(picture->At(190, 100), kWhite);
}

TEST_F(PlayerTest, AMorphShapeShowsItsRatio)
{
    Load(test::kit::MorphShape());  // red 50 px square to blue 150 px one, ratio one half
    const auto picture = Stage();
    // Halfway between sides of 50 and 150 is 100, so (90, 90) is inside the shape and (110, 110)
    // outside. Halfway from red to blue each channel is 127.5, hence the tolerance.
    const uint32_t middle = picture->At(90, 90);
    EXPECT_NEAR(int(middle >> 16 & 0xFF), 128, 2);
    EXPECT_NEAR(int(middle & 0xFF), 127, 2);
    EXPECT_EQ(picture->At(110, 110), kWhite);
}

TEST_F(PlayerTest, EveryFilterKindDrawsWithoutFault)
{
    Load(test::kit::AllFilters());
    const auto picture = Stage();
    ASSERT_NE(picture, nullptr);
    // Asks only that something was drawn at this point; what each filter should look like is not
    // checked here.
    EXPECT_NE(picture->At(50, 37), kWhite);
}

// The first rows of the runs of rows that hold something besides white,
// with the height of each run.
std::vector<std::pair<int, int>> InkedBands(const Bitmap32& picture)
{
    std::vector<std::pair<int, int>> bands;
    bool lastInked = false;
    for (int y = 0; y < picture.height; ++y) {
        bool inked = false;
        for (int x = 0; x < picture.width && !inked; ++x) inked = picture.At(x, y) != kWhite;
        // A band opens with height 0 and the next line counts its first row. Inked rows 3, 4 and 5
        // give (3, 3), and a band that touches the bottom edge needs no closing step.
        if (inked && !lastInked) bands.emplace_back(y, 0);
        if (inked) ++bands.back().second;
        lastInked = inked;
    }
    return bands;
}

TEST_F(PlayerTest, AFontsPreviewShowsEveryRowOfItsGlyphGridWhole)
{
    // Nine glyphs of "H", which the preview draws in a grid of three rows.
    FMovieWriter writer;
    auto font = std::make_unique<FDTDefineFont2>(writer, "DejaVu Sans", FDTDefineFont2::kNone, false, false, 800,
                                                 200, 0, 1);
    for (int i = 0; i < 9; ++i) font->AddGlyph(nullptr, 'H', 1000, FRect(0, -800, 800, 0));
    const uint16_t fontId = test::kit::Add(writer, std::move(font));
    CMySWFParse parse;
    ASSERT_TRUE(parse.ParseFile(Write("font.swf", test::kit::Finish(writer)), false));
    const CSWFTag* record = nullptr;
    // The export below needs the parsed record, which is found by the id the writer gave the font.
    for (const CSWFTag* child : parse.GetRoot()->Children())
        if (child->characterId == fontId) record = child;
    ASSERT_NE(record, nullptr);
    kvx::TwipsRect bounds;
    const std::string preview = (dir / "preview.swf").string();
    ASSERT_TRUE(parse.ExportTagAsSwf(preview, *record, bounds, true));

    ASSERT_TRUE(player.PutMovie(preview));
    // Twips divided by 20, so the picture has one pixel for each pixel of the preview's stage.
    const auto picture = player.RenderTo(player.StageRight() / 20, player.StageBottom() / 20);
    ASSERT_NE(picture, nullptr);
    const auto bands = InkedBands(*picture);
    ASSERT_EQ(bands.size(), 3u);
    // Ink in row 0 could mean that the first row of glyphs is cut off at the top.
    EXPECT_GT(bands.front().first, 0);
    // The glyphs are alike, so a clipped row would show up as a shorter band. One pixel of
    // difference is allowed for edges that fall between pixel rows.
    for (const auto& [top, height] : bands) EXPECT_NEAR(height, bands.back().second, 1) << top;
}

TEST(PlayerCorpus, EveryRealMovieLoadsAndDrawsItsFrames)
{
    for (const std::filesystem::path& file : test::CorpusMovies()) {
        SCOPED_TRACE(file.filename().string());
        MoviePlayer player;
        CMySWFParse parse;
        // The parser decides what is expected: a file that it refuses must be refused by the
        // player as well.
        if (!parse.ParseFile(file.string(), false)) {  // the LZMA movie
            EXPECT_FALSE(player.PutMovie(file.string()));
            continue;
        }
        ASSERT_TRUE(player.PutMovie(file.string()));
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(player.RenderTo(160, 120), nullptr);
            // A whole second between pictures, so that with more than one frame the later pictures
            // can come from further on in the movie.
            player.AdvanceClock(1000);
        }
    }
}

} // namespace

} // namespace kvx

