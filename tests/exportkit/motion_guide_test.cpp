// The guide shape both documents share: its edges, and the one thing in
// which the documents differ, the bounds.
#include "exportkit/motion_guide.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/support/moving_layers.h"
#include "model/timeline/layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace kvx {

namespace {

// The points a guide shape draws through: its start, then each edge's
// control point (curves) and end.
std::vector<IntPoint> DrawnPoints(const zelShape& shape)
{
    std::vector<IntPoint> points;
    IntPoint at;
    for (const auto& record : shape.records) {
        if (record->Kind() == ShapeRecordStyleChange) {
            const auto& change = static_cast<const zelShapeRecordChange&>(*record);
            at = {change.moveX, change.moveY};
        } else if (record->Kind() == ShapeRecordStraightEdge) {
            const auto& edge = static_cast<const zelShapeRecordEdgeStraight&>(*record);
            at = {at.x + edge.dx, at.y + edge.dy};
        } else {
            const auto& curve = static_cast<const zelShapeRecordEdgeCurved&>(*record);
            at = {at.x + curve.controlDx, at.y + curve.controlDy};
            points.push_back(at);
            at = {at.x + curve.anchorDx, at.y + curve.anchorDy};
        }
        points.push_back(at);
    }
    return points;
}

IntPoint FirstPosition(const zelFrameClip& clip)
{
    const zelCharacterKey& key = *clip.Keys().front();
    return KeyPosition(key, key.GetCharacter(0)->matrix);
}

// Each tween's guide runs from the tween's first position to the next key
// frame's and stays near the positions the movie shows on those frames
// (the fitted curve may pass up to 80 twips beside them), whatever the
// rest of the layer's path does: here it wraps at the stage's edges and
// crosses itself.
TEST(MotionGuideLayer, EachTweensGuideCoversTheFramesOfThatTweenOnly)
{
    ModelRun run;
    zelShape shape;
    for (const test::Motion motion : {test::Motion::Wrapping, test::Motion::Circular}) {
        SCOPED_TRACE(int(motion));
        constexpr int kFrames = 200;
        zelMovieClip timeline;
        zelLayer& layer = test::AddMovingLayer(timeline, &shape, motion, kFrames);
        timeline.AnalyseFrameClips();
        ASSERT_FALSE(layer.Guides().empty());
        const std::unique_ptr<zelLayer> guide = BuildMotionGuideLayer(layer, GuideBounds::PathPoints);
        ASSERT_NE(guide, nullptr);
        size_t checked = 0;
        for (const auto& span : guide->FrameClips()) {
            const int end = span->start + span->length;
            const zelFrameClip* next = layer.FindFrameClip(end);
            ASSERT_TRUE(next && next->start == end);
            const zelFrameClip& tween = *layer.FindFrameClip(end - 1);
            int32_t left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
            for (int frame = tween.start; frame <= end; ++frame) {
                const IntPoint at = test::MotionPosition(motion, frame, kFrames);
                left = std::min(left, at.x), right = std::max(right, at.x);
                top = std::min(top, at.y), bottom = std::max(bottom, at.y);
            }
            const std::vector<IntPoint> drawn = DrawnPoints(static_cast<const zelShape&>(*span->attachedObject));
            ASSERT_GE(drawn.size(), 2u);
            EXPECT_EQ(drawn.front(), FirstPosition(tween)) << "frame " << tween.start;
            EXPECT_EQ(drawn.back(), FirstPosition(*next)) << "frame " << tween.start;
            for (const IntPoint& point : drawn) {
                EXPECT_TRUE(point.x >= left - 80 && point.x <= right + 80 && point.y >= top - 80 &&
                            point.y <= bottom + 80)
                    << "frames " << tween.start << " to " << end << ": " << point.x << ", " << point.y;
            }
            ++checked;
        }
        EXPECT_GT(checked, 0u);
    }
}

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
