// Motion guides for the document: the exporters' shared guide layer, its
// shape bounded by the path's points.
#include "exportkit/motion_guide.h"
#include "fla/timeline_records.h"
#include "model/timeline/layer.h"

namespace kvx {

std::unique_ptr<zelLayer> BuildGuideLayer(const zelLayer& layer)
{
    return BuildMotionGuideLayer(layer, GuideBounds::PathPoints);
}

} // namespace kvx
