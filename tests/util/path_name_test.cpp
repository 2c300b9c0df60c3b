#include "util/limits.h"
#include "util/path_name.h"

#include <gtest/gtest.h>

namespace {

TEST(SafePathComponent, Table)
{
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
    const std::string cut = kvx::SafeFileName(std::string(300, 'a'), "flv");
    EXPECT_EQ(cut, std::string(251, 'a') + ".flv");
}

TEST(PathStaysInside, Table)
{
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
