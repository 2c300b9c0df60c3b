// The renderer: stroking a polyline of 100,000 segments (target < 0.5 s),
// painting its outline (target: within 10 times the stroking), and the
// fill throughput of solid, gradient and bitmap fills and of stacked
// see-through fills over a 1024 x 1024 target; rotated repeating bitmaps
// with a colour transform also over a 1920 x 1080 one (target >= 100
// Mpixel/s); finding where the outline's two fills are left open, its
// edges in order and shuffled.
//
//   build/release/bench/bench_render
#include "bench/peak_memory.h"

#include "model/render/color_record.h"
#include "model/render/fill_contours.h"
#include "model/render/rasterizer.h"
#include "model/render/stroker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <random>
#include <vector>

namespace kvx {

namespace {

using Clock = std::chrono::steady_clock;

// Fastest of a fixed number of runs, which leaves out delays caused by other work on the machine.
// The runs share whatever `run` captures, so state left by one is seen by the next.
double BestSeconds(const std::function<void()>& run, int runs = 3)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

constexpr int32_t kSide = 1024;

// The pixels start opaque white. Their initializer reads width and height, so those two must stay
// declared first: Target{1920, 1080} then gets 2,073,600 pixels without naming a size for the
// vector.
struct Target {
    int32_t width = kSide;
    int32_t height = kSide;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(width) * height, 0xFFFFFFFF);
    // The result points into `pixels` and owns nothing, so this Target must outlive its use and
    // the vector must not be resized meanwhile. A row is width * 4 bytes, 4096 for the default
    // width.
    RasterTarget Bound()
    {
        RasterTarget t;
        t.bitmap = {32, width, height, pixels.data(), width * 4};
        return t;
    }
};

// One full paint from prepared edges and records, the part that the fill timings cover. The target
// is not cleared between runs, so see-through fills blend over what the run before left.
void Paint(Rasterizer& r, Target& target, RasterEdge* edges, ColorRecord* chain)
{
    r.Attach(target.Bound(), {0, 0, target.width, target.height});
    r.ResetEdges();
    r.Submit(edges, chain);
    r.Paint();
}

// A 100,000-segment zigzag across the target.
void StrokePolyline(Stroker& stroker, ColorRecord* colour)
{
    // The caller passes the same stroker to every timed run, so each one has to start by dropping
    // the previous outline.
    stroker.Clear();
    stroker.SetQuarterPixelMode(true);
    stroker.BeginPath(12, colour);
    StrokePoint at{0, 0};
    for (int i = 0; i < 100000; ++i) {
        // Coordinates are quarter pixels below 4000, so the path stays within 1000 pixels of the
        // 1024. For i = 100 the point is (3700, 1900): 5300 + 2 * 300 is 5900, less 4000. For i =
        // 0 it is the starting point again, a segment of no length.
        const StrokePoint next{(i * 37) % 4000, (i * 53 + (i % 7) * 300) % 4000};
        stroker.AddLine(at, next);
        at = next;
    }
    stroker.EndPath();
}

// The zigzag's closed outline as the edges of fill 1, and backwards of
// fill 2, searched for gaps.
void BenchOutlineGaps(const char* what, bool shuffled)
{
    // The same points as in StrokePolyline. The wrap makes edge 99,999 end at point 0, which
    // closes the outline.
    const auto point = [](int i) {
        i %= 100000;
        return FillContours::Point{(i * 37) % 4000, (i * 53 + (i % 7) * 300) % 4000};
    };
    std::vector<int> order(100000);
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    // In order, each edge of fill 1 begins where the last one ended; shuffled, neighbours seldom
    // follow each other, so joining them takes real searching. The fixed seed repeats the same
    // order from run to run.
    if (shuffled) std::shuffle(order.begin(), order.end(), std::mt19937(5));
    size_t gaps = 0;
    const double seconds = BestSeconds([&] {
        FillContours contours;
        for (const int i : order) {
            contours.Add(1, point(i), point(i + 1));
            contours.Add(2, point(i + 1), point(i));
        }
        contours.ForEachGap([&](int32_t, FillContours::Point, FillContours::Point) { ++gaps; });
    });
    std::printf("%-44s %8.2f ms  %zu gaps\n", what, seconds * 1e3, gaps);
}

// The sides of a box covering the whole target, for one record.
std::vector<RasterEdge> WholeTarget(ColorRecord* record, int32_t width, int32_t height)
{
    // Quarter pixels must fit 16 bits: 1920 gives 7680, and widths up to 8191 pixels still fit.
    const auto w = int16_t(width * 4), h = int16_t(height * 4);
    std::vector<RasterEdge> edges(2);
    // Left side, linked to the right side, which ends the list. The link points into the vector's
    // own storage: returning the vector keeps that storage, but copying it would leave the copy
    // linked to the old one.
    edges[0] = {&edges[1], nullptr, record, nullptr, 0, 0, 0, 0, 0, h, true, EdgeRule::OneFill, 1};
    edges[1] = {nullptr, nullptr, record, nullptr, w, 0, w, 0, w, h, true, EdgeRule::OneFill, 1};
    return edges;
}

// `make` fills in the record once, before the clock starts, so the timing holds painting alone. It
// is handed the rasterizer too, because the gradient and bitmap makers take it.
void BenchFill(const char* what, const std::function<void(Rasterizer&, ColorRecord&)>& make, int32_t width = kSide,
               int32_t height = kSide)
{
    Target target{width, height};
    Rasterizer r;
    ColorRecord record;
    make(r, record);
    std::vector<RasterEdge> edges = WholeTarget(&record, width, height);
    const double seconds = BestSeconds([&] { Paint(r, target, edges.data(), &record); });
    // 1024 x 1024 pixels in 5 ms print as 209.7 Mpixel/s.
    std::printf("%-44s %8.2f ms  %7.1f Mpixel/s\n", what, seconds * 1e3, width * double(height) / seconds / 1e6);
    ReleaseRecord(record);
}

} // namespace

} // namespace kvx

