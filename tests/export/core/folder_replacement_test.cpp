/*
 * Replaces a project folder through a callback that once succeeds and once fails, and checks that
 * exactly one of the old and new contents remains. The folder also holds a link to a directory
 * outside it, whose file must survive the removal of the old project.
 */
#include "export/core/folder_replacement.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

TEST(ReplaceFolderSafely, OldProjectGoesOnlyWhenTheNewOneIsComplete)
{
    for (const bool succeeds : {true, false}) {
        test::ScratchDir dir;
        const fs::path project = dir / "~clip";
        fs::create_directories(project / "src");
        test::WriteFile(project / "src" / "Old.mxml", {'O', 'L', 'D'});
        fs::create_directories(dir / "outside");
        test::WriteFile(dir / "outside" / "keep", {1});
        fs::create_directory_symlink(dir / "outside", project / "link");

        // The callback writes to the project's own path, so the old content must be out of the way
        // before it runs and come back when it returns false.
        const bool replaced = kvx::ReplaceFolderSafely(project.string(), [&] {
            fs::create_directories(project / "src");
            test::WriteFile(project / "src" / "New.mxml", {'N'});
            return succeeds;
        });
        EXPECT_EQ(replaced, succeeds);
        EXPECT_EQ(fs::exists(project / "src" / "Old.mxml"), !succeeds) << succeeds;
        EXPECT_EQ(fs::exists(project / "src" / "New.mxml"), succeeds) << succeeds;
        EXPECT_TRUE(fs::exists(dir / "outside" / "keep")) << "links are not followed";
        size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++entries;
        // The two entries are "~clip" and "outside".
        EXPECT_EQ(entries, 2u) << "nothing set aside is left";
    }
}

} // namespace

} // namespace kvx
