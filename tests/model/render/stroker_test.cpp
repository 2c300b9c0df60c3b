/*
 * Checks how strokes become raster edges and how those edges look when painted. A path is opened
 * with BeginPath, fed lines or curves, and finished by EndPath, after which its joins and caps are
 * in the linked list that Edges returns. Some tests send that list through a Rasterizer onto a
 * white canvas and read pixels, while others walk it along next and check positions, heights and
 * counts. Coordinates and widths are quarter pixels, so a width of 4 is one pixel and 40 is ten.
 * The fixed-point length, angle and sine functions are compared with the standard library.
 */
#include "model/render/color_record.h"
#include "model/render/raster_scene.h"
#include "model/render/rasterizer.h"
#include "model/render/stroker.h"

#include "model/support/allocation_probe.h"
#include "argb_colors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvx {

namespace {

using test::Canvas;

using test::kWhite;
using test::kBlack;
const double kPi = std::acos(-1.0);

// Strokes the path of points (quarter pixels) and paints it in black.
Canvas Stroke(int32_t w, int32_t h, int32_t width, const std::vector<StrokePoint>& path, bool snap = true)
{
    Canvas canvas(w, h, kWhite);
    ColorRecord black;
    MakeSolid(black, nullptr, 1, kBlack);
    Stroker stroker;
    stroker.SetQuarterPixelMode(snap);
    stroker.BeginPath(width, &black);
    // Each line starts where the one before ended, which is what lets the stroker join them. A
    // path of n points gives n - 1 lines.
    for (size_t i = 1; i < path.size(); ++i) stroker.AddLine(path[i - 1], path[i]);
    stroker.EndPath();
    Rasterizer r;
    r.Attach(canvas.Target(), {0, 0, w, h});
    r.ResetEdges();
    // The edges come from EndPath's finished list, and both the stroker and the colour record are
    // passed by pointer. They are locals of this function and so outlive Paint.
    r.Submit(stroker.Edges(), &black);
    r.Paint();
    return canvas;
}

// For a path made of straight lines, the curved edges are those of the round joins and caps, so
// their number tells which of these were made.
size_t CurvedEdges(const Stroker& stroker)
{
    size_t n = 0;
    for (const RasterEdge* e = stroker.Edges(); e; e = e->next) n += !e->straight;
    return n;
}

size_t CurvedEdgesOf(int32_t width, const std::vector<StrokePoint>& path)
{
    Stroker stroker;
    // No colour record is needed, because the edges are counted and not painted.
    stroker.BeginPath(width, nullptr);
    for (size_t i = 1; i < path.size(); ++i) stroker.AddLine(path[i - 1], path[i]);
    stroker.EndPath();
    return CurvedEdges(stroker);
}

TEST(StrokeMath, LengthsAnglesAndSinesFollowTheirFunctions)
{
    for (auto [x, y] : {std::pair<int64_t, int64_t>{3, 4}, {1000, 1}, {-7000, 7000}, {0, -65535}, {123456, -654321}}) {
        // The allowed error is one unit for rounding plus one part in ten thousand of the length,
        // so long vectors are held to a relative limit and short ones to an absolute one.
        EXPECT_NEAR(double(VectorLength(x, y)), std::hypot(double(x), double(y)), 1.0 + std::hypot(x, y) * 1e-4);
        const double degrees = std::atan2(double(y), double(x)) * 180 / kPi;
        EXPECT_NEAR(double(Angle(x, y)) / kDegree, degrees, 0.01) << x << "," << y;
    }
    EXPECT_EQ(VectorLength(0, 0), 0);
    EXPECT_EQ(Angle(-5, 0), 180 * kDegree);
    EXPECT_EQ(Angle(0, -1), -90 * kDegree);
    // The range runs two full turns each way, so negative angles and angles beyond a turn have to
    // wrap. The step of 12 1/3 degrees also gives angles between whole degrees. Results are scaled
    // by 2 to the 31st.
    for (int64_t a = -720 * kDegree; a <= 720 * kDegree; a += 37 * kDegree / 3) {
        const double radians = double(a) / kDegree * kPi / 180;
        EXPECT_NEAR(double(Sine(a)) / 2147483648.0, std::sin(radians), 2e-5);
        EXPECT_NEAR(double(Cosine(a)) / 2147483648.0, std::cos(radians), 2e-5);
    }
}

TEST(StrokeMath, WidthGoesThroughTheMatrixAndIsNeverLostWhenThere)
{
    const FixedMatrix identity, doubled{2 << 16, 0, 0, 2 << 16, 0, 0}, tiny{100, 0, 0, 100, 0, 0};
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    // A turn by 30 degrees with 65536 standing for 1. The conversion cuts the fractions off, yet
    // the width of 40 must not drop to 39.
    const FixedMatrix turned{int64_t(c * 65536), int64_t(s * 65536), int64_t(-s * 65536), int64_t(c * 65536), 0, 0};
    EXPECT_EQ(Stroker::StrokeWidth(identity, 4), 4);
    EXPECT_EQ(Stroker::StrokeWidth(doubled, 4), 8);
    EXPECT_EQ(Stroker::StrokeWidth(identity, 5), 5);
    EXPECT_EQ(Stroker::StrokeWidth(turned, 40), 40);
    // 4 * 100 / 65536 is far below one unit and is raised to 1, so a line that was there stays
    // visible. A width of 0 remains 0.
    EXPECT_EQ(Stroker::StrokeWidth(tiny, 4), 1);
    EXPECT_EQ(Stroker::StrokeWidth(identity, 0), 0);
    // With the largest possible scale the exact width does not matter, but an overflow must not
    // turn it into zero or a negative number.
    EXPECT_GT(Stroker::StrokeWidth({INT64_MAX, 0, 0, INT64_MAX, 0, 0}, 1 << 20), 0);
}

TEST(Stroker, OnePixelLineAcrossARowBoundaryLiesOnOneRow)
{
    // y = 8 is the boundary of rows 1 and 2; the line moves to the centre of row 2.
    const Canvas canvas = Stroke(12, 5, 4, {{8, 8}, {40, 8}});
    test::DumpPng(canvas, "stroke-one-pixel-line");
    for (int32_t x = 3; x < 10; ++x) {
        EXPECT_EQ(canvas.At(x, 1), kWhite) << x;
        EXPECT_EQ(canvas.At(x, 2), kBlack) << x;
        EXPECT_EQ(canvas.At(x, 3), kWhite) << x;
    }
    // Unsnapped, the same line is shared by both rows.
    const Canvas soft = Stroke(12, 5, 4, {{8, 8}, {40, 8}}, false);
    EXPECT_NE(soft.At(5, 1), kWhite);
    EXPECT_NE(soft.At(5, 2), kBlack);
}

TEST(Stroker, StraightOffsetsAreHalfTheWidthEachSide)
{
    Stroker stroker;
    stroker.BeginPath(5, nullptr);
    stroker.AddLine({40, 0}, {40, 80});
    // The list is read before EndPath, so it holds the two long sides without caps.
    std::vector<int> xs;
    for (const RasterEdge* e = stroker.Edges(); e; e = e->next) {
        EXPECT_EQ(e->x0, e->x1);
        EXPECT_EQ(e->y0, 0);
        EXPECT_EQ(e->y1, 80);
        EXPECT_EQ(e->rule, EdgeRule::Winding);
        xs.push_back(e->x0);
    }
    std::sort(xs.begin(), xs.end());
    // A width of 5 gives two whole units each side: 40 - 2 = 38 and 40 + 2 = 42.
    EXPECT_EQ(xs, (std::vector<int>{38, 42}));
}

TEST(Stroker, ClosedPathHasRoundJoinsAndNoCapsAnOpenOneHasCaps)
{
    // Quarter turns make two curved edges on the outer side; a half-circle cap four.
    const std::vector<StrokePoint> square = {{40, 40}, {200, 40}, {200, 200}, {40, 200}, {40, 40}};
    std::vector<StrokePoint> nearly = square;
    // One quarter pixel between the last point and the first is enough to make the path open.
    nearly.back().y += 1;
    // The closed square has four joins of two curved edges. The open path loses the join at its
    // start and gains two caps: 3 * 2 + 2 * 4 = 14.
    EXPECT_EQ(CurvedEdgesOf(40, square), 8u);
    EXPECT_EQ(CurvedEdgesOf(40, nearly), 3 * 2 + 2 * 4u);
    EXPECT_EQ(CurvedEdgesOf(40, {{40, 40}, {200, 40}}), 8u);

    // The closed square looks the same from every side, but for a few
    // samples where the rounding of the arcs meets the sampling grid.
    const Canvas closed = Stroke(60, 60, 40, square);
    test::DumpPng(closed, "stroke-closed-square");
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 60; ++x) {
            // The square's centre, 120 quarter pixels, is pixel 30, the middle of the canvas. A
            // quarter turn therefore maps the picture onto itself, and (x, y) is compared with the
            // pixel it turns onto.
            const int a = int(closed.At(x, y) & 0xFF), b = int(closed.At(59 - y, x) & 0xFF);
            ASSERT_LE(std::abs(a - b), 4 * 16 + 1) << x << "," << y;
        }
    // Corners are round outside: the bounding box's corner stays empty.
    EXPECT_EQ(closed.At(5, 5), kWhite);
    EXPECT_EQ(closed.At(10, 5), kBlack);
}

