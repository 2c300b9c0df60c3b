/*
 * Checks DecideStartupAction, which picks what to open at startup from the first-run flag, the
 * stored options, the last loaded file and a test for existing folders. Its result names the
 * action and may ask the caller to clear a stored path that no longer leads anywhere. The folder
 * test is passed in, so no real directories are needed.
 */
#include "appcore/startup_choice.h"

#include <gtest/gtest.h>
#include <set>

namespace kvx {

namespace {

using Kind = StartupAction::Kind;

CStartupOptions Options(CStartupOptions::Choice choice, std::string customPath = {})
{
    CStartupOptions options;
    options.SetChoice(choice);
    options.customFolderPath = std::move(customPath);
    return options;
}

// Stands in for the file system: a folder exists when it is in the set. It compares exact strings,
// so "/work/" would not be found.
struct Folders {
    std::set<std::string> existing;
    bool operator()(const std::string& folder) const { return existing.count(folder) > 0; }
};

const Folders kDisk{{"/movies", "/work"}};

TEST(StartupChoice, FirstRun_OpensTheIntroWhateverIsStored)
{
    // Both the custom folder and the last file's folder exist, so the intro can only come from the
    // first-run flag.
    const StartupAction action = kvx::DecideStartupAction(
        true, Options(CStartupOptions::Choice::CustomFolder, "/movies"), "/work/a.swf", kDisk);
    EXPECT_EQ(action.kind, Kind::IntroMovie);
    EXPECT_FALSE(action.clearCustomFolder);
    EXPECT_FALSE(action.clearLastLoadFile);
}

TEST(StartupChoice, CustomFolder_SelectedWhenItExists_ElseForgottenForTheIntro)
{
    StartupAction action =
        kvx::DecideStartupAction(false, Options(CStartupOptions::Choice::CustomFolder, "/movies"), "", kDisk);
    EXPECT_EQ(action.kind, Kind::SelectFolder);
    EXPECT_EQ(action.folder, "/movies");

    // The last file's folder exists here, yet it is not used as a substitute. A missing custom
    // folder leads to the intro, and just the custom path is to be cleared.
    action = kvx::DecideStartupAction(false, Options(CStartupOptions::Choice::CustomFolder, "/gone"), "/work/a.swf",
                                      kDisk);
    EXPECT_EQ(action.kind, Kind::IntroMovie);
    EXPECT_TRUE(action.clearCustomFolder);
    EXPECT_FALSE(action.clearLastLoadFile);
}

TEST(StartupChoice, LastFile_SelectsItsFolderAndFile_LastFolderOnlyTheFolder)
{
    StartupAction action =
        kvx::DecideStartupAction(false, Options(CStartupOptions::Choice::LastFile), "/work/a.swf", kDisk);
    EXPECT_EQ(action.kind, Kind::SelectFolderAndFile);
    EXPECT_EQ(action.folder, "/work");
    EXPECT_EQ(action.file, "/work/a.swf");

    // The same stored file serves both choices. For the folder choice its parent directory is
    // enough.
    action = kvx::DecideStartupAction(false, Options(CStartupOptions::Choice::LastFolder), "/work/a.swf", kDisk);
    EXPECT_EQ(action.kind, Kind::SelectFolder);
    EXPECT_EQ(action.folder, "/work");
}

TEST(StartupChoice, LastFileMissingOrInADeletedFolder_OpensTheIntro)
{
    // With no file stored there is nothing to forget, so the clear flag stays false.
    StartupAction action = kvx::DecideStartupAction(false, Options(CStartupOptions::Choice::LastFile), "", kDisk);
    EXPECT_EQ(action.kind, Kind::IntroMovie);
    EXPECT_FALSE(action.clearLastLoadFile);

    action = kvx::DecideStartupAction(false, Options(CStartupOptions::Choice::LastFile), "/deleted/a.swf", kDisk);
    EXPECT_EQ(action.kind, Kind::IntroMovie);
    EXPECT_TRUE(action.clearLastLoadFile);

    // A bare file name has no folder that could be selected, so it is treated like one in a
    // deleted folder and cleared.
    action = kvx::DecideStartupAction(false, Options(CStartupOptions::Choice::LastFile), "a.swf", kDisk);
    EXPECT_EQ(action.kind, Kind::IntroMovie);
    EXPECT_TRUE(action.clearLastLoadFile);
}

} // namespace

} // namespace kvx
