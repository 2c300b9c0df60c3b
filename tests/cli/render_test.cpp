// korvex-cli render --frame N: frame N of the imported main timeline, read
// back by ImageMagick.
#include "reference_movies.h"

#include "support/fixtures.h"
#include "support/flv_video.h"
#include "support/media_records.h"
#include "support/movie_kit/movie_kit.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvx {

namespace {

const std::string kImageMagickConvert = "/usr/bin/convert";

// The colour ImageMagick reads at the pixel, as RRGGBB in hex.
std::string PixelAt(const std::string& png, int x, int y)
{
    const std::string at = "%[hex:p{" + std::to_string(x) + "," + std::to_string(y) + "}]";
    return test::RunCommand(kImageMagickConvert, {png, "-alpha", "off", "-format", at, "info:"}).out;
}

TEST(KorvexCliRender, FrameNDrawsThatFrameOfTheMainTimeline)
{
    if (!std::filesystem::exists(kImageMagickConvert)) GTEST_SKIP() << "ImageMagick is not installed";
    test::ScratchDir dir;
    const std::string movie = (dir / "square.swf").string();
    test::WriteFile(movie, test::kit::MovingSquare());
    const auto picture = [&](int frame) { return (dir / ("frame" + std::to_string(frame) + ".png")).string(); };
    std::vector<std::vector<std::string>> commands;
    for (int frame = 1; frame <= 4; ++frame)
        commands.push_back({"render", movie, "--frame", std::to_string(frame), picture(frame)});
    const auto runs = test::RunBatch(KORVEX_CLI, commands);
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        const std::string out = picture(frame);
        const auto& r = runs[size_t(frame - 1)];
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The square's middle on this frame, and where frame 1 had it.
        EXPECT_EQ(PixelAt(out, 60 + 100 * (frame - 1), 200), "FF0000");
        if (frame > 1) {
            EXPECT_EQ(PixelAt(out, 60, 200), "FFFFFF");
        }
    }
    const auto& past = runs[3];
    EXPECT_NE(past.exitCode, 0);
    EXPECT_NE(past.err.find("no frame 4"), std::string::npos) << past.err;
}

