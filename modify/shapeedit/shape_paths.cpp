#include "modify/shapeedit/shape_paths.h"

#include "model/shape/shape.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <limits>
#include <optional>

namespace {

// Bisection steps when cutting an edge at the eraser's border: 1/1024.
constexpr int kCutSteps = 10;
constexpr int kMaxSamples = 256;

struct PathVec {
    double x = 0;
    double y = 0;
};

PathVec V(TwipPoint2 p)
{
    return {double(p.x), double(p.y)};
}

int32_t ToTwips(double value)
{
    if (std::isnan(value)) return 0;
    return int32_t(std::clamp(std::floor(value + 0.5), double(INT32_MIN), double(INT32_MAX)));
}

TwipPoint2 P(PathVec v)
{
    return {ToTwips(v.x), ToTwips(v.y)};
}

TwipPoint2 P64(int64_t x, int64_t y)
{
    return {int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)), int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX))};
}

PathVec Lerp(PathVec a, PathVec b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

double Distance(PathVec a, PathVec b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool Same(TwipPoint2 a, TwipPoint2 b)
{
    return a.x == b.x && a.y == b.y;
}

int32_t EdgeStep(int32_t to, int32_t from)
{
    return int32_t(std::clamp<int64_t>(int64_t(to) - from, INT32_MIN, INT32_MAX));
}

PathVec PointAt(const PathEdge& edge, double t)
{
    if (!edge.curved) return Lerp(V(edge.from), V(edge.to), t);
    return Lerp(Lerp(V(edge.from), V(edge.control), t), Lerp(V(edge.control), V(edge.to), t), t);
}

// The part of the edge from t0 to t1 (a quadratic's blossom gives the control).
PathEdge SubEdge(const PathEdge& edge, double t0, double t1)
{
    PathEdge part = edge;
    part.from = P(PointAt(edge, t0));
    part.to = P(PointAt(edge, t1));
    if (edge.curved) {
        const PathVec a = V(edge.from), c = V(edge.control), b = V(edge.to);
        const double wa = (1 - t0) * (1 - t1), wc = (1 - t0) * t1 + t0 * (1 - t1), wb = t0 * t1;
        part.control = P({wa * a.x + wc * c.x + wb * b.x, wa * a.y + wc * c.y + wb * b.y});
    }
    return part;
}

double SegmentDistance(PathVec p, PathVec a, PathVec b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return Distance(p, {a.x + dx * t, a.y + dy * t});
}

// The parameter of the edge's point nearest `p`, and its distance.
std::pair<double, double> Nearest(const PathEdge& edge, PathVec p)
{
    if (!edge.curved) {
        const PathVec a = V(edge.from), b = V(edge.to);
        const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
        return {t, Distance(p, Lerp(a, b, t))};
    }
    constexpr int kCoarse = 64, kFine = 32;
    double best = 0, bestDistance = Distance(p, PointAt(edge, 0));
    for (int i = 1; i <= kCoarse; ++i) {
        const double t = double(i) / kCoarse, d = Distance(p, PointAt(edge, t));
        if (d < bestDistance) best = t, bestDistance = d;
    }
    const double low = std::max(0.0, best - 1.0 / kCoarse);
    for (int i = 0; i <= kFine; ++i) {
        const double t = std::min(1.0, low + 2.0 / kCoarse * i / kFine), d = Distance(p, PointAt(edge, t));
        if (d < bestDistance) best = t, bestDistance = d;
    }
    return {best, bestDistance};
}

double EdgeLength(const PathEdge& edge)
{
    if (!edge.curved) return Distance(V(edge.from), V(edge.to));
    return Distance(V(edge.from), V(edge.control)) + Distance(V(edge.control), V(edge.to));
}

// The anchor nearest the point within the tolerance.
std::optional<TwipPoint2> NearestAnchor(const std::vector<PathEdge>& edges, PathVec at, double tolerance)
{
    std::optional<TwipPoint2> found;
    double best = tolerance;
    for (const PathEdge& edge : edges)
        for (TwipPoint2 end : {edge.from, edge.to}) {
            const double d = Distance(at, V(end));
            if (d <= best) best = d, found = end;
        }
    return found;
}

PathVec ControlOrMiddle(const PathEdge& edge)
{
    return edge.curved ? V(edge.control) : Lerp(V(edge.from), V(edge.to), 0.5);
}

struct Piece {
    PathEdge edge;
    bool covered = false;
};

// The stroke's segments (a single point as a segment onto itself).
using StrokeSegments = std::vector<std::pair<PathVec, PathVec>>;

bool SegmentsCover(const StrokeSegments& segments, double radius, PathVec p)
{
    for (const auto& [a, b] : segments)
        if (SegmentDistance(p, a, b) <= radius) return true;
    return false;
}

// The segments of the stroke that can reach the edge: the others are never
// asked, which keeps a long stroke over a large shape quick.
StrokeSegments SegmentsNear(const PathEdge& edge, const EraserStroke& stroke)
{
    const auto [lowX, highX] = std::minmax({double(edge.from.x), double(edge.to.x), double(edge.curved ? edge.control.x : edge.to.x)});
    const auto [lowY, highY] = std::minmax({double(edge.from.y), double(edge.to.y), double(edge.curved ? edge.control.y : edge.to.y)});
    StrokeSegments near;
    const size_t count = stroke.points.size() == 1 ? 1 : stroke.points.size() - 1;
    for (size_t i = 0; i < count; ++i) {
        const PathVec a = V(stroke.points[i]), b = V(stroke.points[std::min(i + 1, stroke.points.size() - 1)]);
        if (std::max(a.x, b.x) + stroke.radius < lowX || std::min(a.x, b.x) - stroke.radius > highX ||
            std::max(a.y, b.y) + stroke.radius < lowY || std::min(a.y, b.y) - stroke.radius > highY)
            continue;
        near.emplace_back(a, b);
    }
    return near;
}

void SplitByCover(const PathEdge& edge, const EraserStroke& stroke, std::vector<Piece>& out)
{
    const StrokeSegments near = SegmentsNear(edge, stroke);
    if (near.empty()) {
        out.push_back({edge, false});
        return;
    }
    const double spacing = std::max(stroke.radius / 2, 10.0);
    const int samples = std::clamp(int(std::ceil(EdgeLength(edge) / spacing)), 8, kMaxSamples);
    const auto covered = [&](double t) { return SegmentsCover(near, stroke.radius, PointAt(edge, t)); };
    std::vector<double> cuts{0.0};
    bool previous = covered(0);
    for (int i = 1; i <= samples; ++i) {
        const double t = double(i) / samples;
        const bool now = covered(t);
        if (now == previous) continue;
        double low = double(i - 1) / samples, high = t;
        for (int step = 0; step < kCutSteps; ++step) {
            const double middle = (low + high) / 2;
            (covered(middle) == previous ? low : high) = middle;
        }
        cuts.push_back((low + high) / 2);
        previous = now;
    }
    cuts.push_back(1.0);
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        Piece piece{SubEdge(edge, cuts[i], cuts[i + 1]), covered((cuts[i] + cuts[i + 1]) / 2)};
        if (Same(piece.edge.from, piece.edge.to) && !piece.covered) continue;
        out.push_back(std::move(piece));
    }
}

// A straight edge with the fills of `like` and no line, closing a fill's cut outline.
void CloseGap(TwipPoint2 from, TwipPoint2 to, const PathEdge& like, std::vector<PathEdge>& out)
{
    if ((like.fill0 == 0 && like.fill1 == 0) || Same(from, to)) return;
    PathEdge chord = like;
    chord.from = from;
    chord.to = to;
    chord.curved = false;
    chord.line = 0;
    out.push_back(chord);
}

// One run of joined edges: the covered pieces dropped, gaps in fills closed.
bool EraseChain(const std::vector<PathEdge>& chain, const EraserStroke& stroke, std::vector<PathEdge>& out)
{
    std::vector<Piece> pieces;
    for (const PathEdge& edge : chain) SplitByCover(edge, stroke, pieces);
    const auto coveredAt = std::find_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.covered; });
    if (coveredAt == pieces.end()) {
        out.insert(out.end(), chain.begin(), chain.end());
        return false;
    }
    const bool closed = Same(chain.front().from, chain.back().to);
    if (closed) {
        // Start at a kept piece that follows a covered one, so the last gap wraps to it.
        const auto keptAfter = std::find_if(coveredAt, pieces.end(), [](const Piece& p) { return !p.covered; });
        const auto keptBefore = std::find_if(pieces.begin(), pieces.end(), [](const Piece& p) { return !p.covered; });
        if (keptBefore == pieces.end()) return true;
        std::rotate(pieces.begin(), keptAfter != pieces.end() ? keptAfter : keptBefore, pieces.end());
    }
    std::optional<Piece> gap;
    for (const Piece& piece : pieces) {
        if (piece.covered) {
            if (!gap) gap = piece;
            continue;
        }
        if (gap) CloseGap(gap->edge.from, piece.edge.from, gap->edge, out);
        gap.reset();
        out.push_back(piece.edge);
    }
    if (gap && closed) CloseGap(gap->edge.from, pieces.front().edge.from, gap->edge, out);
    return true;
}

} // namespace

