/*
 * Checks the bytes of font, static text and edit text tags, above all the sizes the writer has to
 * work out: one- or two-byte codes, two- or four-byte offsets, and bit counts for glyph entries.
 * Font tests build outlines of a chosen length with FillerGlyph, which pushes offsets towards the
 * 16-bit limit without real shapes. Ids come from a movie writer local to the test, so its first
 * tag has id 1.
 */
#include "swf/write/edit_text_tag.h"
#include "swf/write/font_tag.h"
#include "swf/write/movie_writer.h"
#include "swf/write/text_tags.h"

#include "write_test_util.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

using test::ByteVector;
using test::Hex;

namespace {

// A glyph record of a fixed number of bytes, to size glyph streams.
class FillerRecord : public FShapeRec {
public:
    explicit FillerRecord(size_t bytes) : FShapeRec(kEdge), bytes_(bytes) {}
    void Write(FBitStream& out) const override
    {
        for (size_t i = 0; i < bytes_; ++i) out.WriteByte(0xEE);
    }

private:
    size_t bytes_;
};

// With no filler the glyph is two bytes, the index sizes and the padded end record, so a filler of
// 65000 gives 65002.
std::unique_ptr<FShape> FillerGlyph(size_t fillerBytes = 0)
{
    auto shape = std::make_unique<FShape>();
    if (fillerBytes) shape->AddShapeRec(std::make_unique<FillerRecord>(fillerBytes));
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    return shape;
}

TEST(DefineFont2, OffsetsCodesAndLayout)
{
    FMovieWriter writer;
    // The flags byte 90 is layout 80 plus ANSI 10. After the codes come ascent 10, descent 2,
    // leading 1, three advances of 100, three empty bounds of 08 00 and a kerning count of 0.
    FDTDefineFont2 font(writer, "F", FDTDefineFont2::kAnsi, false, false, 10, 2, 1, 0);
    for (const char code : {'a', 'b', 'c'}) font.AddGlyph(FillerGlyph(), static_cast<uint8_t>(code), 100, FRect(0, 0, 0, 0));
    // Three glyphs: offsets start at 3 x 2 + 2 and the code table follows
    // the 6 glyph bytes at 6 + 8.
    EXPECT_EQ(Hex(test::BodyBytes(font)),
              "01 00 90 00 01 46 03 00 08 00 0A 00 0C 00 0E 00 10 00 10 00 10 00 61 62 63 "
              "0A 00 02 00 01 00 64 00 64 00 64 00 08 00 08 00 08 00 00 00");
}

TEST(DefineFont2, OneCodeAbove255MakesEveryCodeWide)
{
    FMovieWriter writer;
    FDTDefineFont2 font(writer, "", FDTDefineFont2::kUnicode, true, true, 0, 0, 0, 1);
    font.AddGlyph(FillerGlyph(), 'a', 0, FRect(0, 0, 0, 0));
    font.AddGlyph(FillerGlyph(), 256, 0, FRect(0, 0, 0, 0));
    const ByteVector body = test::BodyBytes(font);
    EXPECT_EQ(body[2], 0xA7) << "layout, unicode, wide codes, italic, bold";
    // Seven fixed bytes, an offset table of 2 x 2 + 2 and two glyphs of two bytes put the codes at
    // 17.
    EXPECT_EQ(Hex(ByteVector(body.begin() + 17, body.begin() + 21)), "61 00 00 01");
}

TEST(DefineFont2, CodeTableBeyond16BitsMakesOffsetsWide)
{
    FMovieWriter writer;
    FDTDefineFont2 font(writer, "", FDTDefineFont2::kNone, false, false, 0, 0, 0, 0);
    // Glyph 2 starts below 0xFFFF but the code table lies beyond it.
    font.AddGlyph(FillerGlyph(65000), 'a', 0, FRect(0, 0, 0, 0));
    // With narrow offsets glyph 2 would start at 6 + 65002 = 65008, but the codes at 65008 + 1002
    // = 66010, above 65535. The wide table takes 3 x 4 = 12 bytes, which is where glyph 1 then
    // starts.
    font.AddGlyph(FillerGlyph(1000), 'b', 0, FRect(0, 0, 0, 0));
    const ByteVector body = test::BodyBytes(font);
    EXPECT_EQ(body[2], 0x88) << "layout and wide offsets";
    const size_t table = 7;  // id, flags, language, name length, glyph count
    EXPECT_EQ(test::ReadLittle(body, table, 4), 12u);
    EXPECT_EQ(test::ReadLittle(body, table + 4, 4), 12u + 65002);
    const uint32_t codeTable = test::ReadLittle(body, table + 8, 4);
    EXPECT_EQ(codeTable, 12u + 65002 + 1002);
    EXPECT_EQ(Hex(ByteVector(body.begin() + table + codeTable, body.begin() + table + codeTable + 2)), "61 62");

    FDTDefineFont2 fits(writer, "", FDTDefineFont2::kNone, false, false, 0, 0, 0, 0);
    fits.AddGlyph(FillerGlyph(65527), 'a', 0, FRect(0, 0, 0, 0));  // code table at exactly 0xFFFF
    EXPECT_EQ(test::BodyBytes(fits)[2], 0x80) << "narrow";
}

TEST(DefineText2, BitSizesCoverTheLargestIndexAndAdvance)
{
    FMovieWriter writer;
    FDTDefineText2 text(writer, FRect(0, 0, 0, 0), FMatrix());
    text.AddTextRecord(std::make_unique<FTextChangeRecord>(true, true, true, true, 1, 240, FColor(0, 0, 0, 255), 10,
                                                           20, true));
    auto glyphs = std::make_unique<FTextGlyphRecord>();
    // 300 needs 9 bits and 960 needs 11 with its sign, hence 09 0B. Two entries of 20 bits fill
    // exactly five bytes, 96 3C 00 08 0A.
    glyphs->AddGlyphEntry(300, 960);
    glyphs->AddGlyphEntry(1, 10);
    text.AddTextRecord(std::move(glyphs));
    EXPECT_EQ(Hex(test::BodyBytes(text)),
              "01 00 08 00 00 09 0B 8F 01 00 00 00 00 FF 0A 00 14 00 F0 00 02 96 3C 00 08 0A 00");
}

TEST(DefineText2, AColourWithoutAlphaIsWrittenOpaque)
{
    FMovieWriter writer;
    FDTDefineText2 text(writer, FRect(0, 0, 0, 0), FMatrix());
    // The last argument says the colour has no alpha, so the 4 is dropped and FF is written.
    text.AddTextRecord(std::make_unique<FTextChangeRecord>(false, true, false, false, 0, 0, FColor(1, 2, 3, 4), 0, 0,
                                                           false));
    text.AddTextRecord(std::make_unique<FTextGlyphRecord>());
    EXPECT_EQ(Hex(test::BodyBytes(text)), "01 00 08 00 00 00 00 84 01 02 03 FF 00 00");
}

TEST(DefineFont2, AGlyphWithoutShapeIsAnEmptyOutline)
{
    FMovieWriter writer;
    FDTDefineFont2 font(writer, "", FDTDefineFont2::kNone, false, false, 0, 0, 0, 0);
    // A null shape still takes an offset and two bytes, 10 00, which keeps offsets and codes in
    // step by glyph index.
    font.AddGlyph(nullptr, ' ', 0, FRect(0, 0, 0, 0));
    const ByteVector body = test::BodyBytes(font);
    // One glyph at offset 4, the codes at 6; the index sizes, the end record.
    EXPECT_EQ(Hex(ByteVector(body.begin() + 5, body.begin() + 14)), "01 00 04 00 06 00 10 00 20");
}

TEST(DefineText2, LongGlyphRunsSplitInto127EntryRecords)
{
    FMovieWriter writer;
    FDTDefineText2 text(writer, FRect(0, 0, 0, 0), FMatrix());
    text.AddTextRecord(std::make_unique<FTextChangeRecord>(true, false, false, false, 1, 240, FColor(0, 0, 0), 0, 0,
                                                           false));
    auto glyphs = std::make_unique<FTextGlyphRecord>();
    // Indexes stay below 4, so 2 bits hold them, and 10 takes 5 bits with its sign. The top bit of
    // a record's first byte marks a style record, which leaves seven bits for the count.
    for (int i = 0; i < 200; ++i) glyphs->AddGlyphEntry(static_cast<uint16_t>(i % 4), 10);
    text.AddTextRecord(std::move(glyphs));
    const ByteVector body = test::BodyBytes(text);
    // Entries take 2 + 5 bits: 127 of them fill 112 bytes, 73 fill 64.
    const size_t first = 7 + 5;
    ASSERT_EQ(body.size(), first + 1 + 112 + 2 + 64 + 1);
    EXPECT_EQ(body[first], 127);
    EXPECT_EQ(body[first + 1 + 112], 0x80) << "an empty style record between the runs";
    EXPECT_EQ(body[first + 1 + 112 + 1], 73);
    EXPECT_EQ(body.back(), 0);
}

TEST(DefineEditText, OptionalFieldsAndAlwaysRgbaColour)
{
    FMovieWriter writer;
    FDTDefineEditText::Params params;
    params.hasText = params.hasColor = params.hasFont = true;
    params.fontId = 2;
    params.height = 240;
    params.color = FColor(1, 2, 3);
    params.variableName = "v";
    params.initialText = "hi";
    FDTDefineEditText plain(writer, FRect(0, 0, 0, 0), params);
    EXPECT_EQ(Hex(test::BodyBytes(plain)), "01 00 08 00 85 00 02 00 F0 00 01 02 03 FF 76 00 68 69 00");

    params.hasLayout = params.html = params.useOutlines = params.hasMaxLength = true;
    // The parameters are reused with text, font and colour still filled in; the cleared flags keep
    // them out of the body. Flag bytes 02 23 are maximum length, then layout 20, HTML 02 and
    // outlines 01, and -5 is stored as FB FF.
    params.hasText = params.hasFont = params.hasColor = false;
    params.maxLength = 9;
    params.alignment = 1;
    params.leftMargin = 2;
    params.rightMargin = 3;
    params.indent = 4;
    params.leading = -5;
    FDTDefineEditText layout(writer, FRect(0, 0, 0, 0), params);
    EXPECT_EQ(Hex(test::BodyBytes(layout)), "02 00 08 00 02 23 09 00 01 02 00 03 00 04 00 FB FF 76 00");
}

} // namespace

} // namespace kvx
