/*
 * Loads the search options from the profile, turns them into flag bits and trims the search text.
 */
#include "appcore/ribbon_search_state.h"

namespace kvx {

namespace {
constexpr char kFindSection[] = "CrystalEdit\\Find";
}

RibbonSearchState ReadRibbonSearchState(const ProfileStore& profile)
{
    RibbonSearchState state;
    state.ignoreCase = profile.GetInt(kFindSection, "MatchCase", 0) != 0;
    state.wholeWord = profile.GetInt(kFindSection, "WholeWord", 0) != 0;
    state.findWhat = profile.GetString(kFindSection, "FindWhat");
    return state;
}

int FindFlags(const RibbonSearchState& state)
{
    // The match-case bit is the inverse of ignoreCase: whole word and up without ignoreCase give 1
    // | 2 | 0x10 = 0x13.
    return (state.ignoreCase ? 0 : kFindMatchCase) | (state.wholeWord ? kFindWholeWord : 0) |
           (state.searchUp ? kFindUp : 0);
}

std::string TrimmedFindText(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    // A text of blanks only must leave here, since substr throws for a start of npos.
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

} // namespace kvx
