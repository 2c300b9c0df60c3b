// The contours of a glyph shape as points, for the font tests.
#pragma once

#include "model/geometry/points.h"
#include "model/shape/shape.h"

#include <vector>

namespace kvx {

namespace test {

// Each move starts a contour; every edge end (and curve control) is added.
inline std::vector<std::vector<IntPoint>> Contours(const zelShape& shape)
{
    std::vector<std::vector<IntPoint>> contours;
    IntPoint pen;
    for (const auto& record : shape.records) {
        if (record->Kind() == ShapeRecordStyleChange) {
            const auto& change = static_cast<const zelShapeRecordChange&>(*record);
            if (!change.stateMoveTo) continue;
            pen = {change.moveX, change.moveY};
            contours.push_back({pen});
        } else if (record->Kind() == ShapeRecordStraightEdge) {
            const auto& line = static_cast<const zelShapeRecordEdgeStraight&>(*record);
            pen = {pen.x + line.dx, pen.y + line.dy};
            contours.back().push_back(pen);
        } else {
            const auto& curve = static_cast<const zelShapeRecordEdgeCurved&>(*record);
            const IntPoint control{pen.x + curve.controlDx, pen.y + curve.controlDy};
            pen = {control.x + curve.anchorDx, control.y + curve.anchorDy};
            contours.back().push_back(control);
            contours.back().push_back(pen);
        }
    }
    return contours;
}

} // namespace test

} // namespace kvx
