/*
 * Exercises a path stored as a list of nodes, where a segment is an anchor, a control and the next
 * anchor, and neighbours share an anchor. Searches return an iterator to the segment's first node,
 * which the split then takes as input. The single search FindNearestPoint is checked against
 * hand-computed values first and then serves as the reference for the batch search, the walk along
 * the path and the split. The remaining tests cover reading segments, clearing, copying and the
 * stream form.
 */
#include "model/support/model_streams.h"

#include "model/geometry/edge_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace kvx {

namespace {

// Copies the list into a vector so that tests can index nodes and compare whole paths with one
// equality.
std::vector<EdgeNode> NodesOf(const CEdgeList& path)
{
    return {path.begin(), path.end()};
}

void AppendAll(CEdgeList& path, const std::vector<EdgeNode>& nodes)
{
    for (const EdgeNode& n : nodes) path.Append(n.x, n.y, n.kind);
}

constexpr int32_t A = EdgeNodeAnchor;
constexpr int32_t C = EdgeNodeControl;

TEST(EdgeList, IsSmoothWhenNoControlPointLiesMoreThan59FromItsChord)
{
    struct Case {
        const char* name;
        std::vector<EdgeNode> nodes;
        bool smooth;
    };
    // In the single-segment cases the chord lies on the x axis, so the control's distance is
    // simply its y: 59 passes and 60 fails on either side. Coinciding anchors have no chord to
    // measure from and count as smooth, although the control is about 707 away. A control with no
    // anchor after it forms no segment and is ignored.
    const Case cases[] = {
        {"empty", {}, true},
        {"one node", {{5, 5, A}}, true},
        {"control 59 away", {{0, 0, A}, {50, 59, C}, {100, 0, A}}, true},
        {"control 60 away", {{0, 0, A}, {50, 60, C}, {100, 0, A}}, false},
        {"control 60 away on the other side", {{0, 0, A}, {50, -60, C}, {100, 0, A}}, false},
        {"second segment bends", {{0, 0, A}, {50, 0, C}, {100, 0, A}, {150, 500, C}, {200, 0, A}}, false},
        {"anchors coincide", {{0, 0, A}, {500, 500, C}, {0, 0, A}}, true},
        {"a break is stepped over", {{0, 0, EdgeNodeBreak}, {0, 0, A}, {50, 10, C}, {100, 0, A}}, true},
        {"stray node after the last segment", {{0, 0, A}, {50, 10, C}, {100, 0, A}, {900, 900, C}}, true},
    };
    for (const Case& c : cases) {
        CEdgeList path;
        AppendAll(path, c.nodes);
        EXPECT_EQ(path.IsSmooth(), c.smooth) << c.name;
    }
}

TEST(EdgeList, FindNearestPointGivesTheDistanceThePointAndTheSegment)
{
    CEdgeList path;
    AppendAll(path, {{0, 0, A}, {50, 0, C}, {100, 0, A}, {100, 50, C}, {100, 100, A}});
    CEdgeList::Node start;
    IntPoint nearest;
    // This point is 50 from both segments, from (50, 0) on the first and (100, 50) on the second.
    // On a tie the earlier segment is kept.
    EXPECT_DOUBLE_EQ(path.FindNearestPoint({50, 50}, start, nearest), 50);
    EXPECT_EQ(nearest, (IntPoint{50, 0}));
    EXPECT_EQ(start, path.begin());

    EXPECT_DOUBLE_EQ(path.FindNearestPoint({150, 75}, start, nearest), 50);
    EXPECT_EQ(nearest, (IntPoint{100, 75}));
    // The second segment starts at the third node, because the anchor that ends one segment also
    // begins the next.
    EXPECT_EQ(start, std::next(path.begin(), 2));

    // The corner both segments share is nearest: the first segment keeps it.
    EXPECT_NEAR(path.FindNearestPoint({150, -50}, start, nearest), std::hypot(50, 50), 1e-9);
    EXPECT_EQ(nearest, (IntPoint{100, 0}));
    EXPECT_EQ(start, path.begin());

    // On a curve: the nearest point of a parabola is found between its ends.
    CEdgeList arc;
    AppendAll(arc, {{0, 0, A}, {100, 200, C}, {200, 0, A}});
    // At t = 0.5 the curve is at x = 0.5 * 100 + 0.25 * 200 = 100 and y = 0.5 * 200 = 100, so its
    // top lies 200 from the query point.
    EXPECT_NEAR(arc.FindNearestPoint({100, 300}, start, nearest), 200, 1e-6);
    EXPECT_EQ(nearest, (IntPoint{100, 100}));

    CEdgeList empty;
    // An empty path gives an infinite distance and the end iterator, so start must not be
    // dereferenced without checking one of them.
    EXPECT_TRUE(std::isinf(empty.FindNearestPoint({1, 2}, start, nearest)));
    EXPECT_EQ(start, empty.end());
}

TEST(EdgeList, FindNearestPointsFindWhatOneSearchEachFinds)
{
    // The fixed seed makes runs of one build repeatable. The generator is shared by the cases and
    // the query points, so adding or reordering cases changes the data of those that follow.
    std::mt19937 random(7);
    const auto coordinate = [&](int32_t range) { return std::uniform_int_distribution<int32_t>(-range, range)(random); };
    struct Case {
        const char* name;
        std::function<void(CEdgeList&)> make;
    };
    const Case cases[] = {
        {"a fitted spiral",
         [](CEdgeList& path) {
             std::vector<IntPoint> points;
             for (int i = 0; i < 300; ++i)
                 points.push_back({int32_t(i * 30 * std::cos(i * 0.2)), int32_t(i * 30 * std::sin(i * 0.2))});
             CEdgeList::FitPoints(points, path, 6400);
         }},
        {"random segments, breaks and one long one",
         [&](CEdgeList& path) {
             for (int i = 0; i < 200; ++i) {
                 path.Append(coordinate(5000), coordinate(5000), i % 37 == 5 ? EdgeNodeBreak : EdgeNodeAnchor);
                 path.Append(coordinate(5000), coordinate(5000), EdgeNodeControl);
             }
             // This segment spans 2,000,000 units among others of at most some ten thousand, so a
             // search that sorts segments by place has to cope with one that crosses the whole
             // area.
             path.Append(-1000000, 0, EdgeNodeAnchor);
             path.Append(0, 5, EdgeNodeControl);
             path.Append(1000000, 0, EdgeNodeAnchor);
         }},
        {"a wrapping motion's path: long jumps across it",
         [](CEdgeList& path) {
             std::vector<IntPoint> points;
             // Each coordinate wraps on its own, x at 11000 and y at 8000, and every wrap makes
             // the path jump back across itself.
             for (int i = 0; i < 600; ++i) points.push_back({700 * i % 11000, 300 * i % 8000});
             CEdgeList::FitPoints(points, path, 6400);
         }},
        {"a motion that retraces its path: its points lie on several segments",
         [](CEdgeList& path) {
             std::vector<IntPoint> points;
             // x repeats after 11 steps and y after 32, so the motion repeats after 352 and the
             // 1500 points pass over the same positions more than four times. Many queries are
             // then equally near to several segments.
             for (int i = 0; i < 1500; ++i) points.push_back({1000 * i % 11000, 250 * i % 8000});
             CEdgeList::FitPoints(points, path, 6400);
         }},
        {"the same segment twice",
         [](CEdgeList& path) {
             // Both segments are equally far from any query, so the results agree only if the
             // batch search also keeps the first one.
             for (int i = 0; i < 2; ++i) {
                 path.Append(0, 0, EdgeNodeAnchor);
                 path.Append(50, 100, EdgeNodeControl);
                 path.Append(100, 0, EdgeNodeAnchor);
             }
         }},
        {"one point", [](CEdgeList& path) { path.Append(3, 4, EdgeNodeAnchor); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEdgeList path;
        c.make(path);
        // The fixed queries include one far outside the path, where no segment is close by.
        std::vector<IntPoint> points = {{0, 0}, {2000000, -3000000}, {50, 30}};
        for (int i = 0; i < 300; ++i) points.push_back({coordinate(12000), coordinate(12000)});
        // Points on the path, and just off it.
        for (const EdgeNode& node : path)
            if (node.kind == EdgeNodeAnchor && points.size() < 800) {
                points.push_back({node.x, node.y});
                // Anchors are added until about 800 queries exist. The shifted twin lies about 3.6
                // from its anchor, close to the path but usually not on it.
                points.push_back({node.x + 3, node.y - 2});
            }
        const std::vector<CEdgeList::Nearest> found = path.FindNearestPoints(points);
        ASSERT_EQ(found.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            CEdgeList::Node start;
            IntPoint nearest;
            const double distance = path.FindNearestPoint(points[i], start, nearest);
            // The distances are compared exactly, with no tolerance: the batch search must arrive
            // at the same value, the same segment and the same rounded point as the single one,
            // ties included.
            EXPECT_EQ(found[i].distance, distance) << i;
            EXPECT_TRUE(found[i].segmentStart == start) << i;
            EXPECT_EQ(found[i].point, nearest) << i;
        }
    }
}

// The walk finds a motion's positions on the path fitted through them, in
// their order; it never says a point is near that is not, whatever order
// or place the points come in.
TEST(EdgeList, FindAlongPathFindsOnlyPointsThePathPassesNear)
{
    struct Case {
        const char* name;
        int32_t stepX, stepY;
    };
    const Case cases[] = {
        {"a wrapping motion: long jumps across it", 700, 300},
        {"a motion that retraces its path", 1000, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<IntPoint> motion;
        // The products are taken before the remainder, so this is (stepX * i) % 11000. The motions
        // are the two wrapping ones of the batch search test.
        for (int i = 0; i < 600; ++i) motion.push_back({c.stepX * i % 11000, c.stepY * i % 8000});
        CEdgeList path;
        CEdgeList::FitPoints(motion, path, 6400);
        const std::vector<CEdgeList::Nearest> nearest = path.FindNearestPoints(motion);
        std::vector<IntPoint> onPath;
        // The fit only comes near the motion's positions, so the ordered queries are their nearest
        // points on the path, still in the order of the motion.
        for (const CEdgeList::Nearest& n : nearest) onPath.push_back(n.point);
        std::vector<IntPoint> shuffled = onPath;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
        std::vector<IntPoint> off;
        // The shift is about 39 units long, more than the distance 20 tried below and less than
        // 80.
        for (const IntPoint& p : onPath) off.push_back({p.x + 25, p.y - 30});
        for (const double distance : {0.0, 20.0, 80.0}) {
            for (const std::vector<IntPoint>* points : {&onPath, &shuffled, &off}) {
                const std::vector<bool> found = path.FindAlongPath(*points, distance);
                ASSERT_EQ(found.size(), points->size());
                size_t count = 0;
                for (size_t i = 0; i < points->size(); ++i) {
                    CEdgeList::Node start;
                    IntPoint at;
                    // Only a true answer is checked against the real distance. A false one is no
                    // error, since the walk may pass over a point that is in fact near, and
                    // callers must not read it as proof that the point is far.
                    if (found[i]) EXPECT_LE(path.FindNearestPoint((*points)[i], start, at), distance) << i;
                    count += found[i];
                }
                // The address tells which list is being tried. Only the ordered points at distance
                // 20 carry a lower bound: more than 540 of the 600 must be found.
                if (points == &onPath && distance == 20)
                    EXPECT_GT(count, points->size() * 9 / 10) << "the walk keeps to the motion's positions";
            }
        }
    }
    CEdgeList empty;
    // There is still one answer per point when the path is empty, and it is false whatever the
    // distance.
    EXPECT_EQ(empty.FindAlongPath(std::vector<IntPoint>{{0, 0}}, 100), std::vector<bool>{false});
}

TEST(EdgeList, SplitSegmentAtAPointOnItMakesTwoSegmentsOfTheSameCurve)
{
    CEdgeList path;
    AppendAll(path, {{0, 0, A}, {100, 200, C}, {200, 0, A}, {300, 0, C}, {400, 0, A}});
    CEdgeList::Node start;
    IntPoint on;
    // (60, 200) lies off the curve; the search turns it into a point on it. That point is rounded
    // to whole units, so the split has to accept one that is slightly off.
    path.FindNearestPoint({60, 200}, start, on);
    ASSERT_EQ(start, path.begin());
    ASSERT_TRUE(path.SplitSegmentAt(start, on));
    // The split replaces one control with a control, an anchor and a control, so five nodes become
    // seven and the old end anchor moves from index 2 to index 4.
    ASSERT_EQ(path.Count(), 7);
    const std::vector<EdgeNode> nodes = NodesOf(path);
    EXPECT_EQ(nodes[2], (EdgeNode{on.x, on.y, A}));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(nodes[i].kind, i % 2 ? C : A) << i;
    EXPECT_EQ(nodes[4], (EdgeNode{200, 0, A}));
    // Points of both halves lie on the old curve.
    CEdgeList old;
    AppendAll(old, {{0, 0, A}, {100, 200, C}, {200, 0, A}});
    for (int half = 0; half < 2; ++half) {
        QuadSegment s;
        // The halves start at nodes 0 and 2, sharing the new anchor at node 2.
        ASSERT_TRUE(path.GetSegment(std::next(path.begin(), 2 * half), false, s));
        // 0.125 is exact in binary, so the sum reaches 1 exactly and both ends of each half are
        // sampled.
        for (double t = 0; t <= 1; t += 0.125) {
            const DoublePoint p = QuadPointAt({double(s[0]), double(s[1])}, {double(s[2]), double(s[3])},
                                              {double(s[4]), double(s[5])}, t);
            CEdgeList::Node ignored;
            IntPoint n;
            // The new nodes and the sampled points are rounded to whole units, so the halves may
            // stray a little from the old curve; 2.5 allows for that.
            EXPECT_LT(old.FindNearestPoint(ToInt(p), ignored, n), 2.5) << half << " " << t;
        }
    }
}

TEST(EdgeList, SplitSegmentAtLeavesThePathAloneWhereItCannotSplit)
{
    const std::vector<EdgeNode> nodes = {{0, 0, EdgeNodeBreak}, {0, 0, A}, {100, 200, C}, {200, 0, A}};
    struct Case {
        const char* name;
        int node;
        IntPoint point;
    };
    // node is an index into the list above. (100, 100), (150, 75) and (200, 0) all lie on the
    // curve, so in those rows it is the node alone that prevents the split; in the other two the
    // node is valid and the point is at fault.
    const Case cases[] = {
        {"break node", 0, {100, 100}},
        {"point off the segment", 1, {100, 150}},
        {"point beyond the segment's ends", 1, {300, 0}},
        {"node that starts no segment", 2, {150, 75}},
        {"last node", 3, {200, 0}},
    };
    for (const Case& c : cases) {
        CEdgeList path;
        AppendAll(path, nodes);
        EXPECT_FALSE(path.SplitSegmentAt(std::next(path.begin(), c.node), c.point)) << c.name;
        // A refused split must leave no trace, so the whole node list is compared.
        EXPECT_EQ(NodesOf(path), nodes) << c.name;
    }
}

TEST(EdgeList, GetSegmentReadsThreeNodesEitherWayAndNeverPastTheEnds)
{
    CEdgeList path;
    AppendAll(path, {{1, 2, A}, {3, 4, C}, {5, 6, A}});
    QuadSegment s;
    EXPECT_TRUE(path.GetSegment(path.begin(), false, s));
    EXPECT_EQ(s, (QuadSegment{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(path.GetSegment(std::prev(path.end()), true, s));
    // Reading backward swaps the two anchors and keeps the control in the middle, which describes
    // the same curve from its other end.
    EXPECT_EQ(s, (QuadSegment{5, 6, 3, 4, 1, 2}));
    EXPECT_FALSE(path.GetSegment(std::next(path.begin()), false, s));
    // A failed read resets the output to zeros, so the values of the earlier call do not linger in
    // it.
    EXPECT_EQ(s, QuadSegment{});
    EXPECT_FALSE(path.GetSegment(std::next(path.begin()), true, s));
    EXPECT_FALSE(path.GetSegment(path.end(), false, s));
}

TEST(EdgeList, ClearLeavesAnEmptyListReadyForUseAndCopyAppends)
{
    CEdgeList path;
    AppendAll(path, {{1, 2, A}, {3, 4, C}, {5, 6, A}});
    CEdgeList copy;
    copy.Append(9, 9, A);
    CEdgeList::Copy(copy, path);
    // Copy adds to what the target already holds: its own node plus three makes 4. A caller that
    // wants an equal path has to start from an empty one.
    EXPECT_EQ(copy.Count(), 4);
    EXPECT_EQ(*std::next(copy.begin()), (EdgeNode{1, 2, A}));

    path.Clear();
    EXPECT_EQ(path.Count(), 0);
    EXPECT_TRUE(path.IsSmooth());
    path.Append(7, 8, A);
    EXPECT_EQ(path.Count(), 1);
}

TEST(EdgeList, StreamFormIsTheCountAndKindXYPerNode)
{
    CEdgeList path;
    AppendAll(path, {{1, -2, A}, {3, 4, C}, {5, 6, EdgeNodeBreak2}});
    oBinStream out;
    CEdgeList::WriteToBinStream(path, out);
    const test::ByteVector bytes = out.Flatten();
    test::StreamBytes expected;
    // Each value takes 4 bytes, so three nodes give 4 + 3 * 12 = 40 bytes. A negative coordinate
    // is written in two's complement.
    expected.U32(3).U32(A).U32(1).U32(uint32_t(-2)).U32(C).U32(3).U32(4).U32(EdgeNodeBreak2).U32(5).U32(6);
    EXPECT_EQ(bytes, expected.bytes());

    iBinStream in(bytes);
    const std::unique_ptr<CEdgeList> back = CEdgeList::ReadFromBinStream(in);
    ASSERT_TRUE(back);
    EXPECT_EQ(NodesOf(*back), NodesOf(path));
    // The reader has to use up exactly its own bytes, because whatever comes next in a larger
    // stream is read from where it stops.
    EXPECT_EQ(in.Left(), 0u);

    // A count the bytes cannot hold fails before anything is made.
    test::StreamBytes lying;
    lying.U32(0x7FFFFFFF).U32(A).U32(0).U32(0);
    iBinStream damaged(lying.bytes());
    // Failure shows twice, as a null result and as an error left in the stream that names the
    // count.
    EXPECT_EQ(CEdgeList::ReadFromBinStream(damaged), nullptr);
    EXPECT_NE(damaged.Error().find("edge list node count"), std::string::npos) << damaged.Error();
}

} // namespace

} // namespace kvx
