/*
 * Paints small scenes and compares the pixels with literal colours, with a slow count of the
 * samples inside a shape, or with a second painting that must come out the same. Edges are in
 * quarter pixels, so a pixel holds 4 x 4 samples and the lines of samples are called sub-rows. A
 * pass runs in the order Attach, ResetEdges, Submit, Paint, with edges and records kept alive
 * throughout. The curve test leaves out the rasteriser and drives the edge stepping directly.
 */
#include "model/render/active_edge.h"
#include "model/render/color_record.h"
#include "model/render/gradient_fill.h"
#include "model/render/pixel_words.h"
#include "model/render/raster_scene.h"
#include "model/render/rasterizer.h"
#include "argb_colors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace kvx {

namespace {

using test::Canvas;
using test::EdgeList;

using test::kWhite;
using test::kRed;
using test::kBlue;

// One pass of the given edges and records over the canvas.
void Paint(Canvas& canvas, EdgeList& edges, const std::vector<ColorRecord*>& records,
           PixelRect clip = {0, 0, 1 << 20, 1 << 20}, bool bottomUp = false)
{
    // The default clip reaches far beyond the canvases used with it, so callers that pass none
    // leave the limits to the picture itself.
    Rasterizer r;
    RasterTarget target = canvas.Target();
    target.bottomUp = bottomUp;
    r.Attach(target, clip);
    r.ResetEdges();
    r.Submit(edges.Head(), test::Chain(records));
    r.Paint();
}

ColorRecord SolidRecord(uint32_t order, uint32_t argb)
{
    // Takes a colour with straight alpha and stores it premultiplied, so record.colour can go into
    // the blending sums as it is.
    ColorRecord record;
    MakeSolid(record, nullptr, order, test::Premultiplied(argb));
    return record;
}

uint32_t Blend(uint32_t destination, uint32_t source)
{
    // The source must already be premultiplied. Expected values built with this share the
    // renderer's blend arithmetic, so they check coverage and stacking; the literal colours in the
    // next test pin the arithmetic itself.
    return PackArgb(BlendOver(UnpackArgb(destination), UnpackArgb(source)));
}

TEST(Rasterizer, PartlyCoveredPixelsGetTheirShareOfTheFillBlendedOverTheBackground)
{
    struct Case {
        const char* name;
        int left, top, right, bottom;  // quarter pixels
        int32_t pixel;                 // the pixel of row 0 to look at
        uint32_t expected;
    };
    // 8 of 16 samples: alpha 127 over white keeps 129/256 of it.
    const uint32_t half = 0xFFFF8080;
    // The last case covers 2 x 2 of 16 samples: alpha 255 * 4 / 16 = 63, and white keeps 255 * 193
    // / 256 = 192, which is the 0xC0 in green and blue.
    const Case cases[] = {
        {"two of four sub-rows, full width", 0, 2, 16, 4, 1, half},
        {"two of four sub-columns, full height", 2, 0, 16, 4, 0, half},
        {"the rest of that row", 2, 0, 16, 4, 1, kRed},
        {"one quarter, both ways", 2, 2, 16, 4, 0, 0xFFFFC0C0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(4, 2, kWhite);
        ColorRecord red = SolidRecord(1, kRed);
        EdgeList edges;
        edges.Rectangle(c.left, c.top, c.right, c.bottom, &red);
        Paint(canvas, edges, {&red});
        EXPECT_EQ(canvas.At(c.pixel, 0), c.expected) << std::hex << canvas.At(c.pixel, 0);
        // The bottom at 4 is exclusive, so nothing may spill into the second row.
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(canvas.At(x, 1), kWhite);
    }
}

TEST(Rasterizer, WithoutReadingTheDestinationSeeThroughPixelsBlendOverTransparentWhite)
{
    // Pixel 0 whole (stack compositing), pixel 1 half (the coverage sums),
    // pixel 2 untouched; the black already there is never read.
    const uint32_t halfRed = test::Premultiplied(0x80FF0000);
    for (bool read : {true, false}) {
        SCOPED_TRACE(read);
        Canvas canvas(3, 1, 0xFF000000);
        ColorRecord red = SolidRecord(1, 0x80FF0000);
        EdgeList edges;
        // Six quarter pixels wide: pixel 0 gets all 16 samples and pixel 1 two of its four
        // columns, which is 8 samples.
        edges.Rectangle(0, 0, 6, 4, &red);
        Rasterizer r;
        r.Attach(canvas.Target(), {0, 0, 3, 1});
        r.SetReadDestination(read);
        r.ResetEdges();
        r.Submit(edges.Head(), test::Chain({&red}));
        r.Paint();
        const uint32_t below = read ? 0xFF000000 : 0x00FFFFFF;
        // Coverage scales the premultiplied colour, alpha included: 0x80800000 at 8 of 16 samples
        // becomes 0x40400000.
        const uint32_t halfCovered = PackArgb(ShiftDown(UnpackArgb(halfRed) * 8, 4));
        EXPECT_EQ(canvas.At(0, 0), Blend(below, halfRed)) << std::hex << canvas.At(0, 0);
        EXPECT_EQ(canvas.At(1, 0), Blend(below, halfCovered)) << std::hex << canvas.At(1, 0);
        // The untouched pixel keeps its black in both modes: transparent white stands in for the
        // destination under painted pixels and is not used to clear the rest.
        EXPECT_EQ(canvas.At(2, 0), 0xFF000000);
    }
}

TEST(Rasterizer, RectangleOnPixelBoundariesPaintsExactlyItsPixels)
{
    // Opaque, half transparent and nearly invisible. The last premultiplies to 0x01000000, since
    // even 0x30 * 2 >> 8 is 0, so it checks that a fill with no colour left still goes through the
    // blend.
    for (uint32_t colour : {kRed, 0x80FF0000u, 0x01102030u}) {
        SCOPED_TRACE(colour);
        Canvas canvas(7, 6, 0xFF204060);
        ColorRecord fill = SolidRecord(1, colour);
        EdgeList edges;
        // Quarter pixels 4 to 20 across are pixels 1 to 4, and 8 to 20 down are rows 2 to 4, which
        // leaves a border on all four sides to catch a spill.
        edges.Rectangle(4, 8, 20, 20, &fill);
        Paint(canvas, edges, {&fill});
        const uint32_t inside = Blend(0xFF204060, test::Premultiplied(colour));
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 7; ++x) {
                const bool in = x >= 1 && x < 5 && y >= 2 && y < 5;
                EXPECT_EQ(canvas.At(x, y), in ? inside : 0xFF204060u) << x << "," << y;
            }
    }
}

TEST(Rasterizer, HigherOrderIsOnTopAndLaterSubmitsStackAbove)
{
    // Two overlapping squares; the overlap is pixel (2, 0).
    auto overlap = [](bool redAboveInOneSubmit, bool separateSubmits) {
        Canvas canvas(4, 1, kWhite);
        // The flag swaps the two indices and leaves the geometry alone, so a change in the overlap
        // comes from the order.
        ColorRecord red = SolidRecord(redAboveInOneSubmit ? 2 : 1, kRed);
        ColorRecord blue = SolidRecord(redAboveInOneSubmit ? 1 : 2, kBlue);
        EdgeList redEdges, blueEdges;
        redEdges.Rectangle(0, 0, 12, 4, &red);
        blueEdges.Rectangle(8, 0, 16, 4, &blue);
        Rasterizer r;
        r.Attach(canvas.Target(), {0, 0, 4, 1});
        r.ResetEdges();
        if (separateSubmits) {
            // Blue first: red, in the later layer, goes on top whatever its index.
            r.Submit(blueEdges.Head(), test::Chain({&blue}));
            r.Submit(redEdges.Head(), test::Chain({&red}));
        } else {
            // One submit: the edges' order does not matter, the index does.
            RasterEdge* reds = redEdges.Head();
            RasterEdge* blues = blueEdges.Head();
            // Each rectangle has two edges, so blues->next is the last blue one and the red list
            // is joined on behind it. Both Head calls must come first, because Head resets the
            // last link to null.
            blues->next->next = reds;
            r.Submit(blues, test::Chain({&red, &blue}));
        }
        r.Paint();
        EXPECT_EQ(canvas.At(1, 0), kRed);
        EXPECT_EQ(canvas.At(3, 0), kBlue);
        return canvas.At(2, 0);
    };
    EXPECT_EQ(overlap(false, false), kBlue);
    EXPECT_EQ(overlap(true, false), kRed);
    // Red has the lower index here, 1 against 2, and still wins because its submit came later.
    EXPECT_EQ(overlap(false, true), kRed);
}

TEST(Rasterizer, ClipCropsThePictureWithEdgesSteppedToItsTop)
{
    // A triangle and a curved side cut by the clip's top, plus an edge pair
    // that ends above the clip and so must not count.
    auto scene = [](Canvas& canvas, PixelRect clip) {
        ColorRecord red = SolidRecord(1, kRed);
        ColorRecord blue = SolidRecord(2, 0x800000FF);
        EdgeList edges;
        edges.Polygon({{2, 1}, {37, 9}, {9, 38}}, &red);
        // The curve and the straight edge at x = 20 enclose one blue area. The control point at x
        // = 44 makes the side bulge, so a wrong step at the clip's top would shift visible pixels.
        RasterEdge curve = test::MakeEdge(20, 0, 28, 40, &blue);
        curve.straight = false;
        curve.cx = 44;
        curve.cy = 20;
        edges.Add(curve);
        edges.Add(test::MakeEdge(20, 0, 20, 40, &blue));
        // These two end at sub-row 6 and the clip starts at sub-row 12. If they were still counted
        // there, red would be toggled across nearly the whole row.
        edges.Add(test::MakeEdge(0, 0, 0, 6, &red));
        edges.Add(test::MakeEdge(39, 0, 39, 6, &red));
        Paint(canvas, edges, {&red, &blue}, clip);
    };
    Canvas full(10, 10, kWhite);
    scene(full, {0, 0, 10, 10});
    test::DumpPng(full, "clip-full");
    // The triangle's sides start at sub-row 1 and the blue sides at 0, so they must be advanced to
    // sub-row 12 before the first row is painted.
    const PixelRect clip{2, 3, 8, 9};
    Canvas clipped(10, 10, kWhite);
    scene(clipped, clip);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            const bool in = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            // Inside the clip the pixels must equal the full picture exactly, with no tolerance
            // for edges that were advanced in one go.
            EXPECT_EQ(clipped.At(x, y), in ? full.At(x, y) : kWhite) << x << "," << y;
        }
}

