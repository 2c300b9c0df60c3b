/*
 * Turns an eraser stroke into the outline of the area it covers and makes edges from the parts of
 * it that lie in a shape's fills. The constructor lays out disks and bands, takes their circles
 * and long sides as elements, keeps the uncovered parts as pieces and then joins the pieces'
 * rounded ends. EdgesInFills only reads those pieces: it splits them at the given cuts, asks
 * FillAt for the fill at each section's middle and has Flatten write the edges. A stroke without
 * points or with an unusable radius leaves no pieces, hence no edges.
 */
#include "modify/shapeedit/eraser_outline.h"

#include "model/geometry/quad_segment.h"
#include "modify/shapeedit/path_math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>

namespace kvx {

namespace {

// Circle parameters count full turns, so 0.25 is a quarter turn, the point straight below the
// centre with y down.
constexpr double kTurn = 2 * std::numbers::pi;
// A point this near a component's border counts as on it (twips).
constexpr double kOnBorder = 1e-4;
// Outline ends computed from two elements that round this near are one point.
constexpr double kJoinDistance = 2;
// A cut farther than this from the outline is not on it.
constexpr double kCutReach = 4;
// The flattened arcs stay this near the circle (twips), before rounding.
constexpr double kArcTolerance = 0.5;
constexpr int kMaxArcPieces = 1024;

double Wrap(double t)
{
    t -= std::floor(t);
    // A tiny negative t such as -1e-20 rounds to exactly 1 when its floor is taken away; it
    // becomes 0 so that the result stays below 1.
    return t >= 1 ? 0 : t;
}

double AngleParam(DoublePoint centre, DoublePoint p)
{
    return Wrap(std::atan2(p.y - centre.y, p.x - centre.x) / kTurn);
}

// Parameters along p0-p1 where it meets the circle.
std::vector<double> LineMeetsCircle(DoublePoint p0, DoublePoint p1, DoublePoint centre, double radius)
{
    const DoublePoint d = Sub(p1, p0), f = Sub(p0, centre);
    // Solves for the s at which p0 + s * d is one radius from the centre. From (0,0) to (10,0)
    // with centre (5,0) and radius 3 the equation is 100ss - 100s + 16 = 0, so s is 0.2 and 0.8.
    const QuadraticRoots roots = SolveQuadratic(Dot(d, d), 2 * Dot(d, f), Dot(f, f) - radius * radius);
    std::vector<double> found;
    for (int i = 0; i < roots.count; ++i)
        if (roots.roots[i] >= -1e-9 && roots.roots[i] <= 1 + 1e-9) found.push_back(std::clamp(roots.roots[i], 0.0, 1.0));
    return found;
}

// Parameters along p0-p1 where it meets q0-q1; for segments on one line,
// where q's ends lie along p.
std::vector<double> LineMeetsLine(DoublePoint p0, DoublePoint p1, DoublePoint q0, DoublePoint q1)
{
    const DoublePoint d = Sub(p1, p0), e = Sub(q1, q0), w = Sub(q0, p0);
    const double lengths = std::sqrt(Dot(d, d) * Dot(e, e)), den = Cross(d, e);
    std::vector<double> found;
    // The cross product is both lengths times the sine of the angle between them, so this tests
    // the angle whatever the lengths. A segment of no length falls through to the parallel case.
    if (std::fabs(den) > 1e-12 * lengths) {
        const double s = Cross(w, e) / den, u = Cross(w, d) / den;
        if (s >= -1e-9 && s <= 1 + 1e-9 && u >= -1e-9 && u <= 1 + 1e-9) found.push_back(std::clamp(s, 0.0, 1.0));
        return found;
    }
    const double length = std::sqrt(Dot(d, d));
    if (!(length > 0) || std::fabs(Cross(d, w)) / length > kOnBorder) return found;
    for (DoublePoint q : {q0, q1}) {
        const double s = Dot(Sub(q, p0), d) / Dot(d, d);
        // Ends at 0 or 1 can be left out, because KeepUnburied adds those two cuts for a side
        // itself.
        if (s > 0 && s < 1) found.push_back(s);
    }
    return found;
}

// The points where two circles of one radius meet.
std::vector<DoublePoint> CirclesMeet(DoublePoint c1, DoublePoint c2, double radius)
{
    const DoublePoint d = Sub(c2, c1);
    const double distance = std::sqrt(Dot(d, d));
    // Equal centres give no points: the circles coincide, and the tie rule in Buried then drops
    // the later one.
    if (!(distance > 0) || distance > 2 * radius) return {};
    // Half the chord the circles share: radius 5 and centres 6 apart give 4, one point that far on
    // each side of the middle.
    const double h = std::sqrt(std::max(0.0, radius * radius - distance * distance / 4));
    const DoublePoint middle = Add(c1, Scale(d, 0.5)), across = Scale({-d.y, d.x}, h / distance);
    return {Add(middle, across), Sub(middle, across)};
}

// Which fill covers the point: each fill's area as the renderer fills it
// (its edges toggle it along a row), the lowest index when damaged fills
// overlap; 0 for none.
int32_t FillAt(std::span<const PathEdge> edges, DoublePoint p)
{
    std::map<int32_t, bool> inside;
    const auto toggle = [&](const PathEdge& edge, double x) {
        // Only crossings to the right of the point count, and an odd number of them means inside.
        // An edge between two fills toggles both.
        if (x <= p.x || edge.fill0 == edge.fill1) return;
        if (edge.fill0) inside[edge.fill0] = !inside[edge.fill0];
        if (edge.fill1) inside[edge.fill1] = !inside[edge.fill1];
    };
    for (const PathEdge& edge : edges) {
        if (edge.fill0 == edge.fill1) continue;
        const DoublePoint a = V(edge.from), b = V(edge.to);
        if (!edge.curved) {
            // Using > for both ends counts a corner shared by two edges once when the outline
            // passes through the row there. A level edge never counts, so the height divided by is
            // not zero.
            if ((a.y > p.y) != (b.y > p.y)) toggle(edge, a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y));
            continue;
        }
        // A curve in its parts going one way along y.
        const DoublePoint c = V(edge.control);
        const double bend = a.y - 2 * c.y + b.y;
        std::vector<double> ends{0};
        if (bend != 0) {
            // The curve turns back along y where its derivative is zero: heights 0, 10, 0 give
            // bend -20 and turn 0.5. Split there, each part crosses the row at most once.
            const double turn = (a.y - c.y) / bend;
            if (turn > 0 && turn < 1) ends.push_back(turn);
        }
        ends.push_back(1);
        const QuadraticRoots roots = SolveQuadratic(bend, 2 * (c.y - a.y), a.y - p.y);
        for (size_t i = 0; i + 1 < ends.size(); ++i) {
            const double ta = ends[i], tb = ends[i + 1];
            if ((QuadPointAt(a, c, b, ta).y > p.y) == (QuadPointAt(a, c, b, tb).y > p.y)) continue;
            double t = (ta + tb) / 2;
            for (int k = 0; k < roots.count; ++k)
                if (roots.roots[k] >= ta - 1e-9 && roots.roots[k] <= tb + 1e-9) t = roots.roots[k];
            toggle(edge, QuadPointAt(a, c, b, t).x);
        }
    }
    for (const auto& [fill, odd] : inside)
        if (odd) return fill;
    return 0;
}

} // namespace

