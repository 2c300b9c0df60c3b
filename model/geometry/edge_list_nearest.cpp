// Nearest points of many points on one path, found through a grid of the
// segments' bounds, with the results of one search over every segment.
#include "model/geometry/edge_list.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace kvx {

namespace {

// Cells per side of the grid at most; a segment whose bounds cover more
// cells than this is entered part by part, as long as the parts of all
// segments stay within a budget of so many plus some per segment; beyond
// it, every search looks at the segment.
constexpr size_t kMostCellsPerSide = 1024;
constexpr size_t kMostCellsPerSegment = 64;
constexpr size_t kPartsBudget = 65536;
constexpr size_t kPartsPerSegment = 64;
// The grid has about this many cells per search (at most one per segment):
// a search mostly looks at one cell, and where long segments criss-cross
// (jumps across the stage), a finer grid holds more parts of them.
constexpr size_t kCellsPerSearch = 4;
// A walk along the path looks this many segments on for each point.
constexpr size_t kWalkReach = 64;
// The walk that bounds a search takes a segment this near (twips): as far
// as a fitted path may pass from the positions it was fitted through.
constexpr double kHintDistance = 80;
// A lower bound of a segment's distance is trusted to skip it only when it
// exceeds the best distance by more than rounding could make up.
constexpr double kBoundSlack = 1e-3;

struct Box {
    double x0, y0, x1, y1;
};

// A lower bound of the distance from the point to anything in the box.
double DistanceTo(const Box& box, DoublePoint p)
{
    const double dx = std::max({box.x0 - p.x, 0.0, p.x - box.x1});
    const double dy = std::max({box.y0 - p.y, 0.0, p.y - box.y1});
    return std::sqrt(dx * dx + dy * dy);
}

double Cross(DoublePoint o, DoublePoint a, DoublePoint b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double DistanceToLine(DoublePoint a, DoublePoint b, DoublePoint p)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    const double t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
    const double ex = a.x + dx * t - p.x, ey = a.y + dy * t - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// A lower bound of the distance from the point to the curve: the distance
// to its control triangle, which holds it, and the distance to its chord
// less the farthest the curve strays from the chord (half the control
// point's distance from the chord's middle). A long straight segment's
// bounds say little; its triangle is thin.
double LowerDistanceBound(DoublePoint p0, DoublePoint control, DoublePoint p1, DoublePoint p)
{
    const double chord = DistanceToLine(p0, p1, p);
    const DoublePoint stray = {(p0.x + p1.x) / 2 - control.x, (p0.y + p1.y) / 2 - control.y};
    const double fromChord = chord - std::sqrt(stray.x * stray.x + stray.y * stray.y) / 2;
    const double a = Cross(p0, control, p), b = Cross(control, p1, p), c = Cross(p1, p0, p);
    if (Cross(p0, control, p1) != 0 && ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)))
        return fromChord;
    return std::max(fromChord, std::min({chord, DistanceToLine(p0, control, p), DistanceToLine(control, p1, p)}));
}

// The control polygon's bounds, which hold the curve.
Box ControlBounds(DoublePoint p0, DoublePoint control, DoublePoint p1)
{
    return {std::min({p0.x, control.x, p1.x}), std::min({p0.y, control.y, p1.y}), std::max({p0.x, control.x, p1.x}),
            std::max({p0.y, control.y, p1.y})};
}

struct Segment {
    CEdgeList::ConstNode start;
    DoublePoint p0, control, p1;
    // The control polygon's bounds, which hold the curve.
    Box box;
};

// The first segment found for each point by a walk along the segments, for
// points met in their order: from where the point before was found on, at
// most kWalkReach segments, the first within the distance; none past the
// segments' end.
using WalkHit = std::optional<std::pair<uint32_t, QuadNearest>>;

