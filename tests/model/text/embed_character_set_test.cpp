/*
 * Checks the code tables behind the numbered character rows and the set that combines such rows
 * with extra codes. EmbedRowCodes is tested first, by size, end points and order; then GetCodes
 * and CopyTo are tested on sets that mix rows and extras.
 */
#include "model/text/embed_character_set.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvx {

namespace {

TEST(EmbedCharacterSet, RowTwoIsTheFullStopAndTheDigits)
{
    zelEmbedCharacterSet set;
    set.rangeIds.insert(2);
    EXPECT_EQ(set.GetCodes(), (std::set<uint16_t>{'.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
}

// Each short row by its size and its first and last code.
TEST(EmbedCharacterSet, ShortRowsHoldTheirRanges)
{
    struct Row {
        uint16_t id;
        size_t codes;
        uint16_t first, last;
    };
    // Size and end points together tell solid rows from rows with gaps: row 4 holds 0x7E - 0x20 +
    // 1 = 95 codes, so it is solid, while row 3 spreads 78 codes over 0x20 to 0x2122.
    const Row rows[] = {
        {0, 26, 'A', 'Z'},        {1, 26, 'a', 'z'},          {3, 78, 0x20, 0x2122},     {4, 95, 0x20, 0x7E},
        {8, 21664, 0xB7, 0xFFE5}, {10, 11772, 0x20, 0xFF60}, {11, 318, 0x3000, 0xFF9F}, {14, 91, 0xE01, 0xE5B},
        {15, 128, 0x900, 0x97F},  {16, 387, 0xA1, 0x2183},    {17, 548, 0x100, 0x2183},  {18, 500, 0x180, 0x2183},
        {19, 548, 0x1E00, 0x2183}, {20, 674, 0x374, 0x2183},  {21, 499, 0x400, 0x2183},  {22, 101, 0x530, 0xFB17},
        {23, 1088, 0x600, 0xFEFF}, {24, 423, 0x5B0, 0xFB4F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const std::vector<uint16_t>& codes = EmbedRowCodes(row.id);
        ASSERT_EQ(codes.size(), row.codes);
        EXPECT_EQ(codes.front(), row.first);
        EXPECT_EQ(codes.back(), row.last);
    }
}

TEST(EmbedCharacterSet, LongRowsAreEastAsianSets)
{
    for (const uint16_t id : {5, 6, 7, 9, 12, 13}) {
        SCOPED_TRACE(id);
        const std::vector<uint16_t>& codes = EmbedRowCodes(id);
        EXPECT_GT(codes.size(), 3000u);
        EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    }
    // Japanese rows hold hiragana, the Korean one hangul, the Chinese ones no kana.
    const auto holds = [](uint16_t id, uint16_t code) {
        const auto& codes = EmbedRowCodes(id);
        // The binary search needs ascending codes, which the loop above checked for these rows.
        return std::binary_search(codes.begin(), codes.end(), code);
    };
    EXPECT_TRUE(holds(12, 0x3042) && holds(13, 0x3042));
    EXPECT_TRUE(holds(9, 0xAC00));
    EXPECT_TRUE(holds(5, 0x4E2D) && !holds(5, 0x3042));
    EXPECT_TRUE(EmbedRowCodes(25).empty());
}

TEST(EmbedCharacterSet, CodesAreTheUnionAscendingAndCopyAddsRanges)
{
    zelEmbedCharacterSet set;
    set.rangeIds = {0, 2, 99};
    set.extraCodes = {'z', 'A', 0x4E2D};
    const std::set<uint16_t> codes = set.GetCodes();
    // Row 0 gives 26 codes and row 2 gives 11; the unknown row 99 adds none. Of the extras, 'A' is
    // already in row 0, so two are new: 39 in all.
    EXPECT_EQ(codes.size(), 26u + 11u + 2u);
    EXPECT_TRUE(codes.count('z') && codes.count(0x4E2D));

    zelEmbedCharacterSet target;
    target.rangeIds = {4};
    target.extraCodes = {'q'};
    // CopyTo merges the ranges into the target but replaces its extra codes, so 4 stays and 'q'
    // goes.
    set.CopyTo(target);
    EXPECT_EQ(target.rangeIds, (std::set<uint16_t>{0, 2, 4, 99}));
    EXPECT_EQ(target.extraCodes, set.extraCodes);
}

} // namespace

} // namespace kvx
