/*
 * Checks how font records are read and described: names, encodings, languages and code tables, and
 * how helper records attach to the font or text they name. Each test builds a movie from record
 * bodies, parses it and looks at the properties of the resulting records. A DefineFontInfo writes
 * its properties onto the DefineFont of the same id, so several tests read the font to check the
 * info. The SWF version matters throughout, since below 6 the codes and names are taken in a
 * legacy code page that is shared state.
 */
#include "definition_bytes.h"
#include "swf/records/tag_code.h"
#include "parsed_movie.h"
#include "record_views.h"

#include "swf/parse/definition_texts.h"
#include "util/ansi.h"
#include "util/utf.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::ParsedMovie;
using test::Properties;
using test::PropertiesOf;
using test::SwfFixtureBuilder;


// The same bit means different things in the two records: 0x04 is wide codes in a DefineFont2 but
// italic in a DefineFontInfo, where wide codes are 0x01.
constexpr uint8_t kFont2WideCodes = 0x04;
constexpr uint8_t kFont2HasLayout = 0x80;
constexpr uint8_t kInfoWideCodes = 0x01;

// A static text of no glyphs, for the records that name texts.
ByteVector EmptyTextBody(uint16_t id)
{
    // After the bounds come an empty matrix, the bit widths for glyph indices and advances, and a
    // zero byte that ends the list of text records.
    return Bytes().U16(id).Raw(test::RectBytes(0, 1, 0, 1)).U8(0).U8(8).U8(8).U8(0);
}

// The code page is shared by the whole process. Resetting it in the destructor also covers a test
// that returns early from a failed ASSERT, which would otherwise change the results of later
// tests. It goes back to WINDOWS-1252, the page the other tests expect, and not to whatever was
// set before, so two of these should not be nested.
class LegacyCodePage {
public:
    explicit LegacyCodePage(const char* name) { SetLegacyCodePage(name); }
    ~LegacyCodePage() { SetLegacyCodePage("WINDOWS-1252"); }
};

TEST(FontHandlers, DefineFontInfo_DescribesItsDefineFont)
{
    for (const uint8_t version : {6, 5}) {
        SCOPED_TRACE(int(version));
        SwfFixtureBuilder movie;
        // This font takes sequence 0, so the DefineFont after it gets 1. That shows the numbering
        // runs across the kinds of font record, and that the info takes the number of its font and
        // not a default of 0.
        movie.Version(version).Tag(TagCode::DefineFont2, test::Font2Body(1, 0, "First", {'a'}));
        movie.Tag(TagCode::DefineFont, test::Font1Body(4, 3));
        movie.Tag(TagCode::DefineFontInfo, test::FontInfoBody(4, "Courier", kInfoWideCodes | 0x04, {0x41, 0xE9, 0x4E2D}));
        const ParsedMovie parsed(movie.ShowFrame().End().Fws());
        ASSERT_TRUE(parsed.ok);
        const CSWFTag* font = parsed.Record(TagCode::DefineFont);
        const CSWFTag* info = parsed.Record(TagCode::DefineFontInfo);
        ASSERT_TRUE(font && info);
        EXPECT_EQ(font->sequence, 1);
        EXPECT_EQ(info->characterId, 4);
        EXPECT_EQ(info->sequence, 1);
        // The cast only matches the element type of the child list; nothing is modified through
        // it.
        EXPECT_EQ(font->Children(), std::vector<CSWFTag*>{const_cast<CSWFTag*>(info)});
        // These values are stored in the DefineFontInfo but are expected on the font.
        Properties expected = {{"Font Name", "Courier"}, {"Encoding", "None"}, {"Is Italic", "yes"},
                               {"Is Bold", "no"},        {"Wide Code", "yes"}};
        if (version >= 6) {
            // A plain DefineFontInfo has no language byte, so the code is 0. The property is
            // expected from SWF 6 on.
            expected.emplace_back("Language Code", "0(unknown)");
            expected.emplace_back("Code Table", "[0x0041, 'A'] [0x00e9, '\xC3\xA9'] [0x4e2d, '\xE4\xB8\xAD'] ");
        } else {
            // Below SWF 6 codes are in the legacy code page: a wide code is two bytes of it.
            expected.emplace_back("Code Table", "[0x0041, 'A'] [0x00e9, '\xC3\xA9'] [0x4e2d, 'N-'] ");
        }
        EXPECT_EQ(PropertiesOf(*font), expected);
    }
}

