// Guide layers made for the export: where the tween analysis fitted a
// motion path through a layer's tweens, a guide layer above it draws that
// path so that the authoring tool's tweens follow it.
#pragma once

#include "model/geometry/edge_list.h"

#include <memory>
#include <vector>

class zelFrameClip;
class zelLayer;
class zelShape;

namespace kvx {

// The guide layer ("<name> Guid") of the layer, or null when no pair of
// its spans moves along a path.
std::unique_ptr<zelLayer> BuildMotionGuideLayer(const zelLayer& layer);
// The points of the path that the tween from the first span to the next
// follows; empty unless the first is a motion tween whose one key moves
// the same character as the next span's one key more than 21 twips.
std::vector<EdgeNode> FindGuidePath(const zelFrameClip& first, const zelFrameClip& next);
// A shape drawing the path with a 1-pixel black line.
std::unique_ptr<zelShape> BuildGuidePathShape(const std::vector<EdgeNode>& path);

} // namespace kvx