EraserOutline::EraserOutline(const EraserStroke& stroke) : radius_(stroke.radius)
{
    if (stroke.points.empty() || !(radius_ > 0) || !std::isfinite(radius_)) return;
    std::vector<DoublePoint> points;
    // Repeated points in a row are dropped, because a step of no length would make the normal
    // below divide by zero.
    for (TwipPoint2 p : stroke.points)
        if (points.empty() || !(points.back() == V(p))) points.push_back(V(p));
    const DoublePoint reach{radius_, radius_};
    for (size_t i = 0; i < points.size(); ++i) {
        const DoublePoint a = points[i];
        components_.push_back({true, a, a, {}, Sub(a, reach), Add(a, reach)});
        elements_.push_back({components_.size() - 1, true, {}, {}, {}});
        if (i + 1 == points.size()) continue;
        const DoublePoint b = points[i + 1], d = Sub(b, a);
        // Perpendicular to the step and one radius long: a step from (0,0) to (100,0) with radius
        // 10 gives (0,10).
        const DoublePoint normal = Scale({-d.y, d.x}, radius_ / std::sqrt(Dot(d, d)));
        components_.push_back({false, a, b, normal, Sub({std::min(a.x, b.x), std::min(a.y, b.y)}, reach),
                               Add({std::max(a.x, b.x), std::max(a.y, b.y)}, reach)});
        elements_.push_back({components_.size() - 1, false, Add(a, normal), Add(b, normal), normal});
        // This side runs back from b to a, so that on both sides the outward normal lies to the
        // right of the direction of travel.
        elements_.push_back({components_.size() - 1, false, Sub(b, normal), Sub(a, normal), Scale(normal, -1)});
    }
    // All components must exist before this, since a later one can cover part of an earlier one's
    // border.
    for (size_t i = 0; i < elements_.size(); ++i) KeepUnburied(i);
    JoinEnds();
}

