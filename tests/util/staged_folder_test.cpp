/*
 * Checks that a folder built under a temporary path replaces its target only on Commit. Each test
 * lists the parent folder as well as the target, because a leftover staging folder would show up
 * beside it.
 */
#include "util/staged_folder.h"

#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// Directory iteration has no defined order, so the names are sorted before they are compared with
// a literal list.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(StagedFolder, TakesTheTargetsPlaceOnlyWhenCommitted)
{
    test::ScratchDir dir;
    const fs::path target = dir / "doc";
    fs::create_directories(target / "inner");
    test::WriteFile(target / "inner/old.txt", {'o'});
    {
        // The destructor runs at the end of this block without a Commit, so the staged file must
        // vanish and the target keep its old content.
        StagedFolder abandoned(target.string());
        ASSERT_FALSE(abandoned.Path().empty());
        test::WriteFile(fs::path(abandoned.Path()) / "new.txt", {'n'});
    }
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"doc"}) << "an abandoned folder is removed";
    EXPECT_EQ(Names(target), std::vector<std::string>{"inner"});

    // The first pass replaces an existing folder, the second creates one where none is. The
    // trailing slash must not change which folder is meant.
    for (const bool existed : {true, false}) {
        if (!existed) fs::remove_all(target);
        StagedFolder staged(target.string() + "/");
        test::WriteFile(fs::path(staged.Path()) / "new.txt", {'n'});
        ASSERT_TRUE(staged.Commit());
        EXPECT_EQ(Names(target), std::vector<std::string>{"new.txt"}) << "the old folder is replaced whole";
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"doc"}) << "nothing left beside it";
    }
}

TEST(StagedFolder, AFileOrALinkInTheWayIsKept)
{
    test::ScratchDir dir;
    const fs::path file = dir / "file";
    test::WriteFile(file, {'f'});
    const fs::path link = dir / "link";
    fs::create_directory(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", link);
    for (const fs::path& inTheWay : {file, link}) {
        StagedFolder staged(inTheWay.string());
        EXPECT_FALSE(staged.Commit()) << inTheWay;
    }
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"elsewhere", "file", "link"}));
    EXPECT_EQ(test::ReadText(file), "f");
    // No folder can be created below a file in /proc, and an empty Path reports that failure.
    EXPECT_TRUE(StagedFolder("/proc/version/doc").Path().empty());
}

} // namespace

} // namespace kvx
