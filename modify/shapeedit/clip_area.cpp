/*
 * Turns a shape's fills into polygon areas, combines and maps such areas, and cuts a shape down to
 * one. ShapeEdges takes the shape apart; the edges that bound a fill are chained into loops,
 * scaled to integers and combined by the Clipper library. The result goes back either to
 * fractional twips as a ClipArea or to edges on whole twips, from which ShapeFromEdges builds a
 * new shape. Areas and fills follow the even-odd rule throughout, so holes need no mark. Lines go
 * separately, as open polylines.
 */
#include "modify/shapeedit/clip_area.h"

#include "model/shape/shape.h"
#include "model/value/matrix.h"
#include "modify/shapeedit/path_math.h"
#include "modify/shapeedit/shape_paths.h"
#include "modify/shapeedit/twip_math.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace kvx {

namespace {

// The polygon library works in integers: sixteenths of a twip keep a
// mapped area's corners where they were.
constexpr double kAreaScale = 16;
// Curves become straight pieces that stray at most this far (twips).
constexpr double kFlatness = 1.0;
// A curve cut into n pieces strays by its bend divided by n squared, so 64 pieces keep to
// kFlatness up to a bend of 4096 twips.
constexpr int kMaxCurvePieces = 64;

ClipperLib::IntPoint ToAreaPoint(DoublePoint p)
{
    // A value that is not finite becomes 0, because llround has no defined result for it. 10.53
    // twips scale to 168.48 and round to 168, which reads back as 10.5.
    const auto scaled = [](double v) {
        // Coordinates stay far inside the library's range.
        const double s = std::isfinite(v) ? std::clamp(v * kAreaScale, -1e15, 1e15) : 0.0;
        return ClipperLib::cInt(std::llround(s));
    };
    return {scaled(p.x), scaled(p.y)};
}

ClipperLib::Paths ToAreaPaths(const ClipArea& area)
{
    ClipperLib::Paths paths;
    for (const auto& polygon : area) {
        ClipperLib::Path& path = paths.emplace_back();
        for (const DoublePoint& p : polygon) path.push_back(ToAreaPoint(p));
    }
    return paths;
}

// Paths of fewer than three points enclose nothing and are dropped, so the area can come back
// empty. Holes are polygons of their own here, told from outlines only by the even-odd rule.
ClipArea FromAreaPaths(const ClipperLib::Paths& paths)
{
    ClipArea area;
    for (const ClipperLib::Path& path : paths) {
        if (path.size() < 3) continue;
        auto& polygon = area.emplace_back();
        for (const ClipperLib::IntPoint& p : path) polygon.push_back({p.X / kAreaScale, p.Y / kAreaScale});
    }
    return area;
}

// Each operand is read even-odd by itself before the operation. Two overlapping fills given as
// subject and clip therefore unite, while both put into one operand would cancel out where they
// overlap.
ClipperLib::Paths Combine(const ClipperLib::Paths& subject, const ClipperLib::Paths& clip, ClipperLib::ClipType type)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clip, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    clipper.Execute(type, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return out;
}

// The edge's points from its start to its end, a curve in straight pieces.
std::vector<DoublePoint> EdgePoints(const PathEdge& edge)
{
    std::vector<DoublePoint> points{V(edge.from)};
    int pieces = 1;
    if (edge.curved) {
        // The bend is how far the curve's middle lies from the chord. From (0,0) to (200,0) with
        // control (100,100) it is 200 / 4 = 50; the root 7.07 gives 8 pieces, each straying about
        // 0.8 twips. A bend of 0 would give no piece, hence the lower limit of 1.
        const double bend = Distance(Add(V(edge.from), V(edge.to)), Scale(V(edge.control), 2)) / 4;
        pieces = std::clamp(int(std::ceil(std::sqrt(bend / kFlatness))), 1, kMaxCurvePieces);
    }
    for (int i = 1; i <= pieces; ++i) points.push_back(PointAt(edge, double(i) / pieces));
    return points;
}

using FillKey = std::pair<int32_t, int32_t>;  // style group, fill index

// Every fill of the edges, in the order first met.
std::vector<FillKey> FillsOf(const std::vector<PathEdge>& edges)
{
    // Index 0 means no fill on that side. The style group belongs to the key because the same
    // index in another group is a different fill.
    std::vector<FillKey> fills;
    for (const PathEdge& edge : edges)
        for (const int32_t fill : {edge.fill0, edge.fill1})
            if (fill != 0 && std::find(fills.begin(), fills.end(), FillKey{edge.styleGroup, fill}) == fills.end())
                fills.push_back({edge.styleGroup, fill});
    return fills;
}

// The loops bounding one fill: its edges (those with the fill on one side
// only) chained end to start. Which way an edge runs does not matter, since
// a fill covers what an odd number of its edges surround.
ClipArea FillLoops(const std::vector<PathEdge>& edges, FillKey key)
{
    std::vector<size_t> own;
    std::map<std::pair<int32_t, int32_t>, std::vector<size_t>> atEnd;
    for (size_t i = 0; i < edges.size(); ++i) {
        const PathEdge& edge = edges[i];
        // With the fill on both sides the edge lies inside it, with the fill on neither side it is
        // foreign. The two comparisons agree in both cases, and the edge bounds nothing of this
        // fill.
        if (edge.styleGroup != key.first || (edge.fill0 == key.second) == (edge.fill1 == key.second)) continue;
        own.push_back(i);
        // Both ends are entered, so the walk below can pick an edge up at either end.
        atEnd[{edge.from.x, edge.from.y}].push_back(i);
        atEnd[{edge.to.x, edge.to.y}].push_back(i);
    }
    std::vector<bool> used(edges.size(), false);
    ClipArea loops;
    for (const size_t first : own) {
        if (used[first]) continue;
        std::vector<DoublePoint> loop;
        size_t at = first;
        bool forward = true;
        while (true) {
            used[at] = true;
            std::vector<DoublePoint> points = EdgePoints(edges[at]);
            if (!forward) std::reverse(points.begin(), points.end());
            // A joined edge begins at the point the loop already ends with, so that point is left
            // out.
            loop.insert(loop.end(), points.begin() + (loop.empty() ? 0 : 1), points.end());
            const TwipPoint2 end = forward ? edges[at].to : edges[at].from;
            if (Same(end, edges[first].from)) break;
            const auto& candidates = atEnd[{end.x, end.y}];
            const auto next = std::find_if(candidates.begin(), candidates.end(), [&](size_t i) { return !used[i]; });
            // A chain that finds no unused edge stays open; as a polygon it is closed by a
            // straight piece from its last point to its first.
            if (next == candidates.end()) break;
            at = *next;
            // An edge met at its far end is walked backwards: after (0,0) to (100,0), an edge from
            // (100,100) to (100,0) is taken reversed and the loop goes on from (100,100).
            forward = Same(edges[at].from, end);
        }
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    return loops;
}

// Straight edges around each polygon, in the fill's style group.
void AddPolygonEdges(const ClipperLib::Paths& polygons, FillKey key, std::vector<PathEdge>& out)
{
    for (const ClipperLib::Path& polygon : polygons)
        for (size_t i = 0; i < polygon.size(); ++i) {
            const ClipperLib::IntPoint& a = polygon[i];
            const ClipperLib::IntPoint& b = polygon[(i + 1) % polygon.size()];
            PathEdge edge;
            // A corner shared by two pieces rounds to the same twip in both, so the outline stays
            // closed even when a tiny piece shrinks to a point and is skipped.
            edge.from = RoundPoint({a.X / kAreaScale, a.Y / kAreaScale});
            edge.to = RoundPoint({b.X / kAreaScale, b.Y / kAreaScale});
            if (Same(edge.from, edge.to)) continue;
            edge.styleGroup = key.first;
            edge.fill0 = key.second;
            out.push_back(edge);
        }
}

// The lines of one style: each run of joined edges as an open polyline,
// cut to the area.
void AddClippedLines(const std::vector<PathEdge>& edges, FillKey key, const ClipperLib::Paths& area,
                     std::vector<PathEdge>& out)
{
    ClipperLib::Paths runs;
    TwipPoint2 pen;
    bool joined = false;
    for (const PathEdge& edge : edges) {
        if (edge.styleGroup != key.first || edge.line != key.second) {
            joined = false;
            continue;
        }
        // A run goes on only while edges follow each other in the list and touch. The first
        // matching edge starts one because joined is still false, so runs.back() below is valid.
        if (!joined || !Same(pen, edge.from)) runs.push_back({ToAreaPoint(V(edge.from))});
        const std::vector<DoublePoint> points = EdgePoints(edge);
        for (size_t i = 1; i < points.size(); ++i) runs.back().push_back(ToAreaPoint(points[i]));
        pen = edge.to;
        joined = true;
    }
    ClipperLib::Clipper clipper;
    clipper.AddPaths(runs, ClipperLib::ptSubject, false);
    clipper.AddPaths(area, ClipperLib::ptClip, true);
    // Clipper returns open paths only through a PolyTree; Execute with plain Paths refuses them.
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    ClipperLib::Paths pieces;
    ClipperLib::OpenPathsFromPolyTree(tree, pieces);
    // The pieces are open, so the last point is not joined to the first as it is for polygons.
    for (const ClipperLib::Path& piece : pieces)
        for (size_t i = 0; i + 1 < piece.size(); ++i) {
            PathEdge edge;
            edge.from = RoundPoint({piece[i].X / kAreaScale, piece[i].Y / kAreaScale});
            edge.to = RoundPoint({piece[i + 1].X / kAreaScale, piece[i + 1].Y / kAreaScale});
            if (Same(edge.from, edge.to)) continue;
            edge.styleGroup = key.first;
            edge.line = key.second;
            out.push_back(edge);
        }
}

} // namespace

ClipArea FilledArea(const zelShape& shape, const zelMatrix& matrix)
{
    const std::vector<PathEdge> edges = ShapeEdges(shape);
    ClipperLib::Paths covered;
    for (const FillKey& key : FillsOf(edges)) {
        // Each fill is united on its own, since the loops of overlapping fills in one even-odd set
        // would leave gaps.
        const ClipperLib::Paths fill = ToAreaPaths(MapArea(FillLoops(edges, key), matrix));
        covered = Combine(covered, fill, ClipperLib::ctUnion);
    }
    return FromAreaPaths(covered);
}

ClipArea UniteAreas(const ClipArea& a, const ClipArea& b)
{
    return FromAreaPaths(Combine(ToAreaPaths(a), ToAreaPaths(b), ClipperLib::ctUnion));
}

ClipArea IntersectAreas(const ClipArea& a, const ClipArea& b)
{
    return FromAreaPaths(Combine(ToAreaPaths(a), ToAreaPaths(b), ClipperLib::ctIntersection));
}

ClipArea MapArea(const ClipArea& area, const zelMatrix& matrix)
{
    // The mapped points keep their fractions; rounding waits until ToAreaPoint.
    if (matrix.IsIdentity()) return area;
    ClipArea mapped = area;
    for (auto& polygon : mapped)
        for (DoublePoint& p : polygon) p = MapXY(matrix, p.x, p.y);
    return mapped;
}

// Fills and lines are cut separately, so an edge that had a fill and a line comes back as separate
// edges. The border made by the cut gets no line. An empty area leaves nothing and gives null.
std::unique_ptr<zelShape> ClipShapeToArea(const zelShape& shape, const ClipArea& area)
{
    const std::vector<PathEdge> edges = ShapeEdges(shape);
    const ClipperLib::Paths clip = ToAreaPaths(area);
    std::vector<PathEdge> kept;
    std::vector<int32_t> groups;
    for (const PathEdge& edge : edges)
        if (std::find(groups.begin(), groups.end(), edge.styleGroup) == groups.end()) groups.push_back(edge.styleGroup);
    const std::vector<FillKey> fills = FillsOf(edges);
    for (const int32_t group : groups) {
        // A border between two fills is emitted once for each of them, as each fill is cut as a
        // closed outline of its own.
        for (const FillKey& key : fills)
            if (key.first == group)
                AddPolygonEdges(Combine(ToAreaPaths(FillLoops(edges, key)), clip, ClipperLib::ctIntersection), key,
                                kept);
        std::vector<int32_t> lines;
        for (const PathEdge& edge : edges)
            if (edge.styleGroup == group && edge.line != 0 &&
                std::find(lines.begin(), lines.end(), edge.line) == lines.end())
                lines.push_back(edge.line);
        for (const int32_t line : lines) AddClippedLines(edges, {group, line}, clip, kept);
    }
    if (kept.empty()) return nullptr;
    return ShapeFromEdges(shape, kept);
}

} // namespace kvx
