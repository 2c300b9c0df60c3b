/*
 * Copies shape styles and records from one shape into another, with XflFlattenShape also applying
 * a matrix to the coordinates. The copies are clones, so the source shapes stay unchanged.
 */
#include "xfl/xfl_frame_standins.h"

#include "exportkit/xml_element.h"
#include "model/shape/shape.h"
#include "model/value/matrix.h"

#include <cmath>

namespace kvx {

namespace {

int32_t MapX(const zelMatrix& m, double x, double y, bool withTranslation)
{
    return TruncateToInt32(std::lround(m.scaleX * x + m.skew1 * y + (withTranslation ? m.translateX : 0)));
}
int32_t MapY(const zelMatrix& m, double x, double y, bool withTranslation)
{
    return TruncateToInt32(std::lround(m.skew0 * x + m.scaleY * y + (withTranslation ? m.translateY : 0)));
}

// Destination and source must be different shapes, because the destination is cleared before the
// source is read.
void CopyStyles(zelShape& destination, const zelShape& source)
{
    destination.ClearRecords();
    for (const auto& fill : source.fillStyles) destination.fillStyles.push_back(fill->Clone());
    for (const auto& line : source.lineStyles) destination.lineStyles.push_back(line->Clone());
}

} // namespace

void BuildXflMorphShape(const zelMorphShape&, XmlElement&) {}

void XflFlattenShape(zelShape& destination, const zelShape& source, const zelMatrix& matrix)
{
    CopyStyles(destination, source);
    for (const auto& record : source.records) {
        std::unique_ptr<zelShapeRecord> copy = record->Clone();
        if (auto* change = dynamic_cast<zelShapeRecordChange*>(copy.get())) {
            // Both old values are saved first, since MapY needs the x from before the change; the
            // edges below do the same.
            const int32_t x = change->moveX, y = change->moveY;
            change->moveX = MapX(matrix, x, y, true);
            change->moveY = MapY(matrix, x, y, true);
        } else if (auto* line = dynamic_cast<zelShapeRecordEdgeStraight*>(copy.get())) {
            const int32_t dx = line->dx, dy = line->dy;
            line->dx = MapX(matrix, dx, dy, false);
            line->dy = MapY(matrix, dx, dy, false);
        } else if (auto* curve = dynamic_cast<zelShapeRecordEdgeCurved*>(copy.get())) {
            // Control and anchor are both stored as offsets, so each is mapped by itself without
            // translation.
            const int32_t cx = curve->controlDx, cy = curve->controlDy, ax = curve->anchorDx, ay = curve->anchorDy;
            curve->controlDx = MapX(matrix, cx, cy, false);
            curve->controlDy = MapY(matrix, cx, cy, false);
            curve->anchorDx = MapX(matrix, ax, ay, false);
            curve->anchorDy = MapY(matrix, ax, ay, false);
        }
        // Records of other kinds arrive here as plain clones, which keeps the record order of the
        // source.
        destination.records.push_back(std::move(copy));
    }
}

void XflMergeMorphEndShape(zelShape& destination, const zelShape&, const zelShape& end)
{
    CopyStyles(destination, end);
    for (const auto& record : end.records) destination.records.push_back(record->Clone());
}

} // namespace kvx
