// Motion along a layer's guide: the stretch of the guide a tween follows
// and the positions of its frames along it.
#pragma once

#include "model/geometry/edge_list.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A copy of a guide with anchors where the stretch begins and ends.
namespace kvx {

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
void ResampleAlongPath(const CEdgeList& guide, CEdgeList::ConstNode from, CEdgeList::ConstNode to, int32_t ease,
                       size_t count, bool backwards, std::vector<float>& xs, std::vector<float>& ys);

} // namespace kvx
