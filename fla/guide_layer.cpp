// Motion guides for the document: where the tween analysis fitted a curved
// path through a layer's motion, the document gets a guide layer whose
// spans draw the stretch each tween follows.
#include "exportkit/shape_geometry.h"
#include "fla/timeline_records.h"
#include "model/shape/shape.h"
#include "model/timeline/guide_path.h"
#include "model/timeline/layer.h"

#include <algorithm>
#include <cstdlib>

namespace kvx {

namespace {

// Keys closer than this in both directions do not move enough to need a guide.
constexpr int64_t kMostStill = 21;
constexpr int32_t kGuideLineWidth = 20;

int32_t Delta(int32_t from, int32_t to) { return int32_t(uint32_t(to) - uint32_t(from)); }

IntPoint KeyPosition(const zelCharacterKey& key)
{
    const zelCharacter* entry = key.GetCharacter(0);
    return MapShapePoint(entry ? entry->matrix : zelMatrix(), key.transformPointX, key.transformPointY);
}

// The guide's nodes from one end of the stretch to the other.
std::vector<EdgeNode> StretchNodes(const zelGuideSpan& span)
{
    std::vector<EdgeNode> nodes;
    const CEdgeList& guide = *span.guide;
    CEdgeList::ConstNode at = span.from;
    for (int32_t left = guide.Count(); left > 0 && at != guide.end(); --left) {
        nodes.push_back(*at);
        if (at == CEdgeList::ConstNode(span.to)) break;
        if (span.backwards) {
            if (at == guide.begin()) break;
            --at;
        } else {
            ++at;
        }
    }
    return nodes;
}

// A 20-twip black line along the nodes: straight to line points, curved through control points.
std::unique_ptr<zelShape> GuideShape(const std::vector<EdgeNode>& nodes)
{
    if (nodes.size() < 2) return nullptr;
    auto shape = std::make_unique<zelShape>();
    auto line = std::make_unique<zelLineStyle>();
    line->width = kGuideLineWidth;
    line->color = zelColor(0, 0, 0, 255);
    shape->lineStyles.push_back(std::move(line));
    auto change = std::make_unique<zelShapeRecordChange>();
    change->stateLineStyle = change->stateMoveTo = 1;
    change->lineStyle = 1;
    change->moveX = nodes[0].x;
    change->moveY = nodes[0].y;
    shape->records.push_back(std::move(change));
    Rect& bounds = shape->bounds;
    bounds.Set(nodes[0].x, nodes[0].y, nodes[0].x, nodes[0].y);
    for (const EdgeNode& node : nodes) {
        bounds.left = std::min(bounds.left, node.x), bounds.right = std::max(bounds.right, node.x);
        bounds.top = std::min(bounds.top, node.y), bounds.bottom = std::max(bounds.bottom, node.y);
    }
    EdgeNode pen = nodes[0];
    for (size_t i = 1; i < nodes.size();) {
        const EdgeNode& node = nodes[i];
        if (node.kind == EdgeNodeControl && i + 1 < nodes.size()) {
            const EdgeNode& anchor = nodes[i + 1];
            shape->records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(
                Delta(pen.x, node.x), Delta(pen.y, node.y), Delta(node.x, anchor.x), Delta(node.y, anchor.y)));
            pen = anchor;
            i += 2;
        } else {
            shape->records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(Delta(pen.x, node.x), Delta(pen.y, node.y)));
            pen = node;
            ++i;
        }
    }
    return shape;
}

bool FollowsGuide(const zelFrameClip& a, const zelFrameClip& b)
{
    if (a.Keys().size() != 1 || b.Keys().size() != 1) return false;
    const zelObj* placed = a.Keys().front()->GetPlacedObject();
    return placed && placed == b.Keys().front()->GetPlacedObject() && a.IsMotionTween() && a.tween.tweenPosition &&
           a.tween.snapToGuide;
}

} // namespace

std::unique_ptr<zelLayer> BuildGuideLayer(const zelLayer& layer)
{
    const auto& clips = layer.FrameClips();
    if (layer.Guides().empty() || clips.size() < 2) return nullptr;
    std::unique_ptr<zelLayer> guide;
    uint16_t guideEnd = 0;
    for (auto a = clips.begin(), b = std::next(a); b != clips.end(); ++a, ++b) {
        const zelFrameClip& from = **a;
        const zelFrameClip& to = **b;
        if (!FollowsGuide(from, to)) continue;
        const IntPoint start = KeyPosition(*from.Keys().front()), end = KeyPosition(*to.Keys().front());
        if (std::llabs(int64_t(end.x) - start.x) <= kMostStill && std::llabs(int64_t(end.y) - start.y) <= kMostStill)
            continue;
        zelGuideSpan span;
        if (to.start <= guideEnd || !from.FindNearestEdges(start, end, span)) continue;
        std::unique_ptr<zelShape> shape = GuideShape(StretchNodes(span));
        if (!shape) continue;
        if (!guide) guide = std::make_unique<zelLayer>(layer.name + " Guid");
        auto clip = std::make_unique<zelFrameClip>(guideEnd, uint16_t(to.start - guideEnd));
        clip->attachedObject = std::move(shape);
        guide->SplitFrameClip(std::move(clip), guideEnd, false);
        guideEnd = to.start;
    }
    return guide;
}

} // namespace kvx
