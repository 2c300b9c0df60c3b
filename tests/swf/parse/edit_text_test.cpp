/*
 * Builds small movies in memory that hold an edit text field and the fonts it may use, parses
 * them, and checks the field's properties and its links to fonts. A Field gives the values,
 * EditTextBody writes them as a record body, the fixture builder wraps the body into a movie, and
 * ParsedField picks the record out of the parsed result. Links are checked in both directions: the
 * field lists the fonts as children, and the fonts list the field's id among their placing
 * timelines.
 */
#include "definition_bytes.h"
#include "swf/records/tag_code.h"
#include "parsed_movie.h"
#include "record_views.h"

#include "swf/records/edit_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::ParsedMovie;
using test::Properties;
using test::PropertiesOf;
using test::ChildIds;
using test::SwfFixtureBuilder;


using namespace kvx::edit_text;

// The flags decide which of these values reach the record. A value set without its flag is left
// out by EditTextBody, so a test has to set both. The variable name has no flag.
struct Field {
    uint16_t flags = 0;
    uint16_t fontId = 0;
    std::string fontClass;
    uint16_t height = 240;
    uint32_t rgba = 0;  // in the order stored
    uint16_t maxLength = 0;
    std::string variable = "field";
    std::string text;
};

// The record has no field markers, so the order of these writes is the format itself. The font
// height hangs on the font flag but comes after the font class, which therefore sits between the
// font id and the height when both flags are set.
ByteVector EditTextBody(uint16_t id, const Field& f)
{
    Bytes body;
    body.U16(id).Raw(test::RectBytes(0, 2000, 0, 400)).U16(f.flags);
    if (f.flags & kHasFont) body.U16(f.fontId);
    if (f.flags & kHasFontClass) body.Str(f.fontClass);
    if (f.flags & kHasFont) body.U16(f.height);
    if (f.flags & kHasTextColor) body.U32(f.rgba);
    if (f.flags & kHasMaxLength) body.U16(f.maxLength);
    // The layout block goes in as a whole: one byte of alignment, then left margin, right margin,
    // indent and leading as 16-bit words.
    if (f.flags & kHasLayout) body.U8(1).U16(40).U16(60).U16(20).U16(0xFFFE);
    // The variable name is written even when empty, as a lone terminator. Leaving it out would
    // make the reader take the initial text for the name.
    body.Str(f.variable);
    if (f.flags & kHasText) body.Str(f.text);
    return body;
}

// Throwing stops the test with a clear message where a null pointer would crash it. The reference
// points into the parsed movie, which has to outlive its use.
const CSWFTag& ParsedField(const ParsedMovie& parsed)
{
    const CSWFTag* field = parsed.Record(TagCode::DefineEditText);
    if (!field) throw std::runtime_error("no edit text record");
    return *field;
}