DoublePoint EraserOutline::PointOn(const Element& element, double t) const
{
    if (!element.circle) return Lerp(element.from, element.to, t);
    const DoublePoint centre = components_[element.component].a;
    return {centre.x + radius_ * std::cos(t * kTurn), centre.y + radius_ * std::sin(t * kTurn)};
}

double EraserOutline::Reach(const Component& component, DoublePoint p) const
{
    if (component.disk) return Distance(p, component.a);
    const DoublePoint d = Sub(component.b, component.a), w = Sub(p, component.a);
    const double along = Dot(w, d) / Dot(d, d);
    // The band covers nothing past its ends; the disks at the step's two points take over there.
    if (along < 0 || along > 1) return std::numeric_limits<double>::infinity();
    return std::fabs(Cross(d, w)) / std::sqrt(Dot(d, d));
}

// Inside another component; where two borders lie on each other, the
// earlier component keeps its part, so the outline is not drawn twice.
bool EraserOutline::Buried(size_t component, DoublePoint p, const std::vector<size_t>& near) const
{
    for (size_t other : near) {
        if (other == component) continue;
        const double reach = Reach(components_[other], p);
        // With radius 100, a reach of 99 buries the point under any other component, but a reach
        // of exactly 100 only under an earlier one.
        if (reach < radius_ - kOnBorder || (other < component && reach <= radius_ + kOnBorder)) return true;
    }
    return false;
}

// Compares extents only, to spare the exact tests the distant components. The element's own
// component is in the result, so the callers skip it. The margin keeps components that merely
// touch, which the tie rule in Buried needs.
std::vector<size_t> EraserOutline::ComponentsNear(const Element& element) const
{
    const Component& own = components_[element.component];
    const DoublePoint low = element.circle ? own.low : DoublePoint{std::min(element.from.x, element.to.x), std::min(element.from.y, element.to.y)};
    const DoublePoint high = element.circle ? own.high : DoublePoint{std::max(element.from.x, element.to.x), std::max(element.from.y, element.to.y)};
    std::vector<size_t> near;
    for (size_t i = 0; i < components_.size(); ++i) {
        const Component& c = components_[i];
        if (c.high.x + kOnBorder >= low.x && c.low.x - kOnBorder <= high.x && c.high.y + kOnBorder >= low.y &&
            c.low.y - kOnBorder <= high.y)
            near.push_back(i);
    }
    return near;
}

// Where the element crosses the other component's border.
std::vector<double> EraserOutline::Crossings(const Element& element, const Component& other) const
{
    std::vector<double> found;
    const DoublePoint centre = components_[element.component].a;
    if (other.disk) {
        if (!element.circle) return LineMeetsCircle(element.from, element.to, other.a, radius_);
        for (DoublePoint p : CirclesMeet(centre, other.a, radius_)) found.push_back(AngleParam(centre, p));
        return found;
    }
    // The two short ends of the band count as borders too, because Reach jumps to infinity there
    // and the cover can change.
    const DoublePoint sides[4][2] = {{Add(other.a, other.normal), Add(other.b, other.normal)},
                                     {Sub(other.a, other.normal), Sub(other.b, other.normal)},
                                     {Add(other.a, other.normal), Sub(other.a, other.normal)},
                                     {Add(other.b, other.normal), Sub(other.b, other.normal)}};
    for (const auto& side : sides) {
        if (!element.circle) {
            for (double s : LineMeetsLine(element.from, element.to, side[0], side[1])) found.push_back(s);
            continue;
        }
        for (double u : LineMeetsCircle(side[0], side[1], centre, radius_))
            found.push_back(AngleParam(centre, Lerp(side[0], side[1], u)));
    }
    return found;
}

