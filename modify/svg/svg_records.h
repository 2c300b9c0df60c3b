// Shape records as the SVG reader writes them: every shape has at most one
// fill style and one line style, index 1 each.
#pragma once

#include "modify/svg/svg_reader.h"
#include "swf/write/shape_records.h"

#include <memory>

namespace kvx::svg {

// Moves to the point (twips) and selects fill style 0 and the line style
// when the shape has them, 0 when not; fill style 1 is always 0.
inline std::unique_ptr<FShapeRec> MoveAndSelect(SvgPoint to, bool fill, bool line)
{
    return std::make_unique<FShapeRecChange>(false, true, true, true, true, to.x, to.y, fill ? 1 : 0, 0,
                                             line ? 1 : 0, nullptr, nullptr);
}

inline std::unique_ptr<FShapeRec> MoveOnly(SvgPoint to)
{
    return std::make_unique<FShapeRecChange>(false, false, false, false, true, to.x, to.y, 0, 0, 0, nullptr,
                                             nullptr);
}

inline std::unique_ptr<FShapeRec> StraightTo(SvgPoint from, SvgPoint to)
{
    return std::make_unique<FShapeRecEdgeStraight>(to.x - from.x, to.y - from.y);
}

inline std::unique_ptr<FShapeRec> Curved(const SvgQuadratic& piece)
{
    return std::make_unique<FShapeRecEdgeCurved>(piece.control.x - piece.start.x, piece.control.y - piece.start.y,
                                                 piece.end.x - piece.control.x, piece.end.y - piece.control.y);
}

} // namespace kvx::svg
