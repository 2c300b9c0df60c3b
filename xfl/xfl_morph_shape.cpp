#include "xfl/xfl_morph_shape.h"

#include "exportkit/shape_geometry.h"
#include "exportkit/xfl_values.h"
#include "exportkit/xml_element.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace kvx {

namespace {

using Records = std::vector<std::unique_ptr<zelShapeRecord>>;

std::string MorphCoordinate(int32_t value)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%X", uint32_t(value));
    std::string text = digits;
    if (text.size() > 2) text.insert(text.size() - 2, ".");
    return text;
}

int32_t Clamped(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

struct Pen {
    int64_t x = 0;
    int64_t y = 0;
    std::string Text() const { return FormatXflMorphPoint(Clamped(x), Clamped(y)); }
};

struct EdgePoints {
    Pen control;
    Pen anchor;
};

// The control and anchor of an edge drawn from the pen; a straight edge's
// control lies halfway, each half truncated toward zero.
EdgePoints PointsOf(const zelShapeRecord& record, const Pen& pen)
{
    if (record.Kind() == ShapeRecordStraightEdge) {
        const auto& line = static_cast<const zelShapeRecordEdgeStraight&>(record);
        return {{pen.x + line.dx / 2, pen.y + line.dy / 2}, {pen.x + line.dx, pen.y + line.dy}};
    }
    const auto& curve = static_cast<const zelShapeRecordEdgeCurved&>(record);
    const Pen control{pen.x + curve.controlDx, pen.y + curve.controlDy};
    return {control, {control.x + curve.anchorDx, control.y + curve.anchorDy}};
}

bool IsEdge(const zelShapeRecord& record)
{
    return record.Kind() == ShapeRecordStraightEdge || record.Kind() == ShapeRecordCurvedEdge;
}

// One side of the pairing: the styles its last style change chose and its pen.
struct MorphSide {
    int32_t line = 0;
    int32_t fill0 = 0;
    Pen pen;
    void Take(const zelShapeRecordChange& change)
    {
        line = change.lineStyle;
        fill0 = change.fillStyle0;
        if (change.stateMoveTo || &change == first) pen = {change.moveX, change.moveY};
    }
    const zelShapeRecordChange* first = nullptr;
};

// Takes the record at `at` when it is a style change; returns where the walk goes on.
size_t TakeStyleChange(const Records& records, size_t at, MorphSide& side)
{
    if (at >= records.size() || records[at]->Kind() != ShapeRecordStyleChange) return at;
    side.Take(static_cast<const zelShapeRecordChange&>(*records[at]));
    return at + 1;
}

void SetSegmentAttributes(XmlElement& segment, const MorphSide& start, const MorphSide& end)
{
    segment.SetAttribute("strokeIndex1", FormatXflInt(start.line))
        .SetAttribute("fillIndex1", FormatXflInt(start.fill0))
        .SetAttribute("strokeIndex2", FormatXflInt(end.line))
        .SetAttribute("fillIndex2", FormatXflInt(end.fill0))
        .SetAttribute("startPointA", start.pen.Text())
        .SetAttribute("startPointB", end.pen.Text());
}

} // namespace

std::string FormatXflMorphPoint(int32_t x, int32_t y) { return "#" + MorphCoordinate(x) + ", #" + MorphCoordinate(y); }

void BuildXflMorphShape(const zelMorphShape& morph, XmlElement& domFrame)
{
    XmlElement& shape = domFrame.AddElement("MorphShape");
    shape.AddElement("morphHintsList");
    XmlElement& segments = shape.AddElement("morphSegments");
    XmlElement* segment = &segments.AddElement("MorphSegment");
    const Records& startRecords = morph.StartShape().records;
    const Records& endRecords = morph.EndShape().records;
    if (startRecords.empty() || endRecords.empty()) return;

    // A shape that begins with an edge draws it from the origin with no styles.
    MorphSide start, end;
    if (startRecords[0]->Kind() == ShapeRecordStyleChange)
        start.first = static_cast<const zelShapeRecordChange*>(startRecords[0].get());
    if (endRecords[0]->Kind() == ShapeRecordStyleChange)
        end.first = static_cast<const zelShapeRecordChange*>(endRecords[0].get());
    size_t s = TakeStyleChange(startRecords, 0, start);
    size_t e = TakeStyleChange(endRecords, 0, end);
    SetSegmentAttributes(*segment, start, end);

    while (s < startRecords.size()) {
        const zelShapeRecord& record = *startRecords[s++];
        if (record.Kind() == ShapeRecordStyleChange) {
            // A new segment from the style change, the end side's own style
            // change (when it has one here) moving its pen alike.
            start.Take(static_cast<const zelShapeRecordChange&>(record));
            e = TakeStyleChange(endRecords, e, end);
            segment = &segments.AddElement("MorphSegment");
            SetSegmentAttributes(*segment, start, end);
            continue;
        }
        if (!IsEdge(record)) continue;
        // Style changes of the end shape between its edges only move its pen.
        while (e < endRecords.size() && !IsEdge(*endRecords[e])) e = std::max(TakeStyleChange(endRecords, e, end), e + 1);
        if (e >= endRecords.size()) break;
        const EdgePoints a = PointsOf(record, start.pen);
        const EdgePoints b = PointsOf(*endRecords[e++], end.pen);
        segment->AddElement("MorphCurves")
            .SetAttribute("controlPointA", a.control.Text())
            .SetAttribute("anchorPointA", a.anchor.Text())
            .SetAttribute("controlPointB", b.control.Text())
            .SetAttribute("anchorPointB", b.anchor.Text())
            .SetAttribute("isLine", "");
        start.pen = a.anchor;
        end.pen = b.anchor;
    }
}

void XflFlattenShape(zelShape& destination, const zelShape& source, const zelMatrix& matrix)
{
    FlattenShape(source, destination, matrix);
}

void XflMergeMorphEndShape(zelShape& destination, const zelShape& start, const zelShape& end)
{
    MergeMorphEndShape(destination, start, end);
}

} // namespace kvx
