/*
 * Exports small built movies to HTML5 with korvex-cli and checks the exit status, the printed
 * summary, the page and the player script beside it. One test covers a whole movie and a truncated
 * one, the other a single clip chosen by its id. The clip's page is also drawn in Chromium and
 * sampled with ImageMagick; where either program is absent, that last part is skipped after the
 * command checks have run.
 */
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(KorvexCliExportHtml5, WritesThePageAndPlayerAndPrintsTheSummary)
{
    const test::ScratchDir dir;
    const std::string movie = (dir / "rect.swf").string();
    test::WriteFile(movie, test::kit::OneRectangle());
    // The folder h does not exist yet, so the export has to make it.
    const auto page = dir / "h" / "rect.html";
    const auto run = test::RunCommand(KORVEX_CLI, {"export-movie", "html5", movie, page.string(), "--progress", "--summary"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The whole of standard output is compared, so progress lines must go to standard error, where
    // the next check looks for them.
    EXPECT_EQ(run.out, "{    \"height\" : 400,    \"notsupport\" : \"\",    \"width\" : 550 } ");
    EXPECT_NE(run.err.find("progress 2 0"), std::string::npos) << run.err;
    ASSERT_TRUE(std::filesystem::exists(page));
    EXPECT_EQ(test::ReadText(page.parent_path() / "sprite.js"),
              test::ReadText(test::RepoFixturesDir() / "../../resources/sprite.js"));

    // A movie cut short: "0", status 1, no page.
    const std::string cut = (dir / "cut.swf").string();
    test::kit::Movie bytes = test::kit::OneRectangle();
    // A SWF header starts with three signature bytes, a version byte and a four-byte length, so
    // six bytes end in the middle of the length.
    bytes.resize(6);
    test::WriteFile(cut, bytes);
    const auto failed = test::RunCommand(KORVEX_CLI, {"export-movie", "html5", cut, (dir / "c" / "cut.html").string()});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, "0");
    EXPECT_FALSE(std::filesystem::exists(dir / "c" / "cut.html"));
}

// The page of one movie clip, as Export Resources writes a sprite's: its
// first frame (the rectangle at the clip's origin, moving right and down by
// 10 and 5 pixels a frame) drawn by the player script in Chromium.
TEST(KorvexCliExportHtml5, SpritePageShowsTheClipAlone)
{
    const test::ScratchDir dir;
    const std::string movie = (dir / "motion.swf").string();
    test::WriteFile(movie, test::kit::LinearMotion());
    const auto page = dir / "s" / "clip.html";
    // One valid export, one without the id, and one with an empty output path. The second is a
    // usage error with status 2; the third has all its arguments and fails with 1.
    const auto runs = test::RunBatch(KORVEX_CLI, {{"export-movie", "html5-sprite", movie, page.string(), "--id", "2"},
                                                  {"export-movie", "html5-sprite", movie, page.string()},
                                                  {"export-movie", "html5-sprite", movie, "", "--id", "2"}});
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].err;
    EXPECT_TRUE(runs[0].out.starts_with("{    \"height\" : ")) << runs[0].out;
    EXPECT_EQ(test::ReadText(page.parent_path() / "sprite.js"),
              test::ReadText(test::RepoFixturesDir() / "../../resources/sprite.js"));
    EXPECT_EQ(runs[1].exitCode, 2) << "the clip's id is needed";
    EXPECT_EQ(runs[2].exitCode, 1) << runs[2].err;

    const auto chromium = test::InstalledProgram("chromium");
    const auto convert = test::InstalledProgram("convert");
    // Skipping only here keeps the checks above in force on machines without these programs.
    if (chromium.empty() || convert.empty()) GTEST_SKIP() << "chromium or ImageMagick is not installed";
    const auto picture = dir / "clip.png";
    const auto shot = test::ChromiumScreenshot(chromium, dir.path(), page, picture, 400, 200);
    ASSERT_TRUE(std::filesystem::exists(picture)) << shot.err;
    // Reads one pixel of the screenshot as hex digits, so pure red comes back as FF0000. Alpha is
    // switched off so that no fourth pair of digits follows the colour.
    const auto pixel = [&](int x, int y) {
        const std::string at = "%[hex:p{" + std::to_string(x) + "," + std::to_string(y) + "}]";
        return test::RunCommand(convert.string(), {picture.string(), "-alpha", "off", "-format", at, "info:"}).out;
    };
    // Covered on every frame of the clip, and never.
    EXPECT_EQ(pixel(95, 48), "FF0000");
    EXPECT_EQ(pixel(300, 150), "FFFFFF");
}

} // namespace

} // namespace kvx
