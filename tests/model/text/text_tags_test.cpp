// Text tags read into model texts: glyph records of static texts, glyph
// shapes placed for the importer, and the properties of edit texts.
#include "model/text/font_tag_builder.h"

#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/text/font.h"
#include "model/text/glyph_key_sink.h"
#include "model/text/text.h"
#include "model/value/cxform.h"
#include "model/value/matrix.h"
#include "swf/records/edit_text.h"
#include "swf/records/text_records.h"
#include "util/ansi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kvx {

namespace {

using namespace kvx::edit_text;

// One call of the sink. Matrix and colour transform are copies, while the character is only
// pointed to and belongs to someone else.
struct Placement {
    zelObj* character;
    zelMatrix matrix;
    zelCxform cxform;
};

// Keeps the calls in the order they arrive, so a test can match placements to glyphs by index.
class RecordingSink : public zelGlyphKeySink {
public:
    void AddCharacterKey(zelObj* character, const zelMatrix& matrix, const zelCxform& cxform) override
    {
        placed.push_back({character, matrix, cxform});
    }
    std::vector<Placement> placed;
};

test::TagBytes TextTag(const kvx::DefineTextRecord& text)
{
    FBitStream body;
    kvx::WriteDefineText(body, text);
    // The tag code must agree with the version the body was written for, since the two kinds of
    // tag store colours differently.
    return test::Tag(text.version == 2 ? TagCode::DefineText2 : TagCode::DefineText, body.TakeBytes());
}

test::TagBytes EditTextTag(const kvx::DefineEditTextRecord& text)
{
    FBitStream body;
    kvx::WriteDefineEditText(body, text);
    return test::Tag(TagCode::DefineEditText, body.TakeBytes());
}

class TextTags : public ::testing::Test {
protected:
    // Font 1: a DefineFont3 of three square glyphs for 'A', ' ' and 'B'.
    zelFont& AddFont()
    {
        auto font = std::make_unique<zelFont>();
        // The id that the text tags in these tests give as their fontId.
        font->characterId = 1;
        font->SetTagBytes(test::DefineFont2Tag(3, 1, "Squares", {'A', ' ', 'B'}, true));
        font->ConvertFontTag(true, true);
        // DefineFont3 outlines are drawn in units 20 times finer. The factor returns as the
        // division by 20 in the scale of placed glyphs.
        font->glyphScaleDivisor = 20;
        // The library takes ownership, so the returned reference is good for as long as the
        // library keeps the font.
        return static_cast<zelFont&>(*library().AddComponent(std::move(font), true));
    }
    zelLibrary& library() { return zelDataKeeper::Instance().Library(); }

    ModelRun run;
};

// A static text of two records for the three-glyph font. The first ends with glyph index 9, which
// lies past the font's glyphs, and the colour is written as ARGB.
kvx::DefineTextRecord StaticText(int version, uint16_t fontId, uint32_t color)
{
    kvx::DefineTextRecord text{.version = uint8_t(version), .id = 2, .bounds = {0, 2000, 0, 400}};
    text.matrix.translateX = 1000;
    // The widths must hold the largest values below: 4 bits reach 15, enough for index 9, and 8
    // signed bits reach 127, enough for an advance of 120.
    text.glyphBits = 4;
    text.advanceBits = 8;
    text.records.push_back({.fontId = fontId,
                            .color = color,
                            .xOffset = 10,
                            .yOffset = 300,
                            .height = 510,
                            .glyphs = {{0, 100}, {1, 50}, {2, 120}, {9, 70}}});
    // Sets only a new baseline. Font, colour, height and the running x position have to carry over
    // from the record before.
    text.records.push_back({.yOffset = 600, .glyphs = {{2, 100}}});
    return text;
}

TEST_F(TextTags, StaticTextGlyphsTakeTheirCodesFromTheFont)
{
    zelFont& font = AddFont();
    zelText text;
    text.SetTagBytes(TextTag(StaticText(1, 1, 0x80102030)));
    ASSERT_TRUE(text.ConvertTextTag(true, nullptr));
    EXPECT_EQ(text.kind, zelText::kStatic);
    EXPECT_EQ(text.bounds, (Rect{0, 0, 2000, 400}));
    EXPECT_EQ(text.textMatrix.translateX, 1000);
    ASSERT_EQ(text.glyphRecords.size(), 5u);
    const uint16_t codes[] = {'A', ' ', 'B', 9, 'B'};  // an index past the font's codes is the code
    // Starting at 10, the advances 100, 50, 120 and 70 give 110, 160, 280 and 350. The last is
    // where the second record goes on. The matrix's translation of 1000 is kept apart and not
    // added.
    const int32_t xs[] = {10, 110, 160, 280, 350};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const zelTextGlyphRecord& glyph = *text.glyphRecords[i];
        EXPECT_EQ(glyph.code, codes[i]);
        EXPECT_EQ(glyph.x, xs[i]);
        EXPECT_EQ(glyph.y, i < 4 ? 300 : 600);
        EXPECT_EQ(glyph.height, 510);
        EXPECT_EQ(glyph.font, &font);
        // DefineText has no alpha: the colour stays opaque.
        EXPECT_EQ(glyph.color, zelColor(0x10, 0x20, 0x30, 255));
    }
    // The position after the last glyph: 350 + 100.
    EXPECT_EQ(text.currentX, 450);
}

