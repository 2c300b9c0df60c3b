// A path of quadratic Bezier segments: anchor, control, anchor, control,
// ..., anchor, each segment three nodes that share their anchors with the
// segments beside them. Layers keep their motion guides as such paths; the
// tween analysis fits them through a moving instance's positions.
#pragma once

#include "model/geometry/points.h"
#include "model/geometry/quad_segment.h"

#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <span>
#include <vector>

namespace kvx {

class iBinStream;
class oBinStream;

enum EdgeNodeKind : int32_t {
    // Kinds 1 and 2 occur in stored paths; the operations step over them as breaks.
    EdgeNodeBreak = 1,
    EdgeNodeBreak2 = 2,
    EdgeNodeAnchor = 3,   // on the curve
    EdgeNodeControl = 4,  // off the curve
};

struct EdgeNode {
    int32_t x = 0;  // twips
    int32_t y = 0;
    int32_t kind = EdgeNodeAnchor;
    friend bool operator==(const EdgeNode&, const EdgeNode&) = default;
};

class CEdgeList {
public:
    using Nodes = std::list<EdgeNode>;
    using Node = Nodes::iterator;
    using ConstNode = Nodes::const_iterator;

    CEdgeList() = default;
    CEdgeList(const CEdgeList&) = delete;
    CEdgeList& operator=(const CEdgeList&) = delete;

    // Appends a copy of every node of the source to the destination.
    static void Copy(CEdgeList& destination, const CEdgeList& source);
    // Leaves an empty list, ready for use.
    void Clear() { nodes_.clear(); }
    void Append(int32_t x, int32_t y, int32_t kind) { nodes_.push_back({x, y, kind}); }

    int32_t Count() const { return int32_t(nodes_.size()); }
    bool Empty() const { return nodes_.empty(); }
    Node begin() { return nodes_.begin(); }
    Node end() { return nodes_.end(); }
    ConstNode begin() const { return nodes_.begin(); }
    ConstNode end() const { return nodes_.end(); }

    // The node and the two after it (before it, backwards); false, the
    // segment all zeros, when the path has no two more nodes that way.
    bool GetSegment(ConstNode node, bool backwards, QuadSegment& segment) const;
    // Every segment's control point lies within 59 units of its chord (the
    // distance truncated); a segment whose anchors coincide is straight.
    bool IsSmooth() const;
    // The smallest distance from the point to the path, the start anchor of
    // the first segment that attains it and the nearest point (truncated to
    // integers). A path without a segment gives infinity, end() and the
    // point itself.
    double FindNearestPoint(IntPoint point, Node& segmentStart, IntPoint& nearest);
    struct Nearest {
        double distance;
        Node segmentStart;
        IntPoint point;
    };
    // FindNearestPoint for each of the points, with the same results, but
    // through a grid of the segments' bounds: a search does not look at
    // every segment of a long path.
    std::vector<Nearest> FindNearestPoints(std::span<const IntPoint> points);
    // Whether the path passes within the distance of each point, found by a
    // walk along it for points met in its order (a motion's positions on the
    // path fitted through them): each point is looked for among the few
    // segments from where the point before was found. False only says the
    // walk did not find one: FindNearestPoints tells for sure.
    std::vector<bool> FindAlongPath(std::span<const IntPoint> points, double distance) const;
    // Calls visit(start, p0, control, p1) for each segment in order.
    template <typename Visit>
    void ForEachSegment(const Visit& visit) const
    {
        for (ConstNode a = FirstSegmentFrom(begin()); a != end(); a = FirstSegmentFrom(std::next(a, 2)))
            visit(a, ToDouble({a->x, a->y}), ToDouble({std::next(a)->x, std::next(a)->y}),
                  ToDouble({std::next(a, 2)->x, std::next(a, 2)->y}));
    }
    // Replaces the segment that starts at the node by two that meet at the
    // point. Nothing happens, and the result is false, at a break node, at a
    // node that starts no segment, or for a point that is not on the
    // segment (no parameter in [0, 1] maps to it, or it lies more than two
    // units from it: callers pass points that FindNearestPoint returned).
    bool SplitSegmentAt(Node segmentStart, IntPoint point);
    // Fits segments through the points (least-squares cubic fitting, each
    // cubic made four quadratics) and makes them the path. The tolerance is
    // a squared distance: 6400 accepts a cubic whose points all lie within
    // 80 twips of it. Close points (under 4 in both coordinates from the
    // one before) are dropped first while at least 3 remain. Fewer than 2
    // points leave the path empty.
    static void FitPoints(std::span<const IntPoint> points, CEdgeList& path, double tolerance);

    // int32 node count, then per node int32 kind, x and y.
    static void WriteToBinStream(const CEdgeList& list, oBinStream& out);
    // A new list with the nodes in stream order; null, the stream failed,
    // when the stream is damaged.
    static std::unique_ptr<CEdgeList> ReadFromBinStream(iBinStream& in);

private:
    // The first node from `node` on that starts a segment: break nodes are
    // stepped over, and two more nodes must follow. end() when none does.
    ConstNode FirstSegmentFrom(ConstNode node) const;

    Nodes nodes_;
};

} // namespace kvx