TEST(EditTextHandler, EveryPropertyInItsOrder)
{
    Field f;
    // The read-only and no-select bits are left out on purpose. Both are negative flags, so their
    // absence is what yields "yes" for "Is Input Text" and "Selectable" below.
    f.flags = kHasText | kWordWrap | kMultiline | kPassword | kHasTextColor | kHasMaxLength | kHasFont | kHasFontClass |
              kAutoSize | kHasLayout | kBorder | kHtml;
    f.fontId = 4;
    f.fontClass = "MyFont";
    // U32 stores the low byte first, so the record holds FF 00 00 80, which is red, green, blue,
    // alpha. The property text puts alpha in front: 80ff0000.
    f.rgba = 0x800000FF;  // red 0xFF, alpha 0x80
    f.maxLength = 12;
    f.text = "<p>Hello</p>";
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineFont2, test::Font2Body(4, 0, "Arial", {'a'}));
    movie.Tag(TagCode::DefineEditText, EditTextBody(20, f));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag& field = ParsedField(parsed);
    EXPECT_EQ(field.bounds, (kvx::TwipsRect{0, 2000, 0, 400}));
    // The list is compared with its order. It is not quite the order of the record: the font class
    // comes before the font here, though the record stores the font id first.
    EXPECT_EQ(PropertiesOf(field), (Properties{{"Using Font Class", "MyFont"},
                                               {"Using Font", "Arial(font4)"},
                                               {"Using Font Height", "240"},
                                               {"Text Color", "ARGB(80ff0000)"},
                                               {"Max Length", "12"},
                                               {"Align", "1"},
                                               {"Left Margin", "40"},
                                               {"Right Margin", "60"},
                                               {"Indent", "20"},
                                               {"Leading", "65534"},
                                               {"Veriable Name", "field"},
                                               {"Initial Text", "<p>Hello</p>"},
                                               {"Is Input Text", "yes"},
                                               {"Show As Password", "yes"},
                                               {"Multiline", "yes"},
                                               {"Word Wrap", "yes"},
                                               {"Use Outlines", "no"},
                                               {"Is HTML", "yes"},
                                               {"Has Border", "yes"},
                                               {"Selectable", "yes"},
                                               {"AutoSize", "yes"},
                                               {"WasStatic", "no"},
                                               {"HasFontClass", "yes"}}));
    // The link is checked from both ends: font 4 is a child of the field, and the font notes the
    // field's id 20 as a place where it is used.
    EXPECT_EQ(ChildIds(field), std::vector<uint16_t>{4});
    EXPECT_EQ(parsed.Record(TagCode::DefineFont2)->placingTimelines, std::set<int32_t>{20});
}

TEST(EditTextHandler, ReadOnlyNotSelectableWithoutText)
{
    Field f;
    f.flags = kReadOnly | kNoSelect | kHtml;
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineEditText, EditTextBody(20, f));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    const CSWFTag& field = ParsedField(parsed);
    EXPECT_EQ(field.GetPropertyText("Is Input Text"), "no");
    EXPECT_EQ(field.GetPropertyText("Selectable"), "no");
    EXPECT_EQ(field.GetPropertyText("Is HTML"), "yes");
    EXPECT_EQ(field.Properties().front().name, "Veriable Name");
    // The variable name and the eleven yes/no properties, which are present whatever the flags
    // say. Font, colour, length, layout and text properties are missing without their flags.
    EXPECT_EQ(field.Properties().size(), 12u);
}

// Fonts are found among DefineFont, DefineFont2 and DefineFont3 records
// only; a DefineFont takes its name from its DefineFontInfo. Any other
// record of the id becomes a child only after the walk, as every referenced
// record does.
TEST(EditTextHandler, FontOfTheField)
{
    // Font 2 gets its name from the DefineFontInfo and font 3 has an empty name, so only the
    // bracketed part remains. Id 8 belongs to binary data: it becomes a child but gives no font
    // property. Id 9 belongs to no record, so there is no child either.
    const struct {
        uint16_t fontId;
        const char* usingFont;  // null: no "Using Font"
        std::vector<uint16_t> children;
    } cases[] = {{2, "Times(font2)", {2}}, {3, "(font3)", {3}}, {8, nullptr, {8}}, {9, nullptr, {}}};
    for (const auto& c : cases) {
        SwfFixtureBuilder movie;
        movie.Tag(TagCode::DefineFont, test::Font1Body(2, 1)).Tag(TagCode::DefineFontInfo, test::FontInfoBody(2, "Times", 0, {'a'}));
        movie.Tag(TagCode::DefineFont3, test::Font2Body(3, 0, "", {'a'}));
        movie.Tag(TagCode::DefineBinaryData, test::Bytes().U16(8).U32(0));
        Field f;
        f.flags = kHasFont;
        f.fontId = c.fontId;
        movie.Tag(TagCode::DefineEditText, EditTextBody(20, f));
        const ParsedMovie parsed(movie.ShowFrame().End().Fws());
        const CSWFTag& field = ParsedField(parsed);
        // The id is noted as referenced even when no record defines it, as with 9. That is what
        // lets a dangling reference be found later.
        EXPECT_EQ(field.referencedIds, std::set<uint16_t>{c.fontId});
        EXPECT_EQ(ChildIds(field), c.children);
        if (c.usingFont) {
            EXPECT_EQ(field.GetPropertyText("Using Font"), c.usingFont);
            EXPECT_EQ(field.GetPropertyText("Using Font Height"), "240");
        } else {
            // With no font found, the height is left out along with the font, although the record
            // stores it. The variable name is then the first property.
            EXPECT_EQ(field.Properties().front().name, "Veriable Name") << c.fontId;
        }
    }
}

