/*
 * Checks a text list that keeps the latest entry on top, and its storage in a profile section.
 * Promotion edits a plain vector in place, while load and save move such a vector to and from the
 * keys Count, #0, #1 and so on.
 */
#include "appcore/history_combo_entries.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kvx {

using Entries = std::vector<std::string>;

namespace {

TEST(HistoryComboEntries, PromotedTextGoesOnTop_WithinTheMaximum)
{
    struct Case {
        Entries before;
        const char* text;
        bool matchCase;
        Entries after;
    };
    // With a maximum of 3, "B" replaces "b" when case is ignored; when case counts it is a new
    // entry and pushes out "c". An empty text is not added and returns false, yet the list can
    // still lose its empty entries.
    const Case cases[] = {
        {{"a", "b", "c"}, "B", false, {"B", "a", "c"}},
        {{"a", "b", "c"}, "B", true, {"B", "a", "b"}},
        {{"a", "b", "c"}, "c", true, {"c", "a", "b"}},
        {{"a", "", "c"}, "", true, {"a", "c"}},
        {{"a", "b"}, "", false, {"a", "b"}},
        {{"a", "b", "c", "d", "e"}, "x", true, {"x", "a", "b"}},
    };
    for (const Case& c : cases) {
        Entries entries = c.before;
        EXPECT_EQ(kvx::PromoteHistoryEntry(entries, c.text, c.matchCase, 3), *c.text != '\0');
        EXPECT_EQ(entries, c.after) << c.text << " " << c.matchCase;
    }
}

TEST(HistoryComboEntries, LoadTakesAtMostTheMaximum_AndSkipsEmptyValues)
{
    kvx::ProfileStore profile;
    profile.SetInt("HTML5\\Single", "Count", 10);
    for (int i = 0; i < 10; ++i) profile.SetString("HTML5\\Single", "#" + std::to_string(i), i == 2 ? "" : "/out" + std::to_string(i));
    // The maximum limits the slots read, not the entries found: #0 to #4 are read, #2 is empty,
    // and #5 does not fill the gap.
    EXPECT_EQ(kvx::LoadHistoryEntries(profile, "HTML5\\Single", 5), (Entries{"/out0", "/out1", "/out3", "/out4"}));
    EXPECT_TRUE(kvx::LoadHistoryEntries(profile, "Export FLA\\History", 16).empty());
}

TEST(HistoryComboEntries, SaveRewritesTheWholeSection)
{
    kvx::ProfileStore profile;
    const std::string section = "Export FLA\\History";
    EXPECT_EQ(kvx::SaveHistoryEntries(profile, section, {"/a", "/b", "/c"}), 3);
    EXPECT_EQ(kvx::LoadHistoryEntries(profile, section, 16), (Entries{"/a", "/b", "/c"}));
    EXPECT_EQ(kvx::SaveHistoryEntries(profile, section, {"/z"}), 1);
    EXPECT_FALSE(profile.HasValue(section, "#1")) << "no stale entry";
    EXPECT_EQ(kvx::SaveHistoryEntries(profile, section, {}), 0);
    EXPECT_EQ(profile.GetInt(section, "Count", -1), 0);
    EXPECT_FALSE(profile.HasValue(section, "#0"));
}

} // namespace

} // namespace kvx
