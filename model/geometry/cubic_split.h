// A cubic Bezier as four quadratic pieces on integer points: the form in
// which cubic outlines (PostScript-flavoured fonts, SVG paths) become SWF
// curved edges, which are quadratic.
#pragma once

#include "model/geometry/points.h"

#include <array>

// The start, then per piece its control and its end: the ends lie on the
// cubic at 1/4, 1/2, 3/4 and 1. Each coordinate is computed in 64 bits and
// divided by a shift, which rounds toward minus infinity.
std::array<IntPoint, 9> CubicToQuadratics(IntPoint p0, IntPoint p1, IntPoint p2, IntPoint p3);