TEST(FontHandlers, DefineFont2_DescribesItself_CodeTableInRuns)
{
    SwfFixtureBuilder movie;
    movie.Version(6);
    Bytes body;
    // The codes are stored as C, A, X, B. The table sorts them and joins neighbours, so A, B and C
    // become one run and X stands alone.
    body.Raw(test::Font2Body(3, kFont2HasLayout | 0x02, "Arial", {'C', 'A', 'X', 'B'}, 1));
    // The layout block follows the codes because its flag is set: ascent, descent and leading. The
    // leading is signed, so 0xFFFE reads as -2.
    body.U16(900).U16(200).U16(0xFFFE);
    movie.Tag(TagCode::DefineFont2, body);
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* font = parsed.Record(TagCode::DefineFont2);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(PropertiesOf(*font), (Properties{{"Font Name", "Arial"},
                                               {"Encoding", "None"},
                                               {"Is Italic", "yes"},
                                               {"Is Bold", "no"},
                                               {"Wide Code", "no"},
                                               {"Wide Offset", "no"},
                                               {"Has Layout", "yes"},
                                               {"Language Code", "1(Latin)"},
                                               {"Glyphs Count", "4"},
                                               {"Code Table", "[0x41-0x43, 'A'-'C'] [0x58, 'X'] "},
                                               {"Font Ascent", "900"},
                                               {"Font Descent", "200"},
                                               {"Font Leading", "-2"}}));
}

// 32-bit offsets and wide codes; a wide code below 256 in SWF 5 is one byte.
TEST(FontHandlers, DefineFont3_WideOffsetsAndCodes)
{
    Bytes body;
    body.U16(3).U8(0x08 | kFont2WideCodes).U8(0).U8(1).U8('F').U16(2);
    // Offsets count from the start of the offset table. Two glyph offsets and the code table
    // offset take 12 bytes, so the first glyph starts at 12. An empty glyph is two bytes long,
    // which puts the second at 14 and the codes at 16.
    body.U32(12).U32(14).U32(16).Raw(test::EmptyGlyph()).Raw(test::EmptyGlyph()).U16(0x41).U16(0x42);
    SwfFixtureBuilder movie;
    movie.Version(5).Tag(TagCode::DefineFont3, body);
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* font = parsed.Record(TagCode::DefineFont3);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetPropertyText("Code Table"), "[0x0041-0x0042, 'A'-'B'] ");
    EXPECT_EQ(font->GetPropertyText("Language Code"), "");
    EXPECT_EQ(parsed.parse.GetResourceCount(ResourceCounter::Font), 1);
}

TEST(FontHandlers, EncodingTexts)
{
    // The encoding bits depend on the record: ANSI is 0x10 in a DefineFont2 but 0x08 in a
    // DefineFontInfo, where 0x10 is ShiftJIS. With both bits set, as in 0x50, ANSI wins. Bit 0x20
    // means Unicode in SWF 6 and small text from SWF 7 on, and the small text wording also differs
    // between the two kinds of record.
    struct Case {
        uint16_t code;
        uint8_t flags;
        uint8_t version;
        const char* text;
    } const cases[] = {
        {TagCode::DefineFont2, 0x10, 8, "ANSI"},      {TagCode::DefineFont2, 0x50, 8, "ANSI"},
        {TagCode::DefineFont2, 0x40, 8, "ShiftJIS"},  {TagCode::DefineFont3, 0x20, 8, "None(SmallText)"},
        {TagCode::DefineFont2, 0x20, 7, "None(SmallText)"}, {TagCode::DefineFont2, 0x20, 6, "Unicode"},
        {TagCode::DefineFont2, 0x00, 8, "None"},      {TagCode::DefineFontInfo, 0x08, 8, "ANSI"},
        {TagCode::DefineFontInfo, 0x10, 8, "ShiftJIS"}, {TagCode::DefineFontInfo, 0x20, 8, "(SmallText)"},
        {TagCode::DefineFontInfo, 0x20, 6, "Unicode"},  {TagCode::DefineFontInfo2, 0x00, 8, "None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.flags) + " v" + std::to_string(c.version));
        SwfFixtureBuilder movie;
        movie.Version(c.version);
        // An info record describes a font that has to exist, so a DefineFont of the same id goes
        // first. The lookup by id 4 below then finds the described font in either branch.
        if (c.code == TagCode::DefineFontInfo || c.code == TagCode::DefineFontInfo2) {
            movie.Tag(TagCode::DefineFont, test::Font1Body(4, 1));
            movie.Tag(c.code, test::FontInfoBody(4, "F", c.flags, {'a'}, c.code == TagCode::DefineFontInfo2 ? 1 : 0));
        } else {
            movie.Tag(c.code, test::Font2Body(4, c.flags, "F", {'a'}));
        }
        const ParsedMovie parsed(movie.ShowFrame().End().Fws());
        const CSWFTag* font = parsed.parse.GetRoot()->FindById(4, false);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetPropertyText("Encoding"), c.text);
    }
}

