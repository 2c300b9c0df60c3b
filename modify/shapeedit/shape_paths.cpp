/*
 * Converts a shape's relative records into absolute edges and back, and edits the edges in
 * between. ShapeEdges walks the records with a running pen and gives each edge the styles in
 * force; ShapeFromEdges reverses this, writing a style change only where the pen or a style
 * differs from the edge before. The anchor tools work on the edge list alone. There an anchor is
 * no object of its own but a point that edge ends share exactly, so an edit has to treat all ends
 * on that point together.
 */
#include "modify/shapeedit/shape_paths.h"

#include "model/geometry/quad_segment.h"
#include "model/shape/shape.h"
#include "modify/shapeedit/path_math.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <limits>
#include <optional>

namespace kvx {

namespace {

// Takes 64-bit sums, so that adding to a coordinate near the limit is clamped here rather than
// overflowing first.
TwipPoint2 P64(int64_t x, int64_t y)
{
    return {ClampTwips(x), ClampTwips(y)};
}

// The parameter of the edge's point nearest `p`, and its distance.
std::pair<double, double> Nearest(const PathEdge& edge, DoublePoint p)
{
    if (!edge.curved) {
        const SegmentPoint nearest = SegmentNearest(p, V(edge.from), V(edge.to));
        return {nearest.t, nearest.distance};
    }
    const QuadNearest nearest = NearestOnQuad(V(edge.from), V(edge.control), V(edge.to), p);
    return {nearest.t, nearest.distance};
}

// The anchor nearest the point within the tolerance.
std::optional<TwipPoint2> NearestAnchor(const std::vector<PathEdge>& edges, DoublePoint at, double tolerance)
{
    std::optional<TwipPoint2> found;
    double best = tolerance;
    for (const PathEdge& edge : edges)
        for (TwipPoint2 end : {edge.from, edge.to}) {
            const double d = Distance(at, V(end));
            // With <= an anchor exactly at the tolerance still counts, and the last of several
            // equally near ones wins.
            if (d <= best) best = d, found = end;
        }
    return found;
}

// A straight edge equals a quadratic curve with its control halfway, which lets RemoveAnchor blend
// straight and curved edges alike.
DoublePoint ControlOrMiddle(const PathEdge& edge)
{
    return edge.curved ? V(edge.control) : Lerp(V(edge.from), V(edge.to), 0.5);
}

} // namespace

std::vector<PathEdge> ShapeEdges(const zelShape& shape)
{
    std::vector<PathEdge> edges;
    int64_t x = 0, y = 0;
    // Carries the styles in force and the current style group; its points are never set.
    PathEdge style;
    for (const auto& record : shape.records) {
        PathEdge edge = style;
        edge.from = P64(x, y);
        switch (record->Kind()) {
        case ShapeRecordStyleChange: {
            const auto& change = static_cast<const zelShapeRecordChange&>(*record);
            // Has to come before the style numbers below, because those given in the same record
            // refer to the new lists. Numbers the record does not give fall back to 0, no style.
            if (change.stateNewStyles) {
                ++style.styleGroup;
                style.fill0 = style.fill1 = style.line = 0;
            }
            if (change.stateMoveTo) x = change.moveX, y = change.moveY;
            if (change.stateFillStyle0) style.fill0 = change.fillStyle0;
            if (change.stateFillStyle1) style.fill1 = change.fillStyle1;
            if (change.stateLineStyle) style.line = change.lineStyle;
            // A style change only moves the pen or sets styles, so it yields no edge.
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
        // Keeps the running position within 32 bits, so that a long run of large steps cannot
        // overflow the sum.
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
    // These point into the source's records, not the clone's, because the clone's records are
    // cleared below while the source stays as it is.
    std::vector<const zelShapeRecordChange*> groups;
    // Taken over all the lists, whether or not an edge uses the style, so the bounds may be wider
    // than needed but not too narrow.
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
        // A group number the source does not have falls back to the shape's own lists.
        const int32_t edgeGroup = edge.styleGroup >= 0 && size_t(edge.styleGroup) <= groups.size() ? edge.styleGroup : 0;
        const bool newGroup = edgeGroup != group;
        if (newGroup || !started || !Same(pen, edge.from) || edge.fill0 != fill0 || edge.fill1 != fill1 || edge.line != line) {
            auto change = std::make_unique<zelShapeRecordChange>();
            // Records can only add lists, not return to earlier ones. Edges of groups 0, 1, 0
            // therefore give two changes with new styles, and ShapeEdges would number the result
            // 0, 1, 2.
            if (newGroup) {
                // Back to the shape's own lists means giving them again.
                const auto& fills = edgeGroup ? groups[size_t(edgeGroup - 1)]->newFillStyles : source.fillStyles;
                const auto& lines = edgeGroup ? groups[size_t(edgeGroup - 1)]->newLineStyles : source.lineStyles;
                change->stateNewStyles = 1;
                for (const auto& fill : fills) change->newFillStyles.push_back(fill->Clone());
                for (const auto& each : lines) change->newLineStyles.push_back(each->Clone());
                group = edgeGroup;
            }
            // New lists reset the current styles, so all three are stated again after them, even
            // those whose number is the same.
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
            // The control is relative to the edge's start, the end relative to the control, just
            // as ShapeEdges adds them up.
            shape->records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(
                TwipStep(edge.control.x, edge.from.x), TwipStep(edge.control.y, edge.from.y), TwipStep(edge.to.x, edge.control.x),
                TwipStep(edge.to.y, edge.control.y)));
            // The curve stays within the triangle of its three points, so covering the control is
            // enough, though the box may be larger than the curve.
            cover(edge.control);
        } else {
            shape->records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(TwipStep(edge.to.x, edge.from.x),
                                                                                 TwipStep(edge.to.y, edge.from.y)));
        }
        cover(edge.to);
        pen = edge.to;
    }
    shape->edgeBounds.Set(low.x, low.y, high.x, high.y);
    // As a 64-bit value it also widens the sums below, which P64 then clamps.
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
        // Of equally near edges, as at a shared anchor, the later one is taken.
        if (distance <= bestDistance) best = i, bestT = t, bestDistance = distance;
    }
    if (best == edges.size()) return false;
    const PathEdge edge = edges[best];
    PathEdge first = SubEdge(edge, 0, bestT), second = SubEdge(edge, bestT, 1);
    // A split that lands on an end would add an edge without length. For an edge from (0, 0) to
    // (10, 0) and a point at (0, 3) the nearest point is the start, so nothing changes.
    if (Same(first.to, edge.from) || Same(first.to, edge.to)) return false;
    edges[best] = first;
    // The second half follows the first directly, which keeps the drawing order of the path.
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
    // next holds the edge that continues an arriving one; taken marks edges already used as such a
    // continuation, which are not kept on their own.
    std::vector<size_t> next(edges.size(), none);
    std::vector<bool> taken(edges.size(), false);
    std::map<int32_t, std::deque<size_t>> leaving;
    for (size_t i = 0; i < edges.size(); ++i)
        if (Same(edges[i].from, *anchor)) leaving[edges[i].styleGroup].push_back(i);
    const auto pair = [&](size_t a, size_t b) {
        next[a] = b;
        taken[b] = true;
    };
    // Edges that follow each other in the list are paired first, so that the search below cannot
    // give a continuation to another path through the same point.
    for (size_t a = 0; a + 1 < edges.size(); ++a)
        if (Same(edges[a].to, *anchor) && Same(edges[a + 1].from, *anchor)) pair(a, a + 1);
    // Handles what the list order does not show, above all a closed path whose start is removed.
    // In a square of edges 0 to 3, edge 3 arrives where edge 0 leaves; the two are joined in the
    // place of edge 3.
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
        // A copy of the arriving edge, so the joined edge keeps its styles and style group.
        PathEdge joined = edges[a];
        joined.to = b.to;
        if (edges[a].curved || b.curved) {
            joined.curved = true;
            // With one control at (4, -6) and a straight edge from (10, 0) to (10, 20), whose
            // middle is (10, 10), the new control is (7, 2).
            joined.control = RoundPoint(Lerp(ControlOrMiddle(edges[a]), ControlOrMiddle(b), 0.5));
        }
        // A path that went out to the anchor and straight back has no length left once joined, and
        // it goes.
        if (!Same(joined.from, joined.to) && !Same(joined.from, *anchor) && !Same(joined.to, *anchor))
            kept.push_back(joined);
    }
    edges = std::move(kept);
    return true;
}

bool MoveAnchor(std::vector<PathEdge>& edges, TwipPoint2 at, TwipPoint2 to, double tolerance)
{
    // An anchor within the tolerance takes precedence, even when a curve control lies nearer.
    if (const std::optional<TwipPoint2> anchor = NearestAnchor(edges, V(at), tolerance)) {
        // Moving each end on the point keeps neighbouring edges joined and closed outlines closed.
        // Controls stay where they are.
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

} // namespace kvx
