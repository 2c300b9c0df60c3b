/*
 * Checks the readers and writers of static and editable text records against hand-written bodies.
 * Layout turns a string of hex bytes and b-prefixed bit groups into bytes, with a bar where the
 * bits are padded to a byte. Values go through ExpectRoundTrips where the writer can produce the
 * same bytes; bodies it would not produce are only read. Colours are held as ARGB but stored with
 * alpha last, or without alpha in DefineText.
 */
#include "swf/records/edit_text.h"
#include "swf/records/text_records.h"

#include "round_trip.h"
#include "support/swf_fixture_builder.h"

namespace kvx {

namespace {

using namespace kvx;
using test::Layout;
using test::kRect100;
using test::ByteVector;

constexpr TwipsRect kBounds100{0, 100, 0, 100};
// Translates by 10, -10: 0A AB 00.
constexpr SWFMatrix kTextMatrix{.translateX = 10, .translateY = -10};

// Glyph entries are bit-packed in the text's sizes; the next record starts
// on a byte. The version is the record's: DefineText colours are RGB.
TEST(TextValues, DefineTextRoundTrips)
{
    // The flag byte 8F is the type bit 80 plus font 08, colour 04, y offset 02 and x offset 01.
    // The fields come in another order than those bits: font, colour, x, y, then height. The two
    // glyphs take 14 bits, so two bits of padding precede the end byte 00.
    const std::vector<test::RoundTripCase<DefineTextRecord>> text1 = {
        // The identity matrix is written with 1-bit translations: 02 00.
        {"no records", 1, {.id = 1}, Layout("01 00 08 00 02 00 00 00 00")},
        // Indices 1 and 2 in 2 bits, advances 10 and -3 in 5.
        {"every style field and two glyphs", 1,
         {.id = 1,
          .glyphBits = 2,
          .advanceBits = 5,
          .records = {{.fontId = 3,
                       .color = 0xFFFF0000,
                       .xOffset = 10,
                       .yOffset = 20,
                       .height = 240,
                       .glyphs = {{1, 10}, {2, -3}}}}},
         Layout("01 00 08 00 02 00 02 05 8F 03 00 FF 00 00 0A 00 14 00 F0 00 02 b01 b01010 b10 b11101 | 00")},
    };
    // The first record sets a colour and has no glyphs, so its count is 0 and the next record's
    // flags follow at once. Alpha 0x80 leads in the value and comes last in 11 22 33 80.
    const std::vector<test::RoundTripCase<DefineTextRecord>> text2 = {
        {"an RGBA colour, then a glyph", 8,
         {.version = 2,
          .id = 2,
          .bounds = kBounds100,
          .matrix = kTextMatrix,
          .glyphBits = 2,
          .advanceBits = 1,
          .records = {{.color = 0x80112233}, {.yOffset = -5, .glyphs = {{3, 0}}}}},
         Layout(std::string("02 00 ") + kRect100 + " 0A AB 00 02 01 84 11 22 33 80 00 82 FB FF 01 b11 b0 | 00")},
    };
    // The reader has to be told the record version, which the body does not hold. The writer takes
    // it from the value, and both ignore the version that the round trip passes.
    const auto read = [](int v) { return [v](RecordReader& in, uint8_t) { return ReadDefineText(in, v); }; };
    const auto write = [](FBitStream& out, const DefineTextRecord& text, uint8_t) { WriteDefineText(out, text); };
    test::ExpectRoundTrips(text1, read(1), write);
    test::ExpectRoundTrips(text2, read(2), write);
}

TEST(TextValues, DefineTextWithoutAWriterRead)
{
    // Only a zero flag byte or the end of the body stops the records. Flags 08 without the type
    // bit 80 therefore still start a record, here with font 4 and height 240.
    struct Case {
        std::string name;
        ByteVector bytes;
        std::vector<TextRecord> records;
        bool overran;
    } const cases[] = {
        {"a text without its end record ends with its record",
         Layout("01 00 08 00 00 08 08 80 01 03 00"),
         {{.glyphs = {{3, 0}}}},
         false},
        // The count byte says 3: the two missing entries read as zeros.
        {"glyph entries past the end", Layout("01 00 08 00 00 08 08 80 03 05 07"), {{.glyphs = {{5, 7}, {}, {}}}},
         true},
        {"a record without the type bit", Layout("01 00 08 00 00 00 00 08 04 00 F0 00 00 00"),
         {{.fontId = 4, .height = 240}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordReader in(c.bytes);
        const DefineTextRecord text = ReadDefineText(in, 1);
        EXPECT_TRUE(text.records == c.records);
        EXPECT_EQ(in.Overran(), c.overran);
    }
}

using namespace edit_text;

// Every optional field appears only with its flag; colours are always RGBA.
TEST(TextValues, DefineEditTextRoundTrips)
{
    // The flags of the last two cases, 87 A2 and 78 5D, are complements, so between them each of
    // the 16 bits is set once. In the full case the font id 02 00 and the class name 43 00 come
    // before the one height F0 00. The variable name has no flag and is written even when empty,
    // as a single 00.
    test::ExpectRoundTrips<DefineEditTextRecord>(
        {
            {"no optional field", 6, {.id = 1, .variableName = "v"}, Layout("01 00 08 00 00 00 76 00")},
            {"every field", 9,
             {.id = 2,
              .bounds = kBounds100,
              .flags = kHasText | kHasTextColor | kHasMaxLength | kHasFont | kHasFontClass | kHasLayout | kHtml,
              .fontId = 2,
              .fontClass = "C",
              .fontHeight = 240,
              .color = 0x80010203,
              .maxLength = 9,
              .align = 1,
              .leftMargin = 2,
              .rightMargin = 3,
              .indent = 4,
              .leading = -5,
              .variableName = "v",
              .initialText = "hi"},
             Layout(std::string("02 00 ") + kRect100 +
                    " 87 A2 02 00 43 00 F0 00 01 02 03 80 09 00 01 02 00 03 00 04 00 FB FF 76 00 68 69 00")},
            {"flags without fields", 6,
             {.id = 3,
              .flags = kWordWrap | kMultiline | kPassword | kReadOnly | kAutoSize | kNoSelect | kBorder | kWasStatic |
                       kUseOutlines,
              .variableName = ""},
             Layout("03 00 08 00 78 5D 00")},
        },
        [](RecordReader& in, uint8_t) { return ReadDefineEditText(in); },
        [](FBitStream& out, const DefineEditTextRecord& text, uint8_t) { WriteDefineEditText(out, text); });
}

// Strings past the end are empty.
TEST(TextValues, DefineEditTextCutShortReads)
{
    const ByteVector body = Layout("01 00 08 00 81 00 02 00");
    RecordReader in(body);
    const DefineEditTextRecord text = ReadDefineEditText(in);
    // The flags stay as read, so kHasText is set although the text is empty. The height, promised
    // by kHasFont, reads as 0.
    EXPECT_TRUE(text == (DefineEditTextRecord{.id = 1, .flags = kHasText | kHasFont, .fontId = 2}));
    EXPECT_TRUE(in.Overran());
}

} // namespace

} // namespace kvx