TEST(Rasterizer, ThirteenStackedTransparentRecordsKeepElevenTopmostAndTheLowestReached)
{
    // Full pixel 0 (stack compositing) and half of pixel 1 (the per-pixel sums).
    Canvas canvas(3, 1, 0xFF808080);
    std::vector<ColorRecord> records;
    // The chain and the edges keep pointers to the records, so the vector must not reallocate
    // while it grows.
    records.reserve(13);
    std::vector<ColorRecord*> chain;
    EdgeList edges;
    for (uint32_t i = 1; i <= 13; ++i) {
        // The factors keep each channel within its byte at i = 13: red 247, green 255 - 221 = 34,
        // blue 91.
        records.push_back(SolidRecord(i, 0x60000000 | (i * 19) << 16 | (255 - i * 17) << 8 | i * 7));
        chain.push_back(&records.back());
        edges.Rectangle(0, 0, 6, 4, &records.back());
    }
    Paint(canvas, edges, chain);

    // Bottom to top: record 1 (last slot), then 3..13; record 2 is dropped.
    PixelWords kept = records[0].colour, all = records[0].colour;
    for (size_t i = 1; i < 13; ++i) {
        // Index 1 holds record 2, the one that is dropped.
        if (i != 1) kept = BlendOver(kept, records[i].colour);
        all = BlendOver(all, records[i].colour);
    }
    const PixelWords grey = UnpackArgb(0xFF808080);
    // Compositing over the destination applies the records one by one.
    PixelWords layered = grey;
    for (size_t i = 0; i < 13; ++i)
        if (i != 1) layered = BlendOver(layered, records[i].colour);
    EXPECT_EQ(canvas.At(0, 0), PackArgb(layered));

    // The half pixel sums 8 samples of the composed colour and blends that.
    EXPECT_EQ(canvas.At(1, 0), PackArgb(BlendOver(grey, ShiftDown(kept * 8, 4))));
    // Shows that record 2 would change the composed colour; otherwise the check above could not
    // tell whether it had been dropped.
    EXPECT_NE(PackArgb(kept), PackArgb(all));
    EXPECT_EQ(canvas.At(2, 0), 0xFF808080);
}

