/*
 * Checks how the option structs travel between their fields and the profile: defaults, limits on
 * load, the names written on save and the comparison that decides whether text layout changed.
 * Most tests use a ProfileStore without a path and so start from an empty profile. The last one
 * uses the process-wide profile and values, where loading also limits the histories and releasing
 * saves.
 */
#include "appcore/app_profile.h"
#include "appcore/history_records.h"
#include "appcore/option_values.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

constexpr char kGeneral[] = "Options\\General";
constexpr char kAction[] = "Options\\Action";

TEST(OptionValues, EmptyProfile_GivesTheDefaults)
{
    kvx::ProfileStore profile;
    kvx::GeneralOptions general;
    general.Load(profile);
    kvx::ActionOptions action;
    action.Load(profile);
    EXPECT_EQ(general.browseWithoutParsing, 1);
    EXPECT_EQ(general.exploreSymbolOwnerDraw, 0);
    EXPECT_EQ(general.loadAllSymbolsBeforeExplore, 0);
    EXPECT_EQ(general.recentFilesMax, 16);
    EXPECT_EQ(general.lastLoadFile, "");
    EXPECT_EQ(action.braces, 0);
    EXPECT_EQ(action.indentSize, 4);
    // The four flags are checked as one sum; with flags of 0 or 1, a total of 4 means that each is
    // on.
    EXPECT_EQ(action.insertComment + action.syntaxColoring + action.selectionMargin + action.lineNumbers, 4);
    EXPECT_EQ(action.fontName, "Courier New");
    EXPECT_EQ(action.fontSize, "9");
}

TEST(OptionValues, OutOfRangeNumbers_AreClampedOnLoad)
{
    struct Case {
        const char* section;
        const char* name;
        int stored;
        int loaded;
    };
    // Negative numbers load as the upper limit, as they would in an unsigned comparison: an indent
    // of -3 gives 16, not 1. Zero is raised to 1 for the indent but stays 0 for the recent files.
    const Case cases[] = {
        {kAction, "Braces", 7, 1},          {kAction, "Braces", -1, 1},         {kAction, "Braces", 1, 1},
        {kAction, "Indent Size", 0, 1},     {kAction, "Indent Size", 40, 16},   {kAction, "Indent Size", -3, 16},
        {kAction, "Indent Size", 8, 8},     {kGeneral, "Recent files max number", 500, 128},
        {kGeneral, "Recent files max number", 0, 0}, {kGeneral, "Recent files max number", -1, 128},
    };
    for (const Case& c : cases) {
        // A fresh profile for each case keeps an earlier stored number from affecting the next
        // one.
        kvx::ProfileStore profile;
        profile.SetInt(c.section, c.name, c.stored);
        kvx::GeneralOptions general;
        general.Load(profile);
        kvx::ActionOptions action;
        action.Load(profile);
        const int loaded = std::string(c.name) == "Braces"        ? action.braces
                           : std::string(c.name) == "Indent Size" ? action.indentSize
                                                                  : general.recentFilesMax;
        EXPECT_EQ(loaded, c.loaded) << c.name << " " << c.stored;
    }
}

TEST(OptionValues, EmptyFontName_LoadsAsCourierNew)
{
    kvx::ProfileStore profile;
    // A stored empty text is not a missing value, so the default passed to a profile read would
    // not replace it; Load has to check for it. The size beside it is kept.
    profile.SetString(kAction, "As View Font", "");
    profile.SetString(kAction, "As View Font Size", "12");
    kvx::ActionOptions action;
    action.Load(profile);
    EXPECT_EQ(action.fontName, "Courier New");
    EXPECT_EQ(action.fontSize, "12");
}

TEST(OptionValues, LastLoadFile_IsEmptyInTheProfileUntilSaved)
{
    kvx::ProfileStore profile;
    profile.SetString(kGeneral, "Last Load File", "/movies/a.swf");
    kvx::GeneralOptions general;
    general.Load(profile);
    EXPECT_EQ(general.lastLoadFile, "/movies/a.swf");
    // Load takes the path out of the profile as it reads it. The default "x" tells the cases
    // apart: an empty result means the value is still there but blank, while a removed one would
    // give "x".
    EXPECT_EQ(profile.GetString(kGeneral, "Last Load File", "x"), "");

    general.lastLoadFile = "/movies/b.swf";
    general.Save(profile);
    EXPECT_EQ(profile.GetString(kGeneral, "Last Load File"), "/movies/b.swf");
}

