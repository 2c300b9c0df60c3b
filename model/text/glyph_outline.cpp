/*
 * Turns outline callbacks into shape records, with each edge stored as a delta from the current
 * point. MoveTo closes the contour before it, and Finish must follow the last contour, since
 * nothing else closes that one.
 */
#include "model/text/glyph_outline.h"

#include "model/geometry/cubic_split.h"
#include "model/shape/shape.h"

namespace kvx {

void GlyphOutlineBuilder::MoveTo(IntPoint to)
{
    CloseContour();
    auto change = std::make_unique<zelShapeRecordChange>();
    change->stateMoveTo = 1;
    change->moveX = to.x;
    change->moveY = -to.y;
    if (firstContour_) {
        change->stateFillStyle1 = 1;
        change->fillStyle1 = 1;
        firstContour_ = false;
    }
    shape_.records.push_back(std::move(change));
    start_ = current_ = to;
    inContour_ = true;
}

void GlyphOutlineBuilder::LineTo(IntPoint to)
{
    // Outlines close themselves with an edge that may not move.
    if (to == current_) return;
    // From y 10 to y 30 the delta is 10 - 30 = -20.
    shape_.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(to.x - current_.x, current_.y - to.y));
    current_ = to;
}

void GlyphOutlineBuilder::ConicTo(IntPoint control, IntPoint to)
{
    shape_.records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(control.x - current_.x, current_.y - control.y,
                                                                        to.x - control.x, control.y - to.y));
    current_ = to;
}

void GlyphOutlineBuilder::CubicTo(IntPoint control1, IntPoint control2, IntPoint to)
{
    // The start point comes first, then pairs of control and end point, so nine points give four
    // curves.
    const auto pieces = CubicToQuadratics(current_, control1, control2, to);
    for (size_t i = 1; i + 1 < pieces.size(); i += 2) ConicTo(pieces[i], pieces[i + 1]);
}

void GlyphOutlineBuilder::CloseContour()
{
    if (inContour_ && current_ != start_) LineTo(start_);
    inContour_ = false;
}

} // namespace kvx
