// The guide shape both documents share: its edges, and the one thing in
// which the documents differ, the bounds.
#include "exportkit/motion_guide.h"
#include "model/shape/shape.h"

#include <gtest/gtest.h>

#include <climits>

namespace kvx {

namespace {


// The bounds a guide shape gets under each rule.
struct BoundsCase {
    GuideBounds kind;
    Rect bounds;
};

TEST(MotionGuideShape, BoundsFollowTheDocumentsRule)
{
    // One curve whose control point lies far outside the curve itself.
    const std::vector<EdgeNode> path = {{0, 0, EdgeNodeAnchor}, {100, 200, EdgeNodeControl}, {200, 0, EdgeNodeAnchor}};
    // The curve's own extreme is y = 100; the XFL box adds the line's 20 twips.
    for (const BoundsCase& c : {BoundsCase{GuideBounds::PathPoints, {0, 0, 200, 200}},
                                BoundsCase{GuideBounds::CurvesWithLineMargin, {-20, -20, 220, 120}}}) {
        const std::unique_ptr<zelShape> shape = kvx::BuildGuidePathShape(path, c.kind);
        EXPECT_EQ(shape->bounds, c.bounds) << int(c.kind);
        ASSERT_EQ(shape->records.size(), 2u);
        const auto& curve = static_cast<const zelShapeRecordEdgeCurved&>(*shape->records[1]);
        EXPECT_EQ(curve.controlDx, 100);
        EXPECT_EQ(curve.anchorDy, -200);
    }
}

TEST(MotionGuideShape, BreaksGiveStraightEdgesAndFarPointsDoNotOverflow)
{
    const std::vector<EdgeNode> path = {{INT_MIN, 0, EdgeNodeBreak}, {INT_MAX, 0, EdgeNodeBreak2}, {0, 5, EdgeNodeAnchor}};
    const std::unique_ptr<zelShape> shape = kvx::BuildGuidePathShape(path, GuideBounds::PathPoints);
    ASSERT_EQ(shape->records.size(), 3u);
    EXPECT_EQ(shape->records[1]->Kind(), ShapeRecordStraightEdge);
    EXPECT_EQ(shape->records[2]->Kind(), ShapeRecordStraightEdge);
    EXPECT_EQ(static_cast<const zelShapeRecordEdgeStraight&>(*shape->records[1]).dx, -1);  // wrapped
}

TEST(MotionGuideShape, APointNoEdgeReachesCountsOnlyAsAPathPoint)
{
    // A curve cut short after its control point: no edge is drawn to it.
    const std::vector<EdgeNode> path = {{0, 0, EdgeNodeBreak}, {10, 0, EdgeNodeAnchor}, {50, 300, EdgeNodeControl}};
    for (const BoundsCase& c : {BoundsCase{GuideBounds::PathPoints, {0, 0, 50, 300}},
                                BoundsCase{GuideBounds::CurvesWithLineMargin, {-20, -20, 30, 20}}}) {
        const std::unique_ptr<zelShape> shape = kvx::BuildGuidePathShape(path, c.kind);
        EXPECT_EQ(shape->bounds, c.bounds) << int(c.kind);
        EXPECT_EQ(shape->records.size(), 2u);
    }
}

} // namespace

} // namespace kvx