std::vector<PathEdge> ShapeEdges(const zelShape& shape)
{
    std::vector<PathEdge> edges;
    int64_t x = 0, y = 0;
    PathEdge style;
    for (const auto& record : shape.records) {
        PathEdge edge = style;
        edge.from = P64(x, y);
        switch (record->Kind()) {
        case ShapeRecordStyleChange: {
            const auto& change = static_cast<const zelShapeRecordChange&>(*record);
            if (change.stateNewStyles) {
                ++style.styleGroup;
                style.fill0 = style.fill1 = style.line = 0;
            }
            if (change.stateMoveTo) x = change.moveX, y = change.moveY;
            if (change.stateFillStyle0) style.fill0 = change.fillStyle0;
            if (change.stateFillStyle1) style.fill1 = change.fillStyle1;
            if (change.stateLineStyle) style.line = change.lineStyle;
            continue;
        }
        case ShapeRecordStraightEdge: {
            const auto& straight = static_cast<const zelShapeRecordEdgeStraight&>(*record);
            x += straight.dx, y += straight.dy;
            break;
        }
        case ShapeRecordCurvedEdge: {
            const auto& curve = static_cast<const zelShapeRecordEdgeCurved&>(*record);
            x += curve.controlDx, y += curve.controlDy;
            edge.control = P64(x, y);
            edge.curved = true;
            x += curve.anchorDx, y += curve.anchorDy;
            break;
        }
        default: continue;
        }
        x = std::clamp<int64_t>(x, INT32_MIN, INT32_MAX);
        y = std::clamp<int64_t>(y, INT32_MIN, INT32_MAX);
        edge.to = P64(x, y);
        edges.push_back(edge);
    }
    return edges;
}

