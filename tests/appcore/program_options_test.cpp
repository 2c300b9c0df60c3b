/*
 * Checks how CProgramOptions turns raw profile values into fields and back. Each test fills a
 * ProfileStore, builds the options from it, compares the fields and then saves to see what text or
 * number is written. Loading is where bad values are replaced, so Save is expected to write the
 * repaired value and not the one first stored. Reads after a save often pass a default that
 * differs from the expected value, so a key that was not written makes the test fail.
 */
#include "appcore/program_options.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(ProgramOptions, DefaultSwfVersion_IsClampedTo6Through10)
{
    struct Case {
        // An empty optional leaves the key out of the profile, so that row tests the default of 8
        // and not a stored value.
        std::optional<int> stored;
        int loaded;
    };
    // A stored -1 loads as 10 and not as 6, so a plain signed clamp to 6 through 10 would fail
    // that row.
    const Case cases[] = {{11, 10}, {5, 6}, {std::nullopt, 8}, {-1, 10}, {7, 7}};
    for (const Case& c : cases) {
        kvx::ProfileStore profile;
        if (c.stored) profile.SetInt("Options", "Default SWF Version", *c.stored);
        CProgramOptions options(profile);
        EXPECT_EQ(options.defaultSwfVersion, c.loaded);
        options.Save(profile);
        EXPECT_EQ(profile.GetInt("Options", "Default SWF Version", 0), c.loaded);
    }
}

TEST(ProgramOptions, FirstLoad_GivesTheClassPathDotOnce)
{
    kvx::ProfileStore profile;
    CProgramOptions first(profile);
    EXPECT_EQ(first.classPath, std::vector<std::string>{"."});
    // Constructing the options already wrote First Run as 0, before any Save. The default of 1
    // given here would show if it had not.
    EXPECT_EQ(profile.GetInt("Options", "First Run", 1), 0);
    first.Save(profile);
    EXPECT_EQ(profile.GetString("Options", "Class Path"), ".\n");

    // With First Run now 0, an emptied class path has to stay empty. Adding the dot on each load
    // would bring back an entry the user removed.
    profile.SetString("Options", "Class Path", "");
    CProgramOptions later(profile);
    EXPECT_TRUE(later.classPath.empty());
}

TEST(ProgramOptions, PathLists_DropEmptyPiecesAndEndEachEntryWithLf)
{
    kvx::ProfileStore profile;
    // The doubled line feed makes an empty piece between a and b, and the last entry lacks its
    // line feed. The Library Path below ends with one, which must not yield a third, empty entry.
    profile.SetString("Options", "Class Path", "a\n\nb");
    profile.SetString("Options", "Library Path", "/lib one\n/lib two\n");
    CProgramOptions options(profile);
    EXPECT_EQ(options.classPath, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(options.libraryPath, (std::vector<std::string>{"/lib one", "/lib two"}));
    EXPECT_TRUE(options.sourcePath.empty());
    options.Save(profile);
    EXPECT_EQ(profile.GetString("Options", "Class Path"), "a\nb\n");
    // The default "x" tells a Source Path saved as empty text from one that was not saved at all.
    EXPECT_EQ(profile.GetString("Options", "Source Path", "x"), "");
}

TEST(ProgramOptions, PreviewOrder_AcceptsOnlyFourDistinctNumbers)
{
    // A text that fails in one place is dropped as a whole for 0 1 2 3: a repeated number, too few
    // or too many, a 4, or a letter.
    const std::pair<const char*, std::array<int, 4>> cases[] = {
        {"3 2 1 0", {3, 2, 1, 0}}, {"0 0 1 2", {0, 1, 2, 3}}, {"1 2 3", {0, 1, 2, 3}},
        {"0 1 2 4", {0, 1, 2, 3}}, {"", {0, 1, 2, 3}},        {"2 x 1 0", {0, 1, 2, 3}},
        {"1 0 3 2 0", {0, 1, 2, 3}},
    };
    for (const auto& [text, order] : cases) {
        kvx::ProfileStore profile;
        profile.SetString("Options\\Preview", "Order", text);
        CProgramOptions options(profile);
        EXPECT_EQ(options.previewOrder, order) << '"' << text << '"';
    }
    kvx::ProfileStore profile;
    profile.SetString("Options\\Preview", "Order", "3 2 1 0");
    CProgramOptions(profile).Save(profile);
    EXPECT_EQ(profile.GetString("Options\\Preview", "Order"), "3 2 1 0");
}

TEST(ProgramOptions, LoadAndSave_KeepEveryStoredValue)
{
    kvx::ProfileStore profile;
    profile.SetInt("Options", "Show Context Sensitive Tips", 0);
    // The key is matched letter for letter as spelled here, and it feeds autoListMembers. Changing
    // the spelling on one side would lose the stored setting.
    profile.SetInt("Options", "Auto Lise Members", 0);
    profile.SetInt("Options", "Omit Trace", 1);
    profile.SetString("Options", "Flex SDK Path", "/opt/flex sdk");
    profile.SetString("Options", "External Library Path", "x.swc\n");
    CProgramOptions options(profile);
    EXPECT_EQ(options.showContextSensitiveTips, 0);
    EXPECT_EQ(options.autoListMembers, 0);
    EXPECT_EQ(options.omitTrace, 1);
    EXPECT_EQ(options.showFrameLabel, 1);
    // Saving into a second, empty store means that what is found there came from Save and was not
    // left over from the setup.
    kvx::ProfileStore saved;
    options.Save(saved);
    // Three of these names were not stored above, so the profile side falls back to the expected
    // default, 0 for the name starting with R and 1 for the others. The 7 on the saved side shows
    // a name that Save left out.
    for (const char* name : {"Show Context Sensitive Tips", "Auto Lise Members", "Omit Trace", "Show Frame Label",
                             "Reload Last Document", "Show Line Numbers"})
        EXPECT_EQ(saved.GetInt("Options", name, 7), profile.GetInt("Options", name, name[0] == 'R' ? 0 : 1)) << name;
    EXPECT_EQ(saved.GetString("Options", "Flex SDK Path"), "/opt/flex sdk");
    EXPECT_EQ(saved.GetString("Options", "External Library Path"), "x.swc\n");
}

} // namespace

} // namespace kvx