// Every FONT face links every font of that exact name, also through a
// DefineFontName; DefineFont names and unclosed tags link nothing.
TEST(EditTextHandler, HtmlFaces_LinkTheirFonts)
{
    // The cases cover both quote styles, a face that is not the first attribute, and tag names in
    // either case. Font names do distinguish case: "arial" finds 6 and not 4. Font 7 answers to
    // its own name and to the one its DefineFontName gives it. In the seventh case the second tag
    // never closes, so Verdana is not linked.
    const struct {
        const char* html;
        std::vector<uint16_t> linked;
    } cases[] = {
        {"<FONT FACE=\"Arial\">a</FONT><font face='Verdana' size='12'>b</font>", {4, 5}},
        {"<p><font color=\"#ff0000\" face=\"Arial\">a</font></p>", {4}},
        {"<font face=\"arial\">a</font>", {6}},
        {"<font face=\"Courier\">a</font>", {7}},
        {"<font face=\"Other\">a</font>", {7}},
        {"<font face=\"Times\">a</font><font face=\"\">b</font><b face=\"Arial\">c</b>", {}},
        {"<font face=\"Arial\">a<font face=\"Verdana\"", {4}},
        {"<font face=\"Twice\">a</font>", {8, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        SwfFixtureBuilder movie;
        movie.Tag(TagCode::DefineFont3, test::Font2Body(4, 0, "Arial", {'a'}));
        movie.Tag(TagCode::DefineFont3, test::Font2Body(5, 0, "Verdana", {'a'}));
        movie.Tag(TagCode::DefineFont2, test::Font2Body(6, 0, "arial", {'a'}));
        movie.Tag(TagCode::DefineFont2, test::Font2Body(7, 0, "Other", {'a'}));
        movie.Tag(TagCode::DefineFontName, Bytes().U16(7).Str("Courier").Str(""));
        movie.Tag(TagCode::DefineFont, test::Font1Body(2, 1)).Tag(TagCode::DefineFontInfo, test::FontInfoBody(2, "Times", 0, {'a'}));
        movie.Tag(TagCode::DefineFont2, test::Font2Body(8, 0, "Twice", {'a'}));
        movie.Tag(TagCode::DefineFont3, test::Font2Body(9, 0, "Twice", {'a'}));
        Field f;
        // The font flag stays unset, so a child of the field can come only from a face in the
        // text.
        f.flags = kHasText | kHtml;
        f.text = c.html;
        movie.Tag(TagCode::DefineEditText, EditTextBody(20, f));
        const ParsedMovie parsed(movie.ShowFrame().End().Fws());
        const CSWFTag& field = ParsedField(parsed);
        EXPECT_EQ(ChildIds(field), c.linked);
        EXPECT_EQ(field.referencedIds, std::set<uint16_t>(c.linked.begin(), c.linked.end()));
        for (const uint16_t id : c.linked)
            EXPECT_TRUE(parsed.parse.GetRoot()->FindById(id, false)->placingTimelines.contains(20)) << id;
    }
}

// Without the HTML flag the same text links nothing.
TEST(EditTextHandler, PlainText_LinksNoFaces)
{
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineFont3, test::Font2Body(4, 0, "Arial", {'a'}));
    Field f;
    f.flags = kHasText;
    f.text = "<font face=\"Arial\">a</font>";
    movie.Tag(TagCode::DefineEditText, EditTextBody(20, f));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    EXPECT_TRUE(ParsedField(parsed).Children().empty());
}

} // namespace

} // namespace kvx