TEST(Rasterizer, EdgesAtOneXCancelWithoutPainting)
{
    for (EdgeRule rule : {EdgeRule::OneFill, EdgeRule::EvenOdd, EdgeRule::Winding}) {
        Canvas canvas(10, 1, kWhite);
        ColorRecord red = SolidRecord(1, kRed);
        EdgeList edges;
        // Down and up at x = 8 (they cancel for every rule), then a band [20, 32).
        edges.Add(test::MakeEdge(8, 0, 8, 4, &red, nullptr, rule));
        edges.Add(test::MakeEdge(8, 4, 8, 0, &red, nullptr, rule));
        // The band's sides run opposite ways so that it also closes for winding: +1 at x = 20,
        // then -1 at x = 32 brings the count back to zero.
        edges.Add(test::MakeEdge(20, 0, 20, 4, &red, nullptr, rule));
        edges.Add(test::MakeEdge(32, 4, 32, 0, &red, nullptr, rule));
        Paint(canvas, edges, {&red});
        for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(canvas.At(x, 0), x >= 5 && x < 8 ? kRed : kWhite) << x;
    }
}

TEST(Rasterizer, OverlapIsFilledByWindingAndEmptiedByEvenOdd)
{
    // Two squares drawn the same way round, overlapping at pixel 2.
    for (EdgeRule rule : {EdgeRule::Winding, EdgeRule::EvenOdd}) {
        Canvas canvas(5, 1, kWhite);
        ColorRecord red = SolidRecord(1, kRed);
        EdgeList edges;
        // Going right along sub-row 0, the crossings at 0, 8, 12 and 20 take the winding to -1,
        // -2, -1 and 0. In pixel 2, between 8 and 12, it is -2, which is not zero and so filled,
        // while two crossings are even and so empty.
        edges.Rectangle(0, 0, 12, 4, &red, rule);
        edges.Rectangle(8, 0, 20, 4, &red, rule);
        Paint(canvas, edges, {&red});
        EXPECT_EQ(canvas.At(1, 0), kRed);
        EXPECT_EQ(canvas.At(2, 0), rule == EdgeRule::Winding ? kRed : kWhite);
        EXPECT_EQ(canvas.At(3, 0), kRed);
    }
}

