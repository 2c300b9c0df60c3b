// The player bar's behaviour without its window: zoom factors and rectangles,
// the loaded-movie step, ten-frame steps, play and pause, the background.
#include "preview/core/player_bar_model.h"

#include "preview/core/movie_player.h"
#include "preview/core/player_host.h"
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {


// A 400 x 300 pixel movie of empty frames.
std::vector<uint8_t> EmptyFrames(uint16_t count)
{
    test::SwfFixtureBuilder movie;
    movie.Stage(0, 8000, 0, 6000).FrameCount(count);
    // One ShowFrame tag per frame, to agree with the count in the header.
    for (int i = 0; i < count; ++i) movie.ShowFrame();
    return movie.End().Fws();
}

// Stands in for the shape editor and records what the bar asks of it. ZoomToActualSize adds a 1 to
// the same list as ZoomBy, so the order of the two kinds of call can be checked.
struct EditorLog : kvx::BarShapeEditor {
    void ZoomBy(double factor) override { zooms.push_back(factor); }
    void FitToWindow() override { ++fits; }
    double GetZoom() const override { return zoom; }
    void ZoomToActualSize() override { zooms.push_back(1); }
    void SetBackColor(uint32_t rgb) override { backgrounds.push_back(rgb); }
    std::vector<double> zooms;
    std::vector<uint32_t> backgrounds;
    int fits = 0;
    // The bar reads this after a fit; a factor of 2 belongs to slider position 90.
    double zoom = 2;
};

struct PlayerBarModelTest : ::testing::Test {
    // The window matches the 400 x 300 movie, so at factor 1 the zoom rectangle is exactly the
    // stage.
    PlayerBarModelTest() { host.SetWindowSize(400, 300); }
    // Loads the movie as the preview does and runs the loaded step.
    void Show(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = (dir / name).string();
        test::WriteFile(path, bytes);
        ASSERT_TRUE(host.ShowMovie(path, {.left = 0, .right = 400, .top = 0, .bottom = 300}));
        // No window is there to pass on the player's ready state, so the step is run by hand once
        // the load has succeeded.
        bar.OnReadyStateComplete();
    }
    test::ScratchDir dir;
    // The order matters: host holds a reference to player, and bar to both, and members are built
    // in the order they are declared.
    kvx::MoviePlayer player;
    kvx::CPlayer host{player};
    PlayerBarModel bar{host, player};
};

TEST(PlayerBarZoom, FactorTableAndSliderPositions)
{
    const struct {
        int position;
        double preview, editor;
    } cases[] = {
        {140, 0.05, 0.1}, {50, 10, 10}, {90, 2, 2}, {95, 1, 1}, {96, 1, 1}, {97, 0.95, 0.95}, {100, 0.9, 0.9},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(kvx::ZoomFactor(c.position, false), c.preview) << c.position;
        EXPECT_DOUBLE_EQ(kvx::ZoomFactor(c.position, true), c.editor) << c.position;
    }
    EXPECT_EQ(kvx::ZoomSliderPosition(2), 90);
    EXPECT_EQ(kvx::ZoomSliderPosition(0.5), 115);
    // Both 95 and 96 stand for factor 1; the way back picks 95.
    EXPECT_EQ(kvx::ZoomSliderPosition(1), 95);
}

TEST(PlayerBarZoom, StageScaledAboutItsCentreAndWidenedToTheWindow)
{
    // The centre is (200, 150) pixels, or (4000, 3000) twips. Twice the half width of 4000 gives
    // 4000 - 8000 = -4000 to 12000, and twice the half height of 3000 gives -3000 to 9000.
    const kvx::TwipsBox stage = kvx::ZoomedStage(2, {.left = 0, .right = 400, .top = 0, .bottom = 300});
    EXPECT_EQ(stage, (kvx::TwipsBox{-4000, -3000, 12000, 9000}));
    EXPECT_EQ(kvx::ZoomedStage(1, {.left = 10, .right = 30, .top = 5, .bottom = 15}), (kvx::TwipsBox{200, 100, 600, 300}));
    // The box is 16000 x 12000, already the 4:3 of this window, so nothing is added.
    EXPECT_EQ(kvx::WidenedToWindow(stage, 800, 600), stage);
    // A window of 8:3 needs 12000 * 8 / 3 = 32000 across, spread evenly about the centre at 4000.
    // The height stays as it is.
    EXPECT_EQ(kvx::WidenedToWindow(stage, 800, 300), (kvx::TwipsBox{-12000, -3000, 20000, 9000}));
    // Here the width stays and the height grows to 16000 * 600 / 400 = 24000 about the centre at
    // 3000.
    EXPECT_EQ(kvx::WidenedToWindow(stage, 400, 600), (kvx::TwipsBox{-4000, -9000, 12000, 15000}));
}

TEST_F(PlayerBarModelTest, AutoFitAt90_SetsTheZoomRectOfTwiceTheStage)
{
    bar.Initialise();
    EXPECT_FALSE(bar.AutoFit());
    EXPECT_FALSE(bar.ZoomEnabled());
    Show("frames.swf", EmptyFrames(25));
    bar.OnAutoFit();
    EXPECT_TRUE(bar.ZoomEnabled());
    // Position 90 is factor 2, and the window has the shape of the stage, so the rectangle is the
    // doubled one with no widening.
    bar.OnZoomSlider(90);
    double rect[4];
    ASSERT_TRUE(player.GetZoomRect(rect));
    EXPECT_EQ(rect[0], -4000);
    EXPECT_EQ(rect[1], -3000);
    EXPECT_EQ(rect[2], 12000);
    EXPECT_EQ(rect[3], 9000);

    // Keep Original Size: one movie pixel to one screen pixel, zoom off.
    bar.OnActualSize();
    EXPECT_FALSE(bar.ZoomEnabled());
    ASSERT_TRUE(player.GetZoomRect(rect));
    // 8000 twips are 400 pixels, the width of the window.
    EXPECT_EQ(rect[2] - rect[0], 8000);
}

TEST_F(PlayerBarModelTest, OneFrameMovie_SliderOneToOneDisabledAndNoFrameTimer)
{
    Show("one.swf", test::kit::OneRectangle());
    EXPECT_EQ(bar.Position().minimum, 1);
    EXPECT_EQ(bar.Position().maximum, 1);
    EXPECT_FALSE(bar.Position().enabled);
    EXPECT_FALSE(bar.PictureButtonsEnabled());
    EXPECT_FALSE(bar.FrameTimerRunning());
    // The picture is still to be fitted after the load, even though there are no frames to step
    // through.
    EXPECT_EQ(bar.TakeFitDelay(), 20);
}

TEST_F(PlayerBarModelTest, SameMovieAgain_KeepsTheSliderAndOnlyFitsAgain)
{
    Show("frames.swf", EmptyFrames(25));
    EXPECT_EQ(bar.Position().maximum, 25);
    EXPECT_TRUE(bar.Position().enabled);
    EXPECT_TRUE(bar.FrameTimerRunning());
    EXPECT_EQ(bar.TakeFitDelay(), 20);
    // Taking the delay also clears it, so one request leads to one fit.
    EXPECT_EQ(bar.TakeFitDelay(), 0);
    bar.OnForward();
    EXPECT_EQ(bar.Position().position, 11);

    Show("frames.swf", EmptyFrames(25));  // the player starts again at frame 1
    // The slider holds its place because a repeated load of the same path skips the slider's
    // setup; only the fit is asked for again.
    EXPECT_EQ(bar.Position().position, 11);
    EXPECT_TRUE(bar.FrameTimerRunning());
    EXPECT_EQ(bar.TakeFitDelay(), 20);

    // After a reset (a new selection) the same file sets the slider up again.
    bar.ResetPlayback();
    EXPECT_FALSE(bar.FrameTimerRunning());
    EXPECT_EQ(bar.BigCommand(), kvx::kCmdBarNothing);
    Show("frames.swf", EmptyFrames(25));
    EXPECT_EQ(bar.Position().position, 1);
}

TEST_F(PlayerBarModelTest, TenFrameSteps_StopAtEitherEnd)
{
    Show("frames.swf", EmptyFrames(25));
    const struct {
        int from;
        bool forward;
        int to;
    } cases[] = {{1, true, 11}, {11, true, 21}, {21, true, 25}, {25, true, 25}, {25, false, 15}, {9, false, 1}, {1, false, 1}};
    for (const auto& c : cases) {
        bar.OnSliderMoved(c.from);
        // Started before each step, so the check that it no longer plays shows that the step
        // itself stops the player, even where the position cannot move.
        player.Play();
        c.forward ? bar.OnForward() : bar.OnBack();
        EXPECT_EQ(bar.Position().position, c.to) << c.from;
        // The slider counts from 1 and the player from 0.
        EXPECT_EQ(player.GetFrameNum(), c.to - 1) << c.from;
        EXPECT_FALSE(player.IsPlaying()) << c.from;
    }
}

TEST_F(PlayerBarModelTest, PlayPauseAndFrameTimer_FollowThePlayer)
{
    Show("frames.swf", EmptyFrames(25));
    bar.OnPause();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(bar.BigCommand(), kvx::kCmdBarPlay);
    bar.OnPlay();
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(bar.BigCommand(), kvx::kCmdBarStop);
    // Pausing and playing leave a delay of 50 in place of the 20 that loading asks for.
    EXPECT_EQ(bar.TakeFitDelay(), 50);

    // Three frames at 12 a second are 250 ms; the extra millisecond keeps the time clear of the
    // frame boundary.
    player.AdvanceClock(1000.0 / 12 * 3 + 1);
    EXPECT_TRUE(bar.OnFrameTimer());
    EXPECT_EQ(bar.Position().position, player.GetFrameNum() + 1);
    // The timer reports true only when something differs from its last look: the frame first, then
    // nothing, then the stop that follows.
    EXPECT_FALSE(bar.OnFrameTimer());
    player.Stop();
    EXPECT_TRUE(bar.OnFrameTimer());
    EXPECT_FALSE(bar.Playing());
}

TEST_F(PlayerBarModelTest, Background_SameColourKeepsTheThumbnailsAndEditModeTakesIt)
{
    Show("frames.swf", EmptyFrames(25));
    const uint32_t own = player.GetBackgroundColor();
    // The result tells whether the thumbnails have to be drawn again, so setting the colour
    // already in use gives false.
    EXPECT_FALSE(bar.OnBackgroundColor(own));
    EXPECT_TRUE(bar.OnBackgroundColor(0x336699));
    EXPECT_EQ(player.GetBackgroundColor(), 0x336699u);
    EXPECT_FALSE(bar.OnBackgroundColor(0x336699));

    EditorLog editor;
    bar.SetEditMode(&editor);
    // Entering edit mode hands the editor the preview's current colour at once, before any choice
    // is made there.
    EXPECT_EQ(editor.backgrounds, (std::vector<uint32_t>{0x336699}));
    EXPECT_FALSE(bar.OnBackgroundColor(0x102030));
    EXPECT_EQ(player.GetBackgroundColor(), 0x336699u);  // the preview keeps its own
    EXPECT_EQ(editor.backgrounds.back(), 0x102030u);

    bar.OnZoomSlider(140);
    bar.OnActualSize();
    EXPECT_EQ(bar.ZoomPosition(), 95);
    bar.OnAutoFit();
    EXPECT_EQ(editor.fits, 1);
    EXPECT_EQ(bar.ZoomPosition(), 90);  // the editor's zoom of 2
    // Position 140 gave 0.1, the editor's lowest factor and not the preview's 0.05, and the return
    // to actual size added the 1. The fit is counted apart.
    EXPECT_EQ(editor.zooms, (std::vector<double>{0.1, 1}));
    bar.SetEditMode(nullptr);
    EXPECT_FALSE(bar.InEditMode());
}

} // namespace

} // namespace kvx
