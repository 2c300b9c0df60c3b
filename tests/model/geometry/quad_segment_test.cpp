#include "model/geometry/quad_segment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kvx {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(QuadSegment, ExtentCoversTheCurveAlongEachAxis)
{
    struct Case {
        QuadSegment segment;
        int32_t minX, maxX, minY, maxY;
    };
    const Case cases[] = {
        {{0, 0, 100, 0, 0, 0}, 0, 50, 0, 0},             // turns back at x 50
        {{0, 0, 50, -100, 100, 0}, 0, 100, -50, 0},      // bulges up to y -50
        {{10, 5, 20, 6, 30, 7}, 10, 30, 5, 7},           // straight
        {{0, 0, 40, 0, 100, 0}, 0, 100, 0, 0},           // the turning point lies before the start
        {{0, 0, 300, 0, 100, 0}, 0, 180, 0, 0},          // overshoots to x 180 and comes back
        {{-2147483647, 0, 2147483647, 0, -2147483647, 0}, -2147483647, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t min = 1, max = -1;
        QuadBezierExtentX(c.segment, min, max);
        EXPECT_EQ(min, c.minX);
        EXPECT_EQ(max, c.maxX);
        QuadBezierExtentY(c.segment, min, max);
        EXPECT_EQ(min, c.minY);
        EXPECT_EQ(max, c.maxY);
    }
}

TEST(QuadSegment, AngleBetweenIsTheSignedTurn)
{
    EXPECT_NEAR(std::fabs(AngleBetween({0, 0}, {10, 0}, {10, 10})), 1.5708, 1e-4);
    EXPECT_NEAR(AngleBetween({0, 0}, {10, 0}, {10, 10}), -AngleBetween({0, 0}, {10, 0}, {10, -10}), 1e-4);
    EXPECT_FLOAT_EQ(AngleBetween({0, 0}, {10, 0}, {20, 0}), 0);
    EXPECT_FLOAT_EQ(AngleBetween({0, 0}, {10, 10}, {20, 20}), 0);
    // Steps whose squares underflow still turn by a number.
    EXPECT_FALSE(std::isnan(AngleBetween({0, 0}, {1e-200, 0}, {2e-200, 1e-200})));
    EXPECT_TRUE(std::isnan(AngleBetween({5, 5}, {5, 5}, {20, 0})));
    EXPECT_TRUE(std::isnan(AngleBetween({kNaN, 0}, {1, 0}, {kInf, 0})));
}

TEST(QuadSegment, FlattenAppendsAPolylineWithinOneUnitOfTheCurve)
{
    CPointArray straight;
    FlattenQuadSegment(QuadSegment{0, 0, 50, 0, 100, 0}, straight);
    EXPECT_EQ(straight.points, (std::vector<IntPoint>{{0, 0}, {100, 0}}));
    // A second segment adds its points after the first's, without its start.
    FlattenQuadSegment(QuadSegment{100, 0, 100, 50, 100, 100}, straight);
    EXPECT_EQ(straight.points, (std::vector<IntPoint>{{0, 0}, {100, 0}, {100, 100}}));

    CPointArray curve;
    FlattenQuadSegment(QuadSegment{0, 0, 1000, 2000, 2000, 0}, curve);
    ASSERT_GT(curve.Count(), 8u);
    EXPECT_EQ(curve.points.front(), (IntPoint{0, 0}));
    EXPECT_EQ(curve.points.back(), (IntPoint{2000, 0}));
    // Every chord's midpoint is near the curve (within a unit and the truncation).
    for (size_t i = 0; i + 1 < curve.Count(); ++i) {
        const DoublePoint mid = {(curve.points[i].x + curve.points[i + 1].x) / 2.0,
                                 (curve.points[i].y + curve.points[i + 1].y) / 2.0};
        EXPECT_LT(NearestOnQuad({0, 0}, {1000, 2000}, {2000, 0}, mid).distance, 2.5) << i;
    }
    curve.Free();
    EXPECT_EQ(curve.Count(), 0u);
}

TEST(QuadSegment, NearestOnQuadFindsEndsAndInnerMinima)
{
    const QuadNearest inner = NearestOnQuad({0, 0}, {50, 0}, {100, 0}, {50, 50});
    EXPECT_DOUBLE_EQ(inner.distance, 50);
    EXPECT_DOUBLE_EQ(inner.t, 0.5);
    const QuadNearest end = NearestOnQuad({0, 0}, {50, 0}, {100, 0}, {130, 40});
    EXPECT_DOUBLE_EQ(end.distance, 50);
    EXPECT_DOUBLE_EQ(end.t, 1);
    // Equally near both ends: the start wins.
    EXPECT_DOUBLE_EQ(NearestOnQuad({0, 0}, {50, 0}, {100, 0}, {50, -9999}).t, 0.5);
    EXPECT_DOUBLE_EQ(NearestOnQuad({0, 0}, {50, 500}, {100, 0}, {50, -30}).t, 0);
}

TEST(QuadSegment, SolversGiveTheRootsTheirRulesName)
{
    QuadraticRoots q = SolveQuadratic(1, -3, 2);
    ASSERT_EQ(q.count, 2);
    EXPECT_DOUBLE_EQ(q.roots[0], 2);
    EXPECT_DOUBLE_EQ(q.roots[1], 1);
    EXPECT_EQ(SolveQuadratic(0, 2, -1).count, 1);
    EXPECT_DOUBLE_EQ(SolveQuadratic(0, 2, -1).roots[0], 0.5);
    EXPECT_EQ(SolveQuadratic(0, 0, 1).count, 0);
    EXPECT_EQ(SolveQuadratic(1, 0, 1).count, 0);
    EXPECT_EQ(SolveQuadratic(1, -2, 1).count, 1);

    // (t - 0.2)(t - 0.5)(t - 0.9): three roots, one between each pair of turning points.
    const CubicRoots c = CubicRootsIn(1, -1.6, 0.73, -0.09, 0, 1);
    ASSERT_EQ(c.count, 3);
    EXPECT_NEAR(c.roots[0], 0.2, 1e-6);
    EXPECT_NEAR(c.roots[1], 0.5, 1e-6);
    EXPECT_NEAR(c.roots[2], 0.9, 1e-6);
    EXPECT_EQ(CubicRootsIn(1, -1.6, 0.73, -0.09, 0.6, 0.8).count, 0);
}

// Not-a-number, infinite and huge values end in bounded work with no
// undefined conversion (the sanitizers watch).
TEST(QuadSegment, HostileNumbersFinish)
{
    for (const double bad : {kNaN, kInf, -kInf, 1e6}) {
        CPointArray points;
        FlattenQuadSegment({0, 0}, {bad, bad}, {100, 0}, points);
        FlattenQuadSegment({bad, 0}, {0, bad}, {bad, bad}, points);
        EXPECT_LE(points.Count(), 2000u);
        (void)NearestOnQuad({0, bad}, {bad, 0}, {1, 1}, {bad, bad});
        (void)CubicRootsIn(bad, 1, bad, 0, 0, 1);
        (void)SolveQuadratic(bad, bad, 1);
        (void)ToInt({bad, -bad});
    }
    // The halving stops 18 deep, however far the control point lies.
    CPointArray points;
    FlattenQuadSegment({0, 0}, {1e300, 1e300}, {1, 0}, points);
    EXPECT_LE(points.Count(), (1u << 18) + 1);
    const int32_t big = std::numeric_limits<int32_t>::max();
    points.Free();
    FlattenQuadSegment(QuadSegment{-big, -big, big, big, -big, big}, points);
    EXPECT_GT(points.Count(), 2u);
}

} // namespace

} // namespace kvx
