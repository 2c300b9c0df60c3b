/*
 * Checks the path from stored find settings to a search: ReadRibbonSearchState fills a state from
 * the profile, FindFlags turns it into a bit mask, and TrimmedFindText prepares the text to look
 * for.
 */
#include "appcore/ribbon_search_state.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

// "MatchCase" comes back as the Ignore Case option; the direction always starts down.
TEST(RibbonSearchState, ReadsTheCodeViewsFindValues_MatchCaseBeingIgnoreCase)
{
    // Declared before the profile, so the folder is destroyed after it.
    test::ScratchDir folder;
    kvx::ProfileStore profile((folder / "profile.ini").string());
    // With nothing stored the search is case-sensitive, as ignoreCase starts out false.
    EXPECT_EQ(kvx::FindFlags(kvx::ReadRibbonSearchState(profile)), kvx::kFindMatchCase);
    profile.SetInt("CrystalEdit\\Find", "MatchCase", 1);
    profile.SetInt("CrystalEdit\\Find", "WholeWord", 1);
    profile.SetString("CrystalEdit\\Find", "FindWhat", "gotoAndPlay");
    const kvx::RibbonSearchState state = kvx::ReadRibbonSearchState(profile);
    EXPECT_TRUE(state.ignoreCase);
    EXPECT_TRUE(state.wholeWord);
    EXPECT_FALSE(state.searchUp);
    EXPECT_EQ(state.findWhat, "gotoAndPlay");
}

TEST(RibbonSearchState, FlagsFollowTheOptions_TextIsTrimmed)
{
    const struct {
        bool ignoreCase, wholeWord, up;
        // The match-case bit 1 is set when ignoreCase is false, whole word adds 2 and upwards adds
        // 0x10. Ignoring case with the other two gives 2 + 0x10 = 0x12.
        int flags;
    } cases[] = {{false, false, false, 1}, {true, false, false, 0}, {false, true, false, 3},
                 {true, true, true, 0x12}, {false, false, true, 0x11}};
    for (const auto& c : cases) {
        kvx::RibbonSearchState state;
        state.ignoreCase = c.ignoreCase;
        state.wholeWord = c.wholeWord;
        state.searchUp = c.up;
        EXPECT_EQ(kvx::FindFlags(state), c.flags);
    }
    EXPECT_EQ(kvx::TrimmedFindText("  foo \t"), "foo");
    EXPECT_EQ(kvx::TrimmedFindText("a b"), "a b");
    EXPECT_EQ(kvx::TrimmedFindText(" \r\n "), "");
}

} // namespace

} // namespace kvx
