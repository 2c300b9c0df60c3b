// An edge crossing the current sub-row, in the rasteriser's table of active
// edges.
#pragma once

#include "model/render/raster_types.h"

#include <cstdint>

namespace kvx {

// A curve's stepping state, kept apart from its edge so that the edges
// each sub-row copies stay small. Positions 16.16; forward differences
// (first dx, dy and second ddx, ddy) 8.24.
struct ActiveCurve {
    int64_t positionY = 0;
    int64_t dx = 0, dy = 0, ddx = 0, ddy = 0;
    int64_t remaining = 0;
};

struct ActiveEdge {
    // 16.16; a line steps `slope` per sub-row, a curve by its ActiveCurve.
    int64_t positionX = 0;
    int64_t slope = 0;
    ColorRecord* fill0 = nullptr;
    ColorRecord* fill1 = nullptr;
    // Quarter-pixel x on the current sub-row; the edge is active while y < endY.
    int32_t x = 0;
    int32_t endY = 0;
    // A curve's place in the rasteriser's table of curves.
    uint32_t curve = 0;
    bool straight = true;
    EdgeRule rule = EdgeRule::OneFill;
    int8_t direction = 1;
};

// Starts the edge at sub-row y (y0 <= y < y1), stepped there at once when
// it starts above; a curve keeps its state in `curve`.
void StartActiveEdge(ActiveEdge& active, ActiveCurve& curve, const RasterEdge& edge, int32_t y);
// Moves a curve to sub-row y (below its current one).
void StepActiveCurve(ActiveEdge& active, ActiveCurve& curve, int32_t y);

// Curves far outside the target overshoot; x stays where lists can hold it.
inline constexpr int64_t kFarX = int64_t(1) << 20;

inline int32_t RoundActiveX(int64_t position)
{
    const int64_t x = (position + 0x8000) >> 16;
    return int32_t(x < -kFarX ? -kFarX : x > kFarX ? kFarX : x);
}

// Moves the edge to sub-row y (below its current one); lines step in place,
// as every sub-row steps every active edge.
inline void StepActiveEdge(ActiveEdge& active, ActiveCurve* curves, int32_t y)
{
    if (!active.straight) return StepActiveCurve(active, curves[active.curve], y);
    active.positionX += active.slope;
    active.x = RoundActiveX(active.positionX);
}

} // namespace kvx