TEST(FontHandlers, LanguageCode_FromSwf6Only)
{
    // A language number without a known name is shown as the bare number, as with 9. In SWF 5 the
    // property is missing even though the record stores a language, and a missing property reads
    // as empty text.
    const struct {
        uint8_t version;
        uint8_t language;
        const char* text;
    } cases[] = {{6, 2, "2(Japanese)"}, {6, 5, "5(Traditional Chinese)"}, {6, 9, "9"}, {5, 2, ""}};
    for (const auto& c : cases) {
        SwfFixtureBuilder movie;
        movie.Version(c.version).Tag(TagCode::DefineFont, test::Font1Body(4, 1));
        movie.Tag(TagCode::DefineFontInfo2, test::FontInfoBody(4, "F", 0, {'a'}, 1, c.language));
        const ParsedMovie parsed(movie.ShowFrame().End().Fws());
        EXPECT_EQ(parsed.Record(TagCode::DefineFont)->GetPropertyText("Language Code"), c.text) << int(c.language);
    }
}

TEST(FontHandlers, DefineFont4_CarriesTheFontNameCodeAndNoId)
{
    SwfFixtureBuilder movie;
    // The flag byte 0x05 sets the bits for font data (0x04) and bold (0x01); italic (0x02) stays
    // clear.
    movie.Tag(TagCode::DefineFont4, Bytes().U16(12).U8(0x05).Str("Myriad").U32(0xDEADBEEF));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* record = parsed.Record(TagCode::DefineFontName);
    ASSERT_NE(record, nullptr);
    // The record is filed under the code of DefineFontName, so a search for DefineFont4 finds
    // nothing. Its font id 12 appears as a property only, and the character id stays 0.
    EXPECT_EQ(parsed.Record(TagCode::DefineFont4), nullptr);
    EXPECT_EQ(record->characterId, 0);
    EXPECT_EQ(PropertiesOf(*record), (Properties{{"Font ID", "12"},
                                                 {"Has Font Data", "yes"},
                                                 {"Italic", "no"},
                                                 {"Bold", "yes"},
                                                 {"Font Name", "Myriad"}}));
}

TEST(FontHandlers, DefineFontName_HangsOnItsFont)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineFont2, test::Font2Body(7, 0, "F", {'a'}));
    movie.Tag(TagCode::DefineFontName, Bytes().U16(7).Str("Frutiger").Str("(c) Someone"));
    // No font has id 8. The record is still read and kept, but it is attached to nothing.
    movie.Tag(TagCode::DefineFontName, Bytes().U16(8).Str("Nobody").Str(""));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* named = parsed.Record(TagCode::DefineFontName);
    const CSWFTag* unknown = parsed.Record(TagCode::DefineFontName, 1);
    ASSERT_TRUE(named && unknown);
    // The id in the set is that of the font, 7, which takes the place a timeline would have for a
    // placed character.
    EXPECT_EQ(named->placingTimelines, std::set<int32_t>{7});
    EXPECT_EQ(parsed.Record(TagCode::DefineFont2)->Children(), std::vector<CSWFTag*>{const_cast<CSWFTag*>(named)});
    EXPECT_EQ(PropertiesOf(*named),
              (Properties{{"Font ID", "7"}, {"Font Name", "Frutiger"}, {"Font Copyright", "(c) Someone"}}));
    EXPECT_TRUE(unknown->placingTimelines.empty());
}

