// Fonts, texts and images the writer builds, read back by the parser's
// handlers: the same glyphs and codes, characters, field properties and
// pixels come out.
#include "swf/parse/bitmap_files.h"
#include "swf/records/tag_code.h"
#include "swf/parse/swf_parse.h"
#include "util/utf.h"
#include "swf/write/bitmap_tags.h"
#include "swf/write/control_tags.h"
#include "swf/write/edit_text_tag.h"
#include "swf/write/font_tag.h"
#include "swf/write/movie_writer.h"
#include "swf/write/text_tags.h"

#include "../parse/image_file_pixels.h"
#include "../parse/record_views.h"
#include "parsed_build.h"

#include "support/bitmap_records.h"
#include "support/image_files.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvx {

namespace {

using test::ByteVector;
using test::ParsedBuild;
using test::Properties;
using test::PropertiesOf;


// A glyph outline of `edges` diagonal edges, about 29 bits each.
std::unique_ptr<FShape> EdgesGlyph(size_t edges)
{
    // The glyph is a style change that moves to the start, then the edges, then the end record
    // that closes the shape.
    auto glyph = std::make_unique<FShape>();
    glyph->AddShapeRec(
        std::make_unique<FShapeRecChange>(false, false, false, true, true, 10, -700, 1, 0, 0, nullptr, nullptr));
    // The edges zigzag: x goes by -1000 and 1000 in turn while y always grows by 1000. The values
    // are large so that each edge takes many bits and the size of a glyph can be set through the
    // edge count.
    for (size_t i = 0; i < edges; ++i)
        glyph->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(i % 2 ? 1000 : -1000, 1000));
    glyph->AddShapeRec(std::make_unique<FShapeRecEnd>());
    return glyph;
}

// A font whose glyph i has code codes[i]; `edges` sizes the glyphs in turn,
// 0 giving a glyph without outline (as a space).
std::unique_ptr<FDTDefineFont2> Font(FMovieWriter& writer, const std::string& name, uint8_t encoding,
                                     const std::vector<uint16_t>& codes, const std::vector<size_t>& edges)
{
    // The arguments come back as properties in the tests below: not italic, bold, ascent 900,
    // descent 200, leading -2 and language code 1.
    auto font = std::make_unique<FDTDefineFont2>(writer, name, encoding, false, true, 900, 200, -2, 1);
    for (size_t i = 0; i < codes.size(); ++i) {
        // The sizes repeat over the glyphs: with {3, 0, 12}, glyph 0 has 3 edges, glyph 1 no
        // outline, glyph 2 has 12, glyph 3 again 3. The list must not be empty, as its size is the
        // divisor.
        const size_t size = edges.at(i % edges.size());
        EXPECT_TRUE(font->AddGlyph(size ? EdgesGlyph(size) : nullptr, codes[i], int16_t(500 + i),
                                   FRect(0, -700, 1000, 300)));
    }
    return font;
}

// 'A', then the 299 codes from U+4E00 in a shuffled order, so that a table
// read back sorted or shifted shows.
std::vector<uint16_t> WideCodes()
{
    std::vector<uint16_t> codes = {'A'};
    // The product is reduced before it is added. 7 and 299 share no factor, so each offset from 0
    // to 298 occurs once: i = 42 gives 294, i = 43 gives 301 % 299 = 2. The highest code is 0x4E00
    // + 298 = 0x4F2A.
    for (uint16_t i = 0; i < 299; ++i) codes.push_back(uint16_t(0x4E00 + i * 7 % 299));
    return codes;
}

std::string Utf8(uint16_t code)
{
    // One UTF-16 unit is the whole character, which holds for the codes used here but not for a
    // surrogate.
    const char16_t unit = code;
    return WideToUtf8String(std::u16string_view(&unit, 1));
}

const CSWFTag& Record(const ParsedBuild& movie, uint16_t id)
{
    // A null record is reported here, and the caller gets an empty tag instead, so its own
    // expectations fail without a null being dereferenced. That tag is static because a reference
    // to it is returned.
    const CSWFTag* record = movie.parse.GetRoot()->FindById(id, false);
    EXPECT_NE(record, nullptr) << "no record of id " << id;
    static const CSWFTag none(0, 0, 0, 0, 0);
    return record ? *record : none;
}