std::vector<WalkHit> WalkAlong(const std::vector<Segment>& segments, std::span<const IntPoint> points, double distance)
{
    std::vector<WalkHit> found(points.size());
    size_t from = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const DoublePoint p = ToDouble(points[i]);
        const size_t last = std::min(segments.size(), from + kWalkReach);
        for (size_t c = from; c < last; ++c) {
            const Segment& s = segments[c];
            if (DistanceTo(s.box, p) > distance) continue;
            const QuadNearest nearest = NearestOnQuad(s.p0, s.control, s.p1, p);
            if (nearest.distance > distance) continue;
            found[i] = {{uint32_t(c), nearest}};
            from = c;
            break;
        }
    }
    return found;
}

std::vector<Segment> SegmentsOf(const CEdgeList& path)
{
    std::vector<Segment> segments;
    path.ForEachSegment([&](CEdgeList::ConstNode start, DoublePoint p0, DoublePoint c, DoublePoint p1) {
        segments.push_back({start, p0, c, p1, ControlBounds(p0, c, p1)});
    });
    return segments;
}

// The bounds of the curve's part from t0 to t1: that part is a quadratic
// whose control point is the blend of the segment's three points below.
Box PartBounds(const Segment& s, double t0, double t1)
{
    const DoublePoint a = QuadPointAt(s.p0, s.control, s.p1, t0);
    const DoublePoint b = QuadPointAt(s.p0, s.control, s.p1, t1);
    const double w0 = (1 - t0) * (1 - t1), w1 = (1 - t0) * t1 + t0 * (1 - t1), w2 = t0 * t1;
    const DoublePoint c = {w0 * s.p0.x + w1 * s.control.x + w2 * s.p1.x, w0 * s.p0.y + w1 * s.control.y + w2 * s.p1.y};
    return {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
            std::max({a.y, b.y, c.y})};
}

class SegmentGrid {
public:
    SegmentGrid(const std::vector<Segment>& segments, size_t searches) : segments_(segments)
    {
        Box all = segments.front().box;
        for (const Segment& s : segments)
            all = {std::min(all.x0, s.box.x0), std::min(all.y0, s.box.y0), std::max(all.x1, s.box.x1),
                   std::max(all.y1, s.box.y1)};
        origin_ = {all.x0, all.y0};
        const double cells = double(std::min(segments.size(), kCellsPerSearch * searches));
        const size_t side = std::clamp<size_t>(size_t(std::sqrt(cells)), 1, kMostCellsPerSide);
        cell_ = std::max(std::max(all.x1 - all.x0, all.y1 - all.y0) / double(side), 1.0);
        columns_ = std::min(size_t((all.x1 - all.x0) / cell_) + 1, kMostCellsPerSide);
        rows_ = std::min(size_t((all.y1 - all.y0) / cell_) + 1, kMostCellsPerSide);
        // The (cell, segment) pairs in the order the segments are entered,
        // then sorted by cell into one array for all cells.
        const size_t count = columns_ * rows_;
        std::vector<uint32_t> last(count, kNone);
        std::vector<std::pair<uint32_t, uint32_t>> pairs;
        EnterAll([&](size_t cell, uint32_t segment) {
            if (last[cell] == segment) return;
            last[cell] = segment;
            pairs.emplace_back(uint32_t(cell), segment);
        });
        starts_.assign(count + 1, 0);
        for (const auto& [cell, segment] : pairs) ++starts_[cell + 1];
        for (size_t c = 0; c < count; ++c) starts_[c + 1] += starts_[c];
        std::vector<size_t> next(starts_.begin(), starts_.end() - 1);
        entries_.resize(pairs.size());
        for (const auto& [cell, segment] : pairs) entries_[next[cell]++] = segment;
        seen_.assign(segments.size(), 0);
    }

