// The preview's player operations on the kit's moving square (550 x 400).
#include "preview/core/movie_player.h"
#include "preview/core/player_host.h"

#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using namespace kvx;

// The movie path is built from dir, so dir is declared first. The constructor body runs after both
// and writes the file before any test loads it.
struct PlayerHostTest : ::testing::Test {
    PlayerHostTest()
    {
        test::WriteFile(movie, test::kit::MovingSquare());
        host.SetWindowSize(800, 600);
    }
    // An empty result means that no zoom rectangle is set, so the whole movie is shown.
    std::vector<double> ZoomRect() const
    {
        double rect[4];
        if (!control.GetZoomRect(rect)) return {};
        return {rect[0], rect[1], rect[2], rect[3]};
    }

    test::ScratchDir dir;
    const std::string movie = (dir / "square.swf").string();
    MoviePlayer control;
    CPlayer host{control};
};

TEST_F(PlayerHostTest, TheScaleModeCentresAWindowSizedPartOnTheMovie)
{
    ASSERT_TRUE(host.ShowMovie(movie, {.left = 0, .right = 400, .top = 0, .bottom = 300}));
    // The 800 x 600 window is 16000 x 12000 twips, laid about the movie's centre at (4000, 3000):
    // 4000 - 8000 = -4000 and 3000 - 6000 = -3000.
    EXPECT_EQ(ZoomRect(), (std::vector<double>{-4000, -3000, 12000, 9000}));
    // LoadMovieFile takes the rectangle from the header: 550 x 400 pixels.
    ASSERT_TRUE(host.LoadMovieFile(movie));
    EXPECT_EQ(host.GetMovieRect(), (kvx::FramePixelRect{.left = 0, .right = 550, .top = 0, .bottom = 400}));
    // The centre is now (5500, 4000), so the same window runs from 5500 - 8000 = -2500 to 13500
    // across and from -2000 to 10000 down.
    EXPECT_EQ(ZoomRect(), (std::vector<double>{-2500, -2000, 13500, 10000}));
    EXPECT_EQ(control.GetMovie(), movie);
}

TEST_F(PlayerHostTest, ZoomOutOnlyWhileZoomedInAndOneQualityChecked)
{
    ASSERT_TRUE(host.LoadMovieFile(movie));
    EXPECT_FALSE(host.IsEnabled(kCmdZoomOut));
    // A disabled command that is executed anyway does nothing, so the level does not fall below 0.
    host.Execute(kCmdZoomOut);
    EXPECT_EQ(host.GetZoomLevel(), 0);
    host.Execute(kCmdZoomIn);
    host.Execute(kCmdZoomIn);
    EXPECT_TRUE(host.IsEnabled(kCmdZoomOut));
    EXPECT_EQ(host.GetZoomLevel(), 2);
    host.Execute(kCmdShowAll);
    // Showing everything also sets the level back, so both steps in are undone at once and zooming
    // out is disabled again.
    EXPECT_FALSE(host.IsEnabled(kCmdZoomOut));
    EXPECT_TRUE(ZoomRect().empty());  // the whole movie
    for (int chosen : {kCmdQualityLow, kCmdQualityMedium, kCmdQualityHigh}) {
        host.Execute(chosen);
        int checked = 0;
        // Each checked item adds 1, so the sum shows that choosing one quality clears the one
        // before it.
        for (int item : {kCmdQualityLow, kCmdQualityMedium, kCmdQualityHigh}) checked += host.IsChecked(item);
        EXPECT_EQ(checked, 1);
        EXPECT_TRUE(host.IsChecked(chosen));
    }
}

TEST_F(PlayerHostTest, ACorruptFileLeavesTheMovieAndRectangleAlone)
{
    ASSERT_TRUE(host.LoadMovieFile(movie));
    const kvx::FramePixelRect before = host.GetMovieRect();
    // A header that reads and a body cut short; then no movie at all.
    std::vector<uint8_t> cut = test::kit::MovingSquare();
    cut.resize(40);
    const std::string cutFile = (dir / "cut.swf").string();
    test::WriteFile(cutFile, cut);
    const std::string text = (dir / "text.swf").string();
    test::WriteFile(text, {'n', 'o'});
    for (const std::string& bad : {cutFile, text}) {
        EXPECT_FALSE(host.LoadMovieFile(bad));
        EXPECT_EQ(host.GetMovieRect(), before);
        // After each failure the control still names the first movie, so the second bad file is
        // tried from the same state as the first.
        EXPECT_EQ(control.GetMovie(), movie);
    }
}

} // namespace

} // namespace kvx