TEST(WriterRoundTrip, AFontOf300WideCodes_ParsesWithItsGlyphCountCodeTableAndLayout)
{
    // The same font is built for two movie versions because the expected encoding text depends on
    // the version: below 7 it is Unicode, otherwise None(SmallText).
    for (const uint8_t version : {6, 10}) {
        SCOPED_TRACE(int(version));
        FMovieWriter writer;
        const std::vector<uint16_t> codes = WideCodes();
        auto font = Font(writer, "Sans", FDTDefineFont2::kUnicode, codes, {3, 0, 12});
        // The id is taken before the font is moved into the writer; afterwards the local pointer
        // is null.
        const uint16_t id = font->GetId();
        writer.AddTag(std::move(font));
        writer.AddTag(std::make_unique<FCTShowFrame>());
        const ParsedBuild movie(writer, version, false);
        ASSERT_TRUE(movie.parsed) << writer.LastError() << movie.parse.GetLoadError();
        const CSWFTag& record = Record(movie, id);
        EXPECT_EQ(record.tagCode, TagCode::DefineFont2);
        // The shuffled codes are expected as one range, so this text shows which codes the font
        // has but not which glyph has which. The test of 200 glyphs below checks that through the
        // glyph indices.
        const std::string codeTable =
            "[0x0041, 'A'] [0x4e00-0x4f2a, '" + Utf8(0x4E00) + "'-'" + Utf8(0x4F2A) + "'] ";
        EXPECT_EQ(PropertiesOf(record), (Properties{{"Font Name", "Sans"},
                                                    {"Encoding", version < 7 ? "Unicode" : "None(SmallText)"},
                                                    {"Is Italic", "no"},
                                                    {"Is Bold", "yes"},
                                                    {"Wide Code", "yes"},
                                                    {"Wide Offset", "no"},
                                                    {"Has Layout", "yes"},
                                                    {"Language Code", "1(Latin)"},
                                                    {"Glyphs Count", "300"},
                                                    {"Code Table", codeTable},
                                                    {"Font Ascent", "900"},
                                                    {"Font Descent", "200"},
                                                    {"Font Leading", "-2"}}));
    }
}

TEST(WriterRoundTrip, AFontWhoseCodeTableLiesPast64K_IsWrittenWithWideOffsetsAndParses)
{
    // At about 29 bits an edge, 17,980 edges take some 65,180 bytes and 200 more edges some 725.
    // The second glyph therefore starts below 65,535 and the code table after it starts above.
    FMovieWriter writer;
    // The first glyph ends below 0xFFFF, the second reaches past it.
    auto font = Font(writer, "Big", FDTDefineFont2::kAnsi, {'x', 'y'}, {17980, 200});
    const uint16_t id = font->GetId();
    writer.AddTag(std::move(font));
    writer.AddTag(std::make_unique<FCTShowFrame>());
    const ParsedBuild movie(writer, 8, true);
    ASSERT_TRUE(movie.parsed) << writer.LastError() << movie.parse.GetLoadError();
    const CSWFTag& record = Record(movie, id);

    const auto body = movie.parse.GetRecordBody(record);
    // The sum is 10 for this font: the name takes one length byte and the three letters of "Big".
    // Another name moves the offset table.
    const size_t table = 2 + 1 + 1 + 1 + 3 + 2;  // id, flags, language, name, glyph count
    // The table has three offsets of four bytes: one for each glyph and one for the code table.
    // This must hold before the lambda below indexes the body.
    ASSERT_GT(body.size(), table + 12);
    const auto offset = [&](size_t at) {
        return uint32_t(body[at] | body[at + 1] << 8 | body[at + 2] << 16 | body[at + 3] << 24);
    };
    // Both offsets count from the start of the offset table. Here the code table's offset alone
    // needs more than 16 bits, so a choice of width by the glyph offsets alone would fail this
    // test.
    EXPECT_LE(offset(table + 4), 0xFFFFu) << "the last glyph's offset fits 16 bits";
    EXPECT_GT(offset(table + 8), 0xFFFFu) << "the code table's does not";

    EXPECT_EQ(record.GetPropertyText("Encoding"), "ANSI");
    EXPECT_EQ(record.GetPropertyText("Wide Offset"), "yes");
    // Wide offsets and wide codes are independent: 'x' and 'y' still take one byte each.
    EXPECT_EQ(record.GetPropertyText("Wide Code"), "no");
    EXPECT_EQ(record.GetPropertyText("Glyphs Count"), "2");
    EXPECT_EQ(record.GetPropertyText("Code Table"), "[0x78-0x79, 'x'-'y'] ");
    EXPECT_EQ(record.GetPropertyText("Font Leading"), "-2");
}

