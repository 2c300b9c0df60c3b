// What the ribbon's search box searches with: the text and the three
// options, as the code views leave them in "CrystalEdit\Find". "MatchCase"
// holds the Ignore Case option (the code views store it under that name).
#pragma once

#include "appcore/profile_store.h"

#include <string>
#include <string_view>

namespace kvx {

struct RibbonSearchState {
    bool ignoreCase = false;
    bool wholeWord = false;
    bool searchUp = false;  // never read from the profile: each start searches down
    std::string findWhat;   // UTF-8
};

// The code view's search flags.
inline constexpr int kFindMatchCase = 1;
inline constexpr int kFindWholeWord = 2;
inline constexpr int kFindUp = 0x10;

RibbonSearchState ReadRibbonSearchState(const ProfileStore& profile);
int FindFlags(const RibbonSearchState& state);
// Blanks, tabs and line ends go from both ends.
std::string TrimmedFindText(std::string_view text);

} // namespace kvx