TEST(Rasterizer, BottomUpTargetHoldsTheRowsTheOtherWayRound)
{
    ColorRecord red = SolidRecord(1, 0xC0FF0000);
    EdgeList edges;
    edges.Polygon({{1, 2}, {30, 7}, {13, 23}}, &red);
    Canvas down(8, 6, kWhite), up(8, 6, kWhite);
    Paint(down, edges, {&red});
    // The same edges and record serve both passes. The slanted sides and the see-through colour
    // mean that partly covered pixels are compared too.
    Paint(up, edges, {&red}, {0, 0, 8, 6}, true);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(up.At(x, 5 - y), down.At(x, y));
}

TEST(Rasterizer, CurveEdgeFollowsItsParabolaSubRowBySubRow)
{
    // Curves at most 256 sub-rows tall, as the stroker hands them over.
    struct Curve {
        int x0, y0, cx, cy, x1, y1;
    };
    // The set has a curve that bulges and returns to its first x, one starting at negative
    // coordinates, one only two sub-rows tall and wide for its height, and a tall, nearly straight
    // one.
    for (const Curve& c : {Curve{0, 0, 40, 10, 0, 40}, Curve{-100, -50, 300, 0, 100, 200}, Curve{5, 3, 5, 4, 90, 5},
                           Curve{10, 0, 15, 100, 20, 200}}) {
        RasterEdge edge = test::MakeEdge(c.x0, c.y0, c.x1, c.y1, nullptr);
        edge.straight = false;
        edge.cx = int16_t(c.cx);
        edge.cy = int16_t(c.cy);
        // The stepping moves in 2 (y1 - y0) steps, leaves out the second
        // difference's half step and truncates the squared step: x may be off
        // by one step, that term and a little of the curvature.
        const double steps = 2.0 * (c.y1 - c.y0);
        // The curve as x0 + ax t + bx t squared. For the first curve ax = 80, bx = -80 and steps =
        // 80, so the tolerance is 320 / 80 + 1.6 + 1 = 6.6 quarter pixels.
        const double ax = 2.0 * (c.cx - c.x0), bx = c.x1 - 2.0 * c.cx + c.x0;
        const double tolerance = (std::abs(ax) + 3 * std::abs(bx)) / steps + 0.02 * std::abs(bx) + 1;
        ActiveEdge active;
        ActiveCurve curve;
        for (int32_t y = c.y0; y < c.y1; ++y) {
            // Started once, then stepped once for each following sub-row: the stepping carries its
            // state along, so no sub-row may be skipped.
            if (y == c.y0)
                StartActiveEdge(active, curve, edge, y);
            else
                StepActiveCurve(active, curve, y);
            // The exact curve's x where it reaches y (it rises monotonically in y).
            double lo = 0, hi = 1;
            // Halves the range of t sixty times to find where the curve reaches y. This needs y to
            // rise all along the curve, so a new case must keep cy between y0 and y1.
            for (int i = 0; i < 60; ++i) {
                const double t = (lo + hi) / 2;
                const double yt = (1 - t) * (1 - t) * c.y0 + 2 * t * (1 - t) * c.cy + t * t * c.y1;
                (yt < y ? lo : hi) = t;
            }
            const double xt = (1 - lo) * (1 - lo) * c.x0 + 2 * lo * (1 - lo) * c.cx + lo * lo * c.x1;
            EXPECT_NEAR(active.x, xt, tolerance) << "y " << y;
        }
        // A curve that starts above the first sub-row is stepped to it at once.
        ActiveEdge late, walked;
        ActiveCurve lateCurve, walkedCurve;
        const int32_t mid = (c.y0 + c.y1) / 2;
        StartActiveEdge(late, lateCurve, edge, mid);
        StartActiveEdge(walked, walkedCurve, edge, c.y0);
        for (int32_t y = c.y0 + 1; y <= mid; ++y) StepActiveCurve(walked, walkedCurve, y);
        // No tolerance here: a late start has to land on the very x that stepping reaches, or a
        // clipped curve would differ from the same curve painted whole.
        EXPECT_EQ(late.x, walked.x);
    }
}