// A DefineText2 of 200 glyphs of the wide font, then 3 of a byte-coded one
// whose glyphs have no outlines.
TEST(WriterRoundTrip, AText2Of200Glyphs_ParsesToTheSameCharacters)
{
    for (const uint8_t version : {6, 10}) {
        SCOPED_TRACE(int(version));
        FMovieWriter writer;
        // Glyph i of the wide font stands for codes[i], so the same vector later turns glyph
        // indices into the expected characters.
        const std::vector<uint16_t> codes = WideCodes();
        auto wide = Font(writer, "Sans", FDTDefineFont2::kUnicode, codes, {2});
        auto narrow = Font(writer, "Mono", FDTDefineFont2::kAnsi, {'X', 'Y', 'Z'}, {0});
        // Both ids are needed after the fonts have been moved into the writer: by the text records
        // and by the final check of the children.
        const uint16_t wideId = wide->GetId(), narrowId = narrow->GetId();
        writer.AddTag(std::move(wide));
        writer.AddTag(std::move(narrow));

        auto text = std::make_unique<FDTDefineText2>(writer, FRect(0, 0, 90000, 2000), FMatrix());
        const uint16_t textId = text->GetId();
        std::string expected;
        // This record selects the wide font for the glyphs that follow, until the next change
        // record selects the other one.
        text->AddTextRecord(std::make_unique<FTextChangeRecord>(true, true, true, true, wideId, 480,
                                                                FColor(0x12, 0x34, 0x56, 0x78), -100, 360, true));
        auto glyphs = std::make_unique<FTextGlyphRecord>();
        // The advances mix signs and sizes, since they are bit-packed in one signed width for the
        // whole text. 960 needs 11 bits with its sign, and -30 must come back through the same
        // width.
        static const int16_t kAdvances[] = {960, -30, 0, 17};
        for (uint16_t i = 0; i < 200; ++i) {
            // The indices go up in threes and wrap: i = 99 gives 297, i = 100 gives 0 again. They
            // reach past 255, so an index cut to eight bits would give another character.
            const uint16_t index = uint16_t(i * 3 % 300);
            glyphs->AddGlyphEntry(index, kAdvances[i % 4]);
            expected += Utf8(codes[index]);
        }
        text->AddTextRecord(std::move(glyphs));
        // A colour without alpha, in a record that takes RGBA.
        text->AddTextRecord(std::make_unique<FTextChangeRecord>(true, true, true, false, narrowId, 240, FColor(0, 0, 0),
                                                                5, 0, false));
        auto more = std::make_unique<FTextGlyphRecord>();
        // The glyphs run backwards, so indices 2, 1, 0 of a font coded X, Y, Z must read ZYX.
        // Looked up in the wide font, they would give other characters.
        for (const uint16_t index : {2, 1, 0}) more->AddGlyphEntry(index, 300);
        text->AddTextRecord(std::move(more));
        expected += "ZYX";
        writer.AddTag(std::move(text));
        writer.AddTag(std::make_unique<FCTShowFrame>());

        const ParsedBuild movie(writer, version, false);
        ASSERT_TRUE(movie.parsed) << writer.LastError() << movie.parse.GetLoadError();
        const CSWFTag& record = Record(movie, textId);
        // Font, colour and height are expected from the first change record only, while the text
        // string joins the glyphs of both. The colour is shown alpha first, so (0x12, 0x34, 0x56,
        // 0x78) becomes 78123456.
        EXPECT_EQ(PropertiesOf(record), (Properties{{"Using Font", "Sans"},
                                                    {"Text Color", "ARGB(78123456)"},
                                                    {"Using Font Height", "480"},
                                                    {"Text String", expected}}));
        // Both fonts are expected as children of the text, in the order in which it uses them.
        EXPECT_EQ(test::ChildIds(record), (std::vector<uint16_t>{wideId, narrowId}));
    }
}