    // The distance, the segment's start and the point; a hint is a segment
    // already measured.
    std::tuple<double, CEdgeList::ConstNode, IntPoint> Find(IntPoint point, const WalkHit& hint)
    {
        ++search_;
        const DoublePoint p = ToDouble(point);
        best_ = hint ? hint->second : QuadNearest{std::numeric_limits<double>::infinity(), 0};
        bestIndex_ = hint ? hint->first : kNone;
        for (const uint32_t i : wide_) Gather(i, p);
        const long column = long(Column(p.x)), row = long(Row(p.y));
        const long reach = long(std::max(columns_, rows_));
        for (long r = 0; r <= reach; ++r) {
            // Cells r rings out lie at least r - 1 cells away.
            if (r > 0 && double(r - 1) * cell_ > best_.distance) break;
            for (long dy = -r; dy <= r; ++dy)
                for (long dx = -r; dx <= r; dx += (dy == -r || dy == r) ? 1 : 2 * r) {
                    VisitCell(column + dx, row + dy, p);
                    if (r == 0) break;
                }
            MeasureGathered(p);
        }
        // As a search over every segment, which takes the first whatever its distance.
        if (bestIndex_ == kNone) {
            bestIndex_ = 0;
            const Segment& s = segments_[0];
            best_ = NearestOnQuad(s.p0, s.control, s.p1, p);
        }
        const Segment& s = segments_[bestIndex_];
        return {best_.distance, s.start, ToInt(QuadPointAt(s.p0, s.control, s.p1, best_.t))};
    }

private:
    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

    size_t Column(double x) const
    {
        return size_t(std::clamp((x - origin_.x) / cell_, 0.0, double(columns_ - 1)));
    }
    size_t Row(double y) const { return size_t(std::clamp((y - origin_.y) / cell_, 0.0, double(rows_ - 1))); }

    // Calls enter(cell, segment) for each cell of each segment: the cells
    // its bounds cover, or those of its parts; segments beyond the parts'
    // budget go to wide_.
    template <typename Enter>
    void EnterAll(const Enter& enter)
    {
        size_t partsLeft = kPartsBudget + kPartsPerSegment * segments_.size();
        for (uint32_t i = 0; i < segments_.size(); ++i) {
            const Box& box = segments_[i].box;
            const size_t across = std::max(Column(box.x1) - Column(box.x0), Row(box.y1) - Row(box.y0)) + 1;
            if (across * across <= kMostCellsPerSegment) {
                EnterBox(box, i, enter);
            } else if (across > partsLeft) {
                wide_.push_back(i);
            } else {
                partsLeft -= across;
                EnterParts(i, across, enter);
            }
        }
    }

    // The segment goes into the cells the box (of it or of a part of it) covers.
    template <typename Enter>
    void EnterBox(const Box& box, uint32_t segment, const Enter& enter) const
    {
        const size_t c0 = Column(box.x0), c1 = Column(box.x1), r1 = Row(box.y1);
        for (size_t r = Row(box.y0); r <= r1; ++r)
            for (size_t c = c0; c <= c1; ++c) enter(r * columns_ + c, segment);
    }

    // A long segment (a jump across the path) goes into the cells its parts
    // cross, not all those of its bounds: each part moves at most about
    // three cells, the curve's speed being bounded by its control polygon.
    template <typename Enter>
    void EnterParts(uint32_t segment, size_t parts, const Enter& enter) const
    {
        for (size_t part = 0; part < parts; ++part)
            EnterBox(PartBounds(segments_[segment], double(part) / double(parts), double(part + 1) / double(parts)),
                     segment, enter);
    }

    void VisitCell(long column, long row, DoublePoint p)
    {
        if (column < 0 || row < 0 || size_t(column) >= columns_ || size_t(row) >= rows_) return;
        const Box box = {origin_.x + double(column) * cell_, origin_.y + double(row) * cell_,
                         origin_.x + double(column + 1) * cell_, origin_.y + double(row + 1) * cell_};
        // The last column and row reach to the grid's edge and beyond.
        const bool last = size_t(column) == columns_ - 1 || size_t(row) == rows_ - 1;
        if (!last && DistanceTo(box, p) > best_.distance) return;
        const size_t cell = size_t(row) * columns_ + size_t(column);
        for (size_t e = starts_[cell]; e < starts_[cell + 1]; ++e) {
            const uint32_t i = entries_[e];
            if (seen_[i] == search_) continue;
            seen_[i] = search_;
            Gather(i, p);
        }
    }

