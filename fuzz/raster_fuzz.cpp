// Draws one scene read from the input: colour records of every kind set up
// through the shape's matrix, fill edges painted, then a stroke path
// outlined and painted, into a small target, with the memory running out
// where the input says.
#include "raster_input.h"

#include "model/render/color_record.h"
#include "model/render/rasterizer.h"
#include "model/render/stroker.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <new>

namespace kvx {

namespace {

// A failed check traps, so the fuzzer reports the input as a crash.
void Check(bool condition)
{
    if (!condition) __builtin_trap();
}

// Hands out a set number of blocks, then null. Release gives nothing back to the count: with 3
// allowed, the fourth request fails even if the first three blocks were freed.
class LimitedMemory final : public RasterMemory {
public:
    explicit LimitedMemory(int allowed) : allowed_(allowed) {}
    void* Allocate(size_t bytes) noexcept override
    {
        if (allowed_ == 0) return nullptr;
        if (allowed_ > 0) --allowed_;
        return ::operator new(bytes, std::nothrow);
    }
    void Release(void* block) noexcept override { ::operator delete(block); }

private:
    // Blocks still to be given; a negative count is never lowered and means no limit.
    int allowed_;
};

FixedMatrix Matrix(const fuzz::MatrixInput& m)
{
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

// Takes (mul, add) pairs for alpha, red, green and blue. A multiplier of 256 leaves a channel as
// it is; any other sets flag bit 0, and an addition other than 0 sets bit 1.
FixedCxform Cxform(const int16_t (&v)[8])
{
    FixedCxform c;
    c.alphaMul = v[0];
    c.alphaAdd = v[1];
    c.redMul = v[2];
    c.redAdd = v[3];
    c.greenMul = v[4];
    c.greenAdd = v[5];
    c.blueMul = v[6];
    c.blueAdd = v[7];
    if (c.alphaMul != 256 || c.redMul != 256 || c.greenMul != 256 || c.blueMul != 256) c.flags |= 1;
    if (c.alphaAdd || c.redAdd || c.greenAdd || c.blueAdd) c.flags |= 2;
    return c;
}

// Using alpha + 1 lets a shift do the division and keeps each channel at or below alpha:
// 0x800000FF has blue 255 * 129 >> 8 = 128 and becomes 0x80000080.
uint32_t Premultiplied(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    auto c = [a](uint32_t v) { return v * (a + 1) >> 8; };
    return a == 255 ? argb : a << 24 | c(argb >> 16 & 0xFF) << 16 | c(argb >> 8 & 0xFF) << 8 | c(argb & 0xFF);
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvx::RecordReader in(data, size);
    const fuzz::SceneInput scene = fuzz::ReadScene(in);

    // ReadScene keeps both fields within 0 to 63, so the target has 1 to 64 pixels a side and is
    // never empty.
    const int32_t width = scene.width + 1, height = scene.height + 1;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFF808080);
    RasterTarget target;
    target.bitmap = {32, width, height, pixels.data(), width * 4};
    target.bottomUp = scene.flags & 1;

    // One budget serves the rasterizer and the stroker, so blocks taken for the fills are missing
    // for the stroke. Declared before both, it is destroyed after them.
    LimitedMemory memory(scene.allocations == 0xFF ? -1 : scene.allocations);
    Rasterizer rasterizer(memory);
    rasterizer.Attach(target, {scene.clip[0], scene.clip[1], scene.clip[2], scene.clip[3]});
    rasterizer.SetReadDestination(!(scene.flags & 2));
    const FixedMatrix shape = Matrix(scene.shape);

    // Deques, because the chain, the edges and the bitmap records keep addresses of elements,
    // which growing a deque at its end leaves in place.
    std::deque<BitmapSource> sources;
    std::deque<ColorRecord> records;
    ColorRecord* chain = nullptr;
    for (const fuzz::RecordInput& r : scene.records) {
        records.emplace_back();
        ColorRecord& record = records.back();
        const uint32_t order = uint32_t(records.size());
        if (r.kind == 1) {
            GradientStops stops;
            for (const auto& [ratio, rgba] : r.stops) {
                // The input can bring 255 stops; those beyond the array are dropped.
                if (stops.count == kMaxGradientStops) break;
                stops.ratio[stops.count] = ratio;
                stops.colour[stops.count++] = rgba;
            }
            MakeGradient(record, &rasterizer, order, r.code, Matrix(r.matrix), stops, SpreadMode(r.spread),
                         r.linearRgb & 1, r.focal);
        } else if (r.kind == 2) {
            sources.push_back({r.pixels.empty() ? nullptr : r.pixels.data(), 5, r.width, r.height, r.width * 4});
            MakeBitmap(record, &rasterizer, order, uint8_t(0x40 | (r.code & 3)), &sources.back(), Matrix(r.matrix));
        } else {
            MakeSolid(record, &rasterizer, order, Premultiplied(r.colour));
        }
        SetUpFillTransform(record, shape, Cxform(r.cxform));
        // Each record becomes the new head, so three records are chained 3, 2, 1.
        record.chainNext = chain;
        chain = &record;
    }
    // Index 1 is the first record; 0 or an index above the count gives null.
    auto recordAt = [&](uint8_t index) { return index && index <= records.size() ? &records[index - 1] : nullptr; };

    // Sized before the loop, so the next pointers taken in it stay valid.
    std::vector<RasterEdge> edges(scene.edges.size());
    for (size_t i = 0; i < edges.size(); ++i) {
        const fuzz::EdgeInput& in = scene.edges[i];
        RasterEdge& e = edges[i];
        e = {nullptr, nullptr, recordAt(in.fill0), recordAt(in.fill1), in.x0, in.y0, in.cx, in.cy, in.x1, in.y1,
             !(in.bits & 1), EdgeRule((in.bits >> 1) % 3), int8_t(in.bits & 8 ? -1 : 1)};
        e.next = i + 1 < edges.size() ? &edges[i + 1] : nullptr;
    }
    rasterizer.ResetEdges();
    rasterizer.Submit(edges.empty() ? nullptr : edges.data(), chain);
    rasterizer.Paint();

    Stroker stroker(memory);
    stroker.SetQuarterPixelMode(scene.flags & 4);
    ColorRecord* line = recordAt(scene.strokeRecord);
    stroker.BeginPath(Stroker::StrokeWidth(shape, scene.strokeWidth), line);
    for (const fuzz::SegmentInput& g : scene.segments)
        stroker.AddSegment({{g.start[0], g.start[1]}, {g.control[0], g.control[1]}, {g.end[0], g.end[1]}, (g.straight & 1) != 0});
    stroker.EndPath();
    // Each stroke edge must run downwards under the winding rule; a flat one, with y0 equal to y1,
    // traps too.
    for (const RasterEdge* e = stroker.Edges(); e; e = e->next) Check(e->y0 < e->y1 && e->rule == EdgeRule::Winding);
    rasterizer.ResetEdges();
    // No chain here: the stroke's record was already in the one given to the first Submit.
    rasterizer.Submit(stroker.Edges(), nullptr);
    rasterizer.Paint();

    // Releasing comes first: only then must each source's use count be back at 0, even when
    // allocations failed.
    for (ColorRecord& record : records) ReleaseRecord(record);
    for (const BitmapSource& source : sources) Check(source.useCount == 0);
    return 0;
}
