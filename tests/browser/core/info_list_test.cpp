/*
 * Drives InfoListModel through its list and property calls and compares the rows and columns that
 * it ends up with. One model is reused across calls within a test, because a kind of content that
 * stays the same must keep its columns while a change of kind rebuilds them.
 */
#include "browser/core/current_movie.h"
#include "browser/core/info_list.h"
#include "swf/parse/swf_parse.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {


TEST(InfoList, PropertyTexts)
{
    CSWFTag record(7, 2, 0, 4096, 300);
    // Left, right, top and bottom in twips, 20 to a pixel: 20 and -40 give the corner (1, -2), and
    // both spans of 200 give 10 x 10.
    record.bounds = {20, 220, -40, 160};
    record.AddProperty("Fill Styles", "2");
    kvx::InfoListModel list;
    list.ShowObjectProperties(&record);
    ASSERT_EQ(list.Rows().size(), 6u);
    const std::vector<std::vector<std::u16string>> expected = {
        {u"Tag Type", u"DefineShape(2)"}, {u"Tag ID", u"7"},     {u"Data Size", u"300(0x12c)"},
        {u"Offset", u"4096(0x1000)"},     {u"Bounds", u"(1, -2)[10 x 10]"}, {u"Fill Styles", u"2"},
    };
    EXPECT_EQ(list.Rows(), expected);
    EXPECT_EQ(kvx::FormatBoundsText(0, 30, 0, 10), "(0, 0)[1.5 x 0.5]");
}

TEST(InfoList, SameKindKeepsColumns_OtherKindRebuildsThem)
{
    CSWFTag shape(1, 2, 0, 10, 20);
    kvx::InfoListModel list;
    // The null entry yields no row, so one row comes out of two pointers.
    list.ListShapes({&shape, nullptr});
    const int rebuilds = list.ColumnRebuilds();
    ASSERT_EQ(list.Rows().size(), 1u);
    EXPECT_EQ(list.Rows()[0], (std::vector<std::u16string>{u"1", u"1", u""}));
    list.ListShapes({&shape});
    EXPECT_EQ(list.ColumnRebuilds(), rebuilds);

    // Properties and script properties share their headers, not their kind.
    list.ShowObjectProperties(&shape);
    list.ShowScriptProperties(&shape, 12);
    EXPECT_EQ(list.ColumnRebuilds(), rebuilds + 2);
    EXPECT_EQ(list.Kind(), InfoListKind::ScriptProperties);
    EXPECT_EQ(list.Rows()[1], (std::vector<std::u16string>{u"Line Count", u"12"}));
    list.ShowScriptProperties(nullptr, 0);
    EXPECT_TRUE(list.Rows().empty());
}

TEST(InfoList, FrameWithoutPlacements_SixColumnsNoRows)
{
    CSWFFrame frame;
    kvx::InfoListModel list;
    list.ListFrameObjects(&frame);
    EXPECT_EQ(list.Columns().size(), 6u);
    EXPECT_TRUE(list.Rows().empty());
    // A null frame is accepted and clears the list.
    list.ListFrameObjects(nullptr);
    EXPECT_TRUE(list.Rows().empty());
    DeleteSwfParser();
}

} // namespace

} // namespace kvx