    // A segment whose lower bound is within the best distance is measured
    // later, nearest bound first: once a near segment has made the best
    // distance small, the others' bounds rule them out.
    void Gather(uint32_t i, DoublePoint p)
    {
        const Segment& s = segments_[i];
        if (DistanceTo(s.box, p) > best_.distance) return;
        const double bound = LowerDistanceBound(s.p0, s.control, s.p1, p);
        if (bound <= best_.distance + kBoundSlack) gathered_.push_back({bound, i});
    }

    // The first segment of the path with the smallest distance wins. The
    // nearest bound's segment is measured first; of the others only those
    // still within the best distance are ordered.
    void MeasureGathered(DoublePoint p)
    {
        if (gathered_.empty()) return;
        std::iter_swap(gathered_.begin(), std::min_element(gathered_.begin(), gathered_.end()));
        Measure(gathered_.front().second, p);
        const auto near = std::partition(gathered_.begin() + 1, gathered_.end(),
                                         [&](const auto& g) { return g.first <= best_.distance + kBoundSlack; });
        std::sort(gathered_.begin() + 1, near);
        for (auto g = gathered_.begin() + 1; g != near; ++g) {
            if (g->first > best_.distance + kBoundSlack) break;
            // Nothing is nearer than 0: a later segment cannot win then
            // (a path that retraces itself has many at 0).
            if (best_.distance == 0 && g->second > bestIndex_) continue;
            Measure(g->second, p);
        }
        gathered_.clear();
    }

    void Measure(uint32_t i, DoublePoint p)
    {
        const Segment& s = segments_[i];
        const QuadNearest found = NearestOnQuad(s.p0, s.control, s.p1, p);
        if (found.distance < best_.distance || (found.distance == best_.distance && i < bestIndex_)) {
            best_ = found;
            bestIndex_ = i;
        }
    }

    const std::vector<Segment>& segments_;
    DoublePoint origin_;
    double cell_ = 1;
    size_t columns_ = 1, rows_ = 1;
    // Cell c's segments are entries_[starts_[c]] up to entries_[starts_[c + 1]].
    std::vector<size_t> starts_;
    std::vector<uint32_t> entries_;
    std::vector<uint32_t> wide_;
    std::vector<std::pair<double, uint32_t>> gathered_;
    std::vector<uint32_t> seen_;
    uint32_t search_ = 0;
    QuadNearest best_;
    uint32_t bestIndex_ = kNone;
};

} // namespace

std::vector<bool> CEdgeList::FindAlongPath(std::span<const IntPoint> points, double distance) const
{
    std::vector<bool> found;
    for (const WalkHit& hit : WalkAlong(SegmentsOf(*this), points, distance)) found.push_back(hit.has_value());
    return found;
}

std::vector<CEdgeList::Nearest> CEdgeList::FindNearestPoints(std::span<const IntPoint> points)
{
    const std::vector<Segment> segments = SegmentsOf(*this);
    std::vector<Nearest> found;
    found.reserve(points.size());
    if (segments.empty()) {
        for (const IntPoint& point : points) found.push_back({std::numeric_limits<double>::infinity(), end(), point});
        return found;
    }
    // Points met along the path (a motion's positions) mostly find a near
    // segment by a walk: its distance bounds the grid's search.
    const std::vector<WalkHit> hints = WalkAlong(segments, points, kHintDistance);
    SegmentGrid grid(segments, points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const auto [distance, start, point] = grid.Find(points[i], hints[i]);
        found.push_back({distance, nodes_.erase(start, start), point});
    }
    return found;
}

} // namespace kvx
