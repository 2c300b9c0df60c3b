#include "model/geometry/cubic_split.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(CubicSplit, ArchBecomesFourPiecesJoinedOnTheCurve)
{
    const auto q = CubicToQuadratics({0, 0}, {0, 100}, {100, 100}, {100, 0});
    EXPECT_EQ(q[0], (IntPoint{0, 0}));
    EXPECT_EQ(q[2], (IntPoint{15, 56}));
    EXPECT_EQ(q[4], (IntPoint{50, 75}));
    EXPECT_EQ(q[6], (IntPoint{84, 56}));
    EXPECT_EQ(q[8], (IntPoint{100, 0}));
}

TEST(CubicSplit, NegativeCoordinatesRoundDown)
{
    // The mirror image of the arch: -84.375 and -15.625 round toward minus infinity.
    const auto q = CubicToQuadratics({0, 0}, {0, -100}, {-100, -100}, {-100, 0});
    EXPECT_EQ(q[2], (IntPoint{-16, -57}));
    EXPECT_EQ(q[6], (IntPoint{-85, -57}));
}

} // namespace

} // namespace kvx
