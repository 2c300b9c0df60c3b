// Texts, their edit-text flags and their streams.
#include "model/support/model_streams.h"

#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "util/ansi.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;

TEST(DynaTextInfo, NewPropertiesAreReadOnlyAndNothingElse)
{
    // The default of 0x0008 is the read-only bit alone. The text still counts as selectable
    // because the flag word stores the opposite: bit 0x1000 means not selectable, and here it is
    // clear.
    zelDynaTextInfo info;
    EXPECT_EQ(info.flags, 0x0008);
    EXPECT_TRUE(info.IsReadOnly());
    EXPECT_TRUE(info.IsSelectable());
    EXPECT_EQ(info.font, nullptr);
}

TEST(DynaTextInfo, EachSetterSetsItsOwnBitAndSelectableTheInverse)
{
    // Pairs a setter with the getter that has to see its bit. Member pointers let one loop run
    // each pair the same way, so a new flag needs only a new row.
    struct Row {
        void (zelDynaTextInfo::*set)(bool);
        bool (zelDynaTextInfo::*test)() const;
        uint16_t bit;
    };
    // Read-only, selectable, auto-size and outlines have no row: the first is covered by the test
    // of the defaults, the other three by the checks after the loop.
    const Row rows[] = {
        {&zelDynaTextInfo::SetHasFont, &zelDynaTextInfo::HasFont, 0x0001},
        {&zelDynaTextInfo::SetHasMaxLength, &zelDynaTextInfo::HasMaxLength, 0x0002},
        {&zelDynaTextInfo::SetHasTextColor, &zelDynaTextInfo::HasTextColor, 0x0004},
        {&zelDynaTextInfo::SetPassword, &zelDynaTextInfo::IsPassword, 0x0010},
        {&zelDynaTextInfo::SetMultiline, &zelDynaTextInfo::IsMultiline, 0x0020},
        {&zelDynaTextInfo::SetWordWrap, &zelDynaTextInfo::IsWordWrap, 0x0040},
        {&zelDynaTextInfo::SetHasText, &zelDynaTextInfo::HasText, 0x0080},
        {&zelDynaTextInfo::SetHtml, &zelDynaTextInfo::IsHtml, 0x0200},
        {&zelDynaTextInfo::SetBorder, &zelDynaTextInfo::HasBorder, 0x0800},
        {&zelDynaTextInfo::SetHasLayout, &zelDynaTextInfo::HasLayout, 0x2000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bit);
        zelDynaTextInfo info;
        // A new info starts with 0x0008 set. Clearing it lets the comparisons below look at the
        // whole word, so a setter that also touched a neighbouring bit would fail.
        info.flags = 0;
        (info.*row.set)(true);
        EXPECT_EQ(info.flags, row.bit);
        EXPECT_TRUE((info.*row.test)());
        (info.*row.set)(false);
        EXPECT_EQ(info.flags, 0);
    }
    zelDynaTextInfo info;
    info.SetSelectable(false);
    // Turning selectable off adds 0x1000 to the default 0x0008, the one case here where passing
    // false sets a bit.
    EXPECT_EQ(info.flags, 0x1008);
    EXPECT_FALSE(info.IsSelectable());
    // SetFlag returns only the bits named by its mask, not the whole word. The word goes from
    // 0x1008 to 0x5108, yet the result is 0x4100. Clearing 0x4000 afterwards likewise returns 0
    // although other bits stay set.
    EXPECT_EQ(info.SetFlag(0x4100, true), 0x4100);
    EXPECT_TRUE(info.IsAutoSize() && info.UseOutlines());
    EXPECT_EQ(info.SetFlag(0x4000, false), 0);
    EXPECT_FALSE(info.IsAutoSize());
}

