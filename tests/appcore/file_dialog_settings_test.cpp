/*
 * Checks that a dialog's filter and folder are kept in the profile under the dialog's name, and
 * that filter strings lose their end marker. A file path is stored as its folder, and loading
 * looks at the disk again, so the result depends on both the profile and the current file system.
 */
#include "appcore/file_dialog_settings.h"
#include "support/fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(FileDialogSettings, RemembersFilterAndFolder_UntilTheFolderIsGone)
{
    test::ScratchDir dir;
    const std::filesystem::path folder = dir / "F";
    std::filesystem::create_directory(folder);
    kvx::ProfileStore profile;
    EXPECT_EQ(kvx::LoadFileDialogSettings(profile, "Export FLA").filterIndex, 0);

    kvx::StoreFileDialogSettings(profile, "Export FLA", 1, (folder / "movie.fla").string());
    EXPECT_EQ(profile.GetString("File Dialogs\\Export FLA", "Last Path"), folder.string());
    kvx::FileDialogSettings settings = kvx::LoadFileDialogSettings(profile, "Export FLA");
    EXPECT_EQ(settings.filterIndex, 1);
    EXPECT_EQ(settings.lastPath, folder.string());
    EXPECT_TRUE(kvx::LoadFileDialogSettings(profile, "Other").lastPath.empty());

    kvx::StoreFileDialogSettings(profile, "Export FLA", 2, "");
    EXPECT_EQ(kvx::LoadFileDialogSettings(profile, "Export FLA").lastPath, folder.string()) << "no file, no folder";
    // The profile still names the folder, but loading returns an empty path once it is gone, while
    // filter index 2 survives.
    std::filesystem::remove(folder);
    settings = kvx::LoadFileDialogSettings(profile, "Export FLA");
    EXPECT_EQ(settings.filterIndex, 2);
    EXPECT_TRUE(settings.lastPath.empty());
}

TEST(FileDialogSettings, FiltersLoseTheirClosingBars)
{
    EXPECT_EQ(kvx::FilterWithoutEnd("Flash Document (*.fla)|*.fla||"), "Flash Document (*.fla)|*.fla");
    // The text ends at the first double bar, so whatever follows goes too.
    EXPECT_EQ(kvx::FilterWithoutEnd("Movies|*.swf;*.exe|All|*||junk"), "Movies|*.swf;*.exe|All|*");
    EXPECT_EQ(kvx::FilterWithoutEnd("All|*"), "All|*");
    EXPECT_EQ(kvx::FilterWithoutEnd("All|*|"), "All|*");
}

} // namespace

} // namespace kvx
