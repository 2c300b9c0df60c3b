#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace {

TEST(KorvexCliExportHtml5, WritesThePageAndPlayerAndPrintsTheSummary)
{
    const test::ScratchDir dir;
    const std::string movie = (dir / "rect.swf").string();
    test::WriteFile(movie, test::kit::OneRectangle());
    const auto page = dir / "h" / "rect.html";
    const auto run = test::RunCommand(KORVEX_CLI, {"export-movie", "html5", movie, page.string(), "--progress"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "{    \"height\" : 400,    \"notsupport\" : \"\",    \"width\" : 550 } ");
    EXPECT_NE(run.err.find("progress 2 0"), std::string::npos) << run.err;
    ASSERT_TRUE(std::filesystem::exists(page));
    EXPECT_EQ(test::ReadText(page.parent_path() / "sprite.js"),
              test::ReadText(test::RepoFixturesDir() / "../../resources/sprite.js"));

    // A movie cut short: "0", status 1, no page.
    const std::string cut = (dir / "cut.swf").string();
    test::kit::Movie bytes = test::kit::OneRectangle();
    bytes.resize(6);
    test::WriteFile(cut, bytes);
    const auto failed = test::RunCommand(KORVEX_CLI, {"export-movie", "html5", cut, (dir / "c" / "cut.html").string()});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, "0");
    EXPECT_FALSE(std::filesystem::exists(dir / "c" / "cut.html"));
}

} // namespace