TEST(FontHandlers, CsmTextSettings_DescribeTheirText)
{
    SwfFixtureBuilder movie;
    // Two texts are defined so that the described one has sequence 1. A settings record that fell
    // back to the first text would show 0.
    movie.Tag(TagCode::DefineText, EmptyTextBody(11)).Tag(TagCode::DefineText, EmptyTextBody(12));
    Bytes settings;
    // In 0x48 the top two bits are 01, which turns the flash type on, and the next three are 001,
    // which gives grid fit 1. Thickness and sharpness are stored as floats and written here by
    // their bits.
    settings.U16(12).U8(0x48).U32(std::bit_cast<uint32_t>(1.5f)).U32(std::bit_cast<uint32_t>(-0.25f)).U8(0);
    movie.Tag(TagCode::CsmTextSettings, settings);
    // There is no text 99, so these settings describe nothing and must not end up on either of the
    // two texts.
    movie.Tag(TagCode::CsmTextSettings, Bytes().U16(99).U8(0x08).U32(0).U32(0).U8(0));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* text = parsed.Record(TagCode::DefineText, 1);
    const CSWFTag* known = parsed.Record(TagCode::CsmTextSettings);
    const CSWFTag* unknown = parsed.Record(TagCode::CsmTextSettings, 1);
    ASSERT_TRUE(text && known && unknown);
    EXPECT_EQ(known->characterId, 12);
    EXPECT_EQ(known->sequence, 1);
    EXPECT_EQ(text->Children(), std::vector<CSWFTag*>{const_cast<CSWFTag*>(known)});
    EXPECT_EQ(PropertiesOf(*text), (Properties{{"Text String", ""},
                                               {"CSMTextSetting use Flash type", "true"},
                                               {"CSMTextSetting grid fit", "1"},
                                               {"CSMTextSetting thickness", "1.5"},
                                               {"CSMTextSetting sharpness", "-0.25"}}));
    // The text counter's value: two texts so far.
    EXPECT_EQ(unknown->sequence, 2);
    // The first text keeps only its string: settings go to the text whose id they name, not to the
    // nearest one.
    EXPECT_EQ(parsed.Record(TagCode::DefineText)->Properties().size(), 1u);
}

// The first offset claims 32,767 glyphs in a record of 20 bytes: only the
// offsets the record holds are read, and the records after it still come.
// The DefineFontInfo that follows reads only the codes its record holds.
TEST(FontHandlers, HostileGlyphCounts_EndWithTheirRecord)
{
    SwfFixtureBuilder movie;
    movie.Version(6);
    Bytes font;
    // An offset is two bytes, so the first one gives the glyph count: 0xFFFE / 2 = 32,767. The id,
    // four words and ten filler bytes make up the 20 bytes.
    font.U16(4).U16(0xFFFE).U16(8).U16(0xFFF0).U16(2).Fill(10, 0x11);
    ASSERT_EQ(font.data().size(), 20u);
    movie.Tag(TagCode::DefineFont, font);
    movie.Tag(TagCode::DefineFontInfo, test::FontInfoBody(4, "F", 0, {'a', 'b'}));
    movie.Tag(TagCode::DefineFont2, test::Font2Body(5, 0, "After", {'z'}));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    ASSERT_TRUE(parsed.ok);
    // Codes from a DefineFontInfo are listed one by one in the order stored. Neighbours such as a
    // and b are not joined into a run as they are for a DefineFont2.
    EXPECT_EQ(parsed.Record(TagCode::DefineFont)->GetPropertyText("Code Table"), "[0x61, 'a'] [0x62, 'b'] ");
    ASSERT_NE(parsed.Record(TagCode::DefineFont2), nullptr);
    EXPECT_EQ(parsed.Record(TagCode::DefineFont2)->GetPropertyText("Code Table"), "[0x7a, 'z'] ");
}

// A DefineFont2 whose offset table claims more than the record holds, or
// whose glyphs do not end where its codes start, keeps only its first
// properties.
TEST(FontHandlers, Font2WithoutItsCodes_KeepsItsFirstProperties)
{
    // The body claims 500 glyphs, which need 1,000 bytes of offsets, but holds a single offset
    // word.
    ByteVector shortTable = Bytes().U16(3).U8(0).U8(0).U8(1).U8('F').U16(500).U16(4);
    ByteVector misplacedCodes = test::Font2Body(4, 0, "F", {'a', 'b'});
    // The id takes bytes 0 and 1, flags, language, name length and the one-letter name bytes 2 to
    // 5, the glyph count 6 and 7, and the two glyph offsets 8 to 11. Byte 12 is therefore the low
    // byte of the code table offset, and a longer name or another glyph count would move it.
    misplacedCodes[12] += 1;  // the code table offset, one byte late
    for (const ByteVector& body : {shortTable, misplacedCodes}) {
        SwfFixtureBuilder movie;
        movie.Tag(TagCode::DefineFont2, body).Tag(TagCode::DefineFont2, test::Font2Body(5, 0, "After", {'z'}));
        const ParsedMovie parsed(movie.ShowFrame().End().Fws());
        const CSWFTag* font = parsed.Record(TagCode::DefineFont2);
        ASSERT_NE(font, nullptr);
        // The glyph count is the last property set before the offsets are used, so it ends the
        // list when they turn out wrong. The font after it must still read normally.
        EXPECT_EQ(font->Properties().back().name, "Glyphs Count");
        EXPECT_EQ(parsed.Record(TagCode::DefineFont2, 1)->GetPropertyText("Code Table"), "[0x7a, 'z'] ");
    }
}