// Overlapping see-through squares, a gradient and enough edges for several
// chunks of active edges and runs.
void BusyScene(Canvas& canvas, RasterMemory& memory)
{
    Rasterizer r(memory);
    // A deque, because the chain and the edges point at records while more are added, and growing
    // at the end does not move the old ones.
    std::deque<ColorRecord> records;
    std::vector<ColorRecord*> chain;
    EdgeList edges;
    for (int i = 0; i < 70; ++i) {
        records.push_back(SolidRecord(uint32_t(i + 1), 0x80000000u | uint32_t(i * 3) << 16 | 0x40));
        chain.push_back(&records.back());
        // Neighbours are 6 apart and 9 wide, so each overlaps the next by 3 quarter pixels. Tops
        // and bottoms vary, so edges begin and end on different sub-rows.
        edges.Rectangle(i * 6, (i % 5) * 3, i * 6 + 9, 60 - (i % 7) * 2, &records.back());
    }
    GradientStops stops;
    stops.count = 2;
    stops.colour[0] = 0xFF0000FF;
    stops.ratio[1] = 255;
    stops.colour[1] = 0x8000FF00;
    records.emplace_back();
    // Index 71 puts the gradient above the 70 squares.
    MakeGradient(records.back(), &r, 71, kLinearGradient, {1 << 12, 0, 0, 1 << 12, 1100, 0}, stops,
                 SpreadMode::Reflect, false, 0);
    SetUpFillTransform(records.back(), {}, {});
    chain.push_back(&records.back());
    edges.Polygon({{0, 10}, {400, 30}, {200, 64}}, &records.back());
    r.Attach(canvas.Target(), {0, 0, canvas.width, canvas.height});
    r.ResetEdges();
    r.Submit(edges.Head(), test::Chain(chain));
    r.Paint();
    // The gradient was made with r, so the records are released after the paint and while r still
    // exists. This also runs when allocations were refused along the way.
    for (ColorRecord& record : records) ReleaseRecord(record);
}

// Hundreds of edges that all start on the first sub-row and cross one
// another everywhere: each pixel's centre (one sample, without
// anti-aliasing) is inside when an odd number of the edges lie at or left
// of it there, each edge at its rounded 16.16 x on the centre's sub-row.
TEST(Rasterizer, ManyCrossingEdgesToggleInXOrderOnEverySubRow)
{
    // The number of points must be even: they alternate between sub-rows 189 and 0, so the closing
    // edge also spans the full height.
    constexpr int kSide = 48, kPoints = 300;
    std::vector<test::QuarterPoint> points;
    // A fixed seed and plain unsigned arithmetic give the same polygon on each run.
    uint32_t seed = 12345;
    for (int i = 0; i < kPoints; ++i) {
        seed = seed * 1103515245u + 12345u;
        points.emplace_back(int(seed >> 16) % (kSide * 4), i % 2 ? 0 : kSide * 4 - 3);
    }
    ColorRecord black;
    MakeSolid(black, nullptr, 1, 0xFF000000);
    EdgeList edges;
    edges.Polygon(points, &black);
    Canvas canvas(kSide, kSide, kWhite);
    Rasterizer r;
    r.SetAntialias(false);
    r.Attach(canvas.Target(), {0, 0, kSide, kSide});
    r.ResetEdges();
    r.Submit(edges.Head(), test::Chain({&black}));
    r.Paint();
    test::DumpPng(canvas, "many-crossing-edges");
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The sample at the pixel's centre. In the last row qy is 190, below the edges' end at
            // 189, so that row must stay white.
            const int qx = 4 * x + 2, qy = 4 * y + 2;
            int left = 0;
            for (int i = 0; i < kPoints; ++i) {
                const RasterEdge e = test::MakeEdge(points[size_t(i)].first, points[size_t(i)].second,
                                                    points[size_t(i + 1) % kPoints].first,
                                                    points[size_t(i + 1) % kPoints].second, &black);
                if (qy < e.y0 || qy >= e.y1) continue;
                // The x is stepped in 16.16 and rounded to the nearest quarter pixel. An edge from
                // (0, 0) to (3, 2) has slope 98304, so on sub-row 1 its x of 1.5 rounds to 2 and
                // it counts for samples from qx = 2 on.
                const int64_t slope = (int64_t(e.x1 - e.x0) << 16) / (e.y1 - e.y0);
                left += ((int64_t(e.x0) << 16) + slope * (qy - e.y0) + 0x8000) >> 16 <= qx;
            }
            ASSERT_EQ(canvas.At(x, y), left % 2 ? 0xFF000000u : kWhite) << x << ", " << y;
        }
}

