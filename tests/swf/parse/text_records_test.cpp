/*
 * These tests write static text definitions bit by bit, parse them together with the fonts they
 * name, and check what is stored on the text record. The parser turns each glyph index into a
 * character through the codes of the font in force, so the order of fonts and texts in the movie
 * matters. The first text record supplies font name, colour and height, while characters and font
 * links are gathered from all of them. Fonts without codes, fonts defined too late and texts
 * without an end record are covered too.
 */
#include "definition_bytes.h"
#include "swf/records/tag_code.h"
#include "parsed_movie.h"
#include "record_views.h"

#include <gtest/gtest.h>

#include <optional>

namespace kvx {

namespace {

using test::BitBytes;
using test::Bytes;
using test::ByteVector;
using test::ParsedMovie;
using test::Properties;
using test::PropertiesOf;
using test::ChildIds;
using test::SwfFixtureBuilder;


// One run of glyphs. An empty fontId or color leaves the field out of the record, so that the
// parser has to go on with what it had.
struct TextRecordSpec {
    std::optional<uint16_t> fontId;
    std::optional<uint32_t> color;  // 0xAARRGGBB
    std::vector<uint32_t> glyphs;
    // Written just when the record names a font, since the two share one flag.
    uint16_t height = 240;
};

// DefineText (withAlpha: DefineText2) of the records, glyph indexes in 6
// bits and advances in 8, with or without the end record.
ByteVector TextBody(uint16_t id, const std::vector<TextRecordSpec>& records, bool withAlpha, bool withEnd = true)
{
    // Glyph indexes must stay below 64 to fit their 6 bits.
    BitBytes body;
    body.U16(id).Rect(0, 2000, 0, 400).EmptyMatrix().U8(6).U8(8);
    for (const TextRecordSpec& record : records) {
        // 0x80 marks a text record, 0x08 a font, 0x04 a colour and 0x01 an x offset. A record with
        // font and colour gets 0x8D, one with neither 0x81.
        const uint8_t flags = 0x80 | (record.fontId ? 0x08 : 0) | (record.color ? 0x04 : 0) | 0x01;
        body.U8(flags);
        if (record.fontId) body.U16(*record.fontId);
        if (record.color) {
            // The bytes go out as red, green, blue, with alpha last and in DefineText2 alone.
            body.U8(uint8_t(*record.color >> 16)).U8(uint8_t(*record.color >> 8)).U8(uint8_t(*record.color));
            if (withAlpha) body.U8(uint8_t(*record.color >> 24));
        }
        body.U16(100);  // x offset
        if (record.fontId) body.U16(record.height);
        // The count is one byte, so a record can hold 255 glyphs at most.
        body.U8(uint8_t(record.glyphs.size()));
        for (const uint32_t glyph : record.glyphs) body.Bits(glyph, 6).Bits(100, 8);
    }
    // A flags byte of 0 in place of another record ends the text.
    if (withEnd) body.U8(0);
    return body.Take();
}

TEST(TextHandlers, TwoRecords_FirstGivesTheProperties_BothGiveCharactersAndFonts)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineFont2, test::Font2Body(3, 0, "Arial", {'H', 'i'}));
    movie.Tag(TagCode::DefineFont2, test::Font2Body(4, 0, "Verdana", {'!', '?'}));
    // Glyphs 0 and 1 of font 3 are H and i, and glyph 0 of font 4 is the exclamation mark. The
    // second record's height of 360 must not replace the first one's 240.
    movie.Tag(TagCode::DefineText, TextBody(20, {{3, 0xFFFF0000, {0, 1}}, {4, 0xFF0000FF, {0}, 360}}, false));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* text = parsed.Record(TagCode::DefineText);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->bounds, (kvx::TwipsRect{0, 2000, 0, 400}));
    EXPECT_EQ(PropertiesOf(*text), (Properties{{"Using Font", "Arial"},
                                               {"Text Color", "ARGB(ffff0000)"},
                                               {"Using Font Height", "240"},
                                               {"Text String", "Hi!"}}));
    EXPECT_EQ(ChildIds(*text), (std::vector<uint16_t>{3, 4}));
    EXPECT_EQ(text->referencedIds, (std::set<uint16_t>{3, 4}));
    // The link runs both ways: each font notes text 20 as a user.
    for (const size_t font : {0, 1}) EXPECT_EQ(parsed.Record(TagCode::DefineFont2, font)->placingTimelines, std::set<int32_t>{20});
}

TEST(TextHandlers, DefineText2Colour_IsPaddedWithBlanks)
{
    SwfFixtureBuilder movie;
    // The alpha of 0 gives no hex digits, so 120000 is filled up to eight places with two blanks.
    movie.Tag(TagCode::DefineText2, TextBody(20, {{std::nullopt, 0x00120000, {}}}, true));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    EXPECT_EQ(PropertiesOf(*parsed.Record(TagCode::DefineText2)),
              (Properties{{"Text Color", "ARGB(  120000)"}, {"Text String", ""}}));
}

