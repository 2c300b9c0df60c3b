// A shape's outline as absolute edges, for the tools that edit an item's
// path: add, delete and move anchor points, and the eraser.
//
// Every edge keeps the styles it was drawn with (its style group: 0 for the
// shape's own lists, k for the k-th style change with new styles), so a
// shape rebuilt from its edges draws as before wherever no edge changed.
#pragma once

#include "model/geometry/points.h"
#include "modify/shapeedit/shape_tools.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class zelShape;

struct PathEdge {
    TwipPoint2 from;
    TwipPoint2 control;  // for a curve
    TwipPoint2 to;
    bool curved = false;
    int32_t styleGroup = 0;
    int32_t fill0 = 0;
    int32_t fill1 = 0;
    int32_t line = 0;
};

std::vector<PathEdge> ShapeEdges(const zelShape& shape);
// `source`'s styles with the edges as its records; bounds from the edges,
// grown by half the widest line.
std::unique_ptr<zelShape> ShapeFromEdges(const zelShape& source, const std::vector<PathEdge>& edges);

// How far the point lies from the nearest edge; infinity for no edge.
double DistanceToEdges(const std::vector<PathEdge>& edges, TwipPoint2 at);

// Add Anchor Point: the edge nearest the point, within `tolerance` twips,
// split at its nearest point (a curve into two curves). False when no edge
// is that near.
bool InsertAnchor(std::vector<PathEdge>& edges, TwipPoint2 at, double tolerance);
// Delete Anchor Point: the anchor nearest the point, within `tolerance`,
// removed: the two edges meeting there become one (straight for two
// straight edges, else a curve through the old controls' midpoint); an
// anchor ending an open path takes its one edge with it.
bool RemoveAnchor(std::vector<PathEdge>& edges, TwipPoint2 at, double tolerance);
// Subselect: the anchor (or, failing that, the curve control) nearest the
// point, within `tolerance`, moved to `to` with every edge end on it.
bool MoveAnchor(std::vector<PathEdge>& edges, TwipPoint2 at, TwipPoint2 to, double tolerance);

// The eraser's cover: round pens of `radius` along the polyline.
struct EraserStroke {
    std::vector<TwipPoint2> points;
    double radius = 0;
};
// What the stroke covers erased: every edge is cut where it enters and
// leaves the cover and its covered parts removed (lines are only cut);
// where the cover's outline lies inside a fill, it becomes edges with that
// fill outside and none inside, so the fill loses the covered area (a
// click bites a round hole, a stroke across a round-ended channel). Each
// style group gets its own bites. False when nothing changed.
bool EraseEdges(std::vector<PathEdge>& edges, const EraserStroke& stroke);
// False when the box from `low` to `high`, grown by the radius, misses the
// box around the stroke's points: nothing in it can be erased.
bool StrokeReaches(const EraserStroke& stroke, DoublePoint low, DoublePoint high);

} // namespace kvx