// A dynamic text with something in every streamed field.
void FillText(zelText& text)
{
    // The font comes from the current library, so the caller needs a live ModelRun before it fills
    // a text.
    zelLibrary& library = zelDataKeeper::Instance().Library();
    text.characterId = 3;
    text.kind = zelText::kDynamic;
    // 0x02A5 is 0x0200 + 0x0080 + 0x0020 + 0x0004 + 0x0001: HTML, has text, multiline, has text
    // colour and has font. The max length and layout bits stay clear although those fields get
    // values below.
    text.dynaInfo.flags = 0x02A5;
    text.dynaInfo.font = library.GetOrCreateFont("Verdana", true, false);
    text.dynaInfo.fontHeight = 240;
    text.dynaInfo.textColor = zelColor(1, 2, 3, 4);
    text.dynaInfo.maxLength = 50;
    text.dynaInfo.alignment = 2;
    // A negative margin makes the round trip cover the sign as well as the value.
    text.dynaInfo.leftMargin = -5;
    text.dynaInfo.rightMargin = 6;
    text.dynaInfo.indent = 7;
    text.dynaInfo.leading = 8;
    text.dynaInfo.SetVariableName(u"_root.name");
    // The string mixes letters that Windows-1252 can hold (U+00FC, U+00DF) with U+4E2D, which it
    // cannot, so a detour through the legacy code page would show up as a changed string.
    text.dynaInfo.initialText = u"<P>Gr\u00FC\u00DFe \u4E2D</P>";
    text.AddGlyphRecord(0x4E2D, text.dynaInfo.font, zelColor(9, 8, 7), 100, 200, 240);
    text.option = 1;
    text.embedCharacters->rangeIds = {2, 4};
    text.embedCharacters->extraCodes = {'z', 0x4E2D};
    text.textBounds.Set(-10, -20, 300, 400);
    // The paragraph gets a pointer to this text's editBase, not a copy. A text read from a stream
    // must therefore point its paragraphs at its own editBase, which the round trip test checks.
    auto line = std::make_unique<CParagraph>(&text.editBase, 1, 1, 0, 2, 3, 4);
    line->AddRun(std::make_unique<CTextRun>(
        CTextFormat(u"Verdana", 240, 0x0000FF, 1, 0, 0, 0, u"http://a.b/", u"_blank"), u"Gr\u00FC\u00DFe \u4E2D"));
    text.paragraphs.push_back(std::move(line));
}

TEST(Text, StreamRoundTripKeepsEveryStreamedField)
{
    ModelRun run;
    // The code page is set explicitly so that the result does not depend on what an earlier test
    // left behind.
    SetLegacyCodePage("WINDOWS-1252");
    zelText text;
    FillText(text);
    const ByteVector bytes = test::Streamed(text);
    zelText back;
    // ReadBack returns the error message, and an empty one means success. The assert stops here
    // because the checks below index into paragraphs and glyph records that a failed read would
    // not have filled.
    ASSERT_EQ(test::ReadBack(back, bytes), "");
    // Writing the read object again and comparing bytes covers the streamed fields without listing
    // them. A field missing from both writer and reader would pass, hence the direct checks that
    // follow.
    EXPECT_EQ(test::Streamed(back), bytes);
    // Pointer equality: the reader has to find the font that the library already holds instead of
    // making a second one.
    EXPECT_EQ(back.dynaInfo.font, text.dynaInfo.font);
    EXPECT_EQ(back.dynaInfo.initialText, text.dynaInfo.initialText);
    ASSERT_EQ(back.paragraphs.size(), 1u);
    // Characters beyond the legacy code page survive in the run text.
    EXPECT_EQ(back.paragraphs[0]->GetText(), u"Gr\u00FC\u00DFe \u4E2D");
    // Back pointers are not part of the bytes, so reading has to set them again: run to line, and
    // line to the new text's editBase.
    EXPECT_EQ(back.paragraphs[0]->runs[0]->line, back.paragraphs[0].get());
    EXPECT_EQ(back.paragraphs[0]->owner, &back.editBase);
    EXPECT_EQ(back.glyphRecords[0]->code, 0x4E2D);
    EXPECT_EQ(back.embedCharacters->extraCodes, text.embedCharacters->extraCodes);
}

TEST(Text, BoundsTravelAsXminXmaxYminYmax)
{
    ModelRun run;
    zelText text;
    text.textBounds.Set(1, 2, 3, 4);  // left, top, right, bottom
    // Bounds set as 1, 2, 3, 4 leave as 1, 3, 2, 4, since both x values come before both y values.
    // A reader that took them in Rect order would swap right and top.
    const ByteVector bytes = test::Streamed(text);
    // The bounds stand before the line count, the last int32.
    const ByteVector tail(bytes.end() - 20, bytes.end() - 4);
    EXPECT_EQ(tail, (ByteVector{1, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0}));
}

