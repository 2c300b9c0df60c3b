/*
 * Checks bounded lists of text records and the profile values that hold them. A list keeps its
 * records oldest first, drops from the front when it passes its maximum, and is stored as one
 * binary value of UTF-16 lines beside an integer with the maximum. The early tests drive one list
 * through add, remove, save and load on a local profile. The later ones check the shared lists,
 * which load when first fetched and save when released, and a list tied to the lifetime of its
 * object.
 */
#include "appcore/app_profile.h"
#include "appcore/history_records.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kvx {

using HISTORY_RECORD::CHistoryRecord;
using test::ByteVector;
using Records = std::vector<std::string>;

namespace {

constexpr char kCount[] = "List.hldNum";
constexpr char kData[] = "List.hldData";

// Sets the maximum before adding, because AddRecord trims to the maximum in force at that moment.
// The returned list works on the caller's profile, so that profile must stay alive as long as the
// list is used.
CHistoryRecord WithRecords(kvx::ProfileStore& profile, int maxCount, const Records& records)
{
    CHistoryRecord list(profile);
    list.SetMaxCount(maxCount);
    for (const std::string& record : records) list.AddRecord(record);
    return list;
}

TEST(HistoryRecord, SavedListIsUtf16LinesEndingInNul_AndLoadsBack)
{
    kvx::ProfileStore profile;
    WithRecords(profile, 20, {"ab", "c"}).Save(kCount, kData);
    // Each character takes two bytes, low byte first. Every record ends in a line feed (0A 00),
    // and one U+0000 closes the value, so "ab" and "c" take 12 bytes.
    EXPECT_EQ(profile.GetBinary("", kData), (ByteVector{0x61, 0x00, 0x62, 0x00, 0x0A, 0x00, 0x63, 0x00, 0x0A, 0x00, 0x00, 0x00}));
    // The stored number is the maximum, 20, and not the two records held.
    EXPECT_EQ(profile.GetInt("", kCount, 0), 20);

    CHistoryRecord loaded(profile);
    loaded.Load(kCount, kData);
    EXPECT_EQ(loaded.GetRecords(), (Records{"ab", "c"}));
    EXPECT_EQ(loaded.GetMaxCount(), 20);

    const Records wide = {"/home/é/🎬.swf", "x\ry"};  // a pair of surrogates, a kept CR
    WithRecords(profile, 5, wide).Save(kCount, kData);
    CHistoryRecord again(profile);
    again.Load(kCount, kData);
    EXPECT_EQ(again.GetRecords(), wide);
}

TEST(HistoryRecord, EmptyAndZeroLengthLists_HaveTheirOwnForms)
{
    kvx::ProfileStore profile;
    WithRecords(profile, 20, {}).Save(kCount, kData);
    // An empty list with a positive maximum is stored as four zero bytes and leaves the count
    // unwritten. The list cut to 0 below stores two zero bytes and does write its count.
    EXPECT_EQ(profile.GetBinary("", kData), ByteVector(4, 0));
    EXPECT_FALSE(profile.HasValue("", kCount));

    CHistoryRecord cut(profile);
    cut.SetMaxCount(2);
    cut.AddRecord("a");
    cut.SetMaxCount(0);
    cut.Save(kCount, kData);
    EXPECT_EQ(profile.GetBinary("", kData), ByteVector(2, 0));
    // The default of -1 tells a stored 0 from a missing value.
    EXPECT_EQ(profile.GetInt("", kCount, -1), 0);
    EXPECT_TRUE(cut.GetRecords().empty());

    kvx::ProfileStore untouched;
    CHistoryRecord negative(untouched);
    negative.SetMaxCount(1);
    negative.AddRecord("a");
    negative.SetMaxCount(-1);
    negative.Save(kCount, kData);
    EXPECT_FALSE(untouched.HasValue("", kData)) << "a negative maximum writes nothing";
}

TEST(HistoryRecord, AddKeepsTheNewestWithinTheMaximum_RemoveIgnoresCase)
{
    kvx::ProfileStore profile;
    CHistoryRecord list = WithRecords(profile, 3, {"a", "b", "c", "d"});
    // Four records at a maximum of 3 drop the oldest, "a". Adding "B" next drops "b" for the same
    // reason, not because the two match.
    EXPECT_EQ(list.GetRecords(), (Records{"b", "c", "d"}));
    EXPECT_TRUE(list.IsFull());
    list.AddRecord("B");
    EXPECT_EQ(list.GetRecords(), (Records{"c", "d", "B"})) << "the duplicate test is case-sensitive";
    list.AddRecord("c");
    EXPECT_EQ(list.GetRecords(), (Records{"c", "d", "B"})) << "an existing record keeps its place";
    // Removal falls back to ignoring case, so "C" takes out "c".
    list.RemoveRecord("C");
    EXPECT_EQ(list.GetRecords(), (Records{"d", "B"}));
    EXPECT_FALSE(list.IsFull());
    list.RemoveRecord("nothing");
    EXPECT_EQ(list.GetRecords().size(), 2u);

    // Paths differ by case on Linux: the exact one goes first.
    CHistoryRecord paths = WithRecords(profile, 5, {"/m/A.swf", "/m/a.swf"});
    // Both records match when case is ignored, and "/m/A.swf" comes first; the exact match must
    // still win over the earlier one.
    paths.RemoveRecord("/m/a.swf");
    EXPECT_EQ(paths.GetRecords(), (Records{"/m/A.swf"}));
}

TEST(HistoryRecord, AddLeavesOutWhatTheStorageCannotHold)
{
    kvx::ProfileStore profile;
    // A line feed would split the record on loading, a NUL would end the whole list, and an empty
    // line would stop the reading, so such records are left out when added. The explicit size of 4
    // keeps the NUL inside the string.
    CHistoryRecord list = WithRecords(profile, 5, {"a", "", "two\nlines", std::string("nul\0", 4), "b"});
    EXPECT_EQ(list.GetRecords(), (Records{"a", "b"}));
    CHistoryRecord none = WithRecords(profile, 0, {"a"});
    EXPECT_TRUE(none.GetRecords().empty());
    // With a maximum of 0, a list without records already counts as full.
    EXPECT_TRUE(none.IsFull());
}

TEST(HistoryRecord, LoadReadsWholeLinesUpToTheFirstEmptyOne)
{
    struct Case {
        const char* what;
        ByteVector data;
        Records records;
    };
    // The bytes are pairs, low byte first, and a record counts once its line feed has been read.
    // In the odd-length case the final 'b' is half a character and is dropped, leaving "a".
    const Case cases[] = {
        {"stops at an empty line", {'a', 0, '\n', 0, '\n', 0, 'b', 0, '\n', 0, 0, 0}, {"a"}},
        {"drops a last line without LF", {'a', 0, '\n', 0, 'b', 0}, {"a"}},
        {"ends at U+0000", {'a', 0, '\n', 0, 0, 0, 'b', 0, '\n', 0}, {"a"}},
        {"one byte", {'a'}, {}},
        {"odd length", {'a', 0, '\n', 0, 'b'}, {"a"}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        kvx::ProfileStore profile;
        profile.SetInt("", kCount, 5);
        profile.SetBinary("", kData, c.data);
        CHistoryRecord list(profile);
        list.Load(kCount, kData);
        EXPECT_EQ(list.GetRecords(), c.records) << c.what;
    }
}

TEST(HistoryRecord, LoadTakesTheCountFirst)
{
    kvx::ProfileStore profile;
    profile.SetBinary("", kData, {'z', 0, '\n', 0, 0, 0});
    CHistoryRecord list = WithRecords(profile, 3, {"kept"});
    // No count is stored here, so loading replaces the list's maximum of 3 with the default.
    // Records already held stay in front of the loaded ones.
    list.Load(kCount, kData);
    EXPECT_EQ(list.GetMaxCount(), 20) << "the default count";
    EXPECT_EQ(list.GetRecords(), (Records{"kept", "z"})) << "appended, without a duplicate test";

    profile.SetInt("", kCount, 0);
    CHistoryRecord zero(profile);
    zero.Load(kCount, kData);
    EXPECT_TRUE(zero.GetRecords().empty()) << "a maximum of 0 ignores the data";
    zero.AddRecord("a");
    EXPECT_TRUE(zero.GetRecords().empty());
}

// An edited profile can hold any number of lines: a list never holds more
// than its maximum, so saving it at exit has nothing to trim.
TEST(HistoryRecord, LoadKeepsTheNewestLinesWithinTheMaximum)
{
    ByteVector lines;
    for (const char c : std::string("abcdef")) lines.insert(lines.end(), {uint8_t(c), 0, '\n', 0});
    lines.insert(lines.end(), {0, 0});
    struct Case {
        int maxCount;
        Records held;
        Records records;
    };
    // The profile holds the six lines a to f. In the second case x, y, z and those six make nine,
    // one over the maximum of 8, so the oldest, x, goes. The stored maximum replaces the 10 used
    // to fill the list, and a negative one leaves the list empty.
    const Case cases[] = {
        {3, {}, {"d", "e", "f"}},
        {8, {"x", "y", "z"}, {"y", "z", "a", "b", "c", "d", "e", "f"}},
        {2, {"x"}, {"e", "f"}},
        {-1, {"x"}, {}},
    };
    for (const Case& c : cases) {
        kvx::ProfileStore profile;
        profile.SetInt("", kCount, c.maxCount);
        profile.SetBinary("", kData, lines);
        CHistoryRecord list = WithRecords(profile, 10, c.held);
        list.Load(kCount, kData);
        EXPECT_EQ(list.GetRecords(), c.records) << "maximum " << c.maxCount;
    }
}

TEST(HistoryRecords, EachListKeepsItsOwnPrefix)
{
    struct Case {
        const char* prefix;
        HISTORY_RECORD::CHistoryRecord& (*get)();
        void (*release)();
    };
    // A function pointer needs an exact signature, so captureless lambdas give the other getters
    // the same return type as the first.
    const Case cases[] = {
        {"HstRcd", GetQuickOpenHistory, ReleaseQuickOpenHistory},
        {"FavoriteRecord", [] () -> CHistoryRecord& { return GetFavoriteRecord(); }, ReleaseFavoriteRecord},
        {"FindHstRcd", [] () -> CHistoryRecord& { return GetFindHistoryRecord(); }, ReleaseFindHistoryRecord},
        {"RecentFiles", [] () -> CHistoryRecord& { return GetRecentFilesRecord(); }, ReleaseRecentFilesRecord},
        {"MultiExportDirRcd", [] () -> CHistoryRecord& { return GetMultiExportDirRecord(); }, ReleaseMultiExportDirRecord},
    };
    kvx::ProfileStore& profile = kvx::AppProfile();
    for (const Case& c : cases) {
        const std::string prefix = c.prefix;
        // The values must be in the profile before the first get, because that is when the list is
        // loaded.
        profile.SetInt("", prefix + ".hldNum", 4);
        profile.SetBinary("", prefix + ".hldData", {'o', 0, '\n', 0, 0, 0});
        CHistoryRecord& list = c.get();
        EXPECT_EQ(&list, &c.get()) << "one instance";
        EXPECT_EQ(list.GetRecords(), Records{"o"}) << prefix;
        list.AddRecord(prefix);
        // Releasing saves the list, which the next get proves by loading "o" and the added prefix.
        // The old reference is not used past this point.
        c.release();
        CHistoryRecord& reloaded = c.get();
        EXPECT_EQ(reloaded.GetRecords(), (Records{"o", prefix})) << prefix;
        c.release();
    }

    HISTORY_RECORD::CSingleExportHistoryRecord single(profile);
    single.SetMaxCount(3);
    single.AddRecord("/out");
    single.SaveDefault();
    EXPECT_TRUE(profile.HasValue("", "SingleExportDirRcd.hldData"));
}

TEST(HistoryRecords, ExportPathRecordLoadsWhenMade_AndSavesWhenGone)
{
    kvx::ProfileStore profile;
    profile.SetInt("", "ExportPath.hldNum", 3);
    {
        HISTORY_RECORD::CExportPathRecord paths(profile);
        EXPECT_EQ(paths.GetMaxCount(), 3);
        paths.AddRecord("/exports");
    }
    EXPECT_EQ(profile.GetBinary("", "ExportPath.hldData"),
              (ByteVector{'/', 0, 'e', 0, 'x', 0, 'p', 0, 'o', 0, 'r', 0, 't', 0, 's', 0, '\n', 0, 0, 0}));
    HISTORY_RECORD::CExportPathRecord again(profile);
    EXPECT_EQ(again.GetRecords(), Records{"/exports"});
}

} // namespace

} // namespace kvx
