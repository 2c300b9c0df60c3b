// Shape tweens: morph point texts and the MorphShape element, on well-made
// and on crafted shapes.
#include "xfl/xfl_morph_shape.h"

#include "exportkit/xml_element.h"
#include "model/object/data_keeper.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"
#include "xfl/xfl_xml.h"
#include "xfl_query.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kvx {

namespace {

// Builds a style change that also moves the pen. The move's coordinates are absolute, while the
// edge records that follow hold offsets from the pen. Only fillStyle0 and lineStyle are set, both
// 0 unless given.
std::unique_ptr<zelShapeRecordChange> MorphMove(int32_t x, int32_t y, int32_t fill0 = 0, int32_t line = 0)
{
    auto change = std::make_unique<zelShapeRecordChange>();
    change->stateMoveTo = 1;
    change->moveX = x;
    change->moveY = y;
    change->fillStyle0 = fill0;
    change->lineStyle = line;
    return change;
}

// Writes the morph under a DOMFrame root, so queries can start at /DOMFrame, and checks on the way
// that the text is well formed. EXPECT is used because gtest's ASSERT macros need a function
// returning void; after a failed write the text is still returned.
std::string MorphXml(const zelMorphShape& morph)
{
    kvx::XmlElement frame("DOMFrame");
    kvx::BuildXflMorphShape(morph, frame);
    std::string out, error;
    EXPECT_TRUE(kvx::WriteXflXml(frame, out, error)) << error;
    EXPECT_EQ(test::XmlWellFormedProblem(out), "");
    return out;
}

TEST(XflMorphShape, PointTexts)
{
    // Each coordinate is the hex of its 32-bit two's complement value, with a dot before the last
    // two digits once there are more than two: 6728 is 0x1A48, so 1A.48; -16 is 0xFFFFFFF0, so
    // FFFFFF.F0; 100 is 0x64 and gets no dot.
    EXPECT_EQ(kvx::FormatXflMorphPoint(6728, 20), "#1A.48, #14");
    EXPECT_EQ(kvx::FormatXflMorphPoint(256, -16), "#1.00, #FFFFFF.F0");
    EXPECT_EQ(kvx::FormatXflMorphPoint(100, 100), "#64, #64");
}

TEST(XflMorphShape, EdgesArePairedIntoCurves)
{
    // Declared before the morph so that it is destroyed after it; the other tests here keep the
    // same order.
    ModelRun run;
    zelMorphShape morph;
    auto& start = morph.StartShape().records;
    start.push_back(MorphMove(100, 100, 1));
    start.push_back(std::make_unique<zelShapeRecordEdgeStraight>(200, 0));
    start.push_back(std::make_unique<zelShapeRecordEdgeStraight>(-3, 5));
    auto& end = morph.EndShape().records;
    end.push_back(MorphMove(50, 50));
    end.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, 300));
    end.push_back(std::make_unique<zelShapeRecordEdgeCurved>(10, 0, 0, 10));
    const std::string xml = MorphXml(morph);
    const std::string segment = "/DOMFrame/MorphShape/morphSegments/MorphSegment";
    EXPECT_EQ(test::XflQuery(xml, "count(/DOMFrame/MorphShape/morphHintsList)"), "1");
    EXPECT_EQ(test::XflQuery(xml, "count(" + segment + ")"), "1");
    EXPECT_EQ(test::XflQuery(xml, segment + "/@strokeIndex1"), "0");
    EXPECT_EQ(test::XflQuery(xml, segment + "/@fillIndex1"), "1");
    EXPECT_EQ(test::XflQuery(xml, segment + "/@startPointA"), "#64, #64");
    EXPECT_EQ(test::XflQuery(xml, segment + "/@startPointB"), "#32, #32");
    // A straight edge becomes a curve whose control is its midpoint. In the start shape, (200, 0)
    // from (100, 100) gives control (200, 100) and anchor (300, 100), where 300 is 0x12C. In the
    // end shape, (0, 300) from (50, 50) gives (50, 200) and (50, 350), where 350 is 0x15E.
    const std::string first = segment + "/MorphCurves[1]";
    EXPECT_EQ(test::XflQuery(xml, first + "/@controlPointA"), "#C8, #64");
    EXPECT_EQ(test::XflQuery(xml, first + "/@anchorPointA"), "#1.2C, #64");
    EXPECT_EQ(test::XflQuery(xml, first + "/@controlPointB"), "#32, #C8");
    EXPECT_EQ(test::XflQuery(xml, first + "/@anchorPointB"), "#32, #1.5E");
    EXPECT_EQ(test::XflQuery(xml, "count(" + first + "/@isLine)"), "1");
    // (-3, 5) from (300, 100): control at pen + (-1, 2); the curve's control and anchor.
    const std::string second = segment + "/MorphCurves[2]";
    // Halving cuts toward zero, so -3 gives -1. On the end side the pen stands at (50, 350) after
    // the first edge; the curved record's control offset leads to (60, 350), and its anchor offset
    // counts from there, to (60, 360).
    EXPECT_EQ(test::XflQuery(xml, second + "/@controlPointA"), kvx::FormatXflMorphPoint(299, 102));
    EXPECT_EQ(test::XflQuery(xml, second + "/@controlPointB"), kvx::FormatXflMorphPoint(60, 350));
    EXPECT_EQ(test::XflQuery(xml, second + "/@anchorPointB"), kvx::FormatXflMorphPoint(60, 360));
}

