/*
 * Checks how untrusted names become single path components and how a candidate path is judged to
 * lie within a folder. The name tests work on strings alone, with 255 bytes as the default longest
 * component. The containment tests run first on paths as text, then on a scratch tree with
 * symbolic links, where a second implementation built on std::filesystem supplies the expected
 * answers. The last test covers the scoped override of a limit.
 */
#include "support/fixtures.h"
#include "util/limits.h"
#include "util/path_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kvx {

namespace {

TEST(SafePathComponent, Table)
{
    // The literal after \x01 is split because b is a hex digit and would join the escape; the
    // embedded NUL needs the explicit length 3, or the string would end at "a".
    const std::pair<std::string, std::string> cases[] = {
        {"../../x", ".._.._x"},
        {"a/b", "a_b"},
        {"..", "__"},
        {".", "_"},
        {"", "_"},
        {"a\x01" "b", "a_b"},
        {std::string("a\0b", 3), "a_b"},
        {"Main.as", "Main.as"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(kvx::SafePathComponent(in), out) << in;
}

TEST(SafePathComponent, CutsLongNamesAtACharacterBoundary)
{
    EXPECT_EQ(kvx::SafePathComponent(std::string(300, 'a')), std::string(255, 'a'));
    std::string euros;
    for (int i = 0; i < 100; ++i) euros += "\xE2\x82\xAC";  // 300 bytes
    // Each euro sign takes three bytes, so 255 bytes hold exactly 85 of them and the last one
    // starts at byte 252.
    const std::string cut = kvx::SafePathComponent(euros);
    EXPECT_EQ(cut.size(), 255u);
    EXPECT_EQ(cut.substr(252), "\xE2\x82\xAC");
    // Room left for an extension.
    EXPECT_EQ(kvx::SafePathComponent(euros, 253).size(), 252u);
    EXPECT_EQ(kvx::SafePathComponent(std::string(300, 'a'), 252).size(), 252u);
}

TEST(SafeFileName, KeepsTheExtensionWithin255Bytes)
{
    EXPECT_EQ(kvx::SafeFileName("../x", "png"), ".._x.png");
    EXPECT_EQ(kvx::SafeFileName("", "wav"), "_.wav");
    EXPECT_EQ(kvx::SafeFileName("a", "b/c"), "a.b_c");
    // The dot and "flv" take 4 of the 255 bytes, which leaves 251 for the stem.
    const std::string cut = kvx::SafeFileName(std::string(300, 'a'), "flv");
    EXPECT_EQ(cut, std::string(251, 'a') + ".flv");
}

TEST(PathStaysInside, Table)
{
    // "/out2/x" begins with the text "/out" but not with that component, so a plain prefix
    // comparison would get it wrong. The folder itself counts as inside.
    const std::pair<std::string, bool> cases[] = {
        {"/out/a/b.as", true},
        {"/out/a/../b.as", true},
        {"/out/../etc/passwd", false},
        {"/out2/x", false},
        {"/etc", false},
        {"/out", true},
    };
    for (const auto& [candidate, inside] : cases) EXPECT_EQ(kvx::PathStaysInside("/out", candidate), inside) << candidate;
    EXPECT_TRUE(kvx::PathStaysInside("/out/", "/out/" + kvx::SafePathComponent("../../x")));
}

// On disk, links followed where they exist: the same answers as comparing
// std::filesystem::weakly_canonical of both paths component by component.
TEST(PathStaysInside, FollowsLinksAsWeaklyCanonicalDoes)
{
    namespace fs = std::filesystem;
    test::ScratchDir dir;
    const fs::path out = dir / "out";
    fs::create_directories(out / "sub");
    fs::create_directories(dir / "elsewhere/deep");
    // A relative link target is resolved from the folder holding the link, so this one leaves
    // "out", while "inner" stays within it.
    fs::create_directory_symlink("../elsewhere/deep", out / "linked");
    fs::create_directory_symlink("sub", out / "inner");
    fs::create_directory_symlink("../missing", out / "dangling");
    std::ofstream(out / "file") << "x";
    auto expected = [](const fs::path& folder, const fs::path& candidate) {
        const fs::path base = fs::weakly_canonical(fs::absolute(folder));
        const fs::path full = fs::weakly_canonical(fs::absolute(candidate));
        auto f = full.begin();
        for (const fs::path& part : base) {
            // A folder written with a trailing slash can end in an empty component, which has no
            // counterpart in the candidate.
            if (part.empty()) continue;
            if (f == full.end() || part != *f++) return false;
        }
        return true;
    };
    const char* const candidates[] = {
        "a.as",          "sub/a.as",        "sub/new/deeper/a.as", "inner/a.as",  "inner/../a.as",
        "linked/a.as",   "linked/../a.as",  "linked/../../out/a",  "dangling/a",  "file/a.as",
        "new/../../x",   "sub/../../out/b", "./sub/./a.as",        "",            "sub/",
        "new/../sub/..", "..",              "../out",              "../outside",  "linked",
    };
    for (const fs::path& folder : {out, fs::path(out.string() + "/"), out / "sub/.."}) {
        for (const char* candidate : candidates) {
            SCOPED_TRACE(folder.string() + " + " + candidate);
            EXPECT_EQ(kvx::PathStaysInside(folder, out / candidate), expected(folder, out / candidate));
        }
    }
    EXPECT_FALSE(kvx::PathStaysInside(out, out / "linked/a.as"));
    EXPECT_TRUE(kvx::PathStaysInside(out, out / "inner/a.as"));
}

TEST(Limits, ScopedLimitRestoresTheCap)
{
    const auto before = kvx::GetLimits().spriteNesting.load();
    {
        kvx::ScopedLimit<int> lower(kvx::GetLimits().spriteNesting, 3);
        EXPECT_EQ(kvx::GetLimits().spriteNesting.load(), 3);
    }
    EXPECT_EQ(kvx::GetLimits().spriteNesting.load(), before);
}

} // namespace

} // namespace kvx
