/*
 * Tests the string id scanner in two stages. Small source snippets with known answers come first
 * and pin down which ids the scan must find, which it must leave out and what it lists as
 * undecided. The same scan then runs over the program's own source tree, and each id it reports is
 * looked up in the English string table. Both stages pass their text through CodeOnly before the
 * scan, so the snippets exercise the same path as the real files.
 */
#include "string_id_scan.h"

#include "appcore/string_table.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// The name given here comes back in the scan's messages, so the undecided test below expects its
// entry to start with "snippet.cpp: ".
std::vector<test::CodeFile> Snippet(const char* code) { return {{"snippet.cpp", test::CodeOnly(code)}}; }

// Sorting makes the comparison independent of the order in which the scan meets the ids.
// Duplicates stay, so an id reported twice fails a case that lists it once, and the expected lists
// must be in ascending order.
std::vector<unsigned> IdsOf(const test::StringIdScan& scan)
{
    std::vector<unsigned> ids;
    for (const test::StringIdUse& use : scan.uses) ids.push_back(use.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST(StringIdScan, FindsTheIdsWhereverTheCodeKeepsThem)
{
    const struct {
        const char* code;
        std::vector<unsigned> ids;
    } cases[] = {
        {"void F() { LoadLangText(62118); }", {62118}},
        {"constexpr unsigned kAsk = 50006;  // \"LoadLangText(1)\"\n"
         "int F() { return MessageBoxFormatId(wxOK, kAsk, {}); }",
         {50006}},
        {"constexpr unsigned kNames[] = {62004, 62005};\nvoid F(int i) { LangString(kNames[i]); }", {62004, 62005}},
        {"void F(bool a) { LoadLangText(a ? kLeft : 62157); }\nconstexpr unsigned kLeft = 62154;", {62154, 62157}},
        // A column of a table, nested or not, and of a struct made on the spot.
        {"struct Row { const char* text; unsigned captionId; };\n"
         "constexpr Row kRows[] = {{\"a, b\", 7}, {\"c\", kOther}};\nconstexpr unsigned kOther = 8;\n"
         "void F() { for (const Row& row : kRows) LoadLangText(row.captionId); }",
         {7, 8}},
        {"struct Column { unsigned stringId; int width; };\n"
         "const std::vector<Column> kColumns[] = {{{62120, 100}, {62121, 50}}, {{62126, 50}}};\n"
         "void F(const Column& column) { LoadLangString(header, column.stringId); }",
         {62120, 62121, 62126}},
        {"struct Question { unsigned stringId = 0; std::string path; };\n"
         "Question Q(bool a) { return a ? Question{46, {}} : Question{159, path}; }\n"
         "void F() { MessageBoxFormatId(wxOK, Q(true).stringId, {}); }",
         {46, 159}},
        // Kept in a variable, returned by a function.
        {"unsigned Refusal(int n)\n{\n    if (n == 0) return 62105;\n    return n > 1 ? kTwo : 0;\n}\n"
         "constexpr unsigned kTwo = 62106;\n"
         "void F(int n) { if (const unsigned refusal = Refusal(n)) LangString(refusal); }",
         {62105, 62106}},
        // Passed on through a function's or a lambda's parameter.
        {"void Offer(int style, unsigned caption) { LoadLangText(caption); }\nvoid G() { Offer(0, 24); }", {24}},
        {"void G() { const auto add = [&](int command, unsigned textId) { LoadLangText(textId); };\n"
         "add(1, 35); add(2, 36); }",
         {35, 36}},
        // 0 in a column is a row without a text, never a string.
        {"struct Row { unsigned label; };\nconstexpr Row kRows[] = {{0}, {35}};\n"
         "void F(const Row& row) { if (row.label) LoadLangText(row.label); }",
         {35}},
        // Declarations and comments are no uses.
        {"wxString LoadLangText(unsigned id);\nstd::u16string Host::LoadString(unsigned) { return {}; }\n"
         "/* LoadLangText(3) */",
         {}},
    };
    // A failed case prints its snippet and the loop goes on, so one run shows each case that
    // breaks.
    for (const auto& c : cases) EXPECT_EQ(IdsOf(test::ScanStringIds(Snippet(c.code))), c.ids) << c.code;

    // The id comes from a call on a window, so no number can be read from the source: the argument
    // must turn up as text and add no use.
    const test::StringIdScan runTime = test::ScanStringIds(Snippet("void F(wxWindow* w) { LoadLangText(w->GetId()); }"));
    EXPECT_TRUE(runTime.uses.empty());
    EXPECT_EQ(runTime.undecided, std::vector<std::string>{"snippet.cpp: w->GetId()"});
}

// The program's sources, without the tests and build trees.
std::vector<test::CodeFile> ProgramSources()
{
    const fs::path root = KORVEX_SOURCE_DIR;
    std::vector<test::CodeFile> files;
    // The iterator is advanced by hand because the loop needs it to stop the descent into a
    // directory. The root's own name is not tested, so a checkout in a folder called "build" still
    // gets read.
    for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry) {
        const std::string name = entry->path().filename().string();
        if (entry->is_directory() && (name.starts_with(".") || name.starts_with("build") || name == "tests")) {
            // Without this, continue would skip only the directory's own entry and the files below
            // it would still be visited.
            entry.disable_recursion_pending();
            continue;
        }
        const fs::path extension = entry->path().extension();
        if (!entry->is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream in(entry->path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The path relative to the root is what a failure message shows as the place of use.
        files.push_back({fs::relative(entry->path(), root).string(), test::CodeOnly(text.str())});
    }
    return files;
}

TEST(StringIdsUsed, EveryIdTheProgramLoadsIsInTheStringTable)
{
    const test::StringIdScan scan = test::ScanStringIds(ProgramSources());
    // The scan reads the program: far more than a handful of ids.
    EXPECT_GT(scan.uses.size(), 150u);
    // EXPECT_TRUE does not stop at the first missing string, so one run names them all, once per
    // use.
    for (const test::StringIdUse& use : scan.uses)
        EXPECT_TRUE(kvx::EnglishString(use.id)) << "string " << use.id << " is not in resources/strings.txt ("
                                                << use.where << ")";
}

} // namespace

} // namespace kvx