std::unique_ptr<zelShape> ShapeFromEdges(const zelShape& source, const std::vector<PathEdge>& edges)
{
    std::unique_ptr<zelShape> shape(static_cast<zelShape*>(source.Clone().release()));
    std::vector<const zelShapeRecordChange*> groups;
    int32_t widest = 0;
    for (const auto& line : source.lineStyles) widest = std::max(widest, line->width);
    for (const auto& record : source.records)
        if (record->Kind() == ShapeRecordStyleChange) {
            const auto& change = static_cast<const zelShapeRecordChange&>(*record);
            if (!change.stateNewStyles) continue;
            groups.push_back(&change);
            for (const auto& line : change.newLineStyles) widest = std::max(widest, line->width);
        }
    shape->records.clear();
    int32_t group = 0, fill0 = 0, fill1 = 0, line = 0;
    TwipPoint2 pen, low, high;
    bool started = false;
    const auto cover = [&](TwipPoint2 p) {
        low = started ? TwipPoint2{std::min(low.x, p.x), std::min(low.y, p.y)} : p;
        high = started ? TwipPoint2{std::max(high.x, p.x), std::max(high.y, p.y)} : p;
        started = true;
    };
    for (const PathEdge& edge : edges) {
        const int32_t edgeGroup = edge.styleGroup >= 0 && size_t(edge.styleGroup) <= groups.size() ? edge.styleGroup : 0;
        const bool newGroup = edgeGroup != group;
        if (newGroup || !started || !Same(pen, edge.from) || edge.fill0 != fill0 || edge.fill1 != fill1 || edge.line != line) {
            auto change = std::make_unique<zelShapeRecordChange>();
            if (newGroup) {
                // Back to the shape's own lists means giving them again.
                const auto& fills = edgeGroup ? groups[size_t(edgeGroup - 1)]->newFillStyles : source.fillStyles;
                const auto& lines = edgeGroup ? groups[size_t(edgeGroup - 1)]->newLineStyles : source.lineStyles;
                change->stateNewStyles = 1;
                for (const auto& fill : fills) change->newFillStyles.push_back(fill->Clone());
                for (const auto& each : lines) change->newLineStyles.push_back(each->Clone());
                group = edgeGroup;
            }
            change->stateFillStyle0 = newGroup || edge.fill0 != fill0;
            change->stateFillStyle1 = newGroup || edge.fill1 != fill1;
            change->stateLineStyle = newGroup || edge.line != line;
            fill0 = change->fillStyle0 = edge.fill0;
            fill1 = change->fillStyle1 = edge.fill1;
            line = change->lineStyle = edge.line;
            if (!started || !Same(pen, edge.from)) {
                change->stateMoveTo = 1;
                change->moveX = edge.from.x;
                change->moveY = edge.from.y;
            }
            shape->records.push_back(std::move(change));
        }
        cover(edge.from);
        if (edge.curved) {
            shape->records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(
                EdgeStep(edge.control.x, edge.from.x), EdgeStep(edge.control.y, edge.from.y), EdgeStep(edge.to.x, edge.control.x),
                EdgeStep(edge.to.y, edge.control.y)));
            cover(edge.control);
        } else {
            shape->records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(EdgeStep(edge.to.x, edge.from.x),
                                                                                 EdgeStep(edge.to.y, edge.from.y)));
        }
        cover(edge.to);
        pen = edge.to;
    }
    shape->edgeBounds.Set(low.x, low.y, high.x, high.y);
    const int64_t grow = started ? widest / 2 : 0;
    const TwipPoint2 grownLow = P64(low.x - grow, low.y - grow), grownHigh = P64(high.x + grow, high.y + grow);
    shape->bounds.Set(grownLow.x, grownLow.y, grownHigh.x, grownHigh.y);
    return shape;
}