using namespace kvx;

int main()
{
    {
        ColorRecord black;
        MakeSolid(black, nullptr, 1, 0xFF000000);
        Stroker stroker;
        bench::ResetPeakMemory();
        // Read straight after the reset, the peak is the memory in use now, so the difference
        // printed below is what stroking added.
        const uint64_t before = bench::PeakMemory();
        const double stroke = BestSeconds([&] { StrokePolyline(stroker, &black); });
        std::printf("%-44s %8.2f ms  (target < 500 ms), %zu edges, peak memory +%.1f MB\n",
                    "stroke a 100,000-segment polyline", stroke * 1e3, stroker.EdgeCount(),
                    double(bench::PeakMemory() - before) / 1e6);
        Target target;
        Rasterizer r;
        // Paints the edges left by the last stroking run, so the stroker has to stay alive and
        // unchanged here.
        const double paint = BestSeconds([&] { Paint(r, target, stroker.Edges(), &black); });
        std::printf("%-44s %8.2f ms  (target < 10 x stroking: %.1f x)\n", "paint its outline", paint * 1e3,
                    paint / stroke);
    }

    BenchFill("opaque solid fill", [](Rasterizer&, ColorRecord& rec) { MakeSolid(rec, nullptr, 1, 0xFF336699); });
    BenchFill("see-through solid fill", [](Rasterizer&, ColorRecord& rec) { MakeSolid(rec, nullptr, 1, 0x80334455); });
    BenchFill("radial gradient, focal", [](Rasterizer& r, ColorRecord& rec) {
        GradientStops stops;
        stops.count = 3;
        stops.ratio[1] = 128;
        stops.ratio[2] = 255;
        stops.colour[0] = 0xFF0000FF;
        stops.colour[1] = 0xFF00FF00;
        stops.colour[2] = 0xFFFF0000;
        // The matrix is 16.16 fixed point with its offset in twips: scale 1, centre at 10240 / 20
        // = 512 pixels, the middle of the target.
        MakeGradient(rec, &r, 1, kRadialGradient, {1 << 16, 0, 0, 1 << 16, 10240, 10240}, stops, SpreadMode::Reflect,
                     false, 128);
        SetUpFillTransform(rec, {}, {});
    });
    static std::vector<uint32_t> texels(64 * 64);
    // The multiplication scatters the colours so that neighbouring texels differ, and the OR keeps
    // each one opaque: texel 1 becomes 0xFF9E3779.
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000 | uint32_t(i * 2654435761u >> 8);
    static BitmapSource source{texels.data(), 5, 64, 64, 256};
    // Builds a maker for one fill code. The code is captured by value because the returned lambda
    // outlives this call; `source` is static and needs no capture.
    const auto rotated = [](uint8_t code) {
        return [code](Rasterizer& r, ColorRecord& rec) {
            // 0x16A09 is about 1.4142 in 16.16, twice the sine and cosine of 45 degrees: a 45
            // degree turn at double size.
            MakeBitmap(rec, &r, 1, code, &source, {0x16A09, 0x16A09, -0x16A09, 0x16A09, 0, 0});
            FixedCxform cx;
            cx.redMul = 128;
            cx.flags = 1;
            SetUpFillTransform(rec, {20 << 16, 0, 0, 20 << 16, 0, 0}, cx);
        };
    };
    BenchFill("repeating bitmap, rotated, colour transform", rotated(kRepeatingBitmap));
    BenchFill("the same at 1920 x 1080", rotated(kRepeatingBitmap), 1920, 1080);
    BenchFill("the same, not smoothed, at 1920 x 1080", rotated(kRepeatingBitmap | 2), 1920, 1080);
    // A decoded bitmap is marked opaque when all its pixels are.
    source.transparent = false;
    // Kept after the other bitmap rows, since they share `source` and the flag just cleared stays
    // cleared.
    BenchFill("the same, opaque bitmap, at 1920 x 1080", rotated(kRepeatingBitmap), 1920, 1080);

    {
        // 12 see-through squares stacked over most of the target, one submit.
        Target target;
        Rasterizer r;
        // Edges and chain links hold pointers to these records. A deque leaves existing elements
        // in place as it grows at the end, where a growing vector would move them.
        std::deque<ColorRecord> records;
        std::vector<RasterEdge> edges;
        edges.reserve(24);
        for (int i = 0; i < 12; ++i) {
            records.emplace_back();
            MakeSolid(records.back(), nullptr, uint32_t(i + 1), 0x40000000u | uint32_t(i * 20));
            if (i) records[size_t(i - 1)].chainNext = &records.back();
            // Each layer is inset 10 more pixels on both sides at full height: layer 11 runs from
            // 440 to 3656 quarter pixels, that is from pixel 110 to 914.
            const int16_t x0 = int16_t(i * 40), x1 = int16_t(kSide * 4 - i * 40);
            edges.push_back({nullptr, nullptr, &records.back(), nullptr, x0, 0, x0, 0, x0, kSide * 4, true,
                             EdgeRule::OneFill, 1});
            edges.push_back({nullptr, nullptr, &records.back(), nullptr, x1, 0, x1, 0, x1, kSide * 4, true,
                             EdgeRule::OneFill, 1});
        }
        // Linked once all 24 edges are in place, in the order they were added; the last keeps its
        // null and ends the list.
        for (size_t i = 0; i + 1 < edges.size(); ++i) edges[i].next = &edges[i + 1];
        const double seconds = BestSeconds([&] { Paint(r, target, edges.data(), &records.front()); });
        // The rate counts the target's area once, not once for each of the 12 layers, so it is not
        // directly comparable with the single fills above.
        std::printf("%-44s %8.2f ms  %7.1f Mpixel/s\n", "12 stacked see-through fills", seconds * 1e3,
                    kSide * double(kSide) / seconds / 1e6);
    }
    // Last: its big tables would leave the heap grown for the stroking.
    BenchOutlineGaps("close a zigzag outline's fills, edges in order", false);
    BenchOutlineGaps("the same, edges shuffled", true);
    return 0;
}
