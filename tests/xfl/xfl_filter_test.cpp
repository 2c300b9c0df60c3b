// Display filters of instances as XFL filter elements.
#include "xfl/xfl_filter.h"

#include "exportkit/filter_angle.h"
#include "exportkit/xml_element.h"
#include "swf/records/filters.h"
#include "xfl/xfl_xml.h"
#include "xfl_query.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

namespace {

using FilterList = std::vector<std::unique_ptr<CSWFFilter>>;

// Puts the filters under a bare DOMSymbolInstance and returns it as XML text. It checks with
// EXPECT because the ASSERT macros need a void function, so after a failed write the caller still
// gets a string to compare.
std::string FiltersXml(const FilterList& filters)
{
    kvx::XmlElement instance("DOMSymbolInstance");
    kvx::BuildXflFilters(instance, filters);
    std::string out, error;
    EXPECT_TRUE(kvx::WriteXflXml(instance, out, error)) << error;
    return out;
}

// Returns the first matching tag from "<" up to, but not including, the next ">", so a self-closed
// element keeps its slash and the expected strings end in "/". The leading "<" keeps "BevelFilter"
// from matching inside "GradientBevelFilter".
std::string AttributesOf(const std::string& xml, const std::string& element)
{
    // name=value pairs in document order, as the writer set them.
    const size_t start = xml.find("<" + element);
    // substr would throw on npos; the "(none)" text makes a missing element fail as a readable
    // mismatch.
    if (start == std::string::npos) return "(none)";
    return xml.substr(start, xml.find('>', start) - start);
}

// Degrees to radians in 16.16 fixed point, rounded to nearest: 45 degrees is 0.785398 * 65536 =
// 51471.85, so 51472.
int32_t Fixed16Radians(double degrees) { return int32_t(std::lround(degrees * M_PI / 180.0 * 65536.0)); }

TEST(XflFilters, RadiansBecomeWholeDegrees)
{
    // The expected values drop the fraction toward zero: 44.5 gives 44 and -44.5 gives -44, where
    // flooring would give -45. 44.99995 degrees also rounds to 51472 in fixed point, which is
    // slightly above 45 degrees, hence 45.
    const std::pair<int32_t, int32_t> cases[] = {{51472, 45},
                                                 {Fixed16Radians(-90), -90},
                                                 {0, 0},
                                                 {Fixed16Radians(44.5), 44},
                                                 {Fixed16Radians(-44.5), -44},
                                                 {Fixed16Radians(44.99995), 45}};
    for (const auto& [angle, degrees] : cases) EXPECT_EQ(kvx::WholeFilterDegrees(angle), degrees) << angle;
}

TEST(XflFilters, ShadowGlowAndBevelAttributesInTheirOrder)
{
    FilterList filters;
    filters.push_back(std::make_unique<CSWFFilterShadow>());
    auto knocked = std::make_unique<CSWFFilterShadow>();
    // 0xE1 is 1110 0001: the two top bits are inner shadow and knockout, which the queries on the
    // second shadow expect as true.
    knocked->flags = 0xE1;
    knocked->angle = Fixed16Radians(-90);
    filters.push_back(std::move(knocked));
    auto glow = std::make_unique<CSWFFilterGlow>();
    // The packed colour has alpha in the high byte, then blue, green and red: 0x80FF0000 is blue
    // at alpha 128, written as #0000FF and 128/255 = 0.50196078.
    glow->color = 0x80FF0000;
    filters.push_back(std::move(glow));
    auto bevel = std::make_unique<CSWFFilterBevel>();
    bevel->flags = 0x01;
    filters.push_back(std::move(bevel));
    filters.push_back(std::make_unique<CSWFConvolutionFilter>());
    const std::string xml = FiltersXml(filters);
    // Comparing the whole tag fixes the order of the attributes and also that an opaque colour
    // writes no alpha.
    EXPECT_EQ(AttributesOf(xml, "DropShadowFilter"),
              "<DropShadowFilter color=\"#000000\" distance=\"5.00\" blurX=\"5.00\" blurY=\"5.00\" angle=\"45.00\" "
              "inner=\"false\" knockout=\"false\" strength=\"1.00\"/");
    EXPECT_EQ(test::XflQuery(xml, "//DropShadowFilter[2]/@inner"), "true");
    EXPECT_EQ(test::XflQuery(xml, "//DropShadowFilter[2]/@knockout"), "true");
    EXPECT_EQ(test::XflQuery(xml, "//DropShadowFilter[2]/@angle"), "-90.00");
    EXPECT_EQ(AttributesOf(xml, "GlowFilter"),
              "<GlowFilter blurX=\"5.00\" blurY=\"5.00\" color=\"#0000FF\" alpha=\"0.50196078\" strength=\"1.00\" "
              "knockout=\"false\"/");
    EXPECT_EQ(AttributesOf(xml, "BevelFilter"),
              "<BevelFilter blurX=\"5.00\" blurY=\"5.00\" distance=\"5.00\" shadowColor=\"#000000\" "
              "highlightColor=\"#FFFFFF\" angle=\"45.00\" strength=\"1.00\" knockout=\"false\"/");
    // Five filters went in and four elements come out, because the convolution filter has no
    // element of its own.
    EXPECT_EQ(test::XflQuery(xml, "count(/DOMSymbolInstance/filters/*)"), "4");
}

TEST(XflFilters, GradientBevelEntriesAndType)
{
    FilterList filters;
    auto bevel = std::make_unique<CSWFFilterGradientBevel>();
    // Alpha, blue, green, red from the high byte down, so 0xFF0000FF is opaque red and the first
    // entry reads #FF0000. Ratios are scaled by 255: 128 becomes 0.50196078.
    bevel->colors = {0xFF0000FF, 0x8000FF00, 0xFFFF0000};
    bevel->ratios = {0, 128, 255};
    // 0xA1 is 1010 0001: the inner bit is set while knockout (0x40) and on-top (0x10) are clear,
    // which gives the type "inner".
    bevel->flags = 0xA1;
    filters.push_back(std::move(bevel));
    const std::string xml = FiltersXml(filters);
    EXPECT_EQ(test::XflQuery(xml, "count(//GradientBevelFilter/GradientEntry)"), "3");
    EXPECT_EQ(test::XflQuery(xml, "//GradientEntry[1]/@ratio"), "0.00000000");
    EXPECT_EQ(test::XflQuery(xml, "//GradientEntry[2]/@ratio"), "0.50196078");
    EXPECT_EQ(test::XflQuery(xml, "//GradientEntry[2]/@alpha"), "0.50196078");
    EXPECT_EQ(test::XflQuery(xml, "//GradientEntry[3]/@ratio"), "1.00000000");
    EXPECT_EQ(test::XflQuery(xml, "//GradientEntry[1]/@color"), "#FF0000");
    EXPECT_EQ(test::XflQuery(xml, "//GradientBevelFilter/@type"), "inner");
}

TEST(XflFilters, OnlyAConvolutionGivesAnEmptyListAndNoneGivesNothing)
{
    FilterList filters;
    filters.push_back(std::make_unique<CSWFConvolutionFilter>());
    // A list that is not empty still creates its filters element, even when nothing in it can be
    // written; the empty list below adds no child at all.
    EXPECT_NE(FiltersXml(filters).find("<filters/>"), std::string::npos);
    kvx::XmlElement instance("DOMSymbolInstance");
    kvx::BuildXflFilters(instance, {});
    EXPECT_TRUE(instance.Children().empty());
}

TEST(XflFilters, AdjustColorGivesItsIdentityAdjustments)
{
    FilterList filters;
    filters.push_back(std::make_unique<CSWFFilterAdjustColor>());
    EXPECT_EQ(AttributesOf(FiltersXml(filters), "AdjustColorFilter"),
              "<AdjustColorFilter brightness=\"0.00000000\" contrast=\"0.00000000\" saturation=\"0.00000000\" "
              "hue=\"0.00000000\"/");
}

} // namespace

} // namespace kvx
