// Shapes as XFL graphic symbols: edge path texts, layers per group of style
// lists, fills, strokes and the library file.
#include "xfl/xfl_dom_shape.h"
#include "xfl/xfl_shape.h"

#include "exportkit/xml_element.h"
#include "model/image/image.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "support/fixtures.h"
#include "xfl/xfl_context.h"
#include "xfl_query.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kvx {

namespace {


// Tests the path from shape records to XFL elements. Small factories make style changes, lines,
// curves and new style lists, and the tests chain them into record lists. The first tests call the
// edge, stroke and fill builders directly and look at the element tree. The later ones build a
// whole library item, which has to be built before its files are written or it is added to a
// document. Coordinates in the records and in the edge paths are the same whole numbers.
struct Change {
    int moveX = 0, moveY = 0;
    // On by default, so a change with no other settings moves the pen to 0 0. A case that must
    // keep the pen where it is has to turn this off.
    bool move = true;
    // Zero means the record does not carry that style at all, so these fields cannot express a
    // change to style 0.
    int fill0 = 0, fill1 = 0, line = 0;
};

// Copies the settings into a change record and derives the style flags from the indexes. The move
// is an absolute position: after drawing to 10 0, a move to 50 50 starts the next segment at 50
// 50.
std::unique_ptr<zelShapeRecord> MakeChange(const Change& c)
{
    auto change = std::make_unique<zelShapeRecordChange>();
    change->stateMoveTo = c.move;
    change->moveX = c.moveX;
    change->moveY = c.moveY;
    change->stateFillStyle0 = c.fill0 != 0;
    change->fillStyle0 = c.fill0;
    change->stateFillStyle1 = c.fill1 != 0;
    change->fillStyle1 = c.fill1;
    change->stateLineStyle = c.line != 0;
    change->lineStyle = c.line;
    return change;
}

// The deltas are relative to the pen, so (10, 0) drawn from 30 40 ends at 40 40.
std::unique_ptr<zelShapeRecord> Line(int dx, int dy) { return std::make_unique<zelShapeRecordEdgeStraight>(dx, dy); }
// The control point is relative to the pen and the anchor is relative to the control point. From 0
// 0, the values (10, 0, 10, 10) give control 10 0 and anchor 20 10.
std::unique_ptr<zelShapeRecord> Curve(int cx, int cy, int ax, int ay)
{
    return std::make_unique<zelShapeRecordEdgeCurved>(cx, cy, ax, ay);
}

// Makes a change record that replaces both style lists with default styles. With two zeros the
// flag is still set, so the record opens a new group even though its lists are empty.
std::unique_ptr<zelShapeRecord> NewStyles(int fills, int lines)
{
    auto change = std::make_unique<zelShapeRecordChange>();
    change->stateNewStyles = 1;
    for (int i = 0; i < fills; ++i) change->newFillStyles.push_back(std::make_unique<zelFillStyle>());
    for (int i = 0; i < lines; ++i) change->newLineStyles.push_back(std::make_unique<zelLineStyle>());
    return change;
}

// Each Edge of the DOMShape as its style attributes and its path.
std::vector<std::string> Edges(const XmlElement& domShape)
{
    std::vector<std::string> edges;
    for (const auto& node : domShape.FindElement("edges")->Children()) {
        std::string text;
        // Attributes are joined in stored order with a space after each, so the expected texts end
        // in a space and also pin the order. An empty path shows as "edges= ".
        for (const auto& [name, value] : node.element->Attributes()) text += name + "=" + value + " ";
        edges.push_back(text);
    }
    return edges;
}

TEST(XflDomShape, RecordsBecomeEdgePathsWithTheirStyles)
{
    struct Case {
        const char* name;
        // A function makes the records because they are held by unique_ptr, and a braced list of
        // cases could not copy them into a vector. The lambdas capture nothing, so they convert to
        // plain function pointers.
        std::vector<std::unique_ptr<zelShapeRecord>> (*records)();
        std::vector<std::string> edges;
    };
    using Records = std::vector<std::unique_ptr<zelShapeRecord>>;
    const Case cases[] = {
        {"square corner",
         [] {
             Records r;
             r.push_back(MakeChange({.fill0 = 1}));
             // Each straight line is written with its own start point, so the corner at 200 0
             // appears twice: as the end of the first line and as the start of the second.
             r.push_back(Line(200, 0));
             r.push_back(Line(0, 200));
             return r;
         },
         {"fillStyle0=1 edges=!0 0|200 0!200 0|200 200 "}},
        {"only a move",
         [] {
             Records r;
             r.push_back(MakeChange({.moveX = 5, .moveY = 5}));
             return r;
         },
         {"edges= "}},
        {"two moves in a row keep the second",
         [] {
             Records r;
             r.push_back(MakeChange({.moveX = 10, .moveY = 10}));
             // Nothing was drawn after the first move, so it leaves no trace in the path.
             r.push_back(MakeChange({.moveX = 30, .moveY = 40}));
             r.push_back(Line(10, 0));
             return r;
         },
         {"edges=!30 40|40 40 "}},
        {"curves, and one that returns to its start writes nothing",
         [] {
             Records r;
             r.push_back(MakeChange({.line = 1}));
             r.push_back(Curve(10, 0, 10, 10));
             // The control lands 5 5 from the pen and the anchor goes back by the same amount, so
             // the curve ends where it began. The zero-length line after it is dropped as well.
             r.push_back(Curve(5, 5, -5, -5));
             r.push_back(Line(0, 0));
             return r;
         },
         {"strokeStyle=1 edges=!0 0[10 0 20 10 "}},
        {"a style change ends the edge and the next starts at the pen",
         [] {
             Records r;
             r.push_back(MakeChange({.fill1 = 1}));
             r.push_back(Line(100, 0));
             // Without a move the pen stays at 100 0, and the new Edge has to open with that point
             // because it cannot continue the path of the one before.
             r.push_back(MakeChange({.move = false, .fill1 = 2}));
             r.push_back(Line(0, -100));
             return r;
         },
         {"fillStyle1=1 edges=!0 0|100 0 ", "fillStyle1=2 edges=!100 0|100 -100 "}},
        {"a move after drawing starts a new segment in the same edge",
         [] {
             Records r;
             r.push_back(MakeChange({.fill0 = 1}));
             r.push_back(Line(10, 0));
             // This record carries no style, so the Edge with fillStyle0=1 goes on and only a new
             // start point is written into its path.
             r.push_back(MakeChange({.moveX = 50, .moveY = 50}));
             r.push_back(Line(0, 10));
             return r;
         },
         {"fillStyle0=1 edges=!0 0|10 0!50 50|50 60 "}},
        {"an index past the fill list is written as stored",
         [] {
             Records r;
             r.push_back(MakeChange({.fill0 = 7}));
             r.push_back(Line(1, 1));
             return r;
         },
         {"fillStyle0=7 edges=!0 0|1 1 "}},
    };
    const kvx::XflContext context;
    for (const Case& c : cases) {
        const auto records = c.records();
        XmlElement elements("elements");
        // The builder advances this iterator as it consumes records, so reaching the end shows
        // that none was left over.
        auto at = records.cbegin();
        // Both style lists are empty here, so the style numbers in the result come straight from
        // the records.
        kvx::BuildXflDomShape(elements, at, records.cend(), {}, {}, context);
        EXPECT_EQ(at, records.cend()) << c.name;
        EXPECT_EQ(Edges(*elements.FindElement("DOMShape")), c.edges) << c.name;
    }
}

TEST(XflDomShape, StrokeAttributesFollowWidthCapsAndJoins)
{
    struct Case {
        int32_t width;
        uint8_t cap, join;
        std::vector<std::pair<std::string, std::string>> attributes;
    };
    const Case cases[] = {
        {1, 0, 0, {{"scaleMode", "normal"}, {"solidStyle", "hairline"}, {"weight", "0.05"}}},
        {40, 0, 0, {{"scaleMode", "normal"}, {"weight", "2.00"}}},
        {40, 1, 1, {{"scaleMode", "normal"}, {"weight", "2.00"}, {"caps", "none"}, {"joints", "bevel"}}},
        {40, 2, 2,
         {{"scaleMode", "normal"}, {"weight", "2.00"}, {"caps", "square"}, {"joints", "miter"}, {"miterLimit", "3.000"}}},
    };
    const kvx::XflContext context;
    for (const Case& c : cases) {
        zelLineStyle line;
        line.width = c.width;
        line.cap = c.cap;
        line.join = c.join;
        line.color = zelColor(0x11, 0x22, 0x33);
        XmlElement shape("DOMShape");
        kvx::BuildXflStrokeStyle(line, shape, 2, context);
        const XmlElement& style = *shape.FindElement("strokes")->FindElement("StrokeStyle");
        EXPECT_EQ(*style.FindAttribute("index"), "2");
        const XmlElement& stroke = *style.FindElement("SolidStroke");
        EXPECT_EQ(stroke.Attributes(), c.attributes) << c.width << " " << int(c.cap);
        EXPECT_EQ(*stroke.FindElement("fill")->FindElement("SolidColor")->FindAttribute("color"), "#112233");
    }
}

TEST(XflDomShape, GradientAndBitmapFillsCarryTheirEntriesAndPaths)
{
    const ModelRun run;
    zelFillStyle linear;
    linear.type = FillLinearGradient;
    linear.gradient = std::make_unique<zelGradient>();
    linear.gradient->spreadMode = 1;
    linear.gradient->interpolationMode = 1;
    linear.gradient->records.push_back(std::make_unique<zelGradientRecord>(0, zelColor(255, 0, 0)));
    linear.gradient->records.push_back(std::make_unique<zelGradientRecord>(255, zelColor(0, 0, 255, 128)));
    // Translations are scaled like widths, so 30 twentieths become the 1.50 checked below.
    linear.gradientMatrix.translateX = 30;

    kvx::XflContext context;
    XmlElement parent("FillStyle");
    kvx::BuildXflFillStyle(linear, parent, context);
    const XmlElement& gradient = *parent.FindElement("LinearGradient");
    EXPECT_EQ(gradient.Attributes(), (std::vector<std::pair<std::string, std::string>>{
                                         {"spreadMethod", "reflect"}, {"interpolationMethod", "linearRGB"}}));
    EXPECT_EQ(*gradient.FindElement("matrix")->FindElement("Matrix")->FindAttribute("tx"), "1.50");
    const auto& entries = gradient.Children();
    // The matrix comes first and the two colour entries follow, so the entries are at indexes 1
    // and 2.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].element->Attributes(), (std::vector<std::pair<std::string, std::string>>{
                                                    {"color", "#FF0000"}, {"ratio", "0.00000000"}}));
    // The stored ratio 255 becomes 1 and alpha 128 becomes 128 / 255, about 0.50196. The opaque
    // red entry above has no alpha attribute.
    EXPECT_EQ(entries[2].element->Attributes(),
              (std::vector<std::pair<std::string, std::string>>{
                  {"color", "#0000FF"}, {"alpha", "0.50196081"}, {"ratio", "1.00000000"}}));

    // The same gradient, with its spread and interpolation modes still set, must write neither of
    // them once the fill is radial.
    linear.type = FillRadialGradient;
    XmlElement radialParent("FillStyle");
    kvx::BuildXflFillStyle(linear, radialParent, context);
    EXPECT_TRUE(radialParent.FindElement("RadialGradient")->Attributes().empty());

    zelImage image;
    image.characterId = 7;
    zelFillStyle bitmap;
    bitmap.type = FillClippedBitmap;
    bitmap.swfType = 0x43;
    // The fill only points at this local image, so the image must outlive the calls that build the
    // fill.
    bitmap.bitmap = &image;
    context.createLibraryFolder = true;
    XmlElement bitmapParent("FillStyle");
    kvx::BuildXflFillStyle(bitmap, bitmapParent, context);
    const XmlElement& fill = *bitmapParent.FindElement("BitmapFill");
    EXPECT_EQ(*fill.FindAttribute("bitmapPath"), "Image/image 7");
    EXPECT_EQ(*fill.FindAttribute("bitmapIsClipped"), "true");
    // The fill type is still the clipped one; only this number changes, so the clipped flag must
    // follow the number.
    bitmap.swfType = 0x42;
    XmlElement repeating("FillStyle");
    kvx::BuildXflFillStyle(bitmap, repeating, context);
    EXPECT_EQ(*repeating.FindElement("BitmapFill")->FindAttribute("bitmapIsClipped"), "false");
}

