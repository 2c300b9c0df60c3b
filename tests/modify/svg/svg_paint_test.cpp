// Gradients, texts and images.
#include "modify/svg/svg_reader.h"
#include "modify/svg/svg_tags.h"

#include "model/render/character_render.h"
#include "model/shape/shape.h"
#include "model/shape/shape_parser.h"
#include "swf/records/bitmaps.h"
#include "swf/records/edit_text.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace kvx {

namespace {

using test::ReadSvg;
using test::SvgDocument;
using test::PngDataUri;
using test::WrittenDefinitions;

// The collected tags hold code and body apart, while the parser takes a whole tag, so the header
// is written back in front of the body first.
std::unique_ptr<zelShape> ParsedShape(const test::SvgTag& tag)
{
    FBitStream out;
    out.WriteTagHeader(tag.code, tag.body.size());
    for (uint8_t byte : tag.body) out.WriteByte(byte);
    const std::vector<uint8_t> bytes = out.TakeBytes();
    auto shape = std::make_unique<zelShape>();
    zelShapeParser parser;
    parser.ParseShape(bytes, *shape);
    return shape;
}

TEST(SvgGradient, LinearGradientSpansItsLineWhenRendered)
{
    CSvgReader reader;
    ReadSvg(reader, SvgDocument("<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"100\" y2=\"0\">"
                                "<stop offset=\"0\" style=\"stop-color:#ff0000\"/>"
                                "<stop offset=\"1\" style=\"stop-color:#0000ff\"/></linearGradient></defs>"
                                "<rect width=\"100\" height=\"10\" fill=\"url(#g)\"/>"));
    const auto tags = WrittenDefinitions(reader);
    ASSERT_EQ(tags.size(), 1u);
    const auto fill = test::ShapeOf(tags[0]).shape.styles.fillStyles.at(0);
    // The scale expected below is 100 / 1638.4 * 65536 = 4000.
    EXPECT_EQ(fill.type, kvx::FillType::kLinearGradient);
    // 100 pixels of the 1638.4-pixel gradient square, centred at x = 50.
    EXPECT_EQ(fill.matrix, (SWFMatrix{4000, 0, 0, 4000, 1000, 0}));

    // The rectangle's bounds grow by half a pixel and the picture by one more.
    const auto shape = ParsedShape(tags[0]);
    // The width is 100 + 2 * 0.5 + 2 * 1 = 103 pixels and the height 10 + 3 = 13.
    const auto picture = RenderCharacterToBitmap({0, 0, 103, 13}, shape.get(), 0xFFFFFF);
    ASSERT_TRUE(picture);
    // The drawing starts 1.5 pixels into the picture, so column 2 is the first one wholly inside
    // it, and the middle of column 51 falls on 51.5 - 1.5 = 50, half way along the gradient. Red
    // is in bits 16 to 23 and blue in the lowest byte.
    const uint32_t left = picture->At(2, 6), middle = picture->At(51, 6), right = picture->At(100, 6);
    EXPECT_GT(left >> 16 & 0xFF, 240u);
    EXPECT_LT(left & 0xFF, 15u);
    EXPECT_NEAR(int(middle >> 16 & 0xFF), 128, 8);
    EXPECT_NEAR(int(middle & 0xFF), 128, 8);
    EXPECT_GT(right & 0xFF, 240u);
}

TEST(SvgGradient, StopsAreCappedAndDegenerateGeometryIsSafe)
{
    std::string stops;
    // The offsets run from 0% to 95% in steps of five.
    for (int i = 0; i < 20; ++i) stops += "<stop offset=\"" + std::to_string(i * 5) + "%\" stop-color=\"red\"/>";
    CSvgReader reader;
    ReadSvg(reader, SvgDocument("<radialGradient id=\"r\" spreadMethod=\"reflect\">" + stops +
                                "</radialGradient><rect width=\"5\" height=\"5\" fill=\"url(#r)\"/>"
                                "<linearGradient id=\"l\"><stop offset=\"2\" stop-color=\"red\"/></linearGradient>"
                                "<rect width=\"5\" height=\"5\" fill=\"url(#l)\"/>"
                                "<linearGradient id=\"empty\"/><rect width=\"5\" height=\"5\" fill=\"url(#empty)\"/>"));
    const auto tags = WrittenDefinitions(reader);
    // Of the three rectangles only two give a definition; the one filled with a gradient without
    // stops gives none.
    ASSERT_EQ(tags.size(), 2u);
    const auto radial = test::ShapeOf(tags[0]).shape.styles.fillStyles.at(0);
    EXPECT_EQ(radial.type, kvx::FillType::kRadialGradient);
    EXPECT_EQ(radial.gradient.spreadMode, 1);
    ASSERT_EQ(radial.gradient.records.size(), 15u);
    // The first fifteen stops are kept, so the last is the one at 70%: 0.7 * 255 = 178.5, cut to
    // 178.
    EXPECT_EQ(radial.gradient.records[14].ratio, 178);
    // The gradient names no radius, and the scale comes out as 0.
    EXPECT_EQ(radial.matrix.scaleX, 0);
    // The offset of 2 is limited to 1 and so gives the highest ratio.
    EXPECT_EQ(test::ShapeOf(tags[1]).shape.styles.fillStyles.at(0).gradient.records.at(0).ratio, 255);
}

// Reads an element that should give exactly one edit text, and returns its record. ASSERT macros
// cannot be used in a function that returns a value, so a wrong count is recorded with EXPECT and
// an empty record goes back to the caller.
kvx::DefineEditTextRecord OnlyText(CSvgReader& reader, std::string_view element)
{
    ReadSvg(reader, SvgDocument(element));
    const auto tags = WrittenDefinitions(reader);
    EXPECT_EQ(tags.size(), 1u) << element;
    if (tags.size() != 1) return {};
    kvx::RecordReader in(tags[0].body);
    return kvx::ReadDefineEditText(in);
}

// The edit text spans the document: its box moves so that its first line
// stands on the baseline (Arial's stand-in rises 0.905 of the size) and
// is centred on x.
TEST(SvgText, TextBecomesAnHtmlEditTextAboveItsBaseline)
{
    CSvgReader reader;
    const auto text = OnlyText(reader, "<text x=\"10\" y=\"40\" font-family=\"Arial\" font-size=\"12\" "
                                       "text-anchor=\"middle\" fill=\"red\">A &lt;b&gt; &amp; c</text>");
    // Parsing the XML turns the entities into plain characters. They have to be escaped again
    // because the text is stored as HTML, where a bare <b> would become markup.
    EXPECT_EQ(text.initialText,
              "<p align=\"center\"><font face=\"Arial\" size=\"12\">A &lt;b&gt; &amp; c</font></p>");
    EXPECT_EQ(text.bounds, (kvx::TwipsRect{0, 4000, 0, 2000}));
    EXPECT_TRUE(text.Has(kvx::edit_text::kHasTextColor));
    EXPECT_EQ(text.color, 0xFFFF0000u);
    EXPECT_TRUE(text.Has(kvx::edit_text::kHtml));
    EXPECT_FALSE(text.Has(kvx::edit_text::kWordWrap));
    const auto place = test::PlacementOf(*reader.TopLevelPlacements().at(0));
    // Centring puts the middle of the 200-pixel box at x = 10, so the box starts at 10 - 100 = -90
    // pixels, or -1800 twips.
    EXPECT_EQ(place.matrix.translateX, (10 - 100) * 20);
    // The rise is 12 * 0.905 = 10.86, rounded to 11, and 2 more pixels are the margin inside a
    // text field: 40 - 13 = 27 pixels.
    EXPECT_EQ(place.matrix.translateY, (40 - 11 - 2) * 20);
}

// x and y count within the transform's coordinates; "end" ends the line at x.
TEST(SvgText, TransformMovesThePositionAndEndAlignsRight)
{
    CSvgReader reader;
    const auto text = OnlyText(reader, "<text x=\"10\" y=\"40\" font-family=\"Arial\" font-size=\"20\" "
                                       "text-anchor=\"end\" transform=\"matrix(1 0 0 1 3 30)\">t</text>");
    EXPECT_EQ(text.initialText.substr(0, 17), "<p align=\"right\">");
    // Without a fill on the element no colour is written at all.
    EXPECT_FALSE(text.Has(kvx::edit_text::kHasTextColor));
    const auto place = test::PlacementOf(*reader.TopLevelPlacements().at(0));
    // The transform moves x to 10 + 3 = 13. The line ends 2 pixels before the right edge of the
    // 200-pixel box, so the box starts at 13 - 198 = -185 pixels.
    EXPECT_EQ(place.matrix.translateX, (13 - 200 + 2) * 20);
    // Here y is 40 + 30 = 70 and the rise is 20 * 0.905 = 18.1, rounded to 18.
    EXPECT_EQ(place.matrix.translateY, (70 - 18 - 2) * 20);
    CSvgReader empty;
    ReadSvg(empty, SvgDocument("<text x=\"1\"/><text><tspan>t</tspan></text>"));
    // Neither an element without text nor one whose text is only inside a tspan gives a
    // definition.
    EXPECT_TRUE(empty.Definitions().empty());
}

// The bitmap fits the element's box as SVG viewers show it: scaled with
// its proportions kept and centred.
TEST(SvgImage, PngBecomesAPremultipliedBitmapInAClippedRectangle)
{
    // Two pixels side by side: red at about half opacity and opaque blue.
    const std::vector<uint8_t> rgba = {255, 0, 0, 128, 0, 0, 255, 255};
    CSvgReader reader;
    ReadSvg(reader, SvgDocument("<image width=\"4\" height=\"3\" xlink:href=\"" + PngDataUri(rgba, 2, 1) + "\"/>"));
    const auto tags = WrittenDefinitions(reader);
    ASSERT_EQ(test::TagList(tags), "DefineBitsLossless2 1, DefineShape3 2");
    kvx::RecordReader in(tags[0].body);
    const auto bitmap = kvx::ReadDefineBitsLossless(in);
    EXPECT_EQ(bitmap.format, 5);
    EXPECT_EQ(bitmap.width, 2);
    // Two pixels of four bytes each; format 5 stores 32 bits to a pixel.
    std::vector<uint8_t> pixels(8);
    uLongf size = pixels.size();
    ASSERT_EQ(uncompress(pixels.data(), &size, bitmap.zlib.data(), bitmap.zlib.size()), Z_OK);
    // The stored order is opacity, red, green, blue, with the colours multiplied by the opacity:
    // 255 * 128 / 255 = 128 for the red pixel. The blue one is opaque and keeps its 255.
    EXPECT_EQ(pixels, (std::vector<uint8_t>{128, 128, 0, 0, 255, 0, 0, 255}));

    const auto shape = test::ShapeOf(tags[1]);
    // The 2 x 1 image fits the 4 x 3 box at twice its size, as 4 x 2 pixels. The spare pixel is
    // split into half a pixel above and below, so y runs from 10 to 50 twips.
    EXPECT_EQ(shape.bounds, (kvx::TwipsRect{0, 80, 10, 50}));
    const auto& fill = shape.shape.styles.fillStyles.at(0);
    EXPECT_EQ(fill.type, 0x41);
    EXPECT_EQ(fill.bitmapId, 1);
    // Two pixels for each image pixel are 40 twips, in 16.16 fixed point.
    EXPECT_EQ(fill.matrix, (SWFMatrix{40 << 16, 0, 0, 40 << 16, 0, 10}));

    CSvgReader stretched;
    ReadSvg(stretched, SvgDocument("<image x=\"5\" y=\"6\" width=\"4\" height=\"3\" preserveAspectRatio=\"none\" "
                                   "xlink:href=\"" + PngDataUri(rgba, 2, 1) + "\"/>"));
    const auto box = test::ShapeOf(WrittenDefinitions(stretched).at(1));
    EXPECT_EQ(box.bounds, (kvx::TwipsRect{100, 180, 120, 180}));
    // Without kept proportions the image fills the box: 4 / 2 = 2 pixels across and 3 / 1 = 3 down
    // for each image pixel, or 40 and 60 twips, starting at 100 and 120.
    EXPECT_EQ(box.shape.styles.fillStyles.at(0).matrix, (SWFMatrix{40 << 16, 0, 0, 60 << 16, 100, 120}));
}

TEST(SvgImage, UnknownTypesAndBrokenDataGiveNothing)
{
    const std::vector<uint8_t> rgba = {1, 2, 3, 4};
    // In turn: a type that is not read, broken base64, valid base64 that is no PNG, a plain file
    // name, and a JPEG without data.
    for (const std::string& href : {PngDataUri(rgba, 1, 1, "gif"), std::string("data:image/png;base64,!!!!"),
                                   std::string("data:image/png;base64,AAAA"), std::string("image.png"),
                                   std::string("data:image/jpeg;base64,")}) {
        CSvgReader reader;
        ReadSvg(reader, SvgDocument("<image width=\"1\" height=\"1\" xlink:href=\"" + href + "\"/>"));
        EXPECT_TRUE(reader.Definitions().empty()) << href;
    }
}

TEST(SvgPattern, PatternBitmapIsWrittenOnceBeforeItsFirstShape)
{
    const std::vector<uint8_t> rgba = {1, 2, 3, 255};
    CSvgReader reader;
    ReadSvg(reader, SvgDocument("<pattern id=\"p\" patternTransform=\"translate(1,2)\"><image xlink:href=\"" +
                                PngDataUri(rgba, 1, 1) + "\"/></pattern><rect width=\"5\" height=\"5\"/>"
                                "<rect width=\"5\" height=\"5\" fill=\"url(#p)\"/>"
                                "<rect width=\"5\" height=\"5\" stroke=\"url(#p)\" fill=\"none\"/>"));
    const auto tags = WrittenDefinitions(reader);
    // The pattern's bitmap has id 1 but is written only when shape 3 first needs it, after the
    // plain shape 2. The stroke uses it again without a second copy, and needs DefineShape4
    // because only its line styles can hold a fill.
    ASSERT_EQ(test::TagList(tags), "DefineShape3 2, DefineBitsLossless2 1, DefineShape3 3, DefineShape4 4");
    const auto fill = test::ShapeOf(tags[2]).shape.styles.fillStyles.at(0);
    EXPECT_EQ(fill.type, 0x40);
    // One image pixel covers 20 twips, and the pattern's translation of 1 and 2 pixels becomes 20
    // and 40.
    EXPECT_EQ(fill.matrix, (SWFMatrix{20 << 16, 0, 0, 20 << 16, 20, 40}));
    EXPECT_EQ(test::ShapeOf(tags[3]).shape.styles.lineStyles.at(0).fill->bitmapId, 1);
}

} // namespace

} // namespace kvx
