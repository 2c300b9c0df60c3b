// The eraser's cover as an area: the outline of its round pen swept along
// the pointer's path (round pens at the points, bands along the steps), and
// the parts of that outline lying inside a shape's fills as edges that bite
// the cover out of them.
#pragma once

#include "model/geometry/points.h"
#include "modify/shapeedit/shape_paths.h"

#include <cstddef>
#include <span>
#include <vector>

namespace kvx {

class EraserOutline {
public:
    explicit EraserOutline(const EraserStroke& stroke);

    // The outline's parts inside the fills of `edges` (one style group, as
    // it was before erasing), cut at `cuts` (the points where the group's
    // fill edges were cut at the cover's border): each an edge of style
    // group `group` with the fill on its outer side, none under the eraser
    // and no line; arcs flattened to quadratic curves within half a twip.
    std::vector<PathEdge> EdgesInFills(std::span<const PathEdge> edges, const std::vector<TwipPoint2>& cuts,
                                       int32_t group) const;

private:
    // A round pen at a point, or the band of a step between two points.
    struct Component {
        bool disk = true;
        DoublePoint a, b;  // the centre; the step's ends
        DoublePoint normal;  // the band's half width across it
        DoublePoint low, high;  // the extent
    };
    // A circle or one long side of a band.
    struct Element {
        size_t component = 0;
        bool circle = true;
        DoublePoint from, to;  // a side's ends
        DoublePoint outward;  // a side's normal away from the cover
    };
    // The kept part of an element: parameters (a circle's may pass 1).
    struct Piece {
        size_t element = 0;
        double t0 = 0;
        double t1 = 1;
        TwipPoint2 start, end;
    };

    DoublePoint PointOn(const Element& element, double t) const;
    double Reach(const Component& component, DoublePoint p) const;
    bool Buried(size_t component, DoublePoint p, const std::vector<size_t>& near) const;
    std::vector<size_t> ComponentsNear(const Element& element) const;
    std::vector<double> Crossings(const Element& element, const Component& other) const;
    void KeepUnburied(size_t elementIndex);
    void JoinEnds();
    void Flatten(const Piece& piece, double ta, double tb, TwipPoint2 from, TwipPoint2 to, const PathEdge& style,
                 std::vector<PathEdge>& out) const;

    double radius_ = 0;
    std::vector<Component> components_;
    std::vector<Element> elements_;
    std::vector<Piece> pieces_;
};

} // namespace kvx