// The element's parts that are no other component's inside become pieces.
void EraserOutline::KeepUnburied(size_t elementIndex)
{
    const Element& element = elements_[elementIndex];
    const std::vector<size_t> near = ComponentsNear(element);
    // Cover changes only where a border is crossed, so between two neighbouring cuts the middle
    // point can decide for the whole part.
    std::vector<double> cuts;
    for (size_t other : near)
        if (other != element.component)
            for (double t : Crossings(element, components_[other])) cuts.push_back(t);
    if (!element.circle) cuts.insert(cuts.end(), {0.0, 1.0});
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // Cuts at 0.25 and 0.75 give the arcs 0.25 to 0.75 and 0.75 to 1.25. A circle that nothing
    // crosses is one arc from 0 to 1, kept or dropped whole.
    if (element.circle) {
        if (cuts.empty()) cuts.push_back(0);
        cuts.push_back(cuts.front() + 1);  // the arc wrapping past the start
    }
    const size_t first = pieces_.size();
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double t0 = cuts[i], t1 = cuts[i + 1];
        if (t1 - t0 < 1e-12 || Buried(element.component, PointOn(element, (t0 + t1) / 2), near)) continue;
        // Exact comparison works here because both values are copies of the same cut. Checking
        // against first keeps the merge within this element's pieces.
        if (pieces_.size() > first && pieces_.back().t1 == t0)
            pieces_.back().t1 = t1;
        else
            pieces_.push_back({elementIndex, t0, t1, {}, {}});
    }
    // A circle's last kept arc running into its first is one arc.
    if (element.circle && pieces_.size() > first + 1 && pieces_.back().t1 == pieces_[first].t0 + 1) {
        pieces_[first].t0 = pieces_.back().t0 - 1;
        pieces_.pop_back();
    }
}

// Ends of neighbouring pieces are computed on different elements: those that
// round near each other become one point, so the outline stays closed.
void EraserOutline::JoinEnds()
{
    std::vector<TwipPoint2> joined;
    const auto join = [&](DoublePoint p) {
        const TwipPoint2 rounded = RoundPoint(p);
        // The first point met stands for later ones within reach: after (100,200), an end that
        // rounds to (101,201) is about 1.41 away and becomes (100,200).
        for (TwipPoint2 q : joined)
            if (Distance(V(q), V(rounded)) <= kJoinDistance) return q;
        joined.push_back(rounded);
        return rounded;
    };
    for (Piece& piece : pieces_) {
        piece.start = join(PointOn(elements_[piece.element], piece.t0));
        piece.end = join(PointOn(elements_[piece.element], piece.t1));
    }
}

std::vector<PathEdge> EraserOutline::EdgesInFills(std::span<const PathEdge> edges, const std::vector<TwipPoint2>& cuts,
                                                  int32_t group) const
{
    std::vector<PathEdge> out;
    if (std::none_of(edges.begin(), edges.end(), [](const PathEdge& e) { return e.fill0 != e.fill1; })) return out;
    // Each cut on the piece nearest to it, at the cut's own point.
    std::vector<std::vector<std::pair<double, TwipPoint2>>> splits(pieces_.size());
    for (TwipPoint2 cut : cuts) {
        // Starts past the last piece, so a cut with no piece nearer than kCutReach is left out.
        size_t best = pieces_.size();
        double bestDistance = kCutReach, bestT = 0;
        for (size_t i = 0; i < pieces_.size(); ++i) {
            const Piece& piece = pieces_[i];
            const Element& element = elements_[piece.element];
            double t = 0;
            if (element.circle) {
                t = AngleParam(components_[element.component].a, V(cut));
                if (t < piece.t0) t += 1;
                if (t > piece.t1) t = (t - piece.t1 < piece.t0 + 1 - t) ? piece.t1 : piece.t0;
            } else {
                const DoublePoint d = Sub(element.to, element.from);
                t = std::clamp(Dot(Sub(V(cut), element.from), d) / Dot(d, d), piece.t0, piece.t1);
            }
            const double distance = Distance(PointOn(element, t), V(cut));
            if (distance < bestDistance) best = i, bestDistance = distance, bestT = t;
        }
        if (best < pieces_.size()) splits[best].emplace_back(bestT, cut);
    }
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& piece = pieces_[i];
        std::vector<std::pair<double, TwipPoint2>> marks = std::move(splits[i]);
        std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // The joined ends frame the marks in place of freshly computed points, so that
        // neighbouring pieces still meet.
        marks.insert(marks.begin(), {piece.t0, piece.start});
        marks.emplace_back(piece.t1, piece.end);
        for (size_t k = 0; k + 1 < marks.size(); ++k) {
            const auto& [ta, from] = marks[k];
            const auto& [tb, to] = marks[k + 1];
            // A whole circle starts and ends at one point and must still be drawn, while a side
            // with equal ends has no length.
            if (tb - ta < 1e-9 || (Same(from, to) && !elements_[piece.element].circle)) continue;
            PathEdge style;
            style.styleGroup = group;
            // One sample at the middle is enough only if the cuts hold each place where a fill
            // edge crosses the outline.
            style.fill1 = FillAt(edges, PointOn(elements_[piece.element], (ta + tb) / 2));
            if (style.fill1) Flatten(piece, ta, tb, from, to, style, out);
        }
    }
    return out;
}

