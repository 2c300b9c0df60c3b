/*
 * Reads font records of several SWF tag kinds from hex text turned into bytes by Layout, and for
 * DefineFont2 also writes them back. Glyph shapes are found through an offset table, so many cases
 * vary those offsets or cut the record. What follows the glyphs, first the character codes and
 * then the layout, is read just when the glyph walk ends where the table says the codes begin. The
 * remaining tests cover the simpler font tags and the metadata that refers to a font by id.
 */
#include "swf/records/font_metadata.h"
#include "swf/records/font_records.h"

#include "read_cases.h"
#include "round_trip.h"
#include "support/swf_fixture_builder.h"

namespace kvx {

namespace {

using namespace kvx;
using test::Layout;
using test::RoundTripCase;
using test::ExpectBodyReads;
using test::ByteVector;

// A glyph of no edges: index sizes fill 1 and line 0, then the end record.
const Shape kEmptyGlyph{.fillBits = 1};
// Kept as text so that it can be spliced into Layout strings. It is two bytes long, so offsets of
// neighbouring glyphs differ by 2.
const char* const kEmptyGlyphBytes = "10 00";

// Narrow offsets count from the table, which holds one more for the codes;
// wide ones are 4 bytes; a font of no glyphs still has the codes' offset.
TEST(FontValues, DefineFont2RoundTrips)
{
    // With two glyphs the narrow table has three entries of two bytes, so the first glyph is at 6,
    // the second at 8 and the codes at 0A. Flags 81 are layout and bold. After codes 41 42 come
    // ascent 84 03 (900), descent C8 00 (200), leading FE FF (-2), two advances, two empty
    // rectangles of 08 00 and a kerning count of 0. Codes are an empty vector, not an absent one,
    // when the font has no glyphs.
    test::ExpectRoundTrips<DefineFont2Record>(
        {
            {"no glyphs", 6,
             {.id = 1, .language = 1, .name = "F", .codes = std::vector<uint16_t>{}},
             Layout("01 00 00 01 01 46 00 00 02 00")},
            {"narrow offsets and codes with layout", 6,
             {.id = 2,
              .hasLayout = true,
              .bold = true,
              .name = "Ar",
              .glyphCount = 2,
              .glyphs = {kEmptyGlyph, kEmptyGlyph},
              .codes = std::vector<uint16_t>{'A', 'B'},
              .layout = FontLayout{.ascent = 900,
                                   .descent = 200,
                                   .leading = -2,
                                   .advances = {512, 0},
                                   .bounds = {{}, {}}}},
             Layout(std::string("02 00 81 00 02 41 72 02 00 06 00 08 00 0A 00 ") + kEmptyGlyphBytes + " " +
                    kEmptyGlyphBytes + " 41 42 84 03 C8 00 FE FF 00 02 00 00 08 00 08 00 00 00")},
            {"small text, narrow kerning codes", 7,
             {.id = 4,
              .hasLayout = true,
              .smallText = true,
              .codes = std::vector<uint16_t>{},
              .layout = FontLayout{.kerning = {{0x41, 0x56, 5}}}},
             Layout("04 00 A0 00 00 00 00 02 00 00 00 00 00 00 00 01 00 41 56 05 00")},
        },
        [](RecordReader& in, uint8_t) { return ReadDefineFont2(in, 2); },
        [](FBitStream& out, const DefineFont2Record& font, uint8_t) { WriteDefineFont2(out, font); });
    // Flags 8E are layout, wide offsets, wide codes and italic. The table is two entries of four
    // bytes, so the glyph is at 8 and the codes at 8 + 2 = 0A. The kerning codes are wide as well,
    // and E2 FF is -30.
    test::ExpectRoundTrips<DefineFont2Record>(
        {
            // -20, 20, -40, 40 in 7 bits.
            {"wide offsets and codes with kerning", 8,
             {.version = 3,
              .id = 3,
              .hasLayout = true,
              .wideOffsets = true,
              .wideCodes = true,
              .italic = true,
              .glyphCount = 1,
              .glyphs = {kEmptyGlyph},
              .codes = std::vector<uint16_t>{0x4E2D},
              .layout = FontLayout{.ascent = 1,
                                   .descent = 2,
                                   .advances = {-1},
                                   .bounds = {{-20, 20, -40, 40}},
                                   .kerning = {{0x41, 0x56, -30}}}},
             Layout(std::string("03 00 8E 00 00 01 00 08 00 00 00 0A 00 00 00 ") + kEmptyGlyphBytes +
                    " 2D 4E 01 00 02 00 00 00 FF FF b00111 b1101100 b0010100 b1011000 b0101000 | 01 00 41 00 56 00 "
                    "E2 FF")},
        },
        [](RecordReader& in, uint8_t) { return ReadDefineFont2(in, 3); },
        [](FBitStream& out, const DefineFont2Record& font, uint8_t) { WriteDefineFont2(out, font); });
}

// The glyph walk decides what is known after the glyphs.
TEST(FontValues, DefineFont2WithoutItsCodesRead)
{
    // In the first case the glyph runs from 4 to 6 but the codes are said to start at 8, so the
    // glyph is kept and codes and layout are left out. In the second it starts at 6, past the
    // codes at 4, and is not read. Five glyphs need a 12-byte table where 4 bytes remain. The
    // glyph count stays as stated in all of these. In the last case five kerning records are
    // claimed and the one present is kept.
    ExpectBodyReads<DefineFont2Record>(
        {
            {"glyphs that end before the code table",
             Layout(std::string("01 00 80 00 00 01 00 04 00 08 00 ") + kEmptyGlyphBytes + " 00 00 41"),
             {.id = 1, .hasLayout = true, .glyphCount = 1, .glyphs = {kEmptyGlyph}},
             false},
            {"a glyph beyond the code table",
             Layout(std::string("01 00 00 00 00 01 00 06 00 04 00 ") + kEmptyGlyphBytes + " 41"),
             {.id = 1, .glyphCount = 1},
             false},
            {"an offset table past the record end", Layout("01 00 00 00 00 05 00 04 00 0E 00"),
             {.id = 1, .glyphCount = 5},
             false},
            // The name's length runs past the end: what follows reads as zeros.
            {"a name past the record end", Layout("01 00 80 00 09 41"),
             {.id = 1, .hasLayout = true, .name = "A", .codes = std::vector<uint16_t>{}, .layout = FontLayout{}},
             true},
            {"advances and bounds stop at the record end",
             Layout(std::string("01 00 84 00 00 02 00 06 00 08 00 0A 00 ") + kEmptyGlyphBytes + " " +
                    kEmptyGlyphBytes + " 41 00 42 00 01 00 02 00 03 00 0A 00 00"),
             {.id = 1,
              .hasLayout = true,
              .wideCodes = true,
              .glyphCount = 2,
              .glyphs = {kEmptyGlyph, kEmptyGlyph},
              .codes = std::vector<uint16_t>{'A', 'B'},
              .layout = FontLayout{.ascent = 1, .descent = 2, .leading = 3, .advances = {10}, .bounds = {{}}}},
             true},
            {"kerning records stop at the record end",
             Layout("01 00 80 00 00 00 00 02 00 00 00 00 00 00 00 05 00 41 56 05 00"),
             {.id = 1,
              .hasLayout = true,
              .codes = std::vector<uint16_t>{},
              .layout = FontLayout{.kerning = {{0x41, 0x56, 5}}}},
             false},
        },
        [](RecordReader& in) { return ReadDefineFont2(in, 2); });
}

// Eight glyphs at one offset, each a shape that runs to the record end:
// their walks together would read the record eight times.
TEST(FontValues, DefineFont2_OverlappingGlyphs_EndTheWalkEarly)
{
    // Seven bytes up to and including the glyph count of 8.
    ByteVector body = Layout("01 00 00 00 00 08 00");
    // Nine entries, eight glyphs and the code table, make 18 bytes, so the value 18 points just
    // past the table for each of them.
    for (int i = 0; i < 9; ++i) body.insert(body.end(), {18, 0});
    // 7 + 18 + 40 = 65 bytes. Four times that is 260: six walks of 40 bytes come to 240, and the
    // seventh brings 280.
    body.insert(body.end(), 40, 0xFF);
    RecordReader in(body);
    const DefineFont2Record font = ReadDefineFont2(in, 2);
    EXPECT_EQ(font.glyphCount, 8);
    EXPECT_EQ(font.glyphs.size(), 7u) << "the seventh walk passes four times the record's 65 bytes";
    // An unfinished walk cannot say where the glyphs end, so the codes stay absent rather than
    // empty.
    EXPECT_FALSE(font.codes);
}

TEST(FontValues, DefineFontReads)
{
    // There is no count in this record: the first offset is the size of the table, so half of it
    // is the number of glyphs. 04 00 gives 2 and 10 00 gives 8. In the second case the table is
    // cut and no shape is read, yet the count stays 8; with one byte in place of an offset it is
    // 0.
    ExpectBodyReads<DefineFontRecord>(
        {
            {"two glyphs", Layout("01 00 04 00 06 00 00 00 00 00"), {1, 2, {Shape{}, Shape{}}}, false},
            {"an offset table cut short", Layout("01 00 10 00 04 00"), {1, 8, {}}, true},
            {"no room for the first offset", Layout("01 00 08"), {1, 0, {}}, false},
        },
        ReadDefineFont);
}

// The codes run to the record end, an odd byte of wide codes aside.
TEST(FontValues, DefineFontInfoReads)
{
    // The flag bits differ from those of DefineFont2: here 06 is italic and bold, and 38 is small
    // text, Shift-JIS and ANSI. A name of length 3 with a NUL inside becomes "A", but its three
    // bytes are still passed over before the flags are read.
    ExpectBodyReads<DefineFontInfoRecord>(
        {
            {"narrow codes", Layout("04 00 03 41 62 63 06 41 42 43"),
             {.fontId = 4, .name = "Abc", .italic = true, .bold = true, .codes = {'A', 'B', 'C'}},
             false},
            {"a name cut at its NUL", Layout("01 00 03 41 00 42 38"),
             {.fontId = 1, .name = "A", .smallText = true, .shiftJis = true, .ansi = true},
             false},
        },
        [](RecordReader& in) { return ReadDefineFontInfo(in, 1); });
    // Version 2 has a language byte between the flags and the codes. 41 00 and 2D 4E are the two
    // codes, and the odd 07 at the end is ignored.
    ExpectBodyReads<DefineFontInfoRecord>(
        {{"wide codes and a language", Layout("04 00 00 01 02 41 00 2D 4E 07"),
          {.version = 2, .fontId = 4, .wideCodes = true, .language = 2, .codes = {'A', 0x4E2D}},
          false}},
        [](RecordReader& in) { return ReadDefineFontInfo(in, 2); });
}

TEST(FontValues, DefineFont4Reads)
{
    // A named variable because the expected data is a span into it. The data starts at 6: two
    // bytes of id, one of flags and three for "Fo" with its NUL.
    const ByteVector body = Layout("05 00 05 46 6F 00 DE AD");
    ExpectBodyReads<DefineFont4Record>(
        {
            {"font data", body,
             {.id = 5, .hasFontData = true, .bold = true, .name = "Fo", .data = std::span(body).subspan(6)},
             false},
            {"no name", Layout("05 00 02"), {.id = 5, .italic = true}, true},
        },
        ReadDefineFont4);
}

// The zone hint is the top two bits of its byte, so 40 is 1 and 80 is 2. Five zones are claimed in
// the cut case and the one present is kept. In the text settings, 48 splits into 01 001 000 and 97
// into 10 010 111, whose reserved bits do not affect the result. The two floats are 32 bits, low
// byte first: 00 00 C0 3F is 1.5 and 00 00 00 BF is -0.5.
TEST(FontValues, FontMetadataReads)
{
    ExpectBodyReads<DefineFontNameRecord>(
        {
            {"name and copyright", Layout("03 00 41 00 43 00"), {3, "A", "C"}, false},
            {"no copyright", Layout("03 00 41"), {3, "A", ""}, true},
        },
        ReadDefineFontName);
    // 1.0 and 0.5 as 16-bit floats.
    ExpectBodyReads<DefineFontAlignZonesRecord>(
        {
            {"one glyph of two zones", Layout("02 00 40 02 00 3C 00 38 00 00 00 3C 03"),
             {2, 1, {{{{0x3C00, 0x3800}, {0x0000, 0x3C00}}, true, true}}},
             false},
            {"zones past the record end", Layout("02 00 80 05 00 3C 00 38"), {2, 2, {{{{0x3C00, 0x3800}}}}}, true},
        },
        ReadDefineFontAlignZones);
    // The flags byte: 2 bits of anti-aliasing, 3 of grid fitting, 3 reserved.
    ExpectBodyReads<CsmTextSettingsRecord>(
        {
            {"advanced, pixel grid", Layout("0C 00 48 00 00 C0 3F 00 00 00 BF 00"), {12, 1, 1, 1.5f, -0.5f}, false},
            {"subpixel grid, no reserved byte", Layout("0C 00 97 00 00 00 00 00 00 00 00"), {12, 2, 2, 0, 0}, true},
        },
        ReadCsmTextSettings);
}

} // namespace

} // namespace kvx
