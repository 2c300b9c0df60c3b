// Small scenes for the rasteriser tests: a canvas, edges built from
// polygons in quarter pixels, and a memory that runs out on purpose.
#pragma once

#include "model/render/color_record.h"
#include "model/render/raster_memory.h"
#include "model/render/raster_types.h"

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace kvx {

namespace test {

// A top-down 32-bit picture, every pixel starting as `background`.
struct Canvas {
    Canvas(int32_t width, int32_t height, uint32_t background);
    RasterTarget Target();
    uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * uint32_t(width) + uint32_t(x)]; }
    int32_t width;
    int32_t height;
    std::vector<uint32_t> pixels;
};

// Writes the canvas as <artifacts>/raster/<name>.png for a look by eye.
void DumpPng(const Canvas& canvas, const std::string& name);

using QuarterPoint = std::pair<int, int>;

// Edges that live as long as the list; Head() links them.
class EdgeList {
public:
    // The closed polygon's edges, each bounding `fill0` (and `fill1`).
    void Polygon(const std::vector<QuarterPoint>& points, ColorRecord* fill0, ColorRecord* fill1 = nullptr,
                 EdgeRule rule = EdgeRule::OneFill);
    // Pixel-aligned rectangle [left, right) x [top, bottom) in quarter pixels.
    void Rectangle(int left, int top, int right, int bottom, ColorRecord* fill, EdgeRule rule = EdgeRule::OneFill);
    void Add(const RasterEdge& edge) { edges_.push_back(edge); }
    RasterEdge* Head();
    size_t Size() const { return edges_.size(); }

private:
    std::deque<RasterEdge> edges_;
};

// One edge from (x0, y0) to (x1, y1) in either direction, its points put in
// y order with the direction of the swap.
RasterEdge MakeEdge(int x0, int y0, int x1, int y1, ColorRecord* fill0, ColorRecord* fill1 = nullptr,
                    EdgeRule rule = EdgeRule::OneFill);

// Links records into a submit chain, in order.
ColorRecord* Chain(const std::vector<ColorRecord*>& records);

// Gives `allowed` allocations, then none.
class FailingMemory final : public RasterMemory {
public:
    explicit FailingMemory(int allowed) : allowed_(allowed) {}
    void* Allocate(size_t bytes) noexcept override;
    void Release(void* block) noexcept override;
    int Refused() const { return refused_; }

private:
    int allowed_;
    int refused_ = 0;
};

// 0xAARRGGBB with the colour channels multiplied by alpha, as solid records take it.
uint32_t Premultiplied(uint32_t argb);

} // namespace test

} // namespace kvx