TEST(Rasterizer, MemoryThatRunsOutDropsWorkQuietly)
{
    Canvas reference(110, 16, kWhite);
    BusyScene(reference, DefaultRasterMemory());
    test::DumpPng(reference, "busy-scene");
    bool sawFailure = false;
    // Each round lets one more allocation through, which moves the first refusal step by step
    // through the scene.
    for (int allowed = 0; allowed < 12; ++allowed) {
        SCOPED_TRACE(allowed);
        test::FailingMemory memory(allowed);
        Canvas canvas(110, 16, kWhite);
        BusyScene(canvas, memory);
        // Without any memory the canvas must keep its background.
        if (allowed == 0) {
            EXPECT_EQ(canvas.pixels, Canvas(110, 16, kWhite).pixels);
        }
        // A run with no refusal must match the reference. Between these two cases the picture is
        // left open, and the run only has to finish.
        if (memory.Refused() == 0) {
            EXPECT_EQ(canvas.pixels, reference.pixels);
        }
        // Counts only refusals after at least three granted allocations, so the test fails if the
        // scene never runs short partway through.
        sawFailure |= memory.Refused() > 0 && allowed > 2;
    }
    EXPECT_TRUE(sawFailure);
}

// Scenes of solid fills on a 40 x 24 canvas clipped to pixels [3, 37) x
// [2, 22), some edges reaching outside the clip.
struct SolidScene {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and get their records
    // as arguments. Red is opaque with index 1; blue is half transparent with index 2.
    void (*build)(EdgeList& edges, ColorRecord* red, ColorRecord* blue);
};

std::vector<test::QuarterPoint> RandomPoints(uint32_t seed, int count)
{
    // The points span x -20 to 169 and y -10 to 99, a little more than the 160 x 96 quarter pixels
    // of the canvas, so some sides cross its borders. Equal seeds give equal points.
    std::vector<test::QuarterPoint> points;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = int(seed >> 16) % 190 - 20;
        seed = seed * 1103515245u + 12345u;
        points.emplace_back(x, int(seed >> 16) % 110 - 10);
    }
    return points;
}

RasterEdge CurveEdge(int x0, int y0, int cx, int cy, int x1, int y1, ColorRecord* fill0, ColorRecord* fill1,
                     EdgeRule rule)
{
    // MakeEdge may swap the ends, but the control point needs no change: a quadratic curve run
    // backwards has the same one.
    RasterEdge e = test::MakeEdge(x0, y0, x1, y1, fill0, fill1, rule);
    e.straight = false;
    e.cx = int16_t(cx);
    e.cy = int16_t(cy);
    return e;
}

