/*
 * Sets up an edge at a sub-row and moves curves down from there. Lines get a constant slope;
 * curves are walked by forward differences until they reach the wanted sub-row.
 */
#include "model/render/active_edge.h"

namespace kvx {

void StepActiveCurve(ActiveEdge& e, ActiveCurve& c, int32_t y)
{
    const int64_t target = int64_t(y) << 16;
    // The step budget ends the loop even if the curve never reaches the target.
    while (c.positionY < target && c.remaining >= 0) {
        c.positionY += c.dy >> 8;
        c.dy += c.ddy;
        e.positionX += c.dx >> 8;
        c.dx += c.ddx;
        --c.remaining;
    }
    e.x = RoundActiveX(e.positionX);
}

void StartActiveEdge(ActiveEdge& a, ActiveCurve& c, const RasterEdge& e, int32_t y)
{
    a.endY = e.y1;
    a.straight = e.straight;
    a.fill0 = e.fill0;
    a.fill1 = e.fill1;
    a.direction = e.direction < 0 ? -1 : 1;
    a.rule = e.rule;
    const int64_t height = int64_t(e.y1) - e.y0;
    if (e.straight) {
        a.slope = (int64_t(e.x1 - e.x0) << 16) / height;
        a.positionX = (int64_t(e.x0) << 16) + a.slope * (y - e.y0);
        a.x = RoundActiveX(a.positionX);
        return;
    }
    const int64_t ax = 2 * (int64_t(e.cx) - e.x0), bx = int64_t(e.x1) - 2 * e.cx + e.x0;
    const int64_t ay = 2 * (int64_t(e.cy) - e.y0), by = int64_t(e.y0) - 2 * e.cy + e.y1;
    const int64_t steps = 2 * height;
    // One step as an 8.24 fraction of the curve: a height of 4 gives 8 steps, t = 0x200000 (1/8)
    // and t2 = 0x40000 (1/64).
    const int64_t t = 0x1000000 / steps;
    const int64_t t2 = (t * t) >> 24;
    c.dx = t * ax;
    c.dy = t * ay;
    c.ddx = 2 * bx * t2;
    c.ddy = 2 * by * t2;
    a.positionX = int64_t(e.x0) << 16;
    c.positionY = int64_t(e.y0) << 16;
    c.remaining = steps;
    a.x = e.x0;
    StepActiveCurve(a, c, y);
}

} // namespace kvx
