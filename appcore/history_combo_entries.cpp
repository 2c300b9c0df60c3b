/*
 * Keeps a history list in a profile section and moves texts to its top. Loading skips empty values
 * and saving rewrites the section from scratch. Promotion changes only the list in memory, so the
 * caller has to save for the change to last.
 */
#include "appcore/history_combo_entries.h"

#include "appcore/text_case.h"

#include <algorithm>

namespace kvx {

namespace {

std::string EntryName(int index) { return "#" + std::to_string(index); }

} // namespace

std::vector<std::string> LoadHistoryEntries(const ProfileStore& profile, std::string_view section, int maxCount)
{
    std::vector<std::string> entries;
    // A zero or negative count, whether stored or passed in, makes the loop read nothing.
    const int count = std::min(profile.GetInt(section, "Count", 0), maxCount);
    for (int i = 0; i < count; ++i) {
        std::string entry = profile.GetString(section, EntryName(i));
        if (!entry.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}

int SaveHistoryEntries(ProfileStore& profile, std::string_view section, const std::vector<std::string>& entries)
{
    profile.DeleteSection(section);
    int written = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (profile.SetString(section, EntryName(int(i)), entries[i])) ++written;
    profile.SetInt(section, "Count", written);
    return written;
}

bool PromoteHistoryEntry(std::vector<std::string>& entries, std::string_view text, bool matchCase, int maxCount)
{
    const auto equal = [&](const std::string& entry) { return matchCase ? entry == text : EqualsIgnoringCase(entry, text); };
    // Erasing before inserting moves a known text up instead of doubling it: promoting c in a, b,
    // c gives c, a, b.
    if (const auto found = std::find_if(entries.begin(), entries.end(), equal); found != entries.end())
        entries.erase(found);
    const bool promoted = !text.empty();
    if (promoted) entries.insert(entries.begin(), std::string(text));
    if (std::ssize(entries) > maxCount) entries.resize(size_t(std::max(maxCount, 0)));
    return promoted;
}

} // namespace kvx