// Glyph indexes outside the font, and a font whose codes are not known, add
// nothing; a record without a font goes on with the last one named.
TEST(TextHandlers, CharactersComeOnlyFromKnownCodes)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineFont2, test::Font2Body(3, 0, "Arial", {'a', 'b', 'c'}));
    movie.Tag(TagCode::DefineFont, test::Font1Body(5, 2));
    // Glyph 0 gives a, 5 is outside the three glyphs and 2 gives c. The next record stays with
    // font 3, where glyph 1 is b. Font 5 has no codes and adds nothing.
    movie.Tag(TagCode::DefineText, TextBody(20, {{3, std::nullopt, {0, 5, 2}}, {std::nullopt, std::nullopt, {1}},
                                         {5, std::nullopt, {0, 1}}},
                                     false));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    EXPECT_EQ(parsed.Record(TagCode::DefineText)->GetPropertyText("Text String"), "acb");
}

// Below SWF 6 the codes are in the legacy code page: one byte below 256, two
// above.
TEST(TextHandlers, Swf5WideCodes_AppendOneOrTwoBytes)
{
    SwfFixtureBuilder movie;
    movie.Version(5).Tag(TagCode::DefineFont, test::Font1Body(5, 3));
    movie.Tag(TagCode::DefineFontInfo, test::FontInfoBody(5, "F", 0x01, {0x41, 0x4243, 0xE9}));
    movie.Tag(TagCode::DefineText, TextBody(20, {{5, std::nullopt, {0, 1, 2}}}, false));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    // 0x41 is the byte A, 0x4243 gives the two bytes B and C, and 0xE9 is a single byte that comes
    // out as é, C3 A9 in UTF-8.
    EXPECT_EQ(parsed.Record(TagCode::DefineText)->GetPropertyText("Text String"), "ABC\xC3\xA9");
    EXPECT_EQ(parsed.Record(TagCode::DefineText)->GetPropertyText("Using Font"), "F");
}

// The placeholder takes a font sequence number and is marked, so exports
// do not copy the text again as a font.
TEST(TextHandlers, FontNotYetDefined_GetsAPlaceholder)
{
    SwfFixtureBuilder movie;
    // Font 9 is named before any tag defines it, so the parser has to make a record for it here.
    movie.Tag(TagCode::DefineText, TextBody(20, {{9, std::nullopt, {0}}}, false));
    movie.Tag(TagCode::DefineFont2, test::Font2Body(9, 0, "Late", {'a'}));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag* text = parsed.Record(TagCode::DefineText);
    // The movie has no DefineFontInfo tag, so the record found under that code is the placeholder.
    const CSWFTag* placeholder = parsed.Record(TagCode::DefineFontInfo);
    ASSERT_TRUE(text && placeholder);
    EXPECT_EQ(placeholder->characterId, 9);
    EXPECT_EQ(placeholder->sequence, 0);
    EXPECT_TRUE(placeholder->isPlaceholder);
    EXPECT_EQ(placeholder->recordOffset, text->recordOffset);
    EXPECT_EQ(text->Children(), std::vector<CSWFTag*>{const_cast<CSWFTag*>(placeholder)});
    // The real font comes later in the file, and its name and codes are not filled in afterwards.
    EXPECT_EQ(text->GetPropertyText("Using Font"), "");
    EXPECT_EQ(parsed.Record(TagCode::DefineFont2)->sequence, 1);
    EXPECT_FALSE(parsed.Record(TagCode::DefineFont2)->isPlaceholder);
    EXPECT_EQ(text->GetPropertyText("Text String"), "");
}

// Without its end record a text ends with its record: the bytes after it
// (read as a text record they would name font 0x0915) are the next record.
TEST(TextHandlers, TextWithoutEndRecord_StopsAtItsRecordEnd)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineFont2, test::Font2Body(3, 0, "Arial", {'a', 'b', 'c'}));
    // The last argument leaves out the end record, so the record's own length is all that stops
    // the reading.
    movie.Tag(TagCode::DefineText, TextBody(20, {{3, std::nullopt, {0, 1, 2}}}, false, false));
    movie.Tag(TagCode::DefineBinaryData, Bytes().U16(9).U32(0).U16(0));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    ASSERT_TRUE(parsed.ok);
    // The two definitions before it and the binary data: no placeholder was made for a font
    // misread from the bytes behind the text.
    EXPECT_EQ(parsed.Root().Children().size(), 3u);
    EXPECT_EQ(parsed.Record(TagCode::DefineText)->GetPropertyText("Text String"), "abc");
    EXPECT_EQ(parsed.Record(TagCode::DefineText)->referencedIds, std::set<uint16_t>{3});
    ASSERT_NE(parsed.Record(TagCode::DefineBinaryData), nullptr);
    EXPECT_EQ(parsed.Record(TagCode::DefineBinaryData)->characterId, 9);
}

} // namespace

} // namespace kvx