TEST(KorvexCliRender, EditTextsInDeviceFontsAreDrawn)
{
    if (!std::filesystem::exists(kImageMagickConvert)) GTEST_SKIP() << "ImageMagick is not installed";
    const std::filesystem::path movie = test::FixturesDir() / "swf" / "dojox__storage_dialog.swf";
    if (!std::filesystem::exists(movie)) GTEST_SKIP() << "the shared movies are not there";
    test::ScratchDir dir;
    const std::string out = (dir / "dialog.png").string();
    const auto r = test::RunCommand(KORVEX_CLI, {"render", movie.string(), "--frame", "1", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // "Press Finished when done" in _sans, black on the grey dialog: the
    // darkest pixel of its line, and of the empty band below it.
    const auto darkest = [&](int top) {
        return test::RunCommand(kImageMagickConvert, {out, "-crop", "160x20+25+" + std::to_string(top), "-colorspace",
                                                      "gray", "-format", "%[fx:minima]", "info:"})
            .out;
    };
    EXPECT_LT(std::stod(darkest(50)), 0.2);
    EXPECT_GT(std::stod(darkest(85)), 0.9);
}

// A video stream placed on every frame with the frame's number as its
// ratio, as movies place video: each picture shows that frame, decoded
// from the key frame through the frames between.
TEST(KorvexCliRender, VideoFramesAreDrawn)
{
    if (!std::filesystem::exists(kImageMagickConvert)) GTEST_SKIP() << "ImageMagick is not installed";
    const auto frames = test::MovingBarFrames("flv1");
    if (frames.empty()) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup)";
    test::SwfFixtureBuilder builder;
    builder.Stage(0, test::kMovingBarWidth * 20, 0, test::kMovingBarHeight * 20).FrameCount(uint16_t(frames.size()));
    builder.Tag(60, test::VideoStreamBody(1, uint16_t(frames.size()), test::kMovingBarWidth, test::kMovingBarHeight, 0, 2));
    for (uint16_t k = 0; k < frames.size(); ++k) {
        builder.Tag(61, test::VideoFrameBody(1, k, frames[k]));
        // PlaceObject2 at depth 1: the stream placed, then moved, with the ratio.
        test::Bytes place;
        place.U8(k == 0 ? 0x12 : 0x11).U16(1);
        if (k == 0) place.U16(1);
        builder.Tag(26, place.U16(k)).ShowFrame();
    }
    test::ScratchDir dir;
    const std::string movie = (dir / "video.swf").string();
    test::WriteFile(movie, builder.End().Fws());
    for (const int frame : {1, 9}) {
        SCOPED_TRACE(frame);
        const std::string out = (dir / ("frame" + std::to_string(frame) + ".png")).string();
        const auto r = test::RunCommand(KORVEX_CLI, {"render", movie, "--frame", std::to_string(frame), out});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Red or blue within the codec's loss: the white stage is neither.
        const auto colour = [&](int x) {
            const long rgb = std::stol(PixelAt(out, x, 24), nullptr, 16);
            const long red = rgb >> 16, green = rgb >> 8 & 0xFF, blue = rgb & 0xFF;
            return green > 64 ? '?' : red > 192 && blue < 64 ? 'r' : blue > 192 && red < 64 ? 'b' : '?';
        };
        const int left = test::MovingBarLeft(frame - 1);
        EXPECT_EQ(std::string({colour(left - 4), colour(left + 8), colour(150)}), "brb");
    }
}

TEST(KorvexCliRender, AHugeStageIsCutToThePictureCapsWithAWarning)
{
    if (!std::filesystem::exists(kImageMagickConvert)) GTEST_SKIP() << "ImageMagick is not installed";
    test::ScratchDir dir;
    const std::string movie = (dir / "huge.swf").string();
    // A 16,000 x 16,000 pixel stage and one empty frame: 60 bytes.
    test::WriteFile(movie, test::SwfFixtureBuilder().Version(10).Stage(0, 320000, 0, 320000).ShowFrame().End().Fws());
    const std::string out = (dir / "huge.png").string();
    const auto r = test::RunCommand(KORVEX_CLI, {"render", movie, "--frame", "1", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("the stage is 16000 x 16000 pixels: the picture shows its top left 4096 x 2025"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(test::RunCommand(kImageMagickConvert, {out, "-format", "%wx%h", "info:"}).out, "4096x2025");
}

// Sprites nested 64 deep draw; one level more is left out, and render says so.
TEST(KorvexCliRender, SpritesNestedPastTheCapAreLeftOutWithAWarning)
{
    if (!std::filesystem::exists(kImageMagickConvert)) GTEST_SKIP() << "ImageMagick is not installed";
    test::ScratchDir dir;
    std::vector<std::vector<std::string>> commands;
    for (const int levels : {64, 65}) {
        const std::string movie = (dir / (std::to_string(levels) + ".swf")).string();
        const auto bytes = test::reference::DeepSprites(levels);
        test::WriteFile(movie, bytes);
        commands.push_back({"render", movie, "--frame", "1", (dir / (std::to_string(levels) + ".png")).string()});
    }
    const auto runs = test::RunBatch(KORVEX_CLI, commands);
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].err;
    ASSERT_EQ(runs[1].exitCode, 0) << runs[1].err;
    // The rectangle's middle: 10 + 0.5 pixels a level in from (10, 10), 50 x 37 pixels further.
    EXPECT_EQ(PixelAt(commands[0].back(), 92, 79), "00A000");
    EXPECT_EQ(runs[0].err, "");
    EXPECT_EQ(PixelAt(commands[1].back(), 92, 79), "FFFFFF");
    EXPECT_NE(runs[1].err.find("sprites nested deeper than 64 levels are left out of the picture"), std::string::npos)
        << runs[1].err;
}

} // namespace

} // namespace kvx
