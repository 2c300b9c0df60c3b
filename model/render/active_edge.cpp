#include "model/render/active_edge.h"

#include <algorithm>

namespace kvx {

namespace {

// Curves far outside the target overshoot; x stays where lists can hold it.
constexpr int64_t kFarX = int64_t(1) << 20;

int32_t RoundX(int64_t position)
{
    return int32_t(std::clamp<int64_t>((position + 0x8000) >> 16, -kFarX, kFarX));
}

void StepCurve(ActiveEdge& e, int32_t y)
{
    const int64_t target = int64_t(y) << 16;
    while (e.positionY < target && e.remaining >= 0) {
        e.positionY += e.dy >> 8;
        e.dy += e.ddy;
        e.positionX += e.dx >> 8;
        e.dx += e.ddx;
        --e.remaining;
    }
    e.x = RoundX(e.positionX);
}

} // namespace

void StartActiveEdge(ActiveEdge& a, const RasterEdge& e, int32_t y)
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
        a.x = RoundX(a.positionX);
        return;
    }
    const int64_t ax = 2 * (int64_t(e.cx) - e.x0), bx = int64_t(e.x1) - 2 * e.cx + e.x0;
    const int64_t ay = 2 * (int64_t(e.cy) - e.y0), by = int64_t(e.y0) - 2 * e.cy + e.y1;
    const int64_t steps = 2 * height;
    const int64_t t = 0x1000000 / steps;
    const int64_t t2 = (t * t) >> 24;
    a.dx = t * ax;
    a.dy = t * ay;
    a.ddx = 2 * bx * t2;
    a.ddy = 2 * by * t2;
    a.positionX = int64_t(e.x0) << 16;
    a.positionY = int64_t(e.y0) << 16;
    a.remaining = steps;
    a.x = e.x0;
    StepCurve(a, y);
}

void StepActiveEdge(ActiveEdge& a, int32_t y)
{
    if (a.straight) {
        a.positionX += a.slope;
        a.x = RoundX(a.positionX);
    } else {
        StepCurve(a, y);
    }
}

} // namespace kvx
