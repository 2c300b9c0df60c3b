// Curve fitting and guide paths on hostile numbers: fitting paths with
// coordinates of 10^6 and of the int32 ends, and zigzags whose every fit
// fails at the end (the fitting then splits off one point at a time, so its
// time grows with the square of the count); nearest points and splits on
// such paths; flattening with coordinates that are not finite or very far
// apart, whose halving stops 18 deep. Target: each under 100 ms, the
// 10,000-point zigzag aside, which shows how that worst case grows.
//
//   build/release/bench/bench_geometry
#include "model/geometry/edge_list.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

namespace kvx {

namespace {

using Clock = std::chrono::steady_clock;

void Time(const char* what, const std::function<size_t()>& run)
{
    double best = 1e30;
    size_t size = 0;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        size = run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::printf("%-58s %9zu nodes/points in %8.3f ms (target < 100 ms)\n", what, size, best * 1e3);
}

std::vector<IntPoint> Zigzag(int count, int32_t step, int32_t amplitude)
{
    std::vector<IntPoint> points;
    for (int i = 0; i < count; ++i) points.push_back({i * step, (i % 2 ? 1 : -1) * amplitude * (i + 1) / count});
    return points;
}

size_t Fit(const std::vector<IntPoint>& points)
{
    CEdgeList path;
    CEdgeList::FitPoints(points, path, 6400);
    return size_t(path.Count());
}

} // namespace

} // namespace kvx

using namespace kvx;

int main()
{
    const int32_t big = std::numeric_limits<int32_t>::max();
    std::vector<IntPoint> circle;
    for (int i = 0; i < 600; ++i)
        circle.push_back({int32_t(1e6 * std::cos(i * 0.0105)), int32_t(1e6 * std::sin(i * 0.0105))});
    const std::vector<IntPoint> extremes = {{-big, -big}, {big, big}, {-big, big}, {big, -big}, {0, 0}};

    Time("fit 600 points on a circle of radius 10^6", [&] { return Fit(circle); });
    Time("fit points at the int32 ends", [&] { return Fit(extremes); });
    Time("fit a 1,000-point zigzag of amplitude 10^6", [&] { return Fit(Zigzag(1000, 1000, 1000000)); });
    Time("fit a 10,000-point zigzag of amplitude 10^6", [&] { return Fit(Zigzag(10000, 100, 1000000)); });

    CEdgeList path;
    CEdgeList::FitPoints(circle, path, 6400);
    Time("nearest point and split on that circle, 600 times", [&] {
        for (const IntPoint& p : circle) {
            CEdgeList::Node start;
            IntPoint nearest;
            path.FindNearestPoint({p.x / 2, p.y / 2}, start, nearest);
            path.SplitSegmentAt(start, nearest);
        }
        return size_t(path.Count());
    });

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Time("flatten a segment across the int32 range", [&] {
        CPointArray points;
        FlattenQuadSegment(QuadSegment{-big, -big, big, big, -big, big}, points);
        return points.Count();
    });
    Time("flatten segments with NaN and infinite points", [&] {
        CPointArray points;
        for (int i = 0; i < 1000; ++i) {
            FlattenQuadSegment({0, 0}, {nan, 1}, {100, 0}, points);
            FlattenQuadSegment({inf, 0}, {1, -inf}, {0, 0}, points);
        }
        return points.Count();
    });
    Time("flatten a segment with its control point at 1e300", [&] {
        CPointArray points;
        FlattenQuadSegment({0, 0}, {1e300, 1e300}, {1, 0}, points);
        return points.Count();
    });
    Time("turn angles of NaN, infinite and 10^6 points, 10^5 times", [&] {
        float sum = 0;
        for (int i = 0; i < 100000; ++i)
            sum += AngleBetween({nan, 0}, {1e6, -1e6}, {inf, double(i)}) + AngleBetween({0, 0}, {1e6, 1}, {double(i), 1e6});
        return size_t(std::isnan(sum));
    });
    return 0;
}
