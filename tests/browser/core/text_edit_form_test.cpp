/*
 * Checks the functions behind the text editing form without opening a window. Tag properties go
 * through ReadTextProperties into a CReplaceText, FillForm turns that into a TextForm, and
 * BuildReplaceText leads from the form back to a CReplaceText. The tag is passed again on the way
 * back because its kind decides the result: a static text gives textKind 1, a plain edit text 2
 * and an HTML text 3, the last without a font name.
 */
#include "browser/core/text_edit_form.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvx {

namespace {


TEST(TextEditForm, Colour_SkipsAlpha_AndReadsBlanksAsZero)
{
    struct Case {
        const char* value;
        uint32_t argb;
    };
    // The alpha digits are dropped and the colour comes out opaque: 80ff0000 gives 0xFFFF0000. A
    // blank pair counts as 00, so "ff  ff00" has no red. The word "red" gives 0, with even the
    // alpha clear.
    for (const Case& c : {Case{"ARGB(80ff0000)", 0xFFFF0000}, Case{"ARGB(  ff0000)", 0xFFFF0000},
                          Case{"ARGB(ff  ff00)", 0xFF00FF00}, Case{"red", 0}}) {
        EXPECT_EQ(uint32_t(kvx::ParseTextColor(c.value)), c.argb) << c.value;
    }
}

TEST(TextEditForm, SizeList_HoldsTheTextsOwnSize_InItsPlace)
{
    struct Case {
        int size;
        int index;  // of the size in the list
        size_t count;
    };
    // A size the list lacks joins it in order; one it has stays once.
    for (const Case& c : {Case{12, 4, 17}, Case{61, 15, 18}, Case{3, 0, 18}, Case{130, 17, 18}, Case{1, 0, 18}}) {
        // The list has 17 sizes of its own. 12 is one of them, so the count stays 17; 61 is not,
        // so it goes in at index 15 and makes 18.
        const std::vector<int> sizes = kvx::SizeEntries(c.size);
        EXPECT_EQ(sizes.size(), c.count) << c.size;
        ASSERT_LT(size_t(c.index), sizes.size()) << c.size;
        EXPECT_EQ(sizes[size_t(c.index)], c.size) << c.size;
        EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end())) << c.size;
    }
    // A text of 61 pixels is shown and rebuilt at 61, not at the list's default.
    TextForm form;
    CReplaceText part;
    part.height = 61;
    kvx::FillForm(form, part);
    EXPECT_EQ(form.size, 61);
    CSWFTag label(9, TagCode::DefineText, 0, 0, 0);
    CReplaceText built;
    kvx::BuildReplaceText(built, form, label);
    EXPECT_EQ(built.height, 61);
}

TEST(TextEditForm, StaticAndEditTexts_ReadAndBuildTheirParts)
{
    CSWFTag edit(7, TagCode::DefineEditText, 0, 0, 0);
    edit.AddProperty("Initial Text", "hello");
    edit.AddProperty("Using Font", "Arial(2)");
    edit.AddProperty("Using Font Height", "250");
    edit.AddProperty("Text Color", "ARGB(80ff0000)");
    edit.AddProperty("Is Input Text", "yes");
    edit.AddProperty("Multiline", "yes");
    edit.AddProperty("Align", "2");
    CReplaceText read;
    kvx::ReadTextProperties(read, edit);
    EXPECT_EQ(read.fontName, "Arial");
    // The height is stored in twips, 20 to the pixel: 250 / 20 is 12.5, and the fraction is cut.
    EXPECT_EQ(read.height, 12);
    EXPECT_EQ(read.lineType, 1);
    EXPECT_EQ(read.textKind, 2);

    TextForm form;
    kvx::FillForm(form, read);
    EXPECT_TRUE(form.centre && !form.left && !form.right);
    EXPECT_EQ(form.size, 12);
    EXPECT_EQ(uint32_t(form.color), 0xFFFF0000u);

    // A lone line feed must gain a carriage return, while the pair already there must not be
    // doubled.
    form.text = "one\ntwo\r\nthree";
    CReplaceText built;
    kvx::BuildReplaceText(built, form, edit);
    EXPECT_EQ(built.text, "one\r\ntwo\r\nthree");
    EXPECT_EQ(built.alignment, 2);
    EXPECT_EQ(built.textKind, 2);
    EXPECT_EQ(built.height, 12);

    CSWFTag html(8, TagCode::DefineEditText, 0, 0, 0);
    html.AddProperty("Is HTML", "yes");
    // Assigning {} clears the previous result first, so the empty font name below cannot be hidden
    // by the "Arial" of the last build.
    kvx::BuildReplaceText(built = {}, form, html);
    EXPECT_EQ(built.textKind, 3);
    EXPECT_TRUE(built.fontName.empty());

    CSWFTag label(9, TagCode::DefineText, 0, 0, 0);
    kvx::BuildReplaceText(built = {}, form, label);
    EXPECT_EQ(built.textKind, 1);
    EXPECT_EQ(built.fontName, form.fontName);
}

} // namespace

} // namespace kvx
