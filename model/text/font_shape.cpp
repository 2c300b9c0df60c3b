/*
 * Takes over the outline first, so validity and bounds are judged from the member.
 */
#include "model/text/font_shape.h"

namespace kvx {

FontShape::FontShape(std::unique_ptr<zelShape> glyph, bool copyBounds, int32_t validFlag)
    : shape(std::move(glyph)), valid(shape ? validFlag : 0)
{
    if (shape && copyBounds) bounds = shape->bounds;
}

} // namespace kvx
