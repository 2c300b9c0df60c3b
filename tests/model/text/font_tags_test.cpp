// Font tags read into model fonts: code tables, the movie's glyphs and
// advances, and tags cut short or pointing past their end.
#include "model/support/model_streams.h"
#include "model/text/font_tag_builder.h"

#include "model/object/data_keeper.h"
#include "model/text/font.h"
#include "util/ansi.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using Codes = std::vector<uint16_t>;

// The font (in the current run) converted from the tag.
struct Converted {
    zelFont font;
    bool whole = false;
};

// With unicode false, wide codes and the name are read in the legacy code page; with outlines
// false, no glyph shapes are kept. The result of the conversion lands in whole.
void ConvertFont(Converted& out, const test::TagBytes& tag, bool unicode = true, bool outlines = false)
{
    out.font.SetTagBytes(tag);
    out.whole = out.font.ConvertFontTag(unicode, outlines);
}

void ConvertInfo(Converted& out, const test::TagBytes& tag, bool unicode = true)
{
    out.font.SetTagBytes(tag);
    out.whole = out.font.ConvertFontInfoTag(unicode);
}

class FontTags : public ::testing::Test {
protected:
    // A fixture member is built before the test body and destroyed after it, so the run outlasts
    // the fonts a test creates.
    ModelRun run;
};

TEST_F(FontTags, DefineFont2WithNarrowCodesKeepsCodes0To255)
{
    Converted c;
    ConvertFont(c, test::DefineFont2Tag(2, 1, "Narrow", {0, 'A', 0xE9, 0xFF}, false), false);
    EXPECT_TRUE(c.whole);
    EXPECT_EQ(c.font.GetFontName(), "Narrow");
    EXPECT_EQ(c.font.CodeTable(), (Codes{0, 'A', 0xE9, 0xFF}));
    EXPECT_EQ(c.font.UsedCodes(), c.font.CodeTable());
    EXPECT_TRUE(c.font.ImportedShapes().empty()) << "glyph outlines were not asked for";
}

TEST_F(FontTags, DefineFont3GlyphsAndAdvancesFollowTheTag)
{
    Converted c;
    ConvertFont(c, test::DefineFont2Tag(3, 1, "Wide", {'A', 0x4E2D}, true, {500, 1000}), true, true);
    EXPECT_TRUE(c.whole);
    EXPECT_EQ(c.font.CodeTable(), (Codes{'A', 0x4E2D}));
    EXPECT_EQ(c.font.AdvanceTable(), (Codes{500, 1000}));
    EXPECT_EQ(c.font.wideCodes, 1);
    ASSERT_EQ(c.font.ImportedShapes().size(), 2u);
    for (const auto& glyph : c.font.ImportedShapes()) {
        EXPECT_EQ(glyph->valid, 1);
        // The glyph in the tag selects fill 1 but brings no style, so the conversion has to supply
        // one solid fill for that index to refer to.
        ASSERT_EQ(glyph->shape->fillStyles.size(), 1u);
        EXPECT_EQ(glyph->shape->fillStyles[0]->type, FillSolid);
        // SquareGlyph writes one move and four edges.
        ASSERT_EQ(glyph->shape->records.size(), 5u);
        const auto& move = static_cast<const zelShapeRecordChange&>(*glyph->shape->records[0]);
        EXPECT_EQ(move.fillStyle1, 1);
    }
}

TEST_F(FontTags, OldMoviesGiveDoubleByteCodesAndNamesInTheLegacyCodePage)
{
    const std::string previous = LegacyCodePage();
    SetLegacyCodePage("SHIFT_JIS");
    Converted c;
    ConvertFont(c, test::DefineFont2Tag(2, 1, "\x83\x65", {0x82A0, 'A'}, true), false);
    // Restored before the checks, because the setting outlives this test and would change how
    // later ones read their codes and names.
    SetLegacyCodePage(previous);
    // In Shift_JIS the double-byte code 0x82A0 is hiragana U+3042; 'A' is a single byte and stays
    // as it is.
    EXPECT_EQ(c.font.CodeTable(), (Codes{0x3042, 'A'}));
    EXPECT_EQ(c.font.GetFontName(), "\xE3\x83\x86");  // テ
}

TEST_F(FontTags, FontInfo2ReadsItsLanguageByteBeforeTheCodes)
{
    Converted info, info2;
    ConvertInfo(info, test::DefineFontInfoTag(1, 1, "Info", 0x01 | 0x02, {'A', 0x20AC}));
    // If the language byte were taken for a code, the bytes 01 41 00 AC 20 would give 0x4101 and
    // 0xAC00 instead of 'A' and 0x20AC. Flag 0x02 answers to the second argument of Matches, bold,
    // and 0x04 to the third.
    ConvertInfo(info2, test::DefineFontInfoTag(2, 1, "Info", 0x01 | 0x04, {'A', 0x20AC}));
    EXPECT_TRUE(info.whole && info2.whole);
    EXPECT_EQ(info.font.CodeTable(), (Codes{'A', 0x20AC}));
    EXPECT_EQ(info2.font.CodeTable(), (Codes{'A', 0x20AC}));
    EXPECT_TRUE(info.font.Matches("Info", true, false));
    EXPECT_TRUE(info2.font.Matches("Info", false, true));
}