TEST_F(TextTags, DefineText2ColoursHaveAlpha)
{
    AddFont();
    zelText text;
    text.SetTagBytes(TextTag(StaticText(2, 1, 0x80102030)));
    ASSERT_TRUE(text.ConvertTextTag(true, nullptr));
    // The top byte of 0x80102030 is the alpha, which only the second version of the tag carries.
    EXPECT_EQ(text.glyphRecords[0]->color, zelColor(0x10, 0x20, 0x30, 0x80));
}

TEST_F(TextTags, HugeAdvancesStopAtTheEndOfTheRange)
{
    // 32 bits for an advance allow INT32_MAX to be written unchanged.
    kvx::DefineTextRecord text{.version = 1, .glyphBits = 1, .advanceBits = 32};
    text.records.push_back({.glyphs = {{0, INT32_MAX}, {0, INT32_MAX}, {0, -5}}});
    zelText converted;
    converted.SetTagBytes(TextTag(text));
    ASSERT_TRUE(converted.ConvertTextTag(true, nullptr));
    // The second glyph already stands at INT32_MAX, and adding as much again must stay there
    // instead of overflowing. The negative advance then counts from that limit, not from the true
    // sum.
    EXPECT_EQ(converted.glyphRecords[2]->x, INT32_MAX);
    EXPECT_EQ(converted.currentX, INT32_MAX - 5);
}

TEST_F(TextTags, MissingFontIsTheLibrarysArial)
{
    zelText text;
    // No font was added, so id 7 leads nowhere. Conversion still succeeds, and glyph indices are
    // taken as the codes.
    text.SetTagBytes(TextTag(StaticText(1, 7, 0xFF000000)));
    ASSERT_TRUE(text.ConvertTextTag(true, nullptr));
    zelFont* arial = library().GetOrCreateFont("Arial", false, false);
    EXPECT_EQ(text.glyphRecords[0]->font, arial);
    EXPECT_EQ(text.glyphRecords[3]->code, 9);
}

TEST_F(TextTags, ImportedGlyphsArePlacedButNotTheSpace)
{
    zelFont& font = AddFont();
    zelText text;
    text.SetTagBytes(TextTag(StaticText(2, 1, 0x80102030)));
    RecordingSink sink;
    ASSERT_TRUE(text.ConvertTextTag(true, &sink));
    // 'A', 'B' and 'B': the space and the glyph past the font's are not placed.
    ASSERT_EQ(sink.placed.size(), 3u);
    const Placement& a = sink.placed[0];
    EXPECT_EQ(a.character, font.ImportedShapes()[0]->shape.get());
    // Height 510 is half of 1020, and dividing by the font's 20 gives 0.025.
    EXPECT_FLOAT_EQ(a.matrix.scaleX, float(510 / 1020.0 / 20));
    EXPECT_FLOAT_EQ(a.matrix.scaleY, a.matrix.scaleX);
    // Here the text's matrix is included, unlike in the glyph records, because the sink gets
    // finished positions.
    EXPECT_EQ(a.matrix.translateX, 10 + 1000);
    EXPECT_EQ(a.matrix.translateY, 300);
    EXPECT_EQ(a.cxform.alphaAdd, 0x80);
    EXPECT_EQ(a.cxform.redAdd, 0x10);
    EXPECT_EQ(a.cxform.blueAdd, 0x30);
    // The text's colour arrives through the add terms alone; the multiplier keeps its neutral
    // value.
    EXPECT_EQ(a.cxform.redMul, 1.0f);
    EXPECT_EQ(sink.placed[2].matrix.translateY, 600);
}

