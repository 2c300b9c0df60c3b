// raster_seeds OUTDIR: writes fuzz_raster seeds: solid fills stacked and
// see-through, a linear and a focal gradient, repeating and clipped bitmaps
// with a colour transform, and stroke paths open and closed.
#include "raster_input.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace kvx {

namespace {

using fuzz::EdgeInput;
using fuzz::RecordInput;
using fuzz::SceneInput;
using fuzz::SegmentInput;

// Quarter pixels: the two sides of a box between x0 and x1, rows y0 to y1.
void Box(SceneInput& s, int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t fill)
{
    // Both sides run downwards, with the control point on the start since bit 0 marks them
    // straight. The 8 on the right side gives it direction -1 against the left side's 1. Top and
    // bottom need no edges.
    s.edges.push_back({x0, y0, x0, y0, x0, y1, 2, fill, 0});
    s.edges.push_back({x1, y0, x1, y0, x1, y1, 2 | 8, fill, 0});
}

// Stored as size minus 1, this is a 48 x 32 target, or 192 x 128 quarter pixels, which the boxes
// below stay inside. Memory stays unlimited by default.
SceneInput Base()
{
    SceneInput s;
    s.width = 47;
    s.height = 31;
    s.flags = 4;
    return s;
}

RecordInput Solid(uint32_t argb)
{
    RecordInput r;
    r.colour = argb;
    return r;
}

RecordInput Gradient(uint8_t code, int16_t focal, uint8_t spread)
{
    RecordInput r;
    r.kind = 1;
    r.code = code;
    // In 16.16 fixed point 1 << 13 is 0.125 and 1 << 11 is 0.03125, so the gradient is scaled and
    // slightly skewed.
    r.matrix = {1 << 13, 0, 1 << 11, 1 << 13, 480, 320};
    r.spread = spread;
    r.focal = focal;
    r.stops = {{0, 0xFF0000FF}, {128, 0x8000FF00}, {255, 0xFFFF0000}};
    return r;
}

RecordInput Bitmap(uint8_t code)
{
    RecordInput r;
    r.kind = 2;
    r.code = code;
    r.width = 3;
    r.height = 2;
    // Six values for 3 x 2 pixels, from opaque to fully transparent; the number must follow width
    // and height.
    r.pixels = {0xFFFF0000, 0x80008000, 0x00000000, 0xFF0000FF, 0x40FFFFFF, 0xFF123456};
    r.matrix = {60 << 16, 0, 0, 60 << 16, 100, 100};
    r.cxform[1] = -40;  // alpha addition
    r.cxform[2] = 200;  // red multiplier
    return r;
}

bool Save(const std::filesystem::path& folder, const std::string& name, const SceneInput& scene)
{
    const std::vector<uint8_t> bytes = fuzz::WriteScene(scene);
    std::ofstream file(folder / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Output is buffered, so a full disk may show only at the flush; a failed open or write leaves
    // the stream failed and is caught here too.
    if (file.flush()) return true;
    std::fprintf(stderr, "raster_seeds: cannot write %s\n", (folder / name).c_str());
    return false;
}

} // namespace

} // namespace kvx

using namespace kvx;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: raster_seeds OUTDIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    SceneInput solids = Base();
    solids.records = {Solid(0xFFFF0000), Solid(0x800000FF), Solid(0x4000FF00)};
    Box(solids, 4, 4, 100, 60, 1);
    Box(solids, 40, 20, 150, 110, 2);
    Box(solids, 70, 2, 90, 120, 3);
    // The one curved edge, with a record on each side: 2 as fill0 and 3 as fill1.
    solids.edges.push_back({10, 70, 160, 80, 20, 125, 1, 2, 3});

    SceneInput gradients = Base();
    // Each gradient takes a different spread value, and the focal points lie on both sides of 0.
    gradients.records = {Gradient(0x10, 0, 1), Gradient(0x12, 200, 2), Gradient(0x12, -256, 0)};
    Box(gradients, 0, 0, 190, 127, 1);
    Box(gradients, 20, 10, 120, 100, 2);
    Box(gradients, 100, 40, 180, 120, 3);

    SceneInput bitmaps = Base();
    // The target keeps the low two bits and adds 0x40, so these become 0x40, 0x41 and 0x43.
    bitmaps.records = {Bitmap(0), Bitmap(1), Bitmap(3)};
    Box(bitmaps, 0, 0, 90, 127, 1);
    Box(bitmaps, 90, 0, 190, 60, 2);
    Box(bitmaps, 90, 60, 190, 127, 3);

    SceneInput strokes = Base();
    strokes.records = {Solid(0xC0000000)};
    strokes.strokeWidth = 12;
    strokes.strokeRecord = 1;
    // Five points make four lines, and the last point repeats the first to close the outline.
    const int32_t zig[][2] = {{10, 10}, {60, 100}, {110, 20}, {170, 110}, {10, 10}};
    for (int i = 0; i + 1 < 5; ++i)
        strokes.segments.push_back({{zig[i][0], zig[i][1]}, {0, 0}, {zig[i + 1][0], zig[i + 1][1]}, 1});
    // Leaves the closing point again on a curve that ends elsewhere, all within the same path.
    strokes.segments.push_back({{10, 10}, {150, -40}, {180, 120}, 0});

    // Copied once solids is complete, curve included. The flags replace those of Base, so
    // quarter-pixel strokes are off, and the fourth block asked for is refused.
    SceneInput scarce = solids;
    scarce.allocations = 3;
    scarce.flags = 1 | 2;

    // The first failed save stops the rest, and the exit code is then 1.
    const bool ok = Save(folder, "solids", solids) && Save(folder, "gradients", gradients) &&
                    Save(folder, "bitmaps", bitmaps) && Save(folder, "strokes", strokes) &&
                    Save(folder, "scarce-memory", scarce);
    return ok ? 0 : 1;
}