TEST(XflMorphShape, CraftedShapesGiveWellFormedSegments)
{
    // The counts are text because the query's results are compared as strings. A plain function
    // pointer is enough for build, since the lambdas capture nothing.
    struct Case {
        const char* name;
        void (*build)(zelMorphShape&);
        const char* segments;
        const char* curves;
    };
    const Case cases[] = {
        {"start without records", [](zelMorphShape& m) { m.EndShape().records.push_back(MorphMove(1, 1)); }, "1", "0"},
        {"end with fewer edges",
         [](zelMorphShape& m) {
             m.StartShape().records.push_back(MorphMove(0, 0));
             // Three start edges face one end edge: just one pair can be formed, so one curve is
             // expected.
             for (int i = 0; i < 3; ++i) m.StartShape().records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(10, 0));
             m.EndShape().records.push_back(MorphMove(0, 0));
             m.EndShape().records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(10, 0));
         },
         "1", "1"},
        {"start beginning with an edge",
         [](zelMorphShape& m) {
             // No move comes first on either side, yet the edges must still land in a segment.
             m.StartShape().records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(10, 0));
             m.EndShape().records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, 10));
         },
         "1", "1"},
        {"style changes in the middle of both",
         [](zelMorphShape& m) {
             // The records are out of step: the start's first edge stands opposite the end's
             // second move. Two segments are expected, as the start has two moves, but one curve,
             // as the end has a single edge.
             auto& s = m.StartShape().records;
             s.push_back(MorphMove(0, 0, 1));
             s.push_back(std::make_unique<zelShapeRecordEdgeStraight>(10, 0));
             s.push_back(MorphMove(100, 100, 2, 1));
             s.push_back(std::make_unique<zelShapeRecordEdgeStraight>(10, 0));
             auto& e = m.EndShape().records;
             e.push_back(MorphMove(0, 0));
             e.push_back(MorphMove(5, 5));
             e.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, 10));
         },
         "2", "1"},
    };
    for (const Case& c : cases) {
        ModelRun run;
        zelMorphShape morph;
        c.build(morph);
        const std::string xml = MorphXml(morph);
        EXPECT_EQ(test::XflQuery(xml, "count(//MorphSegment)"), c.segments) << c.name;
        EXPECT_EQ(test::XflQuery(xml, "count(//MorphCurves)"), c.curves) << c.name;
    }
    ModelRun run;
    // With no records on either side, no segment may carry an attribute. Counting attributes
    // leaves open whether an empty MorphSegment is written.
    zelMorphShape empty;
    EXPECT_EQ(test::XflQuery(MorphXml(empty), "count(//MorphSegment/@*)"), "0");
}

TEST(XflMorphShape, MiddleStyleChangeStartsASegmentFromItsPoint)
{
    ModelRun run;
    zelMorphShape morph;
    auto& s = morph.StartShape().records;
    s.push_back(MorphMove(0, 0, 1));
    s.push_back(std::make_unique<zelShapeRecordEdgeStraight>(10, 0));
    s.push_back(MorphMove(100, 100, 2, 1));
    s.push_back(std::make_unique<zelShapeRecordEdgeStraight>(10, 0));
    auto& e = morph.EndShape().records;
    e.push_back(MorphMove(0, 0));
    e.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, 10));
    e.push_back(MorphMove(200, 200));
    e.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, 10));
    const std::string xml = MorphXml(morph);
    EXPECT_EQ(test::XflQuery(xml, "//MorphSegment[2]/@fillIndex1"), "2");
    EXPECT_EQ(test::XflQuery(xml, "//MorphSegment[2]/@strokeIndex1"), "1");
    EXPECT_EQ(test::XflQuery(xml, "//MorphSegment[2]/@startPointA"), "#64, #64");
    EXPECT_EQ(test::XflQuery(xml, "//MorphSegment[2]/@startPointB"), "#C8, #C8");
    // Both pens restart at the second moves: 100 + 10 gives 110 in x for the start, 200 + 10 gives
    // 210 in y for the end. Had the pen run on from the first edge, these would be 20.
    EXPECT_EQ(test::XflQuery(xml, "//MorphSegment[2]/MorphCurves/@anchorPointA"), kvx::FormatXflMorphPoint(110, 100));
    EXPECT_EQ(test::XflQuery(xml, "//MorphSegment[2]/MorphCurves/@anchorPointB"), kvx::FormatXflMorphPoint(200, 210));
}

} // namespace

} // namespace kvx
