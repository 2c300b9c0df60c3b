// The eraser on a shape's edges: lines are cut where they enter and leave
// the cover, and fills lose the covered area, bitten out along the cover's
// outline.
#include "modify/shapeedit/eraser_outline.h"
#include "modify/shapeedit/path_math.h"

#include <algorithm>
#include <cmath>

namespace {

// A cut is placed this near the cover's border (twips), by halving.
constexpr double kCutPrecision = 1.0 / 64;
constexpr int kMaxCutSteps = 60;
constexpr int kMaxSamples = 4096;

// The stroke's steps (a single point as a step onto itself).
using StrokeSteps = std::vector<std::pair<DoublePoint, DoublePoint>>;

bool StepsCover(const StrokeSteps& steps, double radius, DoublePoint p)
{
    for (const auto& [a, b] : steps)
        if (SegmentDistance(p, a, b) <= radius) return true;
    return false;
}

// The steps of the stroke that can reach the edge: the others are never
// asked, which keeps a long stroke over a large shape quick.
StrokeSteps StepsNear(const PathEdge& edge, const EraserStroke& stroke)
{
    const auto [lowX, highX] = std::minmax({double(edge.from.x), double(edge.to.x), double(edge.curved ? edge.control.x : edge.to.x)});
    const auto [lowY, highY] = std::minmax({double(edge.from.y), double(edge.to.y), double(edge.curved ? edge.control.y : edge.to.y)});
    StrokeSteps near;
    const size_t count = stroke.points.size() == 1 ? 1 : stroke.points.size() - 1;
    for (size_t i = 0; i < count; ++i) {
        const DoublePoint a = V(stroke.points[i]), b = V(stroke.points[std::min(i + 1, stroke.points.size() - 1)]);
        if (std::max(a.x, b.x) + stroke.radius < lowX || std::min(a.x, b.x) - stroke.radius > highX ||
            std::max(a.y, b.y) + stroke.radius < lowY || std::min(a.y, b.y) - stroke.radius > highY)
            continue;
        near.emplace_back(a, b);
    }
    return near;
}

// The edge's parts outside the cover go to `out`; for an edge with a fill,
// the points where it was cut go to `cuts`. True when a part was covered.
bool CutByCover(const PathEdge& edge, const EraserStroke& stroke, std::vector<PathEdge>& out, std::vector<TwipPoint2>& cuts)
{
    const StrokeSteps near = StepsNear(edge, stroke);
    if (near.empty()) {
        out.push_back(edge);
        return false;
    }
    // Sampled an eighth of the radius apart: a graze that no sample sees is
    // less than a 500th of the radius deep.
    const double length = EdgeLength(edge), spacing = std::max(stroke.radius / 8, 1.0);
    const int samples = std::clamp(int(std::ceil(length / spacing)), 8, kMaxSamples);
    const auto covered = [&](double t) { return StepsCover(near, stroke.radius, PointAt(edge, t)); };
    std::vector<double> marks{0.0};
    bool previous = covered(0);
    for (int i = 1; i <= samples; ++i) {
        const double t = double(i) / samples;
        const bool now = covered(t);
        if (now == previous) continue;
        double low = double(i - 1) / samples, high = t;
        for (int step = 0; step < kMaxCutSteps && (high - low) * length > kCutPrecision; ++step) {
            const double middle = (low + high) / 2;
            (covered(middle) == previous ? low : high) = middle;
        }
        marks.push_back((low + high) / 2);
        previous = now;
    }
    marks.push_back(1.0);
    bool erased = false;
    const bool filled = edge.fill0 != edge.fill1;
    for (size_t i = 0; i + 1 < marks.size(); ++i) {
        const PathEdge part = SubEdge(edge, marks[i], marks[i + 1]);
        if (covered((marks[i] + marks[i + 1]) / 2)) {
            erased = true;
            if (filled && i > 0) cuts.push_back(part.from);
            if (filled && i + 2 < marks.size()) cuts.push_back(part.to);
        } else if (!Same(part.from, part.to)) {
            out.push_back(part);
        }
    }
    return erased;
}

} // namespace

bool EraseEdges(std::vector<PathEdge>& edges, const EraserStroke& stroke)
{
    if (stroke.points.empty() || !(stroke.radius > 0) || !std::isfinite(stroke.radius)) return false;
    const EraserOutline outline(stroke);
    std::vector<PathEdge> out;
    bool erased = false;
    // Style groups are layers: each keeps its edges together, its bites after them.
    for (size_t i = 0; i < edges.size();) {
        size_t end = i + 1;
        while (end < edges.size() && edges[end].styleGroup == edges[i].styleGroup) ++end;
        const std::vector<PathEdge> group(edges.begin() + std::ptrdiff_t(i), edges.begin() + std::ptrdiff_t(end));
        std::vector<TwipPoint2> cuts;
        for (const PathEdge& edge : group) erased |= CutByCover(edge, stroke, out, cuts);
        const std::vector<PathEdge> bites = outline.EdgesInFills(group, cuts, group.front().styleGroup);
        erased |= !bites.empty();
        out.insert(out.end(), bites.begin(), bites.end());
        i = end;
    }
    if (erased) edges = std::move(out);
    return erased;
}
