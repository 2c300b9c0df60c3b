// The list of a history combo box, top entry first, as it is kept in its own
// profile section: "Count" and one string per entry, "#0", "#1", ...
#pragma once

#include "appcore/profile_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// The non-empty entries among the first "Count" (at most maxCount) values.
std::vector<std::string> LoadHistoryEntries(const ProfileStore& profile, std::string_view section, int maxCount);

// Deletes the section, so that no stale entry stays, and writes the entries
// and "Count"; returns the number of entries written.
int SaveHistoryEntries(ProfileStore& profile, std::string_view section, const std::vector<std::string>& entries);

// Removes the first entry equal to the text (ignoring ASCII case unless
// matchCase), puts a non-empty text on top and cuts the list to maxCount.
// True when the text was put on top.
bool PromoteHistoryEntry(std::vector<std::string>& entries, std::string_view text, bool matchCase, int maxCount);

} // namespace kvx