TEST(Stroker, OneSegmentHasHalfCircleCapsAtBothEnds)
{
    const Canvas canvas = Stroke(60, 20, 40, {{40, 40}, {200, 40}});
    test::DumpPng(canvas, "stroke-capped-segment");
    // The caps reach 5 pixels beyond the ends (x 20..220), round, not square.
    for (int32_t y = 0; y < 20; ++y) {
        EXPECT_EQ(canvas.At(4, y), kWhite);
        EXPECT_EQ(canvas.At(55, y), kWhite);
        // The line runs from pixel 10 to 50 and its caps to 5 and 55, so the picture is
        // symmetrical about 30 and column 6 mirrors column 53.
        EXPECT_EQ(canvas.At(5 + 1, y), canvas.At(54 - 1, y)) << y;
    }
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    EXPECT_EQ(canvas.At(5, 14), kWhite);
    // The far corner of this pixel is about 4.1 from the cap's centre at (10, 10), inside the
    // radius of 5, so it is fully black.
    EXPECT_EQ(canvas.At(6, 9), kBlack);
    EXPECT_EQ(canvas.At(30, 5), kBlack);
    EXPECT_EQ(canvas.At(30, 4), kWhite);
}

TEST(Stroker, DegenerateInputAddsNothing)
{
    struct Case {
        const char* name;
        int32_t width;
        std::vector<StrokeSegment> segments;
    };
    const StrokePoint p{10, 10};
    // Equal points have no direction to offset along. In the last two cases, points held at the
    // end of the edge range fall on one row, which leaves edges of no height.
    const Case cases[] = {
        {"no segment", 0, {}},
        {"one point, width 0", 0, {{p, p, p, true}}},
        {"one point, wide", 400, {{p, p, p, true}, {p, p, p, false}}},
        {"far away points", 0, {{{INT64_MIN, 0}, {INT64_MIN, 0}, {INT64_MIN, 0}, true}}},
        {"wholly above the 16-bit range", 40, {{{0, -50000}, {50, -45000}, {100, -40000}, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stroker stroker;
        stroker.BeginPath(c.width, nullptr);
        for (const StrokeSegment& s : c.segments) stroker.AddSegment(s);
        stroker.EndPath();
        // The second call comes when no path is open and must add nothing either.
        stroker.EndPath();
        EXPECT_EQ(stroker.Edges(), nullptr);
    }
    // A width of 0 is still a line one pixel wide, and points past the
    // 16-bit edge range stay at its end.
    Stroker stroker;
    stroker.BeginPath(0, nullptr);
    // The line spans 2 to the 41st units in x but y 3 to 90, so it keeps its height after the ends
    // are held to the range, and each edge must still run downward.
    stroker.AddLine({-(int64_t(1) << 40), 3}, {int64_t(1) << 40, 90});
    stroker.EndPath();
    ASSERT_NE(stroker.Edges(), nullptr);
    for (const RasterEdge* e = stroker.Edges(); e; e = e->next) EXPECT_LT(e->y0, e->y1);
}

TEST(Stroker, CurvesAreSplitWhereTheyTurnBackAndIntoPiecesOf256Rows)
{
    struct Case {
        const char* name;
        StrokePoint p0, c, p1;
        int64_t top, bottom, covered;  // the y range of the pieces, and their heights' sum
    };
    // A curve from y 0 to 0 with its control at 400 peaks at 200, so its pieces cover 200 down and
    // 200 up, 400 in all. The third one turns at 300 - 600 * 600 / 1150, about -13, covering 313
    // up and 263 down. The last overshoots its end by about 0.01, which rounding hides.
    const Case cases[] = {
        {"tall", {0, 0}, {500, 300}, {100, 1000}, 0, 1000, 1000},
        {"turning back", {0, 0}, {100, 400}, {200, 0}, 0, 200, 400},
        {"turning back up", {0, 300}, {50, -300}, {100, 250}, -13, 300, 313 + 263},
        {"a little beyond its end", {0, 0}, {30, 101}, {60, 100}, 0, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stroker stroker;
        stroker.BeginPath(4, nullptr);
        stroker.AddEdge(c.p0, c.c, c.p1, false);
        int64_t covered = 0, top = INT64_MAX, bottom = INT64_MIN;
        for (const RasterEdge* e = stroker.Edges(); e; e = e->next) {
            EXPECT_LT(e->y0, e->y1);
            EXPECT_LE(e->y1 - e->y0, 256);
            // A control point between the two ends in y means the piece does not turn back, so it
            // crosses each row once.
            EXPECT_GE(e->cy, e->y0);
            EXPECT_LE(e->cy, e->y1);
            covered += e->y1 - e->y0;
            top = std::min<int64_t>(top, e->y0);
            bottom = std::max<int64_t>(bottom, e->y1);
        }
        EXPECT_NEAR(double(top), double(c.top), 1.0);
        EXPECT_NEAR(double(bottom), double(c.bottom), 1.0);
        EXPECT_NEAR(double(covered), double(c.covered), 4.0);
    }
}

TEST(Stroker, LongPolylineMakesBoundedEdgesFromPooledMemory)
{
    // Speed is measured by bench_render; here the work is bounded: a few
    // edges a segment, and memory in chunks, never one block per edge or a
    // block that grows with the path.
    constexpr int kSegments = 100000;
    test::LargestAllocation largest;
    Stroker stroker;
    stroker.BeginPath(12, nullptr);
    StrokePoint at{0, 0};
    for (int i = 0; i < kSegments; ++i) {
        // The remainders throw the points back and forth across the area, so directions and
        // lengths vary. The first segment runs from (0, 0) to (0, 0) and has no length.
        const StrokePoint next{(i * 37) % 4000, (i * 53 + (i % 7) * 300) % 3000};
        stroker.AddLine(at, next);
        at = next;
    }
    stroker.EndPath();
    EXPECT_GT(stroker.EdgeCount(), size_t(kSegments));
    EXPECT_LT(stroker.EdgeCount(), size_t(kSegments) * 16);
    // There are more than 100000 edges, so a single block for them would pass 64 KiB even at one
    // byte an edge.
    EXPECT_LT(largest.Bytes(), size_t(64) << 10);
}

} // namespace

} // namespace kvx