TEST(XflShape, EachGroupOfStyleListsIsALayerListedLastFirst)
{
    const ModelRun run;
    zelShape shape;
    shape.characterId = 12;
    // Two line styles but only one is used: unused styles must still be listed, as the stroke
    // count of 2 checks further down.
    shape.lineStyles.push_back(std::make_unique<zelLineStyle>());
    shape.lineStyles.push_back(std::make_unique<zelLineStyle>());
    shape.records.push_back(MakeChange({.line = 1}));
    shape.records.push_back(Line(10, 0));
    // New lists, a fill and a move in one record, as movies have them.
    auto second = NewStyles(1, 0);
    // The cast is valid because NewStyles makes a change record. The record's members are set
    // before it moves into the shape.
    auto& opener = static_cast<zelShapeRecordChange&>(*second);
    // Fill 1 refers to the list this same record brings in, so the new lists must be applied
    // before the index is used.
    opener.stateFillStyle0 = opener.fillStyle0 = 1;
    opener.stateMoveTo = 1;
    opener.moveX = 10;
    shape.records.push_back(std::move(second));
    shape.records.push_back(Line(0, 10));
    shape.records.push_back(NewStyles(0, 0));

    kvx::XflContext context;
    context.createLibraryFolder = true;
    kvx::XFLShape item;
    item.Build(shape, context);
    ASSERT_TRUE(item.BuildError().empty()) << item.BuildError();
    const std::string& xml = item.xml;
    EXPECT_EQ(xml.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(test::XflQuery(xml, "/DOMSymbolItem/@name"), "Shape/shape 12");
    EXPECT_EQ(test::XflQuery(xml, "/DOMSymbolItem/@sourceLibraryItemHRef"), "shape 12");
    EXPECT_EQ(test::XflQuery(xml, "/DOMSymbolItem/@symbolType"), "graphic");
    EXPECT_EQ(test::XflQuery(xml, "count(//DOMLayer)"), "3");
    for (int i = 1; i <= 3; ++i) {
        const std::string layer = "//DOMLayer[" + std::to_string(i) + "]";
        // Layers are listed last first: the first element is "Layer 3" and the third is "Layer 1",
        // which is also the only one selected.
        EXPECT_EQ(test::XflQuery(xml, layer + "/@name"), "Layer " + std::to_string(4 - i));
        EXPECT_EQ(test::XflQuery(xml, layer + "/@current"), "true");
        EXPECT_EQ(test::XflQuery(xml, layer + "/@isSelected"), i == 3 ? "true" : "false");
        EXPECT_EQ(test::XflQuery(xml, layer + "//DOMFrame/@keyMode"), "8192");
        EXPECT_EQ(test::XflQuery(xml, "count(" + layer + "//DOMShape/fills)"), "1");
    }
    // The first group: two line styles, no fills.
    EXPECT_EQ(test::XflQuery(xml, "count(//DOMLayer[3]//DOMShape/strokes)"), "2");
    EXPECT_EQ(test::XflQuery(xml, "count(//DOMLayer[3]//FillStyle)"), "0");
    EXPECT_EQ(test::XflQuery(xml, "//DOMLayer[3]//Edge/@edges"), "!0 0|10 0");
    EXPECT_EQ(test::XflQuery(xml, "//DOMLayer[2]//Edge/@edges"), "!10 0|10 10");
    EXPECT_EQ(test::XflQuery(xml, "count(//DOMLayer[2]//FillStyle)"), "1");
    // Lists that come last still give a layer, with an empty edge.
    EXPECT_EQ(test::XflQuery(xml, "count(//DOMLayer[1]//Edge[@edges=''])"), "1");

    test::ScratchDir dir;
    // The folder is set only after the build, since building just fills the XML text and writing
    // is the step that needs a place on disk.
    context.libraryFolder = dir / "LIBRARY";
    std::string error;
    ASSERT_TRUE(item.WriteFiles(context, error)) << error;
    EXPECT_EQ(test::ReadText(dir / "LIBRARY/Shape/shape 12.xml"), xml);
    XmlElement document("DOMDocument");
    item.AddToDocument(document, context);
    EXPECT_EQ(document.FindElement("symbols")->FindElement("Include")->Attributes(),
              (std::vector<std::pair<std::string, std::string>>{
                  {"href", "Shape/shape 12.xml"}, {"itemIcon", "1"}, {"loadImmediate", "false"}}));
}

TEST(XflShape, AFolderThatCannotBeMadeIsReported)
{
    const ModelRun run;
    zelShape shape;
    shape.characterId = 1;
    kvx::XflContext context;
    context.createLibraryFolder = true;
    context.libraryFolder = "/proc/xfl-shape/LIBRARY";
    kvx::XFLShape item;
    // The shape has no records and the folder is not needed yet, so the failure belongs to the
    // write below, which must return false and fill in the error.
    item.Build(shape, context);
    std::string error;
    EXPECT_FALSE(item.WriteFiles(context, error));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
}

} // namespace

} // namespace kvx
