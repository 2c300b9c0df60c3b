// An edge crossing the current sub-row, in the rasteriser's list of active
// edges (ascending x).
#pragma once

#include "model/render/raster_types.h"

#include <cstdint>

namespace kvx {

struct ActiveEdge {
    // What every sub-row's walk touches comes first, in one cache line.
    ActiveEdge* next = nullptr;
    ActiveEdge* previous = nullptr;
    // Quarter-pixel x on the current sub-row; the edge is active while y < endY.
    int32_t x = 0;
    int32_t endY = 0;
    bool straight = true;
    EdgeRule rule = EdgeRule::OneFill;
    int8_t direction = 1;
    ColorRecord* fill0 = nullptr;
    ColorRecord* fill1 = nullptr;
    // Positions 16.16. A line steps `slope` per sub-row; a curve steps by
    // forward differences (first dx, dy and second ddx, ddy, 8.24).
    int64_t positionX = 0;
    int64_t slope = 0;
    int64_t positionY = 0;
    int64_t dx = 0, dy = 0, ddx = 0, ddy = 0;
    int64_t remaining = 0;
};

// Starts the edge at sub-row y (y0 <= y < y1), stepped there at once when
// it starts above.
void StartActiveEdge(ActiveEdge& active, const RasterEdge& edge, int32_t y);
// Moves the edge to sub-row y (below its current one).
void StepActiveEdge(ActiveEdge& active, int32_t y);

} // namespace kvx
