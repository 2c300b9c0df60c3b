// The Gradient Transform tool: the handles of a gradient or bitmap fill's
// matrix and what dragging each does to it, and the Transform tool's scaling
// and turning of placed items.
//
// A fill's own space is the gradient square (-16384 to 16384 on both axes)
// or the bitmap (0 to its width and height in image pixels); its matrix maps
// that space into the shape. The handles sit at the space's centre, at the
// middle of its right side (width), of its bottom side (height) and at its
// bottom-right corner (turn).
#pragma once

#include "model/value/matrix.h"
#include "model/value/rect.h"
#include "modify/shapeedit/shape_tools.h"

#include <array>
#include <cstdint>

namespace kvx {

class zelFillStyle;

enum FillHandle : int32_t {
    FillHandleCentre = 0,
    FillHandleWidth = 1,
    FillHandleHeight = 2,
    FillHandleTurn = 3,
};

struct FillSpace {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The fill's own space; false for a fill that has no matrix (solid, or a
// bitmap without an image).
bool FillSpaceOf(const zelFillStyle& fill, FillSpace& space);
// The handles through the matrix, in the order of FillHandle.
std::array<TwipPoint2, 4> FillHandlePoints(const zelMatrix& matrix, const FillSpace& space);
// The matrix after dragging a handle from `from` to `to` (both in the
// matrix's target space): the centre moves the fill; the width and height
// handles scale the fill along that axis about its centre; the turn handle
// turns it about its centre. A drag that would flatten the fill or give a
// term that is not finite leaves the matrix as it was.
zelMatrix DragFillHandle(const zelMatrix& matrix, const FillSpace& space, FillHandle handle, TwipPoint2 from,
                         TwipPoint2 to);

// The Transform tool's handles on a selection's box: corners 0-3 (top-left,
// top-right, bottom-right, bottom-left) scale about the opposite corner; 4,
// above the middle of the top side by `turnOffset` twips, turns about the
// box's centre.
inline constexpr int32_t kTurnHandle = 4;
std::array<TwipPoint2, 5> BoxHandlePoints(const Rect& box, int32_t turnOffset);
// The transform (applied after the items' own placement) that dragging the
// handle from `from` to `to` makes; identity for a drag that would flatten
// the box.
zelMatrix DragBoxHandle(const Rect& box, int32_t handle, TwipPoint2 from, TwipPoint2 to);

} // namespace kvx
