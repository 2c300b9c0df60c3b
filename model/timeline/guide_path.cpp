#include "model/timeline/guide_path.h"

#include "model/timeline/frame_clip.h"
#include "model/timeline/layer.h"
#include "model/timeline/tween_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kvx {

namespace {

// A tween's ends must lie this close to a guide to follow it (twips).
constexpr double kMostGuideDistance = 20;
// Ends that lie within that distance of a guide and farther apart than
// this cannot have the same nearest point on it, which is truncated to
// integers (less than 1.5 twips off).
constexpr double kApartEnds = 2 * (kMostGuideDistance + 1.5);
// Nearer than any point of a guide can be.
constexpr double kFarAway = 65536;
// Polyline steps shorter than this have no direction to interpolate along.
constexpr double kShortestStep = 1e-6;

CEdgeList::ConstNode Step(CEdgeList::ConstNode node, bool backwards)
{
    return backwards ? std::prev(node) : std::next(node);
}

// The first (or the last) anchor at the point.
CEdgeList::Node AnchorAt(CEdgeList& guide, IntPoint point, bool last)
{
    CEdgeList::Node found = guide.end();
    for (auto node = guide.begin(); node != guide.end(); ++node) {
        if (node->kind != EdgeNodeAnchor || node->x != point.x || node->y != point.y) continue;
        found = node;
        if (!last) break;
    }
    return found;
}

// The anchor at the point, made by splitting the segment nearest to it when
// the guide has none there; end() when it cannot be made.
CEdgeList::Node MakeAnchorAt(CEdgeList& guide, IntPoint point, bool last)
{
    if (const CEdgeList::Node anchor = AnchorAt(guide, point, last); anchor != guide.end()) return anchor;
    CEdgeList::Node segment;
    IntPoint nearest;
    guide.FindNearestPoint(point, segment, nearest);
    if (segment == guide.end() || !guide.SplitSegmentAt(segment, point)) return guide.end();
    return std::next(segment, 2);
}

} // namespace

void ResampleAlongPath(const CEdgeList& guide, CEdgeList::ConstNode from, CEdgeList::ConstNode to, int32_t ease,
                       size_t count, bool backwards, std::vector<float>& xs, std::vector<float>& ys)
{
    CPointArray polyline;
    for (CEdgeList::ConstNode node = from; node != to;) {
        QuadSegment segment;
        if (!guide.GetSegment(node, backwards, segment)) break;
        FlattenQuadSegment(segment, polyline);
        const CEdgeList::ConstNode control = Step(node, backwards);
        if (control == to) break;
        node = Step(control, backwards);
    }
    const std::vector<IntPoint>& q = polyline.points;
    xs.assign(count, q.empty() ? 0.0f : float(q.front().x));
    ys.assign(count, q.empty() ? 0.0f : float(q.front().y));
    if (q.size() < 2 || count == 0) return;

    std::vector<double> travelled(q.size(), 0.0);
    for (size_t j = 1; j < q.size(); ++j) {
        const double dx = double(q[j].x) - q[j - 1].x, dy = double(q[j].y) - q[j - 1].y;
        travelled[j] = travelled[j - 1] + std::sqrt(dx * dx + dy * dy);
    }
    std::vector<float> distances;
    MakeEasedValues(0.0f, float(travelled.back()), count, ease, distances);
    size_t j = 1;
    for (size_t k = 1; k < count; ++k) {
        while (j + 1 < q.size() && travelled[j] < distances[k]) ++j;
        const double step = travelled[j] - travelled[j - 1];
        if (step > kShortestStep) {
            // Past the last point the motion holds there.
            const double t = std::clamp((distances[k] - travelled[j - 1]) / step, 0.0, 1.0);
            xs[k] = float(q[j - 1].x + (double(q[j].x) - q[j - 1].x) * t);
            ys[k] = float(q[j - 1].y + (double(q[j].y) - q[j - 1].y) * t);
        } else {
            xs[k] = float(q[j].x);
            ys[k] = float(q[j].y);
        }
    }
}

std::vector<zelGuideMatch> FindNearestGuides(const zelLayer& layer, std::span<const IntPoint> points)
{
    std::vector<zelGuideMatch> matches(points.size(), {nullptr, kFarAway, {}});
    for (const auto& guide : layer.Guides()) {
        const std::vector<CEdgeList::Nearest> nearest = guide->FindNearestPoints(points);
        for (size_t i = 0; i < points.size(); ++i)
            if (nearest[i].distance < matches[i].distance) matches[i] = {guide.get(), nearest[i].distance, nearest[i].point};
    }
    return matches;
}

bool FollowsOneGuide(const zelGuideMatch& start, const zelGuideMatch& end)
{
    return start.guide && start.guide == end.guide && start.distance <= kMostGuideDistance &&
           end.distance <= kMostGuideDistance && !(start.nearest == end.nearest);
}

std::vector<bool> FollowOneGuide(const zelLayer& layer, std::span<const IntPoint> points,
                                 std::span<const std::pair<size_t, size_t>> tweens)
{
    std::vector<bool> follows(tweens.size(), false);
    std::vector<bool> near(points.size(), false);
    if (layer.Guides().size() == 1) near = layer.Guides().front()->FindAlongPath(points, kMostGuideDistance);
    // The ends of the tweens the walk leaves open, each asked once.
    std::vector<IntPoint> asked;
    std::vector<size_t> askedAs(points.size(), SIZE_MAX);
    const auto ask = [&](size_t end) {
        if (askedAs[end] == SIZE_MAX) {
            askedAs[end] = asked.size();
            asked.push_back(points[end]);
        }
        return askedAs[end];
    };
    std::vector<std::pair<size_t, size_t>> open(tweens.size(), {SIZE_MAX, SIZE_MAX});
    for (size_t t = 0; t < tweens.size(); ++t) {
        const auto [from, to] = tweens[t];
        // Ends within 20 twips of the one guide, farther apart than twice
        // that and the truncation of their nearest points, have different
        // nearest points.
        if (near[from] && near[to] && Distance(points[from], points[to]) > kApartEnds)
            follows[t] = true;
        else
            open[t] = {ask(from), ask(to)};
    }
    if (asked.empty()) return follows;
    const std::vector<zelGuideMatch> matches = FindNearestGuides(layer, asked);
    for (size_t t = 0; t < tweens.size(); ++t)
        if (open[t].first != SIZE_MAX) follows[t] = FollowsOneGuide(matches[open[t].first], matches[open[t].second]);
    return follows;
}

bool zelFrameClip::FindNearestEdges(IntPoint startPoint, IntPoint endPoint, zelGuideSpan& span) const
{
    if (!layer) return false;
    const IntPoint ends[] = {startPoint, endPoint};
    const std::vector<zelGuideMatch> matches = FindNearestGuides(*layer, ends);
    if (!FollowsOneGuide(matches[0], matches[1])) return false;
    const IntPoint nearStart = matches[0].nearest, nearEnd = matches[1].nearest;
    CEdgeList* const startGuide = matches[0].guide;

    auto copy = std::make_unique<CEdgeList>();
    CEdgeList::Copy(*copy, *startGuide);
    const CEdgeList::Node from = MakeAnchorAt(*copy, nearStart, false);
    const CEdgeList::Node to = MakeAnchorAt(*copy, nearEnd, true);
    if (from == copy->end() || to == copy->end() || from == to) return false;
    span.backwards = true;
    for (auto node = from; node != copy->end(); ++node)
        if (node == to) {
            span.backwards = false;
            break;
        }
    span.from = from;
    span.to = to;
    span.guide = std::move(copy);
    return true;
}

} // namespace kvx
