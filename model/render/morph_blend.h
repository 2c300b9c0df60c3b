// A morph shape at a ratio between its start (0) and end (65535) shapes:
// the shape a player shows for a placement's ratio.
#pragma once

#include <cstdint>

namespace kvx {

class zelMorphShape;
class zelShape;

// `out` (emptied first) gets the start shape's records and styles with
// every point, colour, width and matrix moved `ratio` / 65535 of the way to
// the end shape's. Edges pair up in order, a straight edge with a curved
// one as a curve with its control point halfway; where the end shape runs
// out of edges, the start's stay as they are.
void BlendMorphShape(const zelMorphShape& morph, uint16_t ratio, zelShape& out);

} // namespace kvx
