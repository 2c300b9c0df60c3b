/*
 * Runs the "abc" command of korvex-cli on movies and checks exit code, error output and listing.
 * WidgetBlock assembles a small ABC block, WriteAbcMovie wraps blocks into a compressed SWF in a
 * scratch folder, and the tests pass its path to the program. The expected exit codes are 0 for
 * success, 1 for input that is damaged or cannot be read, and 2 for wrong usage.
 */
#include "support/abc_asm.h"
#include "support/fixtures.h"
#include "support/output_lines.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::Lines;

// One class ui::Widget with a Vector.<int> field.
test::AbcAsm WidgetBlock()
{
    test::AbcAsm abc;
    // The order of these calls fixes the multiname numbers in the expected listing: Widget 1,
    // Vector 2, int 3, the Vector.<int> type 4 and items 5.
    const uint32_t widget = abc.QName("ui", "Widget");
    const uint32_t base = abc.QName("__AS3__.vec", "Vector");
    const uint32_t vector = abc.TypeName(base, abc.QName("", "int"));
    // One method serves as instance, class and script initializer, which is why the listing counts
    // one method and one body.
    const uint32_t init = abc.AddMethod({});
    abc.AddClass({.name = widget,
                  .instanceInit = init,
                  .instanceTraits = {test::AbcTrait::Slot(abc.QName("", "items"), vector)},
                  .classInit = init});
    abc.AddScript(init, {test::AbcTrait::Class(widget, 0)});
    abc.AddBody({.method = init, .code = {0x47}});
    return abc;
}

// DoABC2 tags (82) come before the DoABC tag (72), so the plain block gets the last "abc" number.
// An empty `doAbcBody` writes no such tag.
std::string WriteAbcMovie(const test::ScratchDir& dir, const std::vector<std::vector<uint8_t>>& doAbc2Bodies,
                       const std::vector<uint8_t>& doAbcBody)
{
    test::SwfFixtureBuilder movie;
    for (const auto& body : doAbc2Bodies) movie.Tag(82, body, true);
    if (!doAbcBody.empty()) movie.Tag(72, doAbcBody, true);
    movie.ShowFrame().End();
    const std::string path = (dir / "abc.swf").string();
    test::WriteFile(path, movie.Cws());
    return path;
}

TEST(KorvexCliAbc, PrintsCountsMultinamesAndClassesOfEachBlock)
{
    test::AbcAsm plain;
    plain.QName("", "trace");
    test::ScratchDir dir;
    const std::string path = WriteAbcMovie(dir, {WidgetBlock().BuildDoAbc2(1, "frame1")}, plain.Build());

    const auto r = test::RunCommand(KORVEX_CLI, {"abc", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = Lines(r.out);
    // One header and eight lines for the first block, then one header and three lines for the
    // second: 9 + 4 = 13.
    ASSERT_EQ(lines.size(), 13u) << r.out;
    EXPECT_EQ(lines[0].substr(0, 14), "abc 1: DoABC2 ");
    EXPECT_NE(lines[0].find(", version 46.16, Flex application no"), std::string::npos) << lines[0];
    const std::vector<std::string> firstBlock(lines.begin() + 1, lines.begin() + 9);
    // The pool counts include the reserved entry 0: five multinames print as 6, and an empty int
    // pool prints as 1.
    const std::vector<std::string> expected = {
        "pool: int 1, uint 1, double 1, string 8, namespace 4, namespace set 1, multiname 6",
        "tables: method 1, metadata 0, class 1, script 1, method body 1",
        "multiname 1: ui::Widget",
        "multiname 2: __AS3__.vec::Vector",
        "multiname 3: int",
        "multiname 4: __AS3__.vec::Vector.<int>",
        "multiname 5: items",
        "class 0: ui::Widget",
    };
    EXPECT_EQ(firstBlock, expected);
    EXPECT_EQ(lines[9].substr(0, 13), "abc 2: DoABC ");
    EXPECT_EQ(lines[12], "multiname 1: trace");
}

TEST(KorvexCliAbc, TruncatedBlockGivesOneErrorLineAndTheRestStillPrints)
{
    // Method bodies end an ABC block, so dropping three bytes damages body 0 and leaves the class
    // tables before it whole.
    auto cut = WidgetBlock().BuildDoAbc2();
    cut.resize(cut.size() - 3);
    test::ScratchDir dir;
    const std::string path = WriteAbcMovie(dir, {cut, cut, WidgetBlock().BuildDoAbc2()}, {});

    const auto r = test::RunCommand(KORVEX_CLI, {"abc", path});
    EXPECT_EQ(r.exitCode, 1);
    // Two blocks are cut, yet one error line is expected, and it names the first of them.
    const auto errors = Lines(r.err);
    ASSERT_EQ(errors.size(), 1u) << r.err;
    EXPECT_EQ(errors[0].rfind("korvex-cli: " + path + ": abc 1: ABC block truncated in method body 0", 0), 0u)
        << errors[0];
    const auto lines = Lines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "class 0: ui::Widget");
    // Counts the header lines: the damaged blocks still print theirs, so three are expected.
    size_t blocks = 0;
    for (const std::string& line : lines) blocks += line.rfind("abc ", 0) == 0;
    EXPECT_EQ(blocks, 3u);
}

TEST(KorvexCliAbc, RealMovieListsItsClasses)
{
    const auto r = test::RunCommand(KORVEX_CLI, {"abc", (test::FixturesDir() / "swf" / "clappr__Player.swf").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The line breaks on both sides make this match a whole line, not part of a longer name.
    EXPECT_NE(r.out.find("\nclass 1: io.clappr::Player\n"), std::string::npos);
}

TEST(KorvexCliAbc, UsageAndUnreadableInput)
{
    // No file and two files are usage errors; the third command is well formed and fails on
    // reading.
    const auto runs = test::RunBatch(KORVEX_CLI, {{"abc"}, {"abc", "a", "b"}, {"abc", "/nonexistent/movie.swf"}});
    EXPECT_EQ(runs[0].exitCode, 2);
    EXPECT_EQ(runs[1].exitCode, 2);
    const auto& missing = runs[2];
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(Lines(missing.err).size(), 1u);
}

} // namespace

} // namespace kvx