TEST(OptionValues, Save_WritesEveryValueAndLeavesThePromptFlags)
{
    kvx::ProfileStore profile;
    // This flag belongs to the same section but not to GeneralOptions, so Save must neither reset
    // it nor create the other prompt flag.
    profile.SetInt(kGeneral, "Overrite Warning", 0);
    kvx::GeneralOptions general;
    general.browseWithoutParsing = 0;
    general.exploreSymbolOwnerDraw = 1;
    general.loadAllSymbolsBeforeExplore = 1;
    general.recentFilesMax = 30;
    general.Save(profile);
    kvx::ActionOptions action;
    action.braces = 1;
    action.indentSize = 8;
    action.insertComment = 0;
    action.syntaxColoring = 0;
    action.selectionMargin = 0;
    action.lineNumbers = 0;
    action.fontName = "DejaVu Sans Mono";
    action.fontSize = "14";
    action.Save(profile);

    // The default 9 is a number no field was given, so a value that Save forgot shows up as 9. The
    // names are looked up as spelled here; respelling one would read a different value.
    EXPECT_EQ(profile.GetInt(kGeneral, "Browse Without Parsing", 9), 0);
    EXPECT_EQ(profile.GetInt(kGeneral, "Expore Symbol Owner Draw Mode", 9), 1);
    EXPECT_EQ(profile.GetInt(kGeneral, "Load All Symbol Before Explore", 9), 1);
    EXPECT_EQ(profile.GetInt(kGeneral, "Recent files max number", 9), 30);
    // recentFilesMax is written under two names, so both must hold 30.
    EXPECT_EQ(profile.GetInt(kGeneral, "Quick Open Histroy List Size", 9), 30);
    EXPECT_EQ(profile.GetInt(kGeneral, "Overrite Warning", 9), 0);
    EXPECT_FALSE(profile.HasValue(kGeneral, "SVG Image Warning"));

    kvx::ActionOptions reread;
    reread.Load(profile);
    EXPECT_EQ(reread.braces, 1);
    EXPECT_EQ(reread.indentSize, 8);
    EXPECT_EQ(reread.insertComment + reread.syntaxColoring + reread.selectionMargin + reread.lineNumbers, 0);
    EXPECT_EQ(reread.fontName, "DejaVu Sans Mono");
    EXPECT_EQ(reread.fontSize, "14");
}

TEST(OptionValues, TextLayout_IsBracesIndentAndComments)
{
    const kvx::ActionOptions base;
    kvx::ActionOptions looks = base;
    looks.fontName = "Other";
    looks.fontSize = "20";
    looks.syntaxColoring = 0;
    looks.selectionMargin = 0;
    EXPECT_TRUE(base.SameTextLayout(looks));
    // Member pointers let one loop change a single field at a time, so each field must break the
    // equality by itself.
    for (int kvx::ActionOptions::*field :
         {&kvx::ActionOptions::braces, &kvx::ActionOptions::indentSize, &kvx::ActionOptions::insertComment}) {
        kvx::ActionOptions changed = base;
        changed.*field += 1;
        EXPECT_FALSE(base.SameTextLayout(changed));
    }
}

TEST(OptionValues, ProcessWideValues_LimitTheHistoriesAndSaveAtRelease)
{
    kvx::ProfileStore& profile = kvx::AppProfile();
    profile.SetInt(kGeneral, "Recent files max number", 5);
    profile.SetString(kGeneral, "Last Load File", "/m/x.swf");
    kvx::ReleaseOptionValues();
    // Once fetched, the values carry the stored limit of 5 to both histories, and the last file is
    // blanked in the profile as in a plain Load.
    kvx::OptionValues& values = kvx::GetOptionValues();
    EXPECT_EQ(values.general.recentFilesMax, 5);
    EXPECT_EQ(GetRecentFilesRecord().GetMaxCount(), 5);
    EXPECT_EQ(GetQuickOpenHistory().GetMaxCount(), 5);
    EXPECT_EQ(profile.GetString(kGeneral, "Last Load File", "x"), "");
    // Releasing saves the values, which puts the blanked path back into the profile.
    kvx::ReleaseOptionValues();
    EXPECT_EQ(profile.GetString(kGeneral, "Last Load File"), "/m/x.swf");
}

} // namespace

} // namespace kvx
