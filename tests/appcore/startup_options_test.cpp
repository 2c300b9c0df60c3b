/*
 * Checks how CStartupOptions maps one choice onto three profile integers and back, and how the
 * first-run mark and the process-wide options record behave. The plain tests use their own
 * ProfileStore. The last one goes through the shared record and the application profile, so it has
 * to release the record when done.
 */
#include "appcore/app_profile.h"
#include "appcore/startup_options.h"

#include <gtest/gtest.h>

namespace kvx {

using Choice = CStartupOptions::Choice;

namespace {

TEST(StartupOptions, StoredValuesGiveTheChoice)
{
    struct Case {
        int lastFile, lastFolder, custom;
        Choice choice;
    };
    // The value that is 0 marks the choice. Where the first is 0 it wins, and the other two may be
    // -1 or 1.
    const Case cases[] = {
        {0, -1, -1, Choice::LastFile},
        {1, 0, -1, Choice::LastFolder},
        {2, 1, 0, Choice::CustomFolder},
        {0, 1, 1, Choice::LastFile},  // the defaults
    };
    for (const Case& c : cases) {
        kvx::ProfileStore profile;
        profile.SetInt("Options\\General", "Open Last Parsing File", c.lastFile);
        profile.SetInt("Options\\General", "Open Last Browsing Folder", c.lastFolder);
        profile.SetInt("Options\\General", "Open Custom Folder", c.custom);
        CStartupOptions options;
        options.Load(profile);
        EXPECT_EQ(options.GetChoice(), c.choice) << c.lastFile << "," << c.lastFolder << "," << c.custom;
    }
}

TEST(StartupOptions, EmptyProfile_ReadsAsTheFirstChoice)
{
    CStartupOptions options;
    // Both later values default to 1, which is not 0, so neither is taken for the selected one.
    options.Load(kvx::ProfileStore());
    EXPECT_EQ(options.GetChoice(), Choice::LastFile);
    EXPECT_EQ(options.openLastBrowsingFolder, 1);
    EXPECT_EQ(options.openCustomFolder, 1);
}

TEST(StartupOptions, SetChoiceAndSave_WriteTheOptionsPagesValues)
{
    struct Case {
        Choice choice;
        int lastFile, lastFolder, custom;
    };
    // The choice counts 0, 1, 2. The first value is that count, the second is one less, and the
    // third is two less but not below -1: LastFolder gives 1, 0, -1.
    const Case cases[] = {
        {Choice::LastFile, 0, -1, -1},
        {Choice::LastFolder, 1, 0, -1},
        {Choice::CustomFolder, 2, 1, 0},
    };
    for (const Case& c : cases) {
        CStartupOptions options;
        options.SetChoice(c.choice);
        options.customFolderPath = "/media/Movies ü";
        kvx::ProfileStore profile;
        options.Save(profile);
        // The default of 9 is not among the expected values, so a value that was not saved shows
        // up.
        EXPECT_EQ(profile.GetInt("Options\\General", "Open Last Parsing File", 9), c.lastFile);
        EXPECT_EQ(profile.GetInt("Options\\General", "Open Last Browsing Folder", 9), c.lastFolder);
        EXPECT_EQ(profile.GetInt("Options\\General", "Open Custom Folder", 9), c.custom);
        EXPECT_EQ(profile.GetString("Options\\General", "Open Custom folder Path"), "/media/Movies ü");
    }
}

TEST(FirstRun, IsTrueUntilMarkedDone)
{
    kvx::ProfileStore profile;
    EXPECT_TRUE(CheckFirstRun(profile, false));
    EXPECT_TRUE(CheckFirstRun(profile, false));
    // Marking still returns true, because the call reports the state before it sets the mark. The
    // next call is the first to return false.
    EXPECT_TRUE(CheckFirstRun(profile, true));
    EXPECT_FALSE(CheckFirstRun(profile, false));
    EXPECT_EQ(profile.GetInt("AppRun", "NoFirst-Run", 0), 1);
}

TEST(StartupOptions, ProcessWideRecord_IsSavedToTheApplicationProfile)
{
    GetStartupOptions().SetChoice(Choice::CustomFolder);
    GetStartupOptions().customFolderPath = "/srv/swf";
    // The release comes before the profile is saved, because that is how the changed record
    // reaches the profile. Saving first would write the file without it.
    ReleaseStartupOptions();
    ASSERT_TRUE(kvx::AppProfile().Save());
    // A new store read from the same path shows what is in the file, not what the application
    // profile holds in memory.
    const kvx::ProfileStore reread(kvx::AppProfile().Path());
    EXPECT_EQ(reread.GetInt("Options\\General", "Open Custom Folder", 1), 0);
    EXPECT_EQ(GetStartupOptions().customFolderPath, "/srv/swf");
    // The check above brought the record back, so it is released again and no live one is left to
    // later tests.
    ReleaseStartupOptions();
}

} // namespace

} // namespace kvx