TEST(Text, OldStreamsHaveNoOptionByteNorCharacterSetAndDoubleByteCodes)
{
    ModelRun run;
    // The code page outlives the test body, so the old value is kept here and put back below.
    const std::string previous = LegacyCodePage();
    SetLegacyCodePage("SHIFT_JIS");
    oBinStream out;
    {
        zelText text;
        // 0x82A0 is a Shift-JIS double-byte code, the hiragana letter U+3042. Old streams store
        // such codes, and the reader has to turn them into Unicode through the current legacy code
        // page.
        text.AddGlyphRecord(0x82A0, text.currentFont, zelColor(), 0, 0, 240);
        test::WriteObjectPartV10(out, 3);
        out.WriteString("");  // the import source, which 1.61 has
        out.WriteInt32(zelText::kStatic).WriteInt32(1);
        text.glyphRecords[0]->WriteToBinStream(out);
        // Four bounds in stream order, then a line count of 0. Read as xmin 1, xmax 2, ymin 3,
        // ymax 4 they give the Rect {1, 3, 2, 4} expected below.
        out.WriteInt32(1).WriteInt32(2).WriteInt32(3).WriteInt32(4).WriteInt32(0);
    }
    // The version has to change before the read, because the reader learns from the data keeper
    // which fields the stream holds.
    zelDataKeeper::Instance().SetVersion(1, 61);
    zelText old;
    const std::string error = test::ReadBack(old, out.Flatten());
    // Restored before the assert, which returns from the test on failure and would otherwise leave
    // SHIFT_JIS to later tests.
    SetLegacyCodePage(previous);
    ASSERT_EQ(error, "");
    EXPECT_EQ(old.glyphRecords[0]->code, 0x3042);
    EXPECT_EQ(old.textBounds, (Rect{1, 3, 2, 4}));
}

TEST(Text, CountsBeyondTheStreamFailBeforeAllocating)
{
    ModelRun run;
    zelText text;
    ByteVector bytes = test::Streamed(text);
    // The count is little-endian, so 0xFF in its lowest byte and 0x7F in its highest turn 0 into
    // 0x7F0000FF, over two billion lines and still positive as an int32. The error must name the
    // count, which shows that it was refused itself and not some later read.
    bytes[bytes.size() - 4] = 0xFF;  // the line count
    bytes[bytes.size() - 1] = 0x7F;
    zelText back;
    EXPECT_NE(test::ReadBack(back, bytes).find("text line count"), std::string::npos);
}

// Clone and Copy keep different things: Clone keeps the lines and resets the anti-alias mode,
// while Copy keeps the mode and drops the lines. Neither carries the matrix, so a caller has to
// choose by what it needs.
TEST(Text, CloneDropsMatrixAndAntiAliasCopyDropsLines)
{
    ModelRun run;
    zelText text;
    FillText(text);
    text.textMatrix = zelMatrix(2, 2, 0, 0, 5, 5);
    text.antiAliasMode = 2;
    text.thickness = 1.5f;
    text.sharpness = -2;

    const auto clone = text.Clone();
    // A cast to a reference throws std::bad_cast if Clone returned another type, so no null check
    // is needed.
    const auto& cloned = dynamic_cast<const zelText&>(*clone);
    EXPECT_TRUE(cloned.textMatrix.IsIdentity());
    EXPECT_EQ(cloned.antiAliasMode, 0);
    EXPECT_EQ(cloned.paragraphs.size(), 1u);
    EXPECT_EQ(cloned.textBounds, text.textBounds);

    zelText copy;
    // Copy reports 1 for success and -1 for a null target, as the last check shows.
    ASSERT_EQ(text.Copy(&copy), 1);
    EXPECT_EQ(copy.antiAliasMode, 2);
    EXPECT_EQ(copy.thickness, 1.5f);
    EXPECT_TRUE(copy.paragraphs.empty());
    EXPECT_TRUE(copy.textMatrix.IsIdentity());
    EXPECT_EQ(copy.dynaInfo.variableName, u"_root.name");
    EXPECT_EQ(copy.glyphRecords.size(), 1u);
    EXPECT_EQ(copy.embedCharacters->rangeIds, text.embedCharacters->rangeIds);
    EXPECT_EQ(text.Copy(nullptr), -1);
}

TEST(Text, NewTextUsesTheLibrarysArial)
{
    ModelRun run;
    zelText text;
    EXPECT_EQ(text.kind, zelText::kStatic);
    EXPECT_EQ(text.currentHeight, 12);
    EXPECT_EQ(text.currentFont, zelDataKeeper::Instance().Library().GetOrCreateFont("Arial", false, false));
    EXPECT_EQ(text.layoutDirty, 1);
    text.fontSubstitutions["Times New Roman"] = "DejaVu Serif";
    // The lookup ignores case, so the key "Times New Roman" answers for "times new ROMAN". A name
    // without a substitution comes back unchanged.
    EXPECT_EQ(text.MapFontName(u"times new ROMAN"), u"DejaVu Serif");
    EXPECT_EQ(text.MapFontName(u"Arial"), u"Arial");
}

} // namespace

} // namespace kvx
