// The layer filters beyond blur, drop shadow and glow: bevel, gradient glow
// and gradient bevel, colour matrix and convolution. Each changes a
// premultiplied layer in place; `scale` turns the filter's pixels into the
// layer's.
#pragma once

#include "model/render/bitmap_32.h"

namespace kvx {

class CSWFFilterAdjustColor;
class CSWFFilterBevel;
class CSWFFilterGradientGlow;
class CSWFConvolutionFilter;

void BevelLayer(Bitmap32& layer, const CSWFFilterBevel& bevel, float scale);
// The gradient glow, or with `bevel` the gradient bevel, of the same fields.
void GradientLayer(Bitmap32& layer, const CSWFFilterGradientGlow& filter, float scale, bool bevel);
void ColourMatrixLayer(Bitmap32& layer, const CSWFFilterAdjustColor& filter);
void ConvolutionLayer(Bitmap32& layer, const CSWFConvolutionFilter& filter);

} // namespace kvx