double DistanceToEdges(const std::vector<PathEdge>& edges, TwipPoint2 at)
{
    double best = std::numeric_limits<double>::infinity();
    for (const PathEdge& edge : edges) best = std::min(best, Nearest(edge, V(at)).second);
    return best;
}

bool InsertAnchor(std::vector<PathEdge>& edges, TwipPoint2 at, double tolerance)
{
    size_t best = edges.size();
    double bestT = 0, bestDistance = tolerance;
    for (size_t i = 0; i < edges.size(); ++i) {
        const auto [t, distance] = Nearest(edges[i], V(at));
        if (distance <= bestDistance) best = i, bestT = t, bestDistance = distance;
    }
    if (best == edges.size()) return false;
    const PathEdge edge = edges[best];
    PathEdge first = SubEdge(edge, 0, bestT), second = SubEdge(edge, bestT, 1);
    if (Same(first.to, edge.from) || Same(first.to, edge.to)) return false;
    edges[best] = first;
    edges.insert(edges.begin() + std::ptrdiff_t(best) + 1, second);
    return true;
}

bool RemoveAnchor(std::vector<PathEdge>& edges, TwipPoint2 at, double tolerance)
{
    const std::optional<TwipPoint2> anchor = NearestAnchor(edges, V(at), tolerance);
    if (!anchor) return false;
    // Every path through the anchor: each edge ending there is joined with
    // the edge leaving it (the next one, else the first free one of its
    // style group); what is left there ends an open path and goes.
    const size_t none = edges.size();
    std::vector<size_t> next(edges.size(), none);
    std::vector<bool> taken(edges.size(), false);
    std::map<int32_t, std::deque<size_t>> leaving;
    for (size_t i = 0; i < edges.size(); ++i)
        if (Same(edges[i].from, *anchor)) leaving[edges[i].styleGroup].push_back(i);
    const auto pair = [&](size_t a, size_t b) {
        next[a] = b;
        taken[b] = true;
    };
    for (size_t a = 0; a + 1 < edges.size(); ++a)
        if (Same(edges[a].to, *anchor) && Same(edges[a + 1].from, *anchor)) pair(a, a + 1);
    for (size_t a = 0; a < edges.size(); ++a) {
        if (!Same(edges[a].to, *anchor) || next[a] != none) continue;
        std::deque<size_t>& queue = leaving[edges[a].styleGroup];
        while (!queue.empty() && taken[queue.front()]) queue.pop_front();
        // An edge from the anchor back to it is not its own continuation.
        if (!queue.empty() && queue.front() != a) {
            pair(a, queue.front());
            queue.pop_front();
        } else if (queue.size() > 1 && !taken[queue[1]]) {
            pair(a, queue[1]);
            queue.erase(queue.begin() + 1);
        }
    }
    std::vector<PathEdge> kept;
    for (size_t a = 0; a < edges.size(); ++a) {
        if (taken[a]) continue;
        if (next[a] == none) {
            if (!Same(edges[a].from, *anchor) && !Same(edges[a].to, *anchor)) kept.push_back(edges[a]);
            continue;
        }
        const PathEdge& b = edges[next[a]];
        PathEdge joined = edges[a];
        joined.to = b.to;
        if (edges[a].curved || b.curved) {
            joined.curved = true;
            joined.control = P(Lerp(ControlOrMiddle(edges[a]), ControlOrMiddle(b), 0.5));
        }
        if (!Same(joined.from, joined.to) && !Same(joined.from, *anchor) && !Same(joined.to, *anchor))
            kept.push_back(joined);
    }
    edges = std::move(kept);
    return true;
}

