// The eraser on a shape's edges: lines are cut where they enter and leave
// the cover, and fills lose the covered area, bitten out along the cover's
// outline.
#include "modify/shapeedit/eraser_outline.h"
#include "modify/shapeedit/path_math.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace kvx {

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

// The parameters between which the edge can come near the steps: the
// edge in pieces, each tried against the steps' extent.
std::pair<double, double> NearRange(const PathEdge& edge, const StrokeSteps& steps, double radius)
{
    constexpr int kPieces = 64;
    double lowX = INFINITY, lowY = INFINITY, highX = -INFINITY, highY = -INFINITY;
    for (const auto& [a, b] : steps) {
        lowX = std::min({lowX, a.x, b.x}), lowY = std::min({lowY, a.y, b.y});
        highX = std::max({highX, a.x, b.x}), highY = std::max({highY, a.y, b.y});
    }
    double first = 1, last = 0;
    for (int i = 0; i < kPieces; ++i) {
        const double t0 = double(i) / kPieces, t1 = double(i + 1) / kPieces;
        // A quadratic's piece lies within its chord's box grown by its middle's distance from the chord.
        const DoublePoint a = PointAt(edge, t0), b = PointAt(edge, t1), m = PointAt(edge, (t0 + t1) / 2);
        const double bend = Distance(m, Lerp(a, b, 0.5)) + 1 + radius;
        if (std::max(a.x, b.x) + bend < lowX || std::min(a.x, b.x) - bend > highX || std::max(a.y, b.y) + bend < lowY ||
            std::min(a.y, b.y) - bend > highY)
            continue;
        first = std::min(first, t0), last = std::max(last, t1);
    }
    return first < last ? std::pair{first, last} : std::pair{0.0, 0.0};
}

struct EdgePart {
    PathEdge edge;
    bool covered = false;
};

// The edge in parts, covered or not; for an edge with a fill, the points
// where it was cut go to `cuts`.
void CutByCover(const PathEdge& edge, const EraserStroke& stroke, std::vector<EdgePart>& parts, std::vector<TwipPoint2>& cuts)
{
    const StrokeSteps near = StepsNear(edge, stroke);
    if (near.empty()) {
        parts.push_back({edge, false});
        return;
    }
    // Only the part of the edge near the stroke is sampled, an eighth of
    // the radius apart: a graze that no sample sees is less than a 500th
    // of the radius deep.
    const auto [first, last] = NearRange(edge, near, stroke.radius);
    const double length = EdgeLength(edge), spacing = std::max(stroke.radius / 8, 1.0);
    const int samples = std::clamp(int(std::ceil(length * (last - first) / spacing)), 8, kMaxSamples);
    const auto covered = [&](double t) { return StepsCover(near, stroke.radius, PointAt(edge, t)); };
    std::vector<double> marks{0.0};
    bool previous = covered(0);
    double before = 0;
    for (int i = 0; i <= samples + 1; ++i) {
        const double t = i > samples ? 1.0 : first + (last - first) * i / samples;
        const bool now = covered(t);
        if (now != previous) {
            double low = before, high = t;
            for (int step = 0; step < kMaxCutSteps && (high - low) * length > kCutPrecision; ++step) {
                const double middle = (low + high) / 2;
                (covered(middle) == previous ? low : high) = middle;
            }
            marks.push_back((low + high) / 2);
            previous = now;
        }
        before = t;
    }
    marks.push_back(1.0);
    const bool filled = edge.fill0 != edge.fill1;
    for (size_t i = 0; i + 1 < marks.size(); ++i) {
        const EdgePart part{SubEdge(edge, marks[i], marks[i + 1]), covered((marks[i] + marks[i + 1]) / 2)};
        if (part.covered && filled && i > 0) cuts.push_back(part.edge.from);
        if (part.covered && filled && i + 2 < marks.size()) cuts.push_back(part.edge.to);
        if (part.covered || !Same(part.edge.from, part.edge.to)) parts.push_back(part);
    }
}

// One run of joined edges cut by the cover; its kept parts go to `out`.
// A closed run that was cut starts after a cut, so its outline keeps its
// joins where nothing was erased. True when a part was covered.
bool EraseRun(std::span<const PathEdge> run, const EraserStroke& stroke, std::vector<PathEdge>& out,
              std::vector<TwipPoint2>& cuts)
{
    std::vector<EdgePart> parts;
    for (const PathEdge& edge : run) CutByCover(edge, stroke, parts, cuts);
    const auto coveredAt = std::find_if(parts.begin(), parts.end(), [](const EdgePart& p) { return p.covered; });
    if (coveredAt == parts.end()) {
        out.insert(out.end(), run.begin(), run.end());
        return false;
    }
    if (Same(run.front().from, run.back().to)) {
        const auto keptAfter = std::find_if(coveredAt, parts.end(), [](const EdgePart& p) { return !p.covered; });
        if (keptAfter != parts.end()) std::rotate(parts.begin(), keptAfter, parts.end());
    }
    for (const EdgePart& part : parts)
        if (!part.covered) out.push_back(part.edge);
    return true;
}

} // namespace

bool StrokeReaches(const EraserStroke& stroke, DoublePoint low, DoublePoint high)
{
    if (stroke.points.empty()) return false;
    DoublePoint lowStroke = V(stroke.points.front()), highStroke = lowStroke;
    for (TwipPoint2 p : stroke.points) {
        lowStroke = {std::min(lowStroke.x, double(p.x)), std::min(lowStroke.y, double(p.y))};
        highStroke = {std::max(highStroke.x, double(p.x)), std::max(highStroke.y, double(p.y))};
    }
    const double r = stroke.radius;
    return !(low.x - r > highStroke.x || high.x + r < lowStroke.x || low.y - r > highStroke.y || high.y + r < lowStroke.y);
}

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
        const std::span<const PathEdge> group(edges.data() + i, end - i);
        std::vector<TwipPoint2> cuts;
        for (size_t first = 0; first < group.size();) {
            size_t last = first + 1;
            while (last < group.size() && Same(group[last].from, group[last - 1].to)) ++last;
            const std::span<const PathEdge> run = group.subspan(first, last - first);
            erased |= EraseRun(run, stroke, out, cuts);
            first = last;
        }
        // The outline lies near the stroke and a fill within its edges' box:
        // a group whose box the cover cannot reach gets no bites.
        DoublePoint low = V(group.front().from), high = low;
        for (const PathEdge& edge : group)
            for (TwipPoint2 p : {edge.from, edge.to, edge.curved ? edge.control : edge.to}) {
                low = {std::min(low.x, double(p.x)), std::min(low.y, double(p.y))};
                high = {std::max(high.x, double(p.x)), std::max(high.y, double(p.y))};
            }
        const std::vector<PathEdge> bites =
            StrokeReaches(stroke, low, high) ? outline.EdgesInFills(group, cuts, group.front().styleGroup)
                                             : std::vector<PathEdge>{};
        erased |= !bites.empty();
        out.insert(out.end(), bites.begin(), bites.end());
        i = end;
    }
    if (erased) edges = std::move(out);
    return erased;
}

} // namespace kvx
