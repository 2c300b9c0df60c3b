/*
 * Builds the in-between shape of a morph by copying the start shape and moving the copy's styles
 * and records towards the end shape's. Styles pair by index. Records pair in one forward walk over
 * the end shape, moves with style changes and edges with edges. The walk never turns back, so one
 * extra record in either shape shifts the pairs after it.
 */
#include "model/render/morph_blend.h"

#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"

#include <cmath>

namespace kvx {

namespace {

struct Blend {
    float t = 0;

    // The difference is taken in double so that distant values cannot overflow int32_t. From 100
    // to 201 at t = 0.5 the result is 150.5, rounded to 151.
    int32_t Int(int32_t a, int32_t b) const { return int32_t(std::lround(a + (double(b) - a) * t)); }
    float Real(float a, float b) const { return a + (b - a) * t; }
    // With t between 0 and 1 the result lies between a and b, so it fits a byte.
    uint8_t Byte(uint8_t a, uint8_t b) const { return uint8_t(std::lround(a + (double(b) - a) * t)); }

    zelColor Color(const zelColor& a, const zelColor& b) const
    {
        return {Byte(a.r, b.r), Byte(a.g, b.g), Byte(a.b, b.b), Byte(a.a, b.a)};
    }

    zelMatrix Matrix(const zelMatrix& a, const zelMatrix& b) const
    {
        // Each element moves on its own, so a half turn passes through a flat shape: scales going
        // from 1 to -1 are 0 halfway.
        return zelMatrix(Real(a.scaleX, b.scaleX), Real(a.scaleY, b.scaleY), Real(a.skew0, b.skew0),
                         Real(a.skew1, b.skew1), Int(a.translateX, b.translateX), Int(a.translateY, b.translateY));
    }

    void Fill(zelFillStyle& out, const zelFillStyle& end) const
    {
        // Fills of different types have no common fields to blend; the start's fill stays.
        if (out.type != end.type) return;
        out.color = Color(out.color, end.color);
        out.gradientMatrix = Matrix(out.gradientMatrix, end.gradientMatrix);
        out.bitmapMatrix = Matrix(out.bitmapMatrix, end.bitmapMatrix);
        if (out.gradient && end.gradient) {
            out.gradient->matrix = Matrix(out.gradient->matrix, end.gradient->matrix);
            // Gradient stops pair by index, and surplus ones of the start keep their values.
            const size_t n = std::min(out.gradient->records.size(), end.gradient->records.size());
            for (size_t i = 0; i < n; ++i) {
                zelGradientRecord& record = *out.gradient->records[i];
                record.ratio = Byte(record.ratio, end.gradient->records[i]->ratio);
                record.color = Color(record.color, end.gradient->records[i]->color);
            }
        }
    }

    void Line(zelLineStyle& out, const zelLineStyle& end) const
    {
        out.width = Int(out.width, end.width);
        out.color = Color(out.color, end.color);
        if (out.fill && end.fill) Fill(*out.fill, *end.fill);
    }
};

// A straight edge as a curve with its control point halfway.
zelShapeRecordEdgeCurved AsCurve(const zelShapeRecord& edge)
{
    if (edge.Kind() == ShapeRecordCurvedEdge) {
        const auto& c = static_cast<const zelShapeRecordEdgeCurved&>(edge);
        return {c.controlDx, c.controlDy, c.anchorDx, c.anchorDy};
    }
    // Callers must pass an edge: whatever is not curved is read as straight.
    const auto& s = static_cast<const zelShapeRecordEdgeStraight&>(edge);
    // The anchor is relative to the control point, and taking the remainder keeps the end point
    // exact for odd lengths: dx = 5 splits into 2 and 3.
    return {s.dx / 2, s.dy / 2, s.dx - s.dx / 2, s.dy - s.dy / 2};
}

bool IsEdge(const zelShapeRecord& record)
{
    return record.Kind() == ShapeRecordStraightEdge || record.Kind() == ShapeRecordCurvedEdge;
}

} // namespace

void BlendMorphShape(const zelMorphShape& morph, uint16_t ratio, zelShape& out)
{
    const zelShape& start = morph.StartShape();
    const zelShape& end = morph.EndShape();
    start.Copy(&out);
    // Ratio 65535 gives exactly 1, the end shape's values.
    const Blend blend{float(ratio) / 65535.0f};
    for (size_t i = 0; i < out.fillStyles.size() && i < end.fillStyles.size(); ++i)
        blend.Fill(*out.fillStyles[i], *end.fillStyles[i]);
    for (size_t i = 0; i < out.lineStyles.size() && i < end.lineStyles.size(); ++i)
        blend.Line(*out.lineStyles[i], *end.lineStyles[i]);

    size_t next = 0;  // the next end record to pair
    for (auto& record : out.records) {
        if (record->Kind() == ShapeRecordStyleChange) {
            auto& change = static_cast<zelShapeRecordChange&>(*record);
            // A style change without a move has nothing to blend and must not use up a record of
            // the end shape.
            if (!change.stateMoveTo) continue;
            // The end shape's move of the same path: its next style change.
            while (next < end.records.size() && IsEdge(*end.records[next])) ++next;
            if (next < end.records.size()) {
                // The skip above stops at the first record that is not an edge, and the cast
                // relies on that being a style change.
                const auto& to = static_cast<const zelShapeRecordChange&>(*end.records[next++]);
                change.moveX = blend.Int(change.moveX, to.moveX);
                change.moveY = blend.Int(change.moveY, to.moveY);
            }
            continue;
        }
        while (next < end.records.size() && !IsEdge(*end.records[next])) ++next;
        if (next >= end.records.size()) continue;
        const zelShapeRecord& other = *end.records[next++];
        // Two straight edges stay straight; a pair with a curve in it goes through AsCurve.
        if (record->Kind() == ShapeRecordStraightEdge && other.Kind() == ShapeRecordStraightEdge) {
            auto& edge = static_cast<zelShapeRecordEdgeStraight&>(*record);
            const auto& to = static_cast<const zelShapeRecordEdgeStraight&>(other);
            edge.dx = blend.Int(edge.dx, to.dx);
            edge.dy = blend.Int(edge.dy, to.dy);
            continue;
        }
        const zelShapeRecordEdgeCurved a = AsCurve(*record);
        const zelShapeRecordEdgeCurved b = AsCurve(other);
        // The record's type may change, so a new one takes the same slot in the list. a and b are
        // copies, so they outlive the record being replaced.
        record = std::make_unique<zelShapeRecordEdgeCurved>(
            blend.Int(a.controlDx, b.controlDx), blend.Int(a.controlDy, b.controlDy), blend.Int(a.anchorDx, b.anchorDx),
            blend.Int(a.anchorDy, b.anchorDy));
    }
    // The morph's own bounds are used whatever the ratio.
    out.bounds = morph.bounds;
}

} // namespace kvx
