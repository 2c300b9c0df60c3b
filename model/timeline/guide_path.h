// Motion along a layer's guide: the stretch of the guide a tween follows
// and the positions of its frames along it.
#pragma once

#include "model/geometry/edge_list.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// A copy of a guide with anchors where the stretch begins and ends.
namespace kvx {

class zelLayer;

struct zelGuideSpan {
    std::unique_ptr<CEdgeList> guide;
    CEdgeList::Node from;
    CEdgeList::Node to;
    // The stretch runs against the guide's direction.
    bool backwards = false;
};

// The positions of `count` frames along the guide from one anchor to the
// other, eased by distance travelled: the segments are flattened into one
// polyline and each frame's distance found on it. Every frame is at the
// start when the stretch has no length.
// Where a point lies nearest on a layer's guides: the guide (null when the
// layer has none with a segment), the distance and the nearest point.
struct zelGuideMatch {
    CEdgeList* guide = nullptr;
    double distance = 0;
    IntPoint nearest;
};

// For each point, the nearest of the layer's guides (the first of equally
// near ones). Each guide is searched once for all the points, through the
// grid of its segments, so that asking for every tween of a long path does
// not walk the whole path each time.
std::vector<zelGuideMatch> FindNearestGuides(const zelLayer& layer, std::span<const IntPoint> points);
// Whether a tween between two points can follow a guide: both lie within
// 20 twips of the same guide, and at two different points of it.
bool FollowsOneGuide(const zelGuideMatch& start, const zelGuideMatch& end);
// For each tween, given as the indexes of its two ends among the points,
// whether it follows one of the layer's guides: FollowsOneGuide of its
// ends' nearest guides. On a layer of one guide, ends met in the guide's
// order are mostly found on it by a walk along it; only the other tweens'
// ends are searched for.
std::vector<bool> FollowOneGuide(const zelLayer& layer, std::span<const IntPoint> points,
                                 std::span<const std::pair<size_t, size_t>> tweens);

void ResampleAlongPath(const CEdgeList& guide, CEdgeList::ConstNode from, CEdgeList::ConstNode to, int32_t ease,
                       size_t count, bool backwards, std::vector<float>& xs, std::vector<float>& ys);

} // namespace kvx