bool MoveAnchor(std::vector<PathEdge>& edges, TwipPoint2 at, TwipPoint2 to, double tolerance)
{
    if (const std::optional<TwipPoint2> anchor = NearestAnchor(edges, V(at), tolerance)) {
        for (PathEdge& edge : edges) {
            if (Same(edge.from, *anchor)) edge.from = to;
            if (Same(edge.to, *anchor)) edge.to = to;
        }
        return !Same(*anchor, to);
    }
    PathEdge* nearest = nullptr;
    double best = tolerance;
    for (PathEdge& edge : edges)
        if (edge.curved && Distance(V(at), V(edge.control)) <= best) best = Distance(V(at), V(edge.control)), nearest = &edge;
    if (!nearest || Same(nearest->control, to)) return false;
    nearest->control = to;
    return true;
}

bool EraseEdges(std::vector<PathEdge>& edges, const EraserStroke& stroke)
{
    if (stroke.points.empty() || !(stroke.radius > 0)) return false;
    std::vector<PathEdge> out;
    bool erased = false;
    for (size_t i = 0; i < edges.size();) {
        size_t end = i + 1;
        while (end < edges.size() && Same(edges[end].from, edges[end - 1].to) &&
               edges[end].styleGroup == edges[i].styleGroup)
            ++end;
        const std::vector<PathEdge> chain(edges.begin() + std::ptrdiff_t(i), edges.begin() + std::ptrdiff_t(end));
        erased |= EraseChain(chain, stroke, out);
        i = end;
    }
    if (erased) edges = std::move(out);
    return erased;
}
