/*
 * Fits point sequences with cubic curves, stored as four quadratics each, and checks the shape and
 * closeness of the resulting path. FitPoints replaces whatever the output path held. The tolerance
 * is a squared distance: 6400 stands for 80 units, the bound the circle test measures with
 * FindNearestPoint.
 */
#include "model/geometry/edge_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace kvx {

namespace {

std::vector<EdgeNode> FittedNodes(const CEdgeList& path)
{
    return {path.begin(), path.end()};
}

// Anchor, then control and anchor per quadratic.
void ExpectPathShape(const CEdgeList& path, int quadratics)
{
    // Neighbouring quadratics share an anchor, so one cubic gives 2 * 4 + 1 = 9 nodes. A failed
    // assertion leaves only this helper, and the calling test goes on.
    ASSERT_EQ(path.Count(), 2 * quadratics + 1);
    int i = 0;
    for (const EdgeNode& node : path) EXPECT_EQ(node.kind, i++ % 2 == 0 ? EdgeNodeAnchor : EdgeNodeControl) << i;
}

TEST(CurveFitting, ThreePointsOnALineGiveOneCubicAsFourQuadraticsOnTheLine)
{
    CEdgeList path;
    path.Append(7, 7, EdgeNodeAnchor);  // what the path held goes
    const IntPoint points[] = {{0, 0}, {100, 0}, {200, 0}};
    CEdgeList::FitPoints(points, path, 6400);
    ExpectPathShape(path, 4);
    for (const EdgeNode& node : path) EXPECT_EQ(node.y, 0);
    EXPECT_EQ(path.begin()->x, 0);
    EXPECT_EQ(std::prev(path.end())->x, 200);
}

TEST(CurveFitting, PointsCloseToTheirPredecessorAreDroppedWhileThreeRemain)
{
    CEdgeList withClose, without;
    // (3, 3) is close to its predecessor in both x and y and is dropped, so the fit sees the same
    // two points as the second path.
    const IntPoint close[] = {{0, 0}, {3, 3}, {100, 0}};
    const IntPoint two[] = {{0, 0}, {100, 0}};
    CEdgeList::FitPoints(close, withClose, 6400);
    CEdgeList::FitPoints(two, without, 6400);
    EXPECT_EQ(FittedNodes(withClose), FittedNodes(without));
    ExpectPathShape(without, 4);

    // (3, 4) is not close in y, so it stays and bends the path.
    const IntPoint notClose[] = {{0, 0}, {3, 4}, {100, 0}};
    CEdgeList bent;
    CEdgeList::FitPoints(notClose, bent, 6400);
    EXPECT_NE(FittedNodes(bent), FittedNodes(without));
}

TEST(CurveFitting, PointsOnACircleLieWithinTheToleranceOfTheFittedPath)
{
    std::vector<IntPoint> points;
    // At radius 2000 the 60 points are about 209 apart, so none is dropped as too close. The last
    // point stops one step before the first, which leaves the path open.
    for (int i = 0; i < 60; ++i) {
        const double a = 2 * std::numbers::pi * i / 60;
        points.push_back({int32_t(std::lround(2000 * std::cos(a))), int32_t(std::lround(2000 * std::sin(a)))});
    }
    CEdgeList path;
    CEdgeList::FitPoints(points, path, 6400);
    ASSERT_GT(path.Count(), 1);
    for (const IntPoint& p : points) {
        CEdgeList::Node start;
        IntPoint nearest;
        EXPECT_LT(path.FindNearestPoint(p, start, nearest), 80) << p.x << "," << p.y;
    }
}

TEST(CurveFitting, FewerThanTwoPointsLeaveAnEmptyPath)
{
    CEdgeList path;
    // The node put in first shows that the path is cleared even when there is too little to fit.
    path.Append(1, 2, EdgeNodeAnchor);
    const IntPoint one[] = {{5, 5}};
    CEdgeList::FitPoints(one, path, 6400);
    EXPECT_TRUE(path.Empty());
    CEdgeList::FitPoints({}, path, 6400);
    EXPECT_TRUE(path.Empty());
}

// Hostile positions: huge coordinates, points that turn back on
// themselves, a zigzag whose every fit fails at its end, and tolerances
// that accept nothing. The fit ends with a whole path inside int32.
TEST(CurveFitting, HostilePointsGiveAWholePath)
{
    const int32_t big = std::numeric_limits<int32_t>::max();
    std::vector<std::vector<IntPoint>> cases = {
        {{-big, -big}, {big, big}, {-big, big}, {big, -big}},
        {{1000000, 0}, {-1000000, 1000000}, {1000000, 1000000}, {0, -1000000}, {1000000, 0}},
        {{0, 0}, {100, 0}, {0, 0}, {100, 0}, {0, 0}},
    };
    std::vector<IntPoint> zigzag;
    // The swings grow with i, reaching 19960 at the last point, while x advances by only 10 a
    // step.
    for (int i = 0; i < 500; ++i) zigzag.push_back({i * 10, (i % 2 ? 1 : -1) * i * 40});
    cases.push_back(zigzag);
    // Zero and a negative tolerance leave no room for error, and a comparison with NaN is false,
    // so the fit has to end by some other means than reaching its tolerance.
    for (const double tolerance : {6400.0, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        for (const auto& points : cases) {
            CEdgeList path;
            CEdgeList::FitPoints(points, path, tolerance);
            // At least one full segment must exist before the ends are dereferenced below.
            ASSERT_GE(path.Count(), 3);
            EXPECT_EQ((path.Count() - 1) % 8, 0);  // four quadratics per cubic
            EXPECT_EQ(*path.begin(), (EdgeNode{points.front().x, points.front().y, EdgeNodeAnchor}));
            EXPECT_EQ(*std::prev(path.end()), (EdgeNode{points.back().x, points.back().y, EdgeNodeAnchor}));
        }
    }
}

} // namespace

} // namespace kvx