TEST_F(FontTags, FontInfo2WithoutTheWideFlagStillHasWideCodes)
{
    // Built with the wide flag so that the builder writes two bytes per code. Clearing the flag
    // afterwards leaves those bytes in place, so the right codes come out only if the reader
    // ignores the flag for this tag.
    test::TagBytes tag = test::DefineFontInfoTag(2, 1, "I", 0x01, {'A', 0x20AC});
    tag[2 + 2 + 1 + 1] = 0;  // header, id, name length, name: the flags
    Converted c;
    ConvertInfo(c, tag);
    EXPECT_EQ(c.font.CodeTable(), (Codes{'A', 0x20AC}));
    EXPECT_EQ(c.font.wideCodes, 1);
}

TEST_F(FontTags, DefineFontAddsItsGlyphsToTheInfoCodes)
{
    Converted c;
    ConvertInfo(c, test::DefineFontInfoTag(1, 1, "Old", 0, {'a', 'b', 'c'}));
    // DefineFont carries no codes, so the info tag is converted first and its code table must
    // survive the change of tag bytes. The three glyphs then pair with 'a', 'b' and 'c' by
    // position.
    c.font.SetTagBytes(test::DefineFontTag(1, 3));
    EXPECT_TRUE(c.font.ConvertFontTag(false, true));
    EXPECT_EQ(c.font.CodeTable(), (Codes{'a', 'b', 'c'}));
    EXPECT_EQ(c.font.ImportedShapes().size(), 3u);
}

TEST_F(FontTags, StreamRoundTripKeepsNameAndStyleButNotTheMoviesGlyphs)
{
    Converted c;
    ConvertFont(c, test::DefineFont2Tag(2, 1, "Kept", {'x', 'y'}, false, {300, 400}), true, true);
    c.font.bold = 1;
    zelFont back;
    // ReadBack returns an empty text only when the read succeeded and took all the bytes, so this
    // also checks that writer and reader agree on the length.
    ASSERT_EQ(test::ReadBack(back, test::Streamed(c.font)), "");
    EXPECT_TRUE(back.Matches("Kept", true, false));
    EXPECT_TRUE(back.CodeTable().empty());
    EXPECT_TRUE(back.ImportedShapes().empty());
    EXPECT_TRUE(back.AdvanceTable().empty());
    EXPECT_TRUE(back.UsedCodes().empty());
}

// Damaged tags stop converting at their end (the sanitizers watch the reads).
TEST_F(FontTags, DamagedTagsStopAtTheirEnd)
{
    const test::TagBytes body = test::DefineFont2Body(2, 1, "Abc", {'a', 'b', 'c'}, false);
    // This comes to 10, where the table of three two-byte glyph offsets starts. The two-byte code
    // table offset follows at 16, which is offsets + 6, and the glyph count sits at offsets - 2.
    // Another name length or glyph count in the body would move these positions.
    const size_t offsets = 2 + 1 + 1 + 1 + 3 + 2;  // id, flags, language, name, glyph count
    struct Case {
        const char* name;
        size_t at;
        std::vector<uint8_t> bytes;
        bool whole;
    };
    const Case cases[] = {
        {"glyph offset beyond the tag", offsets, {0xFF, 0xFF}, false},
        {"code table offset beyond the tag", offsets + 6, {0xFF, 0x7F}, false},
        // The glyph is read where its offset points, inside the offset table.
        {"negative glyph length", offsets + 2, {0x02, 0x00}, true},
        {"name longer than the tag", 4, {0xFF}, false},
        {"more glyphs than offsets", offsets - 2, {0xFF, 0x0F}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TagBytes damaged = body;
        // Overwrites bytes without changing the size, so the header that Tag adds still matches
        // the body and the damage lies in the fields alone.
        std::copy(c.bytes.begin(), c.bytes.end(), damaged.begin() + ptrdiff_t(c.at));
        Converted font;
        ConvertFont(font, test::Tag(TagCode::DefineFont2, damaged), true, true);
        EXPECT_EQ(font.whole, c.whole);
        // Whatever the damage, the font may not end up with more codes than the three glyphs of
        // the undamaged tag.
        EXPECT_LE(font.font.CodeTable().size(), 3u);
    }
    // Every shortening of the kept bytes under the whole tag's header.
    for (const test::TagBytes& tag : {test::Tag(TagCode::DefineFont2, body), test::DefineFontTag(1, 3),
                                      test::DefineFontInfoTag(2, 1, "Info", 0x01, {'A', 'B'})}) {
        // Starts at 0, so empty tag bytes are covered as well. The header still announces the full
        // length, and neither conversion may report a cut tag as whole.
        for (size_t length = 0; length < tag.size(); ++length) {
            Converted cut;
            cut.font.SetTagBytes(test::TagBytes(tag.begin(), tag.begin() + ptrdiff_t(length)));
            EXPECT_FALSE(cut.font.ConvertFontTag(true, true) || cut.font.ConvertFontInfoTag(true)) << length;
        }
    }
}

TEST_F(FontTags, OtherTagsAreLeftAlone)
{
    Converted c;
    ConvertFont(c, test::DefineFontInfoTag(1, 1, "Info", 0, {'A'}));
    EXPECT_FALSE(c.whole);
    // The refused tag is not read even for its name, so the font keeps the name it was created
    // with.
    EXPECT_EQ(c.font.GetFontName(), "Arial");
    ConvertInfo(c, test::DefineFont2Tag(2, 1, "F2", {'A'}, false));
    EXPECT_FALSE(c.whole);
    EXPECT_TRUE(c.font.CodeTable().empty());
}

} // namespace

} // namespace kvx
