/*
 * Checks the two ways script files get their names. SafeRelativePathFromClassName turns a dotted
 * class name into a relative path that cannot leave the folder it is joined to, and
 * ClassProjectEntry turns such a path into the form used in a project. UniqueScriptFileName
 * creates a new, empty-handed name in a given folder and reports an error when it cannot.
 */
#include "exportkit/class_paths.h"
#include "exportkit/script_file_names.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace kvx {

namespace {

namespace fs = std::filesystem;

TEST(ClassPaths, DottedNamesBecomePackageFolders)
{
    const std::pair<const char*, const char*> cases[] = {
        {"com.example.Main", "com/example/Main"},
        {"Main", "Main"},
        {"a.a", "a/a"},
    };
    for (const auto& [name, path] : cases) EXPECT_EQ(kvx::SafeRelativePathFromClassName(name), fs::path(path)) << name;
    EXPECT_EQ(kvx::ClassProjectEntry("com/example/Main"), ".\\com\\example\\Main");
    EXPECT_EQ(kvx::ClassProjectEntry("Main"), ".\\Main");
}

TEST(ClassPaths, HostileNamesStayInsideTheFolder)
{
    test::ScratchDir dir;
    const fs::path base = fs::weakly_canonical(dir.path());
    // The name with a zero byte needs its length of 5, or the string would end at the zero.
    // "a\x01" is a literal of its own because the hex escape would otherwise swallow the b that
    // follows.
    const std::string names[] = {
        "../../etc/x", "a..b", "/abs.C", "a\\b.C", std::string("a\0b.C", 5), "a\x01" "b.C", "..", ".", "", "a.",
        "...", std::string(300, 'x') + ".y",
    };
    for (const std::string& name : names) {
        const fs::path relative = kvx::SafeRelativePathFromClassName(name);
        // Joining an absolute path with operator/ would drop base altogether, so this is settled
        // before the join below.
        ASSERT_TRUE(relative.is_relative()) << name;
        for (const fs::path& part : relative) {
            const std::string text = part.string();
            EXPECT_TRUE(text != "." && text != ".." && !text.empty()) << name;
            // The length of 3 puts the zero byte into the searched set as well.
            EXPECT_EQ(text.find_first_of(std::string("/\\\0", 3)), std::string::npos) << name;
            EXPECT_LE(text.size(), 255u) << name;
        }
        const fs::path full = fs::weakly_canonical(base / relative);
        // Compares whole path components: base is a prefix only when the mismatch lies at its end.
        // A plain text comparison would take "/tmp/ab" for something below "/tmp/a".
        EXPECT_TRUE(std::mismatch(base.begin(), base.end(), full.begin(), full.end()).first == base.end())
            << name << " gives " << full;
    }
    // Splitting at the dots gives five pieces: empty, empty, "/", empty and "/etc/x". Empty pieces
    // become "_" and so does each slash, which leaves "_/_/_/_/_etc_x".
    EXPECT_EQ(kvx::SafeRelativePathFromClassName("../../etc/x"), fs::path("_/_/_/_/_etc_x"));
}

TEST(UniqueScriptFileName, ManyCallsGiveDistinctNewFiles)
{
    test::ScratchDir dir;
    // Only the first three letters of the given prefix reach the name, followed by one to four hex
    // digits.
    const std::regex pattern("fla[0-9A-F]{1,4}\\.as");
    std::set<std::string> names;
    for (int i = 0; i < 1000; ++i) {
        std::string error;
        const std::string path = kvx::UniqueScriptFileName(dir.path().string(), "fla_tmp_as_", &error);
        ASSERT_FALSE(path.empty()) << error;
        // The file already exists when the call returns, so the name is taken as far as later
        // calls are concerned.
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
        EXPECT_EQ(fs::path(path).parent_path(), dir.path());
        EXPECT_TRUE(std::regex_match(fs::path(path).filename().string(), pattern)) << path;
        names.insert(path);
    }
    EXPECT_EQ(names.size(), 1000u);
    EXPECT_TRUE(fs::path(kvx::UniqueScriptFileName(dir.path().string(), "xfl_tmp_as_")).filename().string().starts_with("xfl"));
}

TEST(UniqueScriptFileName, AFolderThatRefusesFilesGivesAnError)
{
    // Three kinds of refusal: a folder that takes no new files, one that does not exist, and a
    // path that is no folder.
    for (const char* folder : {"/proc", "/proc/korvex-no-such-folder", "/dev/null"}) {
        std::string error;
        EXPECT_EQ(kvx::UniqueScriptFileName(folder, "fla_tmp_as_", &error), "") << folder;
        EXPECT_NE(error, "") << folder;
    }
}

} // namespace

} // namespace kvx
