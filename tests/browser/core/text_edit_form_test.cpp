#include "browser/core/text_edit_form.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"

#include <gtest/gtest.h>

namespace {

using kvx::TextForm;

TEST(TextEditForm, Colour_SkipsAlpha_AndReadsBlanksAsZero)
{
    struct Case {
        const char* value;
        uint32_t argb;
    };
    for (const Case& c : {Case{"ARGB(80ff0000)", 0xFFFF0000}, Case{"ARGB(  ff0000)", 0xFFFF0000},
                          Case{"ARGB(ff  ff00)", 0xFF00FF00}, Case{"red", 0}}) {
        EXPECT_EQ(uint32_t(kvx::ParseTextColor(c.value)), c.argb) << c.value;
    }
}

TEST(TextEditForm, SizePrefixSearch_StartsAfterTheFirstEntry_AndMissesLeaveTheSize)
{
    struct Case {
        int height;
        int index;  // -1: unchanged
    };
    for (const Case& c : {Case{12, 4}, Case{1, 2}, Case{8, 0}, Case{13, -1}, Case{-1, -1}})
        EXPECT_EQ(kvx::FindSizeIndex(c.height), c.index) << c.height;
    TextForm form;
    CReplaceText part;
    part.height = 13;
    kvx::FillForm(form, part);
    EXPECT_EQ(form.sizeIndex, kvx::kDefaultTextSizeIndex);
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
    EXPECT_EQ(read.height, 12);
    EXPECT_EQ(read.lineType, 1);
    EXPECT_EQ(read.textKind, 2);

    TextForm form;
    kvx::FillForm(form, read);
    EXPECT_TRUE(form.centre && !form.left && !form.right);
    EXPECT_EQ(kvx::kTextSizes[size_t(form.sizeIndex)], 12);
    EXPECT_EQ(uint32_t(form.color), 0xFFFF0000u);

    form.text = "one\ntwo\r\nthree";
    CReplaceText built;
    kvx::BuildReplaceText(built, form, edit);
    EXPECT_EQ(built.text, "one\r\ntwo\r\nthree");
    EXPECT_EQ(built.alignment, 2);
    EXPECT_EQ(built.textKind, 2);
    EXPECT_EQ(built.height, 12);

    CSWFTag html(8, TagCode::DefineEditText, 0, 0, 0);
    html.AddProperty("Is HTML", "yes");
    kvx::BuildReplaceText(built = {}, form, html);
    EXPECT_EQ(built.textKind, 3);
    EXPECT_TRUE(built.fontName.empty());

    CSWFTag label(9, TagCode::DefineText, 0, 0, 0);
    kvx::BuildReplaceText(built = {}, form, label);
    EXPECT_EQ(built.textKind, 1);
    EXPECT_EQ(built.fontName, form.fontName);
}

} // namespace
