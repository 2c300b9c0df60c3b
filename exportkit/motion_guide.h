// Guide layers made for the export: where the tween analysis fitted a
// motion path through a layer's tweens, a guide layer above it draws that
// path so that the authoring tool's tweens follow it. The binary document
// and the XFL document make the same layer; only the shape's bounds differ.
#pragma once

#include "model/geometry/edge_list.h"

#include <memory>
#include <vector>

namespace kvx {

class zelFrameClip;
class zelLayer;
class zelShape;

enum class GuideBounds {
    // The box of the path's points, control points included (binary document).
    PathPoints,
    // The box of the anchors and the curves' extremes, grown by the line's
    // width (XFL document).
    CurvesWithLineMargin,
};

// The guide layer ("<name> Guid") of the layer, or null when no pair of
// its spans moves along a path.
std::unique_ptr<zelLayer> BuildMotionGuideLayer(const zelLayer& layer, GuideBounds bounds);
// The points of the path that the tween from the first span to the next
// follows; empty unless the first is a motion tween (position and scale
// tweened) whose one key moves the same character as the next span's one
// key more than 21 twips, and both ends lie on one guide of its layer.
// The path runs through the positions of the tween's own frames only.
std::vector<EdgeNode> FindGuidePath(const zelFrameClip& first, const zelFrameClip& next);
// A shape drawing the path with a 1-pixel black line: a point of a break
// kind gives a straight edge to the next point, any other a curve through
// the next point to the one after it.
std::unique_ptr<zelShape> BuildGuidePathShape(const std::vector<EdgeNode>& path, GuideBounds bounds);

} // namespace kvx