const SolidScene kSolidScenes[] = {
    {"crossing polygon, toggled",
     [](EdgeList& edges, ColorRecord* red, ColorRecord*) { edges.Polygon(RandomPoints(7, 60), red); }},
    {"crossing polygon twice, wound",
     [](EdgeList& edges, ColorRecord* red, ColorRecord*) {
         // The second round doubles each crossing, so the winding moves in steps of two. It is
         // zero in the same places as after one round, whereas an even-odd count would come out
         // empty.
         for (int round = 0; round < 2; ++round) edges.Polygon(RandomPoints(11, 40), red, nullptr, EdgeRule::Winding);
     }},
    {"see-through polygon, even-odd",
     [](EdgeList& edges, ColorRecord*, ColorRecord* blue) {
         edges.Polygon(RandomPoints(5, 30), blue, nullptr, EdgeRule::EvenOdd);
     }},
    {"two fills sharing a ragged edge",
     [](EdgeList& edges, ColorRecord* red, ColorRecord* blue) {
         edges.Add(test::MakeEdge(2, 5, 30, 95, red));
         edges.Add(test::MakeEdge(150, 95, 158, 5, blue));
         const auto middle = RandomPoints(3, 18);
         for (size_t i = 0; i + 1 < middle.size(); ++i) {
             // Eighteen points make 17 pieces of 5 sub-rows, covering 5 to 89. The outer sides run
             // on to 94, so the last sub-rows have no shared edge and both ways of painting must
             // treat the open fills alike.
             const int y0 = 5 + int(i) * 5, y1 = y0 + 5;
             // One edge closes red and opens blue. Dividing by 3 keeps its x between 54 and 116,
             // to the right of the red side and to the left of the blue one.
             edges.Add(test::MakeEdge(60 + middle[i].first / 3, y0, 60 + middle[i + 1].first / 3, y1, red, blue,
                                      EdgeRule::EvenOdd));
         }
     }},
    {"curved lens and a curved see-through drop",
     [](EdgeList& edges, ColorRecord* red, ColorRecord* blue) {
         edges.Add(CurveEdge(20, 4, 110, 40, 24, 92, red, nullptr, EdgeRule::OneFill));
         edges.Add(test::MakeEdge(20, 4, 24, 92, red));
         // The second curve is given upwards and so gets direction -1. That lets the two windings
         // cancel to the right of the drop.
         edges.Add(CurveEdge(120, 10, 200, 50, 130, 90, blue, nullptr, EdgeRule::Winding));
         edges.Add(CurveEdge(130, 90, 100, 50, 120, 10, blue, nullptr, EdgeRule::Winding));
     }},
    {"a row left open below a closed polygon",
     [](EdgeList& edges, ColorRecord* red, ColorRecord*) {
         auto points = RandomPoints(13, 40);
         // Halving y and adding 5 squeezes the polygon into sub-rows 0 to 54, which ends it before
         // the lone edge below starts at 58.
         for (auto& point : points) point.second = point.second / 2 + 5;
         edges.Polygon(points, red);
         // This edge has no partner, so nothing closes the red to its right.
         edges.Add(test::MakeEdge(70, 58, 95, 84, red));
     }},
    {"fills that overlap from row 12, a curve crossing it",
     [](EdgeList& edges, ColorRecord* red, ColorRecord* blue) {
         edges.Polygon({{6, 4}, {140, 20}, {120, 94}, {16, 70}}, red);
         // Halfway along, the curve is at x = 10 + 75 + 11 = 96 and y = 60, so it crosses the blue
         // rectangle's left side at x = 90.
         edges.Add(CurveEdge(40, 30, 150, 60, 44, 90, red, nullptr, EdgeRule::OneFill));
         edges.Add(test::MakeEdge(40, 30, 44, 90, red));
         edges.Rectangle(90, 48, 150, 88, blue);
     }},
};

// Paints the scene; with `forceWalk`, a gradient triangle left of the clip
// (clipped away, and closed before the clip starts) keeps the pass off the
// coverage cells.
test::Canvas PaintSolidScene(const SolidScene& scene, bool forceWalk, bool readDestination)
{
    Canvas canvas(40, 24, 0xFF4080C0);
    Rasterizer r;
    ColorRecord red = SolidRecord(1, kRed);
    ColorRecord blue = SolidRecord(2, 0x800000FF);
    ColorRecord gradient;
    GradientStops stops;
    stops.count = 2;
    stops.colour[0] = 0xFF00FF00;
    stops.ratio[1] = 255;
    stops.colour[1] = 0xFFFF00FF;
    MakeGradient(gradient, &r, 3, kLinearGradient, {1 << 12, 0, 0, 1 << 12, 0, 0}, stops, SpreadMode::Pad, false, 0);
    SetUpFillTransform(gradient, {}, {});
    EdgeList edges;
    scene.build(edges, &red, &blue);
    // Its x stays below zero, while the clip begins at quarter pixel 12, and its sides close the
    // fill before that. It can therefore change how the pass is done but not what is painted.
    if (forceWalk) edges.Polygon({{-10, 10}, {-2, 30}, {-8, 80}}, &gradient);
    r.Attach(canvas.Target(), {3, 2, 37, 22});
    r.SetReadDestination(readDestination);
    r.ResetEdges();
    // The gradient record is in the chain in both modes, so the triangle's edges are the only
    // difference between the two passes.
    r.Submit(edges.Head(), test::Chain({&red, &blue, &gradient}));
    r.Paint();
    ReleaseRecord(gradient);
    return canvas;
}