// The part of the piece from ta to tb as edges from `from` to `to`, the
// fill on the side away from the cover.
void EraserOutline::Flatten(const Piece& piece, double ta, double tb, TwipPoint2 from, TwipPoint2 to, const PathEdge& style,
                            std::vector<PathEdge>& out) const
{
    const Element& element = elements_[piece.element];
    const double middle = (ta + tb) / 2;
    DoublePoint heading = Sub(element.to, element.from), outward = element.outward;
    if (element.circle) {
        outward = {std::cos(middle * kTurn), std::sin(middle * kTurn)};
        heading = {-outward.y, outward.x};
    }
    // In screen space (y down) fill 1 lies to the right of an edge's way.
    const bool fillOnRight = Dot(outward, {-heading.y, heading.x}) > 0;
    PathEdge edge = style;
    // Arcs run clockwise on screen with the pen on their right, so they carry the fill as fill0;
    // the sides of bands keep it as fill1.
    if (!fillOnRight) std::swap(edge.fill0, edge.fill1);
    if (!element.circle) {
        edge.from = from;
        edge.to = to;
        out.push_back(edge);
        return;
    }
    const DoublePoint centre = components_[element.component].a;
    const double span = (tb - ta) * kTurn;
    // Starting with at most a quarter turn per curve keeps the half angle at 45 degrees or less,
    // so the cosine divided by below stays well above zero.
    int pieces = std::max(1, int(std::ceil(span / (std::numbers::pi / 2))));
    // The gap between curve and circle at the curve's middle. For a full circle of radius 200, 4
    // curves miss by about 12 twips and 9 by about 0.39, so 9 are used.
    const auto error = [&](int n) {
        const double half = span / (2 * n);
        return radius_ * (1 - std::cos(half)) * (1 - std::cos(half)) / (2 * std::cos(half));
    };
    while (pieces < kMaxArcPieces && error(pieces) > kArcTolerance) ++pieces;
    // The control point lies where the tangents at the curve's two ends meet, so that apart from
    // rounding one curve runs smoothly into the next.
    const double half = span / (2 * pieces), controlReach = radius_ / std::cos(half);
    TwipPoint2 start = from;
    for (int k = 0; k < pieces; ++k) {
        const double angle = ta * kTurn + span * (k + 0.5) / pieces;
        // The last curve ends on the given point itself, since a recomputed one could round
        // differently and open the outline.
        const TwipPoint2 end = k + 1 == pieces ? to : RoundPoint(PointOn(element, ta + (tb - ta) * (k + 1) / pieces));
        edge.from = start;
        edge.control = RoundPoint(Add(centre, {controlReach * std::cos(angle), controlReach * std::sin(angle)}));
        edge.to = end;
        edge.curved = true;
        // Dropping a curve whose ends round to one point leaves no gap, because the next curve
        // starts from that same point.
        if (!Same(start, end)) out.push_back(edge);
        start = end;
    }
}

} // namespace kvx