// Shift-JIS double-byte codes of a SWF 5 movie become UTF-8 characters.
TEST(FontHandlers, Swf5WideCodes_GoThroughTheLegacyCodePage)
{
    // The object has to be named. A temporary would be destroyed at the end of this line and set
    // the code page back before the movie is parsed.
    const LegacyCodePage shiftJis("SHIFT_JIS");
    SwfFixtureBuilder movie;
    movie.Version(5).Tag(TagCode::DefineFont, test::Font1Body(4, 4));
    // The name is given in Shift-JIS bytes too, so it passes through the same code page as the
    // codes. Flag 0x10 is the ShiftJIS bit of a DefineFontInfo.
    movie.Tag(TagCode::DefineFontInfo, test::FontInfoBody(4, "\x83\x53\x83\x56\x83\x62\x83\x4E", 0x10 | kInfoWideCodes,
                                                  {0x93FA, 0x967B, 0x41, 0x8100}));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* font = parsed.Record(TagCode::DefineFont);
    ASSERT_NE(font, nullptr);
    const std::string table = font->GetPropertyText("Code Table");
    EXPECT_TRUE(NativeUtf8(table).has_value()) << table;
    // The codes keep the order of the record. 0x8100 is a lead byte without a valid second byte,
    // so it becomes a question mark, which keeps the table valid UTF-8.
    EXPECT_EQ(table, "[0x93fa, '\xE6\x97\xA5'] [0x967b, '\xE6\x9C\xAC'] [0x0041, 'A'] [0x8100, '?'] ");
    EXPECT_EQ(font->GetPropertyText("Font Name"), "\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF");
    EXPECT_EQ(font->GetPropertyText("Encoding"), "ShiftJIS");
}

TEST(DefinitionTexts, FontCodeCharacters)
{
    // The arguments are the code, whether it is wide, and the SWF version. Code zero gives no
    // character at all, so no zero byte gets into the text.
    EXPECT_EQ(kvx::FontCodeCharacter(0, true, 8), "");
    EXPECT_EQ(kvx::FontCodeCharacter(0x20AC, true, 6), "\xE2\x82\xAC");
    EXPECT_EQ(kvx::FontCodeCharacter(0xE9, false, 6), "\xC3\xA9");
    EXPECT_EQ(kvx::FontCodeCharacter(0x80, false, 5), "\xE2\x82\xAC");  // the euro of WINDOWS-1252
    // In SWF 5 the wide code is split into the bytes 41 and 00, and the zero adds nothing to the
    // A. From SWF 6 on the same number would be a single Unicode character.
    EXPECT_EQ(kvx::FontCodeCharacter(0x4100, true, 5), "A");
    EXPECT_EQ(kvx::ArgbText(0xFFFF0000), "ARGB(ffff0000)");
    // Short values are padded to eight places with spaces, not with zeros, so a zero alpha shows
    // as two blanks.
    EXPECT_EQ(kvx::ArgbText(0x00120000), "ARGB(  120000)");
    // The codes are passed in falling order and come out sorted, with 0xFE and 0xFF joined. The
    // control character 0x01 is written as it is.
    EXPECT_EQ(kvx::FontCodeRunsText({false, {0xFF, 0xFE, 0x01}}, 6), "[0x01, '\x01'] [0xfe-0xff, '\xC3\xBE'-'\xC3\xBF'] ");
    // The highest 16-bit code has no successor, so a search for the end of its run must not wrap
    // round to zero.
    EXPECT_EQ(kvx::FontCodeRunsText({true, {0xFFFF}}, 6), "[0xffff, '\xEF\xBF\xBF'] ");
}

} // namespace

} // namespace kvx
