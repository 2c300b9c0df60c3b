/*
 * Checks the path rules: which names and paths are valid, how a path splits into folder and name,
 * and how bracketed numbers are removed and assigned. Apart from numbering and the application
 * folder, the rules are tested on text alone. Numbering looks at the disk, so its test creates
 * files step by step, and each step depends on those before it.
 */
#include "appcore/app_folders.h"
#include "appcore/paths.h"
#include "support/fixtures.h"
#include "support/user_folders.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace kvx {

namespace fs = std::filesystem;

namespace {

TEST(PathRules, FileNamesStayValidOnWindowsToo)
{
    struct Case {
        std::string name;
        bool valid;
    };
    // The length 3 is needed for the embedded NUL: without it the string would end at "a", a valid
    // name. Three dots are an ordinary name; only one or two are refused.
    const Case cases[] = {
        {"movie.swf", true}, {"...", true},        {"é 🎬.swf", true},       {"", false},
        {".", false},        {"..", false},        {"a:b", false},           {"a*", false},
        {"a\\b", false},     {"a/b", false},       {"a?", false},            {"a\"b", false},
        {"a<b", false},      {"a>b", false},       {"a|b", false},           {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(kvx::IsValidFileName(c.name), c.valid) << c.name;
}

TEST(PathRules, PathsAreAbsoluteWithoutControlCharacters)
{
    struct Case {
        std::string path;
        bool valid;
    };
    // Bytes that are not UTF-8 are accepted and doubled slashes too, while 0x7F counts as a
    // control character.
    const Case cases[] = {
        {"/a/b", true},  {"/", true},          {"/a//b", true},   {"/\xFF\xFE", true},
        {"a/b", false},  {"", false},          {"/a\tb", false},  {"/a\x7F", false},
        {"ab", false},   {std::string("/a\0b", 4), false},
    };
    for (const Case& c : cases) EXPECT_EQ(kvx::IsValidPath(c.path), c.valid) << c.path;
}

TEST(PathRules, FolderAndFileNameOfAPath)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // The two functions treat a trailing slash differently: /a/b/ gives the folder /a/b but the
    // name b/. The root keeps its slash as a folder.
    const Case cases[] = {
        {"/a/b.swf", "/a", "b.swf"}, {"/b.swf", "/", "b.swf"}, {"b.swf", "", "b.swf"},
        {"/a/b/", "/a/b", "b/"},     {"/", "/", "/"},          {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kvx::GetFolderFromPath(c.path), c.folder) << c.path;
        EXPECT_EQ(kvx::GetFileNameFromPath(c.path), c.name) << c.path;
    }
}

TEST(PathRules, StripNumberSuffix_RemovesOnlyABracketedNumber)
{
    struct Case {
        const char* path;
        const char* stripped;
    };
    // The brackets must hold digits only and stand at the end of the last path part or just before
    // its extension. Brackets in a folder name are left alone.
    const Case cases[] = {
        {"x/clip[3].swf", "x/clip.swf"},   {"/x/clip[12]", "/x/clip"},     {"x/clip[].swf", "x/clip[].swf"},
        {"x/clip[a].swf", "x/clip[a].swf"}, {"x/clip[-1].swf", "x/clip[-1].swf"},
        {"[3].swf", "[3].swf"},             // too short
        {"x[1].y/clip", "x[1].y/clip"},     // the dot is no extension
        {"/a/b[1]/c.swf", "/a/b[1]/c.swf"}, {"/a/b[1/2].swf", "/a/b[1/2].swf"},
    };
    for (const Case& c : cases) EXPECT_EQ(kvx::StripNumberSuffix(c.path), c.stripped) << c.path;
}

TEST(PathRules, MakeNumberedName_TakesTheFirstFreeNumber)
{
    test::ScratchDir dir;
    const std::string clip = (dir / "clip.swf").string();
    EXPECT_EQ(kvx::MakeNumberedName(clip), clip) << "a free name stays";
    // The temporary stream closes at the end of the statement, so the file exists when the next
    // name is asked for.
    std::ofstream(dir / "clip.swf") << "x";
    EXPECT_EQ(kvx::MakeNumberedName(clip), (dir / "clip[1].swf").string());
    std::ofstream(dir / "clip[1].swf") << "x";
    EXPECT_EQ(kvx::MakeNumberedName(clip), (dir / "clip[2].swf").string());
    // The old number is replaced, not added to: clip[1].swf leads to clip[2].swf, never to
    // clip[1][1].swf.
    EXPECT_EQ(kvx::MakeNumberedName((dir / "clip[1].swf").string()), (dir / "clip[2].swf").string());
    // A check that follows links would report this name as free, because the target does not
    // exist.
    fs::create_symlink(dir / "gone", dir / "clip[2].swf");
    EXPECT_EQ(kvx::MakeNumberedName(clip), (dir / "clip[3].swf").string()) << "a dangling link takes its name";
}

TEST(PathRules, ApplicationFolderIsTheDataFolder)
{
    test::ScratchDir dir;
    // The variable points the data folder at the scratch folder, so the test does not depend on
    // the user's own folders.
    test::ScopedEnv data("KORVEX_DATA_DIR", dir.path().string());
    EXPECT_EQ(kvx::GetApplicationFolder(), dir.path().string());
    EXPECT_EQ(kvx::GetApplicationFolder(), kvx::DataFolder());
}

} // namespace

} // namespace kvx
