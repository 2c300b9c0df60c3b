// What a caller hands the rasteriser: the target pixels and the edges.
#pragma once

#include <cstdint>

namespace kvx {

struct ColorRecord;

// A caller-owned 32-bit target: pixels 0xAARRGGBB (blue byte first in
// memory), premultiplied.
struct RasterBitmap {
    int32_t depth = 32;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t* bits = nullptr;
    // Bytes from one memory row to the next (4 x width or more).
    int32_t rowBytes = 0;
};

// A target bound for painting. Bottom-up: picture row y is memory row
// height - 1 - y, as Windows bitmaps keep their rows.
struct RasterTarget {
    RasterBitmap bitmap;
    bool bottomUp = false;
};

// Pixels [left, right) x [top, bottom).
struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

enum class EdgeRule : uint8_t {
    EvenOdd = 0,   // toggles fill 0 and fill 1
    OneFill = 1,   // toggles fill 0 only
    Winding = 2,   // non-zero winding of fill 0 with the edge's direction
};

// One straight or quadratic edge in quarter pixels, y0 < y1; edges with
// y0 >= y1 are not drawn. Caller-owned; the rasteriser links them into its
// start-row buckets through `bucketNext` while it holds them.
struct RasterEdge {
    RasterEdge* next = nullptr;
    RasterEdge* bucketNext = nullptr;
    ColorRecord* fill0 = nullptr;
    ColorRecord* fill1 = nullptr;
    int16_t x0 = 0, y0 = 0, cx = 0, cy = 0, x1 = 0, y1 = 0;
    bool straight = true;
    EdgeRule rule = EdgeRule::OneFill;
    int8_t direction = 1;
};

} // namespace kvx