TEST_F(TextTags, EditTextWithoutFontGetsArialOfHeight0)
{
    zelText text;
    text.SetTagBytes(EditTextTag({.id = 3, .bounds = {0, 100, 0, 50}, .flags = kHasText, .initialText = "hi"}));
    ASSERT_TRUE(text.ConvertTextTag(true, nullptr));
    EXPECT_EQ(text.kind, zelText::kDynamic);
    // The font pointer is set even though the tag names none, so HasFont() and not the pointer
    // tells whether the tag had a font.
    EXPECT_EQ(text.dynaInfo.font, library().GetOrCreateFont("Arial", false, false));
    EXPECT_EQ(text.dynaInfo.fontHeight, 0);
    EXPECT_FALSE(text.dynaInfo.HasFont());
    EXPECT_EQ(text.dynaInfo.initialText, u"hi");
}

TEST_F(TextTags, FontClassIsReadBeforeTheHeightSoLaterFieldsStayInPlace)
{
    zelFont& font = AddFont();
    zelText text;
    text.SetTagBytes(EditTextTag({.id = 3,
                                  .flags = kHasFont | kHasFontClass | kHasTextColor | kHasMaxLength | kHasLayout |
                                           kHasText | kUseOutlines | kHtml,
                                  .fontId = 1,
                                  .fontClass = "fonts.Squares",
                                  .fontHeight = 360,
                                  .color = 0x80FF8000,
                                  .maxLength = 20,
                                  .align = 2,
                                  .leftMargin = 40,
                                  .rightMargin = 60,
                                  .indent = 80,
                                  .leading = -20,
                                  .variableName = "v",
                                  .initialText = "<P>x</P>"}));
    ASSERT_TRUE(text.ConvertTextTag(true, nullptr));
    const zelDynaTextInfo& info = text.dynaInfo;
    EXPECT_EQ(info.font, &font);
    EXPECT_EQ(info.fontHeight, 360);
    // The tag's 0x80FF8000 is ARGB, while zelColor takes red, green, blue and then alpha.
    EXPECT_EQ(info.textColor, zelColor(0xFF, 0x80, 0x00, 0x80));
    EXPECT_EQ(info.maxLength, 20);
    EXPECT_EQ(info.alignment, 2);
    EXPECT_EQ(info.leftMargin, 40);
    EXPECT_EQ(info.rightMargin, 60);
    EXPECT_EQ(info.indent, 80);
    EXPECT_EQ(info.leading, -20);
    EXPECT_EQ(info.variableName, u"v");
    EXPECT_EQ(info.initialText, u"<P>x</P>");
    EXPECT_TRUE(info.IsHtml());
    // Embedded outlines bring the font's codes.
    EXPECT_EQ(text.embedCharacters->extraCodes, (std::vector<uint16_t>{'A', ' ', 'B'}));
}

TEST_F(TextTags, TextThatIsNoUtf8IsReadInTheLegacyCodePage)
{
    // The code page is shared by the whole process, so the old one is kept and put back for the
    // other tests.
    const std::string previous = LegacyCodePage();
    SetLegacyCodePage("WINDOWS-1252");
    zelText text;
    // The byte E9 would start a three-byte UTF-8 sequence, and no continuation bytes follow it.
    // The strings therefore cannot be UTF-8 and are read as Windows-1252, where E9 is é.
    text.SetTagBytes(
        EditTextTag({.id = 3, .flags = kHasText, .variableName = "caf\xE9", .initialText = "\xC0 la \xE9t\xE9"}));
    // The result is kept and checked only after the code page is restored, because a failing
    // ASSERT leaves the test at once.
    const bool converted = text.ConvertTextTag(true, nullptr);
    SetLegacyCodePage(previous);
    ASSERT_TRUE(converted);
    EXPECT_EQ(text.dynaInfo.variableName, u"caf\u00E9");
    EXPECT_EQ(text.dynaInfo.initialText, u"\u00C0 la \u00E9t\u00E9");

    zelText utf8;
    // Valid UTF-8 is not read in the legacy code page: two bytes for é, and four for a character
    // that becomes a surrogate pair in UTF-16.
    utf8.SetTagBytes(EditTextTag({.id = 3, .flags = kHasText, .initialText = "\xC3\xA9\xF0\x9F\x98\x80"}));
    ASSERT_TRUE(utf8.ConvertTextTag(true, nullptr));
    EXPECT_EQ(utf8.dynaInfo.initialText, u"\u00E9\U0001F600");
}