TEST(Rasterizer, SolidFillsPaintTheSamePixelsWhetherCountedInCellsOrWalkedOnTheFillStack)
{
    for (const SolidScene& scene : kSolidScenes) {
        for (bool read : {true, false}) {
            SCOPED_TRACE(std::string(scene.name) + (read ? "" : ", over transparent white"));
            const Canvas cells = PaintSolidScene(scene, false, read);
            const Canvas walked = PaintSolidScene(scene, true, read);
            if (read) test::DumpPng(cells, std::string("solid-scene-") + std::to_string(&scene - kSolidScenes));
            // Two blank pictures would also match each other, so the scene must have painted
            // something.
            EXPECT_NE(cells.pixels, Canvas(40, 24, 0xFF4080C0).pixels);
            for (int32_t y = 0; y < 24; ++y)
                for (int32_t x = 0; x < 40; ++x)
                    ASSERT_EQ(cells.At(x, y), walked.At(x, y)) << std::hex << x << ", " << y;
        }
    }
}

// Each pixel's 16 samples: a sample is inside when the edges at or left of
// it on its sub-row, each at its rounded 16.16 x, toggle an odd count or
// wind to a count other than zero.
TEST(Rasterizer, EachPixelBlendsItsShareOfInsideSamples)
{
    for (const EdgeRule rule : {EdgeRule::OneFill, EdgeRule::Winding}) {
        SCOPED_TRACE(int(rule));
        const auto points = RandomPoints(rule == EdgeRule::Winding ? 19 : 23, 50);
        ColorRecord red = SolidRecord(1, kRed);
        EdgeList edges;
        edges.Polygon(points, &red, nullptr, rule);
        Canvas canvas(40, 24, kWhite);
        Paint(canvas, edges, {&red}, {3, 2, 37, 22});
        for (int32_t py = 0; py < 24; ++py)
            for (int32_t px = 0; px < 40; ++px) {
                uint32_t inside = 0;
                for (int qy = 4 * py; qy < 4 * py + 4; ++qy)
                    for (int qx = 4 * px; qx < 4 * px + 4; ++qx) {
                        int count = 0;
                        for (size_t i = 0; i < points.size(); ++i) {
                            const RasterEdge e = test::MakeEdge(points[i].first, points[i].second,
                                                                points[(i + 1) % points.size()].first,
                                                                points[(i + 1) % points.size()].second, &red);
                            // Horizontal edges are not filtered out here, but with y0 equal to y1
                            // this test skips them on each sub-row, so the division below never
                            // sees a zero.
                            if (qy < e.y0 || qy >= e.y1) continue;
                            const int64_t slope = (int64_t(e.x1 - e.x0) << 16) / (e.y1 - e.y0);
                            // Winding adds the stored direction, +1 for edges given downwards and
                            // -1 for those given upwards; the other rule just counts crossings.
                            if ((((int64_t(e.x0) << 16) + slope * (qy - e.y0) + 0x8000) >> 16) <= qx)
                                count += rule == EdgeRule::Winding ? e.direction : 1;
                        }
                        inside += rule == EdgeRule::Winding ? count != 0 : count % 2 != 0;
                    }
                const bool clipped = px < 3 || px >= 37 || py < 2 || py >= 22;
                // The premultiplied colour is scaled by the samples inside: 12 of 16 give alpha
                // 255 * 12 / 16 = 191, and 16 give the full colour.
                const uint32_t expected =
                    clipped || inside == 0 ? kWhite : Blend(kWhite, PackArgb(ShiftDown(red.colour * inside, 4)));
                ASSERT_EQ(canvas.At(px, py), expected) << std::hex << px << ", " << py;
            }
    }
}

// Under the tsan preset, run alone, the two threads also make the shared
// tables at once:
//   build/tsan/tests/test_model --gtest_filter=Rasterizer.TwoThreads*
TEST(Rasterizer, TwoThreadsPaintAtOnceAsOneDoesAlone)
{
    // Each thread has its own canvas, and BusyScene makes its own rasteriser, edges and records,
    // so what the threads share lies inside the renderer and its default memory.
    Canvas a(110, 16, kWhite), b(110, 16, kWhite);
    std::thread first([&] {
        for (int i = 0; i < 20; ++i) BusyScene(a, DefaultRasterMemory());
    });
    std::thread second([&] {
        for (int i = 0; i < 20; ++i) BusyScene(b, DefaultRasterMemory());
    });
    // Both threads must be finished before the pixels are read.
    first.join();
    second.join();
    // Painted 20 times over the same pixels: the see-through fills pile up the same way.
    EXPECT_EQ(a.pixels, b.pixels);
    Canvas once(110, 16, kWhite);
    for (int i = 0; i < 20; ++i) BusyScene(once, DefaultRasterMemory());
    // Equal pictures from the two threads could still be wrong in the same way, so they are also
    // held against a run on one thread.
    EXPECT_EQ(a.pixels, once.pixels);
}

} // namespace

} // namespace kvx
