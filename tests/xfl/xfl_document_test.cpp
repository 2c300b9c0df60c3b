// DOMDocument.xml: the document element, its top level, the swatch lists
// and the layer colours that run on from one export to the next.
#include "xfl/xfl_document.h"
#include "xfl/xfl_layer_colors.h"
#include "xfl/xfl_swatches.h"

#include "exportkit/default_swatches.h"
#include "exportkit/xml_element.h"
#include "model/object/data_keeper.h"
#include "model/timeline/movie_clip.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_item_list.h"
#include "exportkit/xml_check.h"

#include <gtest/gtest.h>

#include <string>

namespace kvx {

namespace {


// Builds a document without items. The context is new on each call, so whatever carries over
// between two documents lives elsewhere. A failed build is reported with EXPECT, because ASSERT
// cannot be used in a function that returns a value; the caller then goes on with whatever text
// there is.
std::string Document(const kvx::XflDocumentProperties& properties, const zelMovieClip& timeline = zelMovieClip())
{
    const kvx::XflItemList items(nullptr);
    const kvx::XflContext context;
    std::string text;
    std::string error;
    EXPECT_TRUE(kvx::BuildXflDomDocument(properties, text, timeline, items, context, error)) << error;
    return text;
}

TEST(XflDocument, StageAttributesComeInTheToolsOrder)
{
    kvx::XflDocumentProperties properties;
    properties.Set(550, 400, 12.0f, 0xFFFFFF);
    const std::string text = Document(properties);
    // Pins the byte order mark, the order of the attributes, the two decimals of the frame rate
    // and the CRLF line end. Reordering attributes would still be valid XML but fails here.
    const std::string start = "\xEF\xBB\xBF<DOMDocument currentTimeline=\"1\" xflVersion=\"2.0\" "
                              "xmlns=\"http://ns.adobe.com/xfl/2008/\" "
                              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" width=\"550\" height=\"400\" "
                              "frameRate=\"12.00\" backgroundColor=\"#FFFFFF\">\r\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_EQ(test::XmlWellFormedProblem(text), "");
    // Without items there are no containers: the timelines come first.
    EXPECT_EQ(test::XmlXPath(text, "count(/*/*)"), "3");
    // Three children in total and one of each name leave no room for any other element.
    for (const char* expected : {"timelines", "swatchLists", "extendedSwatchLists"})
        EXPECT_EQ(test::XmlXPath(text, std::string("count(/*/*[local-name()='") + expected + "'])"), "1");
    EXPECT_EQ(test::XmlXPath(text, "local-name(/*/*[1])"), "timelines");
    EXPECT_EQ(test::XmlXPath(text, "local-name(/*/*[3])"), "extendedSwatchLists");

    // A rate below 1 keeps its leading zero, and colour 0 is padded to six digits.
    properties.Set(1, 2, 0.5f, 0);
    const std::string other = Document(properties);
    EXPECT_NE(other.find("frameRate=\"0.50\" backgroundColor=\"#000000\""), std::string::npos);
}

TEST(XflDocument, ItemContainersStandInTheOrderFirstNeededAheadOfTheTimelines)
{
    XmlElement document("DOMDocument");
    kvx::XflDocumentContainer(document, "media").AddElement("DOMBitmapItem");
    kvx::XflDocumentContainer(document, "symbols").AddElement("Include");
    // The second request for "media" must find the container made two lines above, not add
    // another: two containers in the end, the first with two children.
    kvx::XflDocumentContainer(document, "media").AddElement("DOMSoundItem");
    ASSERT_EQ(document.Children().size(), 2u);
    EXPECT_EQ(document.Children()[0].element->Name(), "media");
    EXPECT_EQ(document.Children()[0].element->Children().size(), 2u);
    EXPECT_EQ(document.Children()[1].element->Name(), "symbols");
}

const XmlElement& SwatchItem(const XmlElement& swatches, size_t index)
{
    // Uses at(), so an index past the end throws and fails the test instead of reading beyond the
    // list.
    return *swatches.Children().at(index).element;
}

TEST(XflSwatches, SolidSwatchesFollowTheToolsPalette)
{
    XmlElement document("DOMDocument");
    kvx::BuildXflSwatchLists(document);
    const XmlElement* swatches = document.FindElement("swatchLists")->FindElement("swatchList")->FindElement("swatches");
    ASSERT_NE(swatches, nullptr);
    // The palette is laid out as 12 rows of 21 columns, 252 in all; an index is row * 21 + column.
    ASSERT_EQ(swatches->Children().size(), 252u);
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(SwatchItem(*swatches, i).Attributes().empty()) << i;
    // The whole attribute list is compared, so order counts and an extra attribute fails.
    // Brightness is on a scale of 240: the mean of the highest and lowest channel, 25.5 of 255,
    // gives 24.
    EXPECT_EQ(SwatchItem(*swatches, 4).Attributes(),
              (Attributes{{"color", "#003300"}, {"hue", "80"}, {"saturation", "239"}, {"brightness", "24"}}));
    // Greys carry neither hue nor saturation. Index 22 is row 1, column 1, and 0x33 is 51, so its
    // brightness is 51 * 240 / 255 = 48.
    EXPECT_EQ(SwatchItem(*swatches, 22).Attributes(), (Attributes{{"color", "#333333"}, {"brightness", "48"}}));
    EXPECT_EQ(SwatchItem(*swatches, 251).Attributes(), (Attributes{{"color", "#FFFFFF"}, {"brightness", "240"}}));
    // Column 1 of row 7 holds pure green; column 2 never holds a colour.
    EXPECT_EQ(*SwatchItem(*swatches, 7 * 21 + 1).FindAttribute("color"), "#00FF00");
    EXPECT_TRUE(SwatchItem(*swatches, 7 * 21 + 2).Attributes().empty());
}

// The scale has 240 parts, so green, at a third of the colour circle, has hue 80 and blue 160.
// Full saturation comes out as 239, not 240. For 0x33, 0x66, 0x33 the channels are 51 and 102:
// lightness is 153 * 240 / 510 = 72 and saturation 51 * 240 / 153 = 80.
TEST(XflSwatches, HueSaturationBrightnessInTheToolsIntegerScale)
{
    struct Case {
        uint8_t r, g, b;
        int hue, saturation, brightness;
    };
    const Case cases[] = {
        {0x00, 0xFF, 0x00, 80, 239, 120}, {0x33, 0x66, 0x33, 80, 80, 72}, {0xFF, 0x00, 0x00, 0, 239, 120},
        {0x00, 0x00, 0xFF, 160, 239, 120}, {0xFF, 0x00, 0xFF, 200, 239, 120}, {0x80, 0x80, 0x80, 0, 0, 120},
    };
    for (const Case& c : cases) {
        const kvx::SwatchHsl hsl = kvx::SwatchHslOf({c.r, c.g, c.b});
        EXPECT_EQ(hsl.hue, c.hue) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(hsl.saturation, c.saturation) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(hsl.lightness, c.brightness) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

TEST(XflSwatches, GradientPresetsKeepTheToolsRatioTexts)
{
    const std::string text = Document(kvx::XflDocumentProperties());
    // Ratios are positions out of 255 written with 15 significant digits: 42 / 255 gives
    // 0.164705882352941. Trailing zeros are dropped, which is why 122 / 255 further down is one
    // digit shorter, 0.47843137254902, and why the ends are plain 0 and 1. Tabs and CRLF are part
    // of the comparison.
    const std::string expected =
        "\t\t\t\t<LinearGradientSwatchItem>\r\n"
        "\t\t\t\t\t<GradientEntry color=\"#FF0000\" ratio=\"0\"/>\r\n"
        "\t\t\t\t\t<GradientEntry color=\"#FFFF00\" ratio=\"0.164705882352941\"/>\r\n"
        "\t\t\t\t\t<GradientEntry color=\"#00FF00\" ratio=\"0.364705882352941\"/>\r\n"
        "\t\t\t\t\t<GradientEntry color=\"#00FFFF\" ratio=\"0.498039215686275\"/>\r\n"
        "\t\t\t\t\t<GradientEntry color=\"#0000FF\" ratio=\"0.666666666666667\"/>\r\n"
        "\t\t\t\t\t<GradientEntry color=\"#FF00FF\" ratio=\"0.831372549019608\"/>\r\n"
        "\t\t\t\t\t<GradientEntry color=\"#FF0000\" ratio=\"1\"/>\r\n"
        "\t\t\t\t</LinearGradientSwatchItem>\r\n";
    EXPECT_NE(text.find(expected), std::string::npos);
    EXPECT_NE(text.find("<GradientEntry color=\"#0066FD\" ratio=\"0\"/>\r\n"
                        "\t\t\t\t\t<GradientEntry color=\"#FFFFFF\" ratio=\"0.376470588235294\"/>\r\n"
                        "\t\t\t\t\t<GradientEntry color=\"#FFFFFF\" ratio=\"0.47843137254902\"/>\r\n"
                        "\t\t\t\t\t<GradientEntry color=\"#996600\" ratio=\"0.501960784313725\"/>\r\n"
                        "\t\t\t\t\t<GradientEntry color=\"#FFCC00\" ratio=\"0.666666666666667\"/>"),
              std::string::npos);
    // Queries go by local-name() because the document has a default namespace, which a plain
    // element name in XPath would not match.
    EXPECT_EQ(test::XmlXPath(text, "count(//*[local-name()='RadialGradientSwatchItem'])"), "4");
    // Black ends carry no colour.
    EXPECT_EQ(test::XmlXPath(text, "count(//*[local-name()='GradientEntry'][not(@color)])"), "5");
}

TEST(XflLayerColors, TheSecondDocumentsFirstLayerTakesTheColourAfterTheFirstDocumentsLast)
{
    const ModelRun run;
    zelMovieClip timeline;
    timeline.AddLayer(std::make_unique<zelLayer>("Layer 1", 1));
    timeline.AddLayer(std::make_unique<zelLayer>("Layer 2", 1));
    // Both documents are built from the same timeline in one model run, so a difference in their
    // layer colours can only come from the colours running on.
    const std::string first = Document(kvx::XflDocumentProperties(), timeline);
    const std::string second = Document(kvx::XflDocumentProperties(), timeline);
    const std::string lastOfFirst = test::XmlXPath(first, "string((//*[local-name()='DOMLayer'])[2]/@color)");
    const std::string firstOfSecond = test::XmlXPath(second, "string((//*[local-name()='DOMLayer'])[1]/@color)");
    int lastIndex = -1;
    // The position is looked up, not assumed, since documents built by earlier tests may already
    // have moved the colours on. The search covers indices 0 to 19; a colour outside them leaves
    // -1 and stops the test.
    for (int i = 0; i < 20; ++i)
        if (kvx::XflLayerColorByIndex(i) == lastOfFirst) lastIndex = i;
    ASSERT_NE(lastIndex, -1) << lastOfFirst;
    EXPECT_EQ(firstOfSecond, kvx::XflLayerColorByIndex(lastIndex + 1));
    EXPECT_EQ(kvx::XflLayerColorByIndex(0), "#FF800A");
    // The list still has a colour at index 39, well past the range searched above.
    EXPECT_EQ(kvx::XflLayerColorByIndex(39), "#CCCCCC");
}

} // namespace

} // namespace kvx