TEST(WriterRoundTrip, EditTexts_ParseWithTheirFieldsAndFlags)
{
    struct Case {
        const char* what;
        FDTDefineEditText::Params params;
        Properties expected;  // after "Using Font", which names the font's record
    };
    // Sets the optional fields and several flags. Leading is -2 here but expected as 65534,
    // because the property shows the 16-bit field unsigned.
    FDTDefineEditText::Params full;
    full.hasFont = full.hasColor = full.hasMaxLength = full.hasLayout = full.hasText = true;
    full.readOnly = full.multiline = full.wordWrap = full.border = full.autoSize = true;
    full.height = 240;
    full.color = FColor(0x11, 0x22, 0x33, 0x44);
    full.maxLength = 40;
    full.alignment = 2;
    full.leftMargin = 20;
    full.rightMargin = 40;
    full.indent = 60;
    full.leading = -2;
    full.variableName = "_root.name";
    // The bytes are UTF-8 with a two-byte and a three-byte character, so a length counted in
    // characters or a conversion on the way would show.
    full.initialText = "h\xC3\xA9llo \xE2\x98\xBA";
    // This field has no font flag; it names its font only in the markup. The face must match the
    // name given to the font below for the two to be linked.
    FDTDefineEditText::Params html;
    html.hasText = html.html = html.password = html.noSelect = html.useOutlines = true;
    html.initialText = "<p><font face=\"Sans\">hi</font></p>";
    FDTDefineEditText::Params bare;
    // Two properties state the opposite of their flag: Is Input Text is no when readOnly is set,
    // and Selectable is no when noSelect is set. The fields without their flag have no property at
    // all, so the bare case starts at the variable name.
    const std::vector<Case> cases = {
        {"every field",
         full,
         {{"Using Font Height", "240"},
          {"Text Color", "ARGB(44112233)"},
          {"Max Length", "40"},
          {"Align", "2"},
          {"Left Margin", "20"},
          {"Right Margin", "40"},
          {"Indent", "60"},
          {"Leading", "65534"},
          {"Veriable Name", "_root.name"},
          {"Initial Text", full.initialText},
          {"Is Input Text", "no"},
          {"Show As Password", "no"},
          {"Multiline", "yes"},
          {"Word Wrap", "yes"},
          {"Use Outlines", "no"},
          {"Is HTML", "no"},
          {"Has Border", "yes"},
          {"Selectable", "yes"},
          {"AutoSize", "yes"},
          {"WasStatic", "no"},
          {"HasFontClass", "no"}}},
        {"HTML naming the font",
         html,
         {{"Veriable Name", ""},
          {"Initial Text", html.initialText},
          {"Is Input Text", "yes"},
          {"Show As Password", "yes"},
          {"Multiline", "no"},
          {"Word Wrap", "no"},
          {"Use Outlines", "yes"},
          {"Is HTML", "yes"},
          {"Has Border", "no"},
          {"Selectable", "no"},
          {"AutoSize", "no"},
          {"WasStatic", "no"},
          {"HasFontClass", "no"}}},
        {"no optional field",
         bare,
         {{"Veriable Name", ""},
          {"Is Input Text", "yes"},
          {"Show As Password", "no"},
          {"Multiline", "no"},
          {"Word Wrap", "no"},
          {"Use Outlines", "no"},
          {"Is HTML", "no"},
          {"Has Border", "no"},
          {"Selectable", "yes"},
          {"AutoSize", "no"},
          {"WasStatic", "no"},
          {"HasFontClass", "no"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FMovieWriter writer;
        auto font = Font(writer, "Sans", FDTDefineFont2::kNone, {'h', 'i'}, {2});
        const uint16_t fontId = font->GetId();
        writer.AddTag(std::move(font));
        FDTDefineEditText::Params params = c.params;
        // The font id is known only now, so it is put into a copy of the parameters. It is set for
        // each case, but a field without hasFont is expected to show no Using Font property.
        params.fontId = fontId;
        auto field = std::make_unique<FDTDefineEditText>(writer, FRect(-40, 0, 2000, 400), params);
        const uint16_t fieldId = field->GetId();
        writer.AddTag(std::move(field));
        writer.AddTag(std::make_unique<FCTShowFrame>());

        const ParsedBuild movie(writer, 8, false);
        ASSERT_TRUE(movie.parsed) << writer.LastError() << movie.parse.GetLoadError();
        const CSWFTag& record = Record(movie, fieldId);
        // FRect takes left, top, right, bottom, while TwipsRect lists left, right, top, bottom.
        EXPECT_EQ(record.bounds, (kvx::TwipsRect{-40, 2000, 0, 400}));
        Properties expected = c.expected;
        // This property contains the label of the font's record, which exists only once the movie
        // is parsed. It goes to the front because the properties are compared in order.
        if (params.hasFont)
            expected.insert(expected.begin(),
                            {"Using Font", "Sans(" + Record(movie, fontId).FormatLabel(false, false) + ")"});
        EXPECT_EQ(PropertiesOf(record), expected);
        // A font id or a face named in HTML makes the font a child of the field. The bare field
        // has neither and must have no children, although the movie contains the font.
        const bool linked = params.hasFont || params.html;
        EXPECT_EQ(test::ChildIds(record), linked ? std::vector<uint16_t>{fontId} : std::vector<uint16_t>{});
    }
}

// Decodes the image record of the id to the pixels of its file.
struct DecodedImage {
    // The record is a reference, usually into the parsed movie, so the movie must outlive this
    // object. A failed decode leaves ok false and its reason in error.
    DecodedImage(const ParsedBuild& movie, uint16_t id) : record(Record(movie, id))
    {
        ok = movie.parse.DecodeBitmapTag(record, file, type, &error);
    }
    const CSWFTag& record;
    ByteVector file;
    ImageFileType type{};
    std::string error;
    bool ok = false;
};

// 16 x 16 pixels, each its own of 256 colours.
test::LosslessImage FullColourTable()
{
    test::LosslessImage image{FDTDefineBitsLosslessBase::kCode, 3, 16, 16, {}, {}, {}};
    // Entry i is (i, 255 - i, i / 2), so entry 200 is (200, 55, 100). No two entries are equal,
    // and a wrong index or swapped channels change the pixel.
    for (int i = 0; i < 256; ++i) image.table.insert(image.table.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    // The indices run down from 255, so the first pixel uses the last entry and an index never
    // equals its pixel's position. A row is 16 bytes, already a multiple of four, and needs no
    // padding.
    for (int i = 255; i >= 0; --i) {
        image.rows.push_back(uint8_t(i));
        image.rgba.insert(image.rgba.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 255});
    }
    return image;
}

TEST(WriterRoundTrip, LosslessImages_DecodeToTheirSourcePixels)
{
    std::vector<test::LosslessImage> images = test::LosslessImages();
    images.push_back(FullColourTable());
    FMovieWriter writer;
    std::vector<uint16_t> ids;
    for (const test::LosslessImage& image : images) {
        const bool alpha = image.code == FDTDefineBitsLosslessBase::kCodeWithAlpha;
        // A table entry takes four bytes with alpha and three without: the 768 bytes of the full
        // table are 256 colours. An image without a table gives 0.
        const uint32_t colours = uint32_t(image.table.size() / (alpha ? 4 : 3));
        auto tag = std::make_unique<FDTDefineBitsLosslessBase>(writer, image.format, image.width, image.height,
                                                               image.table, colours, image.rows, alpha);
        // Checked before the tag is moved away, so a source the tag refuses is reported at its own
        // image and not as a parse error later.
        ASSERT_EQ(tag->Error(), "");
        ids.push_back(tag->GetId());
        writer.AddTag(std::move(tag));
    }
    writer.AddTag(std::make_unique<FCTShowFrame>());
    const ParsedBuild movie(writer, 10, true);
    ASSERT_TRUE(movie.parsed) << writer.LastError() << movie.parse.GetLoadError();

    // The ids were collected in the order of the images, so index i names the same image in both
    // vectors.
    for (size_t i = 0; i < images.size(); ++i) {
        const test::LosslessImage& image = images[i];
        SCOPED_TRACE("image " + std::to_string(i));
        const bool alpha = image.code == FDTDefineBitsLosslessBase::kCodeWithAlpha;
        const DecodedImage decoded(movie, ids[i]);
        EXPECT_EQ(decoded.record.tagCode, image.code);
        // Bounds are in twips, 20 to a pixel: the 16 x 16 image spans 0 to 320 both ways.
        EXPECT_EQ(decoded.record.bounds, (kvx::TwipsRect{0, image.width * 20, 0, image.height * 20}));
        // Formats 3, 4 and 5 give 1, 2 and 4 bytes a pixel. Only format 3 has a colour table,
        // whose size is shown less one, so 256 colours read as 255.
        Properties properties = {{"Byte Per Pixel", std::to_string(1 << (image.format - 3))}};
        if (image.format == 3)
            properties.emplace_back("Color Table Size", std::to_string(image.table.size() / (alpha ? 4 : 3) - 1));
        EXPECT_EQ(PropertiesOf(decoded.record), properties);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        // An image with alpha decodes to PNG, one without to BMP. The comparison below allows each
        // channel to differ by 1.
        EXPECT_EQ(decoded.type, alpha ? ImageFileType::Png : ImageFileType::Bmp);
        test::ExpectNear(test::FileRgba(decoded.type, decoded.file), image.rgba, 1);
    }
}

TEST(WriterRoundTrip, JpegImages_DecodeToTheirJpegAndAlpha)
{
    const ByteVector jpeg = test::ImageFixture("jpeg-baseline.jpg");  // 37 x 23
    ByteVector alpha;
    // Alpha runs from 255 down to 56 and starts again every 200 pixels. It never reaches 0, where
    // a premultiplied colour cannot be recovered, and 200 is no multiple of the width 37, so
    // shifted rows show.
    for (uint32_t i = 0; i < 37 * 23; ++i) alpha.push_back(uint8_t(255 - i % 200));
    FMovieWriter writer;
    auto plain = std::make_unique<FDTDefineBitsJPEG2>(writer, jpeg, false);
    // The alpha plane is handed over already deflated, one byte a pixel, while the JPEG bytes go
    // in as they are.
    auto withAlpha = std::make_unique<FDTDefineBitsJPEG3>(writer, jpeg, test::Deflate(alpha));
    const uint16_t plainId = plain->GetId(), alphaId = withAlpha->GetId();
    writer.AddTag(std::move(plain));
    writer.AddTag(std::move(withAlpha));
    writer.AddTag(std::make_unique<FCTShowFrame>());
    const ParsedBuild movie(writer, 8, false);
    ASSERT_TRUE(movie.parsed) << writer.LastError() << movie.parse.GetLoadError();

    const ByteVector rgb = test::JpegRgb(jpeg);
    // Without this check, a fixture that fails to decode could equal an output that fails in the
    // same way.
    ASSERT_FALSE(rgb.empty());
    const DecodedImage first(movie, plainId);
    ASSERT_TRUE(first.ok) << first.error;
    // Without alpha the image stays a JPEG and must decode to exactly the pixels of the source.
    EXPECT_EQ(first.type, ImageFileType::Jpeg);
    EXPECT_EQ(first.record.bounds, (kvx::TwipsRect{0, 37 * 20, 0, 23 * 20}));
    EXPECT_EQ(test::JpegRgb(first.file), rgb);

    const DecodedImage second(movie, alphaId);
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(second.type, ImageFileType::Png);
    EXPECT_EQ(second.record.bounds, (kvx::TwipsRect{0, 37 * 20, 0, 23 * 20}));
    // The JPEG colours count as premultiplied by alpha, and the PNG holds them unpremultiplied, so
    // the expected pixels are converted before the exact comparison.
    EXPECT_EQ(test::FileRgba(second.type, second.file), test::UnpremultipliedRgba(rgb, alpha));
}

} // namespace

} // namespace kvx
