/*
 * Checks where an HTML5 page is written, how its name is derived from the movie's, and which
 * existing files an export would meet.
 */
#include "export/core/html5_single_paths.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

TEST(Html5SinglePaths, PageGoesIntoTheMovieFolder_WithOneSeparator)
{
    test::ScratchDir dir;
    const std::string out = dir.path().string();
    EXPECT_EQ(kvx::BuildHtml5TargetPath(out + "/", "/in/intro.swf"), out + "/intro/intro.html");
    // Asking for the path also creates the movie's folder; when that is impossible, as under
    // /proc, the result is an empty string.
    EXPECT_TRUE(fs::is_directory(dir / "intro"));
    EXPECT_EQ(kvx::BuildHtml5TargetPath(out, "/in/intro.swf"), out + "/intro/intro.html");
    EXPECT_EQ(kvx::BuildHtml5TargetPath("/proc/no-such", "/in/intro.swf"), "");
    // A name that only starts with a dot, like ".swf", has no extension to remove, and "a.b.swf"
    // loses just its last one.
    const std::pair<const char*, const char*> names[] = {
        {"/in/a5.fla5", "a5"}, {"/in/abcd", "abcd"}, {"/in/ab", "ab"}, {"/in/.swf", ".swf"}, {"/in/a.b.swf", "a.b"}};
    for (const auto& [movie, base] : names) EXPECT_EQ(kvx::Html5BaseName(movie), base) << movie;
}

TEST(Html5SinglePaths, ExistingFiles_ListThePageFirst)
{
    test::ScratchDir dir;
    const std::string page = (dir / "intro.html").string();
    EXPECT_TRUE(kvx::ExistingHtml5Files(page).empty());
    test::WriteFile(dir / "sprite.js", {1});
    // The page itself need not exist for the other file in its folder to be listed.
    EXPECT_EQ(kvx::ExistingHtml5Files(page), std::vector<std::string>{(dir / "sprite.js").string()});
    test::WriteFile(page, {1});
    EXPECT_EQ(kvx::ExistingHtml5Files(page), (std::vector<std::string>{page, (dir / "sprite.js").string()}));
}

} // namespace

} // namespace kvx
