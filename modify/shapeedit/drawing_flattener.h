// One model shape from a group's drawing: every placed shape's records
// mapped through its matrix and appended, each with its own style lists
// (colours through its colour transform), so
// the renderer, the shape file and the preview movie all see exactly the
// same single shape.
#pragma once

#include "modify/shapeedit/edit_group.h"

#include <memory>
#include <vector>

namespace kvx {

class zelShape;

// A copy of the one shape when the drawing is a single shape placed without
// any transform; otherwise the merged shape. Its bounds cover every edge grown
// by half the widest line; an empty drawing gives an empty shape.
std::unique_ptr<zelShape> FlattenDrawing(const std::vector<PlacedShape>& drawing);

} // namespace kvx
