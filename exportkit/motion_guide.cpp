#include "exportkit/motion_guide.h"

#include "model/geometry/points.h"
#include "model/shape/shape.h"
#include "model/timeline/guide_path.h"
#include "model/timeline/layer.h"
#include "model/timeline/tween_analysis.h"
#include "model/timeline/tween_math.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <utility>

namespace kvx {

namespace {

// A tween moving less than this on both axes needs no guide.
constexpr int32_t kLeastGuidedMove = 21;
constexpr int32_t kGuideLineWidth = 20;

// Edge deltas of hostile coordinates wrap instead of overflowing.
int32_t Delta(int32_t from, int32_t to) { return int32_t(uint32_t(to) - uint32_t(from)); }

IntPoint KeyAnchor(const zelCharacterKey& key)
{
    const zelCharacter* entry = key.GetCharacter(0);
    return KeyPosition(key, entry ? entry->matrix : zelMatrix());
}

// A tween that may follow a guide: the first of two spans, a motion tween
// (position and scale tweened) whose one key moves the same character as
// the next span's one key more than 21 twips, from `from` to `to`.
struct GuidedTween {
    const zelFrameClip* first = nullptr;
    IntPoint from, to;
};

std::optional<GuidedTween> TweenBetween(const zelFrameClip& first, const zelFrameClip& next)
{
    if (first.Keys().size() != 1 || next.Keys().size() != 1) return std::nullopt;
    if (!first.IsMotionTween() || !first.tween.tweenPosition || !first.tween.tweenScale) return std::nullopt;
    const zelCharacterKey& from = *first.Keys().front();
    const zelCharacterKey& to = *next.Keys().front();
    if (!from.GetPlacedObject() || from.GetPlacedObject() != to.GetPlacedObject()) return std::nullopt;
    const IntPoint a = KeyAnchor(from), b = KeyAnchor(to);
    if (std::llabs(int64_t(b.x) - a.x) <= kLeastGuidedMove && std::llabs(int64_t(b.y) - a.y) <= kLeastGuidedMove)
        return std::nullopt;
    return GuidedTween{&first, a, b};
}

// The nodes from one end of the span to the other, in the tween's direction.
std::vector<EdgeNode> NodesOf(const zelGuideSpan& span)
{
    std::vector<EdgeNode> nodes;
    const CEdgeList::Node first = span.backwards ? span.to : span.from;
    const CEdgeList::Node last = span.backwards ? span.from : span.to;
    for (auto node = first; node != span.guide->end(); ++node) {
        nodes.push_back(*node);
        if (node == last) break;
    }
    if (span.backwards) std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

// The path the tween shows: fitted, as the layer's guide was, through the
// positions of its own frames and the next key frame's, from the one end
// to the other; the rest of the layer's path plays no part, however often
// it passes the same places. A key that holds no position per frame has
// its frames made along the layer's guide: its path is that guide's
// stretch between the ends.
std::vector<EdgeNode> TweenPath(const GuidedTween& tween)
{
    const zelFrameClip& first = *tween.first;
    const zelCharacterKey& key = *first.Keys().front();
    if (!key.IsPerFrame()) {
        zelGuideSpan span;
        return first.FindNearestEdges(tween.from, tween.to, span) ? NodesOf(span) : std::vector<EdgeNode>();
    }
    const size_t frames = std::min<size_t>(first.length, key.GetCount());
    std::vector<IntPoint> positions;
    positions.reserve(frames + 1);
    for (size_t i = 0; i < frames; ++i) positions.push_back(KeyPosition(key, key.GetCharacter(i)->matrix));
    positions.push_back(tween.to);
    CEdgeList fitted;
    FitMotionPoints(positions, fitted);
    std::vector<EdgeNode> path(fitted.begin(), fitted.end());
    // The fit leaves out a last position close to the one before it: the
    // path still ends where the next key frame is.
    if (!path.empty()) path.back().x = tween.to.x, path.back().y = tween.to.y;
    return path;
}

// The path of each pair of spans (first, next) on the layer, empty where
// the pair makes no guided tween: a tween is guided when both its ends lie
// on one of the layer's guides.
std::vector<std::vector<EdgeNode>> FindGuidePaths(
    const zelLayer& layer, const std::vector<std::pair<const zelFrameClip*, const zelFrameClip*>>& pairs)
{
    std::vector<std::vector<EdgeNode>> paths(pairs.size());
    struct Guided {
        size_t pair;
        GuidedTween tween;
        size_t from, to;  // indexes of the ends
    };
    std::vector<Guided> guided;
    // A tween mostly ends where the next one starts: that point is looked up once.
    std::vector<IntPoint> ends;
    const auto endAt = [&ends](IntPoint point) {
        if (ends.empty() || !(ends.back() == point)) ends.push_back(point);
        return ends.size() - 1;
    };
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (const std::optional<GuidedTween> tween = TweenBetween(*pairs[i].first, *pairs[i].second)) {
            const size_t from = endAt(tween->from);
            guided.push_back({i, *tween, from, endAt(tween->to)});
        }
    }
    std::vector<std::pair<size_t, size_t>> endsOf;
    for (const Guided& g : guided) endsOf.emplace_back(g.from, g.to);
    const std::vector<bool> follows = FollowOneGuide(layer, ends, endsOf);
    for (size_t i = 0; i < guided.size(); ++i)
        if (follows[i]) paths[guided[i].pair] = TweenPath(guided[i].tween);
    return paths;
}

void Grow(Rect& bounds, int64_t x, int64_t y)
{
    bounds.left = int32_t(std::min<int64_t>(bounds.left, x));
    bounds.right = int32_t(std::max<int64_t>(bounds.right, x));
    bounds.top = int32_t(std::min<int64_t>(bounds.top, y));
    bounds.bottom = int32_t(std::max<int64_t>(bounds.bottom, y));
}

// The extreme of a quadratic curve along one axis, when it lies inside the curve.
void GrowByCurve(Rect& bounds, const EdgeNode& a, const EdgeNode& c, const EdgeNode& b)
{
    const auto extreme = [](double p0, double p1, double p2, double& at) {
        const double denominator = p0 - 2 * p1 + p2;
        if (denominator == 0) return false;
        const double t = (p0 - p1) / denominator;
        if (t <= 0 || t >= 1) return false;
        at = (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2;
        return true;
    };
    double at = 0;
    if (extreme(a.x, c.x, b.x, at)) Grow(bounds, int64_t(at), a.y);
    if (extreme(a.y, c.y, b.y, at)) Grow(bounds, a.x, int64_t(at));
}

} // namespace

std::unique_ptr<zelLayer> BuildMotionGuideLayer(const zelLayer& layer, GuideBounds bounds)
{
    if (layer.Guides().empty() || layer.FrameClips().size() < 2) return nullptr;
    std::vector<std::pair<const zelFrameClip*, const zelFrameClip*>> pairs;
    const auto& clips = layer.FrameClips();
    for (auto r = clips.begin(), s = std::next(r); s != clips.end(); ++r, ++s) pairs.emplace_back(r->get(), s->get());
    const std::vector<std::vector<EdgeNode>> paths = FindGuidePaths(layer, pairs);
    std::unique_ptr<zelLayer> guide;
    int32_t nextStart = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const zelFrameClip& next = *pairs[i].second;
        // A span may not end before it starts: a hostile timeline with spans
        // out of order gets no guide span there.
        if (paths[i].size() < 2 || next.start <= nextStart) continue;
        if (!guide) guide = std::make_unique<zelLayer>(layer.name + " Guid");
        auto span = std::make_unique<zelFrameClip>(uint16_t(nextStart), uint16_t(next.start - nextStart));
        span->attachedObject = BuildGuidePathShape(paths[i], bounds);
        nextStart = span->start + span->length;
        guide->Append(std::move(span));
    }
    return guide;
}

std::vector<EdgeNode> FindGuidePath(const zelFrameClip& first, const zelFrameClip& next)
{
    if (!first.layer) return {};
    return FindGuidePaths(*first.layer, {{&first, &next}}).front();
}

std::unique_ptr<zelShape> BuildGuidePathShape(const std::vector<EdgeNode>& path, GuideBounds bounds)
{
    auto shape = std::make_unique<zelShape>();
    auto line = std::make_unique<zelLineStyle>();
    line->width = kGuideLineWidth;
    line->color = zelColor(0, 0, 0, 255);
    shape->lineStyles.push_back(std::move(line));
    if (path.empty()) return shape;

    auto start = std::make_unique<zelShapeRecordChange>();
    start->stateLineStyle = start->stateMoveTo = 1;
    start->lineStyle = 1;
    start->moveX = path[0].x;
    start->moveY = path[0].y;
    shape->records.push_back(std::move(start));
    // The bounds grow in the same walk that writes the edges.
    const bool pointsOnly = bounds == GuideBounds::PathPoints;
    Rect box{path[0].x, path[0].y, path[0].x, path[0].y};
    size_t i = 0;
    while (i + 1 < path.size()) {
        const EdgeNode& at = path[i];
        const EdgeNode& next = path[i + 1];
        if (at.kind == EdgeNodeBreak || at.kind == EdgeNodeBreak2) {
            shape->records.push_back(
                std::make_unique<zelShapeRecordEdgeStraight>(Delta(at.x, next.x), Delta(at.y, next.y)));
            Grow(box, next.x, next.y);
            i += 1;
            continue;
        }
        if (i + 2 >= path.size()) break;
        const EdgeNode& anchor = path[i + 2];
        shape->records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(
            Delta(at.x, next.x), Delta(at.y, next.y), Delta(next.x, anchor.x), Delta(next.y, anchor.y)));
        Grow(box, anchor.x, anchor.y);
        if (pointsOnly)
            Grow(box, next.x, next.y);
        else
            GrowByCurve(box, at, next, anchor);
        i += 2;
    }
    if (pointsOnly) {
        // A last point that no edge reaches is still a point of the path.
        for (++i; i < path.size(); ++i) Grow(box, path[i].x, path[i].y);
        shape->bounds = box;
    } else {
        // Room for the line's width.
        shape->bounds = {box.left - kGuideLineWidth, box.top - kGuideLineWidth, box.right + kGuideLineWidth,
                         box.bottom + kGuideLineWidth};
    }
    return shape;
}

} // namespace kvx
