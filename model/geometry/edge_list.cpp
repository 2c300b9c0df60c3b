#include "model/geometry/edge_list.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace kvx {

namespace {

// How far a control point may lie from its chord in a smooth path.
constexpr int kSmoothDistance = 59;
// A point handed to SplitSegmentAt lies on the segment when it is this
// close: FindNearestPoint truncates both coordinates of a point on it.
constexpr double kOnSegment = 2.0;
// Parameters a little outside [0, 1] still split the segment.
constexpr double kParameterSlack = 1e-6;

bool IsBreak(const EdgeNode& node)
{
    return node.kind == EdgeNodeBreak || node.kind == EdgeNodeBreak2;
}

DoublePoint At(const EdgeNode& node)
{
    return {double(node.x), double(node.y)};
}

// The signed distance of c from the line through a and b, 0 when a and b coincide.
double DistanceFromLine(const EdgeNode& a, const EdgeNode& b, const EdgeNode& c)
{
    const double dx = double(a.x) - b.x;
    const double dy = double(b.y) - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) return 0;
    return (dx * (double(c.y) - a.y) + dy * (double(c.x) - a.x)) / length;
}

// The segment's parameter of a point on it: from the x equation, or the y
// equation when x gives no root; of two roots the one in [0, 1], or the
// one whose y misses the point's least.
bool ParameterOf(DoublePoint p0, DoublePoint c, DoublePoint p1, DoublePoint point, double& t)
{
    const auto coefficients = [](double a0, double ac, double a1, double target) {
        return std::array<double, 3>{a0 - 2 * ac + a1, 2 * (ac - a0), a0 - target};
    };
    const auto x = coefficients(p0.x, c.x, p1.x, point.x);
    QuadraticRoots roots = SolveQuadratic(x[0], x[1], x[2]);
    if (roots.count == 0) {
        const auto y = coefficients(p0.y, c.y, p1.y, point.y);
        roots = SolveQuadratic(y[0], y[1], y[2]);
    }
    if (roots.count == 0) return false;
    const double r1 = roots.roots[0];
    const double r2 = roots.count == 2 ? roots.roots[1] : r1;
    const auto miss = [&](double r) { return std::fabs(QuadPointAt(p0, c, p1, r).y - point.y); };
    if (r1 > 1 || r1 < 0)
        t = r2;
    else if (r2 > 1 || r2 < 0)
        t = r1;
    else
        t = miss(r1) <= miss(r2) ? r1 : r2;
    return t > -kParameterSlack && t < 1 + kParameterSlack;
}

} // namespace

void CEdgeList::Copy(CEdgeList& destination, const CEdgeList& source)
{
    destination.nodes_.insert(destination.nodes_.end(), source.nodes_.begin(), source.nodes_.end());
}

bool CEdgeList::GetSegment(ConstNode node, bool backwards, QuadSegment& segment) const
{
    segment = {};
    if (node == end()) return false;
    ConstNode second = node, third = node;
    if (backwards) {
        if (node == begin() || std::prev(node) == begin()) return false;
        second = std::prev(node);
        third = std::prev(second);
    } else {
        second = std::next(node);
        if (second == end() || std::next(second) == end()) return false;
        third = std::next(second);
    }
    segment = {node->x, node->y, second->x, second->y, third->x, third->y};
    return true;
}

CEdgeList::ConstNode CEdgeList::FirstSegmentFrom(ConstNode node) const
{
    while (node != end() && IsBreak(*node)) ++node;
    if (node == end()) return end();
    const ConstNode control = std::next(node);
    if (control == end() || std::next(control) == end()) return end();
    return node;
}

bool CEdgeList::IsSmooth() const
{
    for (ConstNode a = FirstSegmentFrom(begin()); a != end(); a = FirstSegmentFrom(std::next(a, 2))) {
        const EdgeNode& control = *std::next(a);
        const EdgeNode& b = *std::next(a, 2);
        const double distance = std::trunc(DistanceFromLine(*a, b, control));
        if (std::fabs(distance) > kSmoothDistance) return false;
    }
    return true;
}

double CEdgeList::FindNearestPoint(IntPoint point, Node& segmentStart, IntPoint& nearest)
{
    double best = std::numeric_limits<double>::infinity();
    segmentStart = end();
    nearest = point;
    for (ConstNode a = FirstSegmentFrom(begin()); a != end(); a = FirstSegmentFrom(std::next(a, 2))) {
        const DoublePoint p0 = At(*a), c = At(*std::next(a)), p1 = At(*std::next(a, 2));
        const QuadNearest found = NearestOnQuad(p0, c, p1, ToDouble(point));
        if (!(found.distance < best) && segmentStart != end()) continue;
        best = found.distance;
        segmentStart = nodes_.erase(a, a);  // the same node, writable
        nearest = ToInt(QuadPointAt(p0, c, p1, found.t));
    }
    return best;
}

bool CEdgeList::SplitSegmentAt(Node segmentStart, IntPoint point)
{
    if (segmentStart == end() || FirstSegmentFrom(segmentStart) != ConstNode(segmentStart)) return false;
    const Node control = std::next(segmentStart);
    const Node anchor = std::next(control);
    const DoublePoint p0 = At(*segmentStart), c = At(*control), p1 = At(*anchor), p = ToDouble(point);
    double t = 0;
    if (!ParameterOf(p0, c, p1, p, t) || NearestOnQuad(p0, c, p1, p).distance > kOnSegment) return false;

    const IntPoint c1 = ToInt({p0.x + t * (c.x - p0.x), p0.y + t * (c.y - p0.y)});
    const IntPoint c2 = ToInt({p1.x - (1 - t) * (p1.x - c.x), p1.y - (1 - t) * (p1.y - c.y)});
    nodes_.insert(control, {{c1.x, c1.y, EdgeNodeControl}, {point.x, point.y, EdgeNodeAnchor}, {c2.x, c2.y, EdgeNodeControl}});
    nodes_.erase(control);
    return true;
}

} // namespace kvx