TEST_F(TextTags, CutTagsStopAtTheirEnd)
{
    AddFont();
    const test::TagBytes tags[] = {
        TextTag(StaticText(2, 1, 0x80102030)),
        EditTextTag({.id = 3, .flags = kHasFont | kHasText | kHasLayout, .fontId = 1, .initialText = "abc"}),
    };
    for (const test::TagBytes& tag : tags)
        for (size_t length = 0; length < tag.size(); ++length) {
            zelText text;
            // Every length short of the whole tag is tried, from empty to one byte missing. The
            // bytes are copied into a vector of just that length, so nothing of the full tag lies
            // behind the cut.
            text.SetTagBytes(test::TagBytes(tag.begin(), tag.begin() + ptrdiff_t(length)));
            RecordingSink sink;
            EXPECT_FALSE(text.ConvertTextTag(true, &sink)) << length;
        }
    // A well-formed tag of another kind is refused too, and the text keeps its default kind.
    zelText notText;
    notText.SetTagBytes(test::DefineFontInfoTag(1, 1, "F", 0, {'a'}));
    EXPECT_FALSE(notText.ConvertTextTag(true, nullptr));
    EXPECT_EQ(notText.kind, zelText::kStatic);
}

TEST_F(TextTags, TextSettingsChooseTheAntiAliasModeWhenGridFitting)
{
    const auto body = [](uint8_t flags, float thickness, float sharpness) {
        // The body starts with the text's id, 3, in two bytes and the flags. Two 32-bit floats and
        // a closing zero byte follow.
        std::vector<uint8_t> bytes{3, 0, flags};
        for (const float value : {thickness, sharpness}) {
            uint32_t bits = 0;
            std::memcpy(&bits, &value, 4);
            // Writes the float's bits lowest byte first, whatever the byte order of the machine.
            for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(bits >> (8 * i)));
        }
        bytes.push_back(0);
        return bytes;
    };
    // The grid fit is in bits 3 to 5: 0x48 and 0x08 both hold 0x08, for pixel, and 0x50 holds
    // 0x10, for subpixel. The last case lacks the 0x40 bit and still changes the mode, so that bit
    // does not decide it.
    struct Case {
        uint8_t flags;
        float thickness, sharpness;
        uint8_t mode;
    } const cases[] = {
        {0x40, 1, 1, 0},     // no grid fit: the mode stays
        {0x48, 1, 1, 2},     // pixel grid fit, both set: custom
        {0x50, 0, -3, 1},    // subpixel grid fit, no thickness: readability
        {0x08, 2.5f, 0, 1},  // without sharpness: readability
    };
    for (const Case& c : cases) {
        zelText text;
        text.ApplyTextSettings(body(c.flags, c.thickness, c.sharpness));
        EXPECT_EQ(text.antiAliasMode, c.mode) << int(c.flags);
        // Both values are stored in each case, even when the mode stays. They can be compared
        // exactly because the bits are copied, not calculated.
        EXPECT_EQ(text.thickness, c.thickness);
        EXPECT_EQ(text.sharpness, c.sharpness);
    }
}

TEST_F(TextTags, PreparingGlyphShapesBuildsEveryCodesOutline)
{
    zelFont& font = AddFont();
    zelText text;
    text.SetTagBytes(TextTag(StaticText(1, 1, 0xFF000000)));
    ASSERT_TRUE(text.ConvertTextTag(true, nullptr));
    text.PrepareGlyphShapes();
    // Codes stand in the order of first use, with the repeated 'B' listed once. Code 9 is among
    // them although the font has no such glyph.
    EXPECT_EQ(font.UsedCodes(), (std::vector<uint16_t>{'A', ' ', 'B', 9}));
}

} // namespace

} // namespace kvx
