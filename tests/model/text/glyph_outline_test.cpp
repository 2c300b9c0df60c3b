// System outlines become shape records: the first contour selects fill 1,
// y is negated, open contours are closed and cubics become quadratics.
#include "model/text/glyph_contours.h"

#include "model/shape/shape.h"
#include "model/text/glyph_outline.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

// Feeds hand-made outlines to a GlyphOutlineBuilder, which appends records to the shape it was
// given, and checks them after Finish. Single records are checked by index and delta, while
// test::Contours adds the deltas up to absolute points again. Change throws on a bad index or
// another kind of record, so a wrong record order fails the test.
const zelShapeRecordChange& Change(const zelShape& shape, size_t i)
{
    return dynamic_cast<const zelShapeRecordChange&>(*shape.records.at(i));
}

TEST(GlyphOutline, FirstContourSelectsTheFillLaterOnesOnlyMove)
{
    zelShape shape;
    GlyphOutlineBuilder builder(shape);
    builder.MoveTo({0, 0});
    builder.LineTo({100, 0});
    builder.LineTo({100, 100});
    builder.LineTo({0, 0});
    builder.MoveTo({10, 20});
    builder.ConicTo({20, 30}, {30, 20});  // left open: closed by a line back
    builder.Finish();

    // Move, three lines, move, curve and closing line make 7; the first contour already ends at
    // its start and gets no closing line.
    ASSERT_EQ(shape.records.size(), 7u);
    const auto& first = Change(shape, 0);
    EXPECT_EQ(first.stateMoveTo, 1);
    EXPECT_EQ(first.stateFillStyle1, 1);
    EXPECT_EQ(first.fillStyle1, 1);
    EXPECT_EQ(first.stateLineStyle, 0);
    const auto& second = Change(shape, 4);
    EXPECT_EQ(second.stateMoveTo, 1);
    EXPECT_EQ(second.stateFillStyle1, 0);
    EXPECT_EQ(second.moveY, -20);
    const auto& curve = dynamic_cast<const zelShapeRecordEdgeCurved&>(*shape.records[5]);
    // With y negated, the start is (10,-20), the control (20,-30) and the anchor (30,-20); the
    // anchor's delta counts from the control.
    EXPECT_EQ(curve.controlDx, 10);
    EXPECT_EQ(curve.controlDy, -10);
    EXPECT_EQ(curve.anchorDx, 10);
    EXPECT_EQ(curve.anchorDy, 10);
    EXPECT_EQ(shape.records[6]->Kind(), ShapeRecordStraightEdge);
    EXPECT_TRUE(shape.fillStyles.empty());

    const auto contours = test::Contours(shape);
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_EQ(contours[0], (std::vector<IntPoint>{{0, 0}, {100, 0}, {100, -100}, {0, 0}}));
    EXPECT_EQ(contours[1].back(), (IntPoint{10, -20})) << "closed";
}

TEST(GlyphOutline, CubicBecomesFourCurvesAndALineThatDoesNotMoveIsDropped)
{
    zelShape shape;
    GlyphOutlineBuilder builder(shape);
    builder.MoveTo({0, 0});
    builder.CubicTo({0, 100}, {100, 100}, {100, 0});
    builder.LineTo({100, 0});
    builder.LineTo({0, 0});
    builder.Finish();
    ASSERT_EQ(shape.records.size(), 6u);
    for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(shape.records[i]->Kind(), ShapeRecordCurvedEdge);
    const auto contours = test::Contours(shape);
    // The first curve ends at t = 1/4 of the cubic, (15.625, 56.25), here negated in y and without
    // fractions.
    EXPECT_EQ(contours[0][2], (IntPoint{15, -56}));
    EXPECT_EQ(contours[0][8], (IntPoint{100, 0}));
}

} // namespace

} // namespace kvx
