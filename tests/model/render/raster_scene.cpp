/*
 * Builds what a rasteriser test feeds in and reads back: a pixel buffer wrapped as a target, edges
 * in quarter pixels, record chains and an allocator with a budget. A test fills an EdgeList, then
 * passes Head and Chain as the two linked lists of one submit. Both link by raw pointer into the
 * caller's objects, so edges and records must stay put until painting is done.
 */
#include "model/render/raster_scene.h"

#include "swf/codec/png_encoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>

namespace kvx {

namespace test {

Canvas::Canvas(int32_t w, int32_t h, uint32_t background)
    : width(w), height(h), pixels(size_t(w) * size_t(h), background)
{
}

RasterTarget Canvas::Target()
{
    RasterTarget t;
    t.bitmap.width = width;
    t.bitmap.height = height;
    t.bitmap.bits = pixels.data();
    t.bitmap.rowBytes = width * 4;
    return t;
}

void DumpPng(const Canvas& canvas, const std::string& name)
{
    std::vector<uint8_t> rgba;
    rgba.reserve(canvas.pixels.size() * 4);
    for (uint32_t p : canvas.pixels) {
        const uint32_t a = p >> 24;
        // PNG stores straight alpha, so the premultiplying is undone: channel 64 at alpha 128
        // becomes 64 * 255 / 128 = 127. Alpha 0 would divide by zero.
        auto straight = [a](uint32_t c) { return uint8_t(a ? std::min<uint32_t>(255, c * 255 / a) : 0); };
        rgba.insert(rgba.end(), {straight(p >> 16 & 0xFF), straight(p >> 8 & 0xFF), straight(p & 0xFF), uint8_t(a)});
    }
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodeRgbaAsPng(png, rgba, uint32_t(canvas.width), uint32_t(canvas.height)));
    const std::filesystem::path folder = std::filesystem::path(KORVEX_ARTIFACTS) / "raster";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

RasterEdge MakeEdge(int x0, int y0, int x1, int y1, ColorRecord* fill0, ColorRecord* fill1, EdgeRule rule)
{
    RasterEdge e;
    e.direction = 1;
    // Edges are stored running down: (8, 4) to (8, 0) becomes (8, 0) to (8, 4) with direction -1.
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        e.direction = -1;
    }
    e.x0 = int16_t(x0);
    e.y0 = int16_t(y0);
    e.x1 = int16_t(x1);
    e.y1 = int16_t(y1);
    e.cx = int16_t((x0 + x1) / 2);
    e.cy = int16_t((y0 + y1) / 2);
    e.fill0 = fill0;
    e.fill1 = fill1;
    e.rule = rule;
    return e;
}

void EdgeList::Polygon(const std::vector<QuarterPoint>& points, ColorRecord* fill0, ColorRecord* fill1, EdgeRule rule)
{
    for (size_t i = 0; i < points.size(); ++i) {
        const QuarterPoint& a = points[i];
        const QuarterPoint& b = points[(i + 1) % points.size()];
        // Horizontal edges cross no sub-row and are left out, so a rectangle yields two edges.
        if (a.second != b.second) edges_.push_back(MakeEdge(a.first, a.second, b.first, b.second, fill0, fill1, rule));
    }
}

void EdgeList::Rectangle(int left, int top, int right, int bottom, ColorRecord* fill, EdgeRule rule)
{
    Polygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, fill, nullptr, rule);
}

RasterEdge* EdgeList::Head()
{
    // Links are rebuilt on each call, so edges added later need another call, and a list joined on
    // by hand is cut off again.
    for (size_t i = 0; i < edges_.size(); ++i) edges_[i].next = i + 1 < edges_.size() ? &edges_[i + 1] : nullptr;
    return edges_.empty() ? nullptr : &edges_.front();
}

ColorRecord* Chain(const std::vector<ColorRecord*>& records)
{
    for (size_t i = 0; i < records.size(); ++i) records[i]->chainNext = i + 1 < records.size() ? records[i + 1] : nullptr;
    return records.empty() ? nullptr : records.front();
}

void* FailingMemory::Allocate(size_t bytes) noexcept
{
    if (allowed_ <= 0) {
        ++refused_;
        return nullptr;
    }
    // The budget counts calls, not bytes, and a release gives nothing back.
    --allowed_;
    return ::operator new(bytes, std::nothrow);
}

void FailingMemory::Release(void* block) noexcept
{
    ::operator delete(block);
}

uint32_t Premultiplied(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    // For 0x80FF0000, 255 * 129 >> 8 is 128, giving 0x80800000.
    auto c = [a](uint32_t v) { return a == 255 ? v : v * (a + 1) >> 8; };
    return a << 24 | c(argb >> 16 & 0xFF) << 16 | c(argb >> 8 & 0xFF) << 8 | c(argb & 0xFF);
}

} // namespace test

} // namespace kvx
