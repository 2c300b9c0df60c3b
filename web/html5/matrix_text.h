// The texts of a model matrix in the HTML5 movie data.
#pragma once

#include "model/value/matrix.h"

#include <string>

namespace kvx {

// "matrix(a, b, c, d, tx, ty)": scale x, skew 0, skew 1, scale y, each
// divided by `divisor` (a bitmap's matrix maps its pixels to twips, 20 to
// one), then the translation in pixels. Six significant digits.
std::string MatrixText(const zelMatrix& matrix, double divisor = 1.0);
// "a,b,c,d,tx,ty" of a placement: the same numbers without blanks or prefix.
std::string PlacementMatrixText(const zelMatrix& matrix);

} // namespace kvx
