/*
 * Merges a list of placed shapes into one shape, with each placement's matrix and colour transform
 * worked into the points, styles and colours. FlattenDrawing feeds the shapes in order to a
 * ShapeAppender, which writes their records one after another into the output. Later shapes bring
 * their styles along in a style change record, so style indexes are copied unchanged. The appender
 * gathers the extent of the points and the widest line on the way, and FinishBounds must come
 * after the last shape to turn them into bounds.
 */
#include "modify/shapeedit/drawing_flattener.h"

#include "model/shape/shape.h"
#include "model/value/gradient.h"
#include "modify/shapeedit/twip_math.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// A damaged stream can hold a NaN multiplier: it gives 0.
uint8_t Channel(uint8_t value, float multiplier, int32_t add)
{
    // 200 with multiplier 0.5 and addend 30 gives 130; with 1.5 and 10 it gives 310 and is held at
    // 255. The limits come before the cast, which is undefined for a double outside the range of
    // uint8_t.
    const double tinted = std::floor(value * double(multiplier) + add);
    if (!(tinted > 0)) return 0;
    return tinted >= 255 ? 255 : uint8_t(tinted);
}

// The colour as the placement's colour transform shows it.
void Tint(zelColor& color, const zelCxform& cxform)
{
    color.r = Channel(color.r, cxform.redMul, cxform.redAdd);
    color.g = Channel(color.g, cxform.greenMul, cxform.greenAdd);
    color.b = Channel(color.b, cxform.blueMul, cxform.blueAdd);
    color.a = Channel(color.a, cxform.alphaMul, cxform.alphaAdd);
}

struct TwipPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Keeps two positions in step: source_ is the exact point in the shape's own coordinates, pen_ the
// same point mapped and rounded, as the output has it. Append resets both for each shape, while
// the extent and the widest line run on over all of them.
class ShapeAppender {
public:
    explicit ShapeAppender(zelShape& out) : out_(out) {}

    void Append(const zelShape& shape, const zelMatrix& matrix, const zelCxform& cxform, bool first)
    {
        matrix_ = matrix;
        cxform_ = cxform;
        // Lines have one width, so an uneven scale is averaged as the root of the area factor: 2
        // by 8 gives 4, and a line of 20 twips becomes 80. The absolute value keeps mirrored
        // placements from giving the root of a negative number.
        lineScale_ = std::sqrt(std::fabs(double(matrix.scaleX) * matrix.scaleY - double(matrix.skew0) * matrix.skew1));
        auto start = std::make_unique<zelShapeRecordChange>();
        if (first) {
            // The first shape fills the output's own style lists. A later one replaces the lists
            // in force through its start record, so its indexes count from its own styles again.
            CopyStyles(shape.fillStyles, shape.lineStyles, out_.fillStyles, out_.lineStyles);
        } else {
            start->stateNewStyles = 1;
            CopyStyles(shape.fillStyles, shape.lineStyles, start->newFillStyles, start->newLineStyles);
        }
        // Each shape starts from its own origin with no style selected.
        start->stateFillStyle0 = start->stateFillStyle1 = start->stateLineStyle = 1;
        // Edges are stored as steps from the pen, so the pen must leave the place where the
        // previous shape ended.
        start->stateMoveTo = 1;
        source_ = {0, 0};
        pen_ = Map(0, 0);
        start->moveX = pen_.x;
        start->moveY = pen_.y;
        // The origin is no point of the drawing: bounds cover what it draws.
        out_.records.push_back(std::move(start));
        for (const auto& record : shape.records) AppendRecord(*record);
    }

    void FinishBounds()
    {
        // Without a point covered the minimum and maximum mean nothing, and the bounds stay as
        // they were.
        if (!any_) return;
        out_.edgeBounds.Set(minX_, minY_, maxX_, maxY_);
        // Half the widest line is added on all sides, whichever line reaches the border: width 40
        // grows the box by 20. The sums run in double because int32_t could overflow near its
        // limits.
        const int32_t grow = maxLineWidth_ / 2;
        out_.bounds.Set(RoundToTwips(double(minX_) - grow), RoundToTwips(double(minY_) - grow),
                        RoundToTwips(double(maxX_) + grow), RoundToTwips(double(maxY_) + grow));
    }

private:
    TwipPoint Map(double x, double y) const
    {
        const DoublePoint mapped = MapXY(matrix_, x, y);
        return {RoundToTwips(mapped.x), RoundToTwips(mapped.y)};
    }

    void Cover(TwipPoint p)
    {
        if (!any_) {
            minX_ = maxX_ = p.x;
            minY_ = maxY_ = p.y;
            any_ = true;
            return;
        }
        minX_ = std::min(minX_, p.x), maxX_ = std::max(maxX_, p.x);
        minY_ = std::min(minY_, p.y), maxY_ = std::max(maxY_, p.y);
    }

    void MapFill(zelFillStyle& fill) const
    {
        Tint(fill.color, cxform_);
        if (fill.gradient)
            for (auto& record : fill.gradient->records) Tint(record->color, cxform_);
        // The pattern has a matrix of its own, which must take in the placement too, or it would
        // stay behind while the outline moves.
        if (IsGradientFill(fill.type)) fill.gradientMatrix = fill.gradientMatrix.Concat(matrix_);
        if (IsBitmapFill(fill.type)) fill.bitmapMatrix = fill.bitmapMatrix.Concat(matrix_);
    }

    // Copies are added one for one and in order, which keeps the indexes in the style change
    // records valid. It uses matrix_, cxform_ and lineScale_, so Append sets these first.
    void CopyStyles(const std::vector<std::unique_ptr<zelFillStyle>>& fills,
                    const std::vector<std::unique_ptr<zelLineStyle>>& lines,
                    std::vector<std::unique_ptr<zelFillStyle>>& outFills,
                    std::vector<std::unique_ptr<zelLineStyle>>& outLines)
    {
        for (const auto& fill : fills) {
            outFills.push_back(fill->Clone());
            MapFill(*outFills.back());
        }
        for (const auto& line : lines) {
            outLines.push_back(line->Clone());
            zelLineStyle& copy = *outLines.back();
            copy.width = RoundToTwips(copy.width * lineScale_);
            Tint(copy.color, cxform_);
            if (copy.fill) MapFill(*copy.fill);
            // Counts each style listed, whether or not an edge uses it, so the bounds can come out
            // wider than needed but not too narrow.
            maxLineWidth_ = std::max(maxLineWidth_, copy.width);
        }
    }

    void AppendRecord(const zelShapeRecord& record)
    {
        switch (record.Kind()) {
        case ShapeRecordStyleChange: {
            const auto& change = static_cast<const zelShapeRecordChange&>(record);
            auto copy = std::make_unique<zelShapeRecordChange>();
            copy->stateLineStyle = change.stateLineStyle;
            copy->stateFillStyle0 = change.stateFillStyle0;
            copy->stateFillStyle1 = change.stateFillStyle1;
            copy->fillStyle0 = change.fillStyle0;
            copy->fillStyle1 = change.fillStyle1;
            copy->lineStyle = change.lineStyle;
            if (change.stateNewStyles) {
                copy->stateNewStyles = 1;
                CopyStyles(change.newFillStyles, change.newLineStyles, copy->newFillStyles, copy->newLineStyles);
            }
            // A move is an absolute point in the shape's coordinates, unlike the edges, so it
            // replaces source_ instead of adding to it.
            if (change.stateMoveTo) {
                source_ = {double(change.moveX), double(change.moveY)};
                pen_ = Map(source_.x, source_.y);
                copy->stateMoveTo = 1;
                copy->moveX = pen_.x;
                copy->moveY = pen_.y;
                Cover(pen_);
            }
            out_.records.push_back(std::move(copy));
            break;
        }
        case ShapeRecordStraightEdge: {
            const auto& edge = static_cast<const zelShapeRecordEdgeStraight&>(record);
            source_.x += edge.dx;
            source_.y += edge.dy;
            // The end point is mapped and rounded as a whole and the step taken from the rounded
            // pen, so rounding errors do not add up. At scale 0.3, ten steps of 1 twip end at 3;
            // scaling each step alone would round to 0 ten times.
            const TwipPoint to = Map(source_.x, source_.y);
            out_.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(TwipStep(to.x, pen_.x), TwipStep(to.y, pen_.y)));
            pen_ = to;
            Cover(to);
            break;
        }
        case ShapeRecordCurvedEdge: {
            const auto& edge = static_cast<const zelShapeRecordEdgeCurved&>(record);
            const double cx = source_.x + edge.controlDx, cy = source_.y + edge.controlDy;
            source_ = {cx + edge.anchorDx, cy + edge.anchorDy};
            const TwipPoint control = Map(cx, cy);
            const TwipPoint anchor = Map(source_.x, source_.y);
            // The control point is stored relative to the pen, the anchor relative to the control
            // point, both as rounded points.
            out_.records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(
                TwipStep(control.x, pen_.x), TwipStep(control.y, pen_.y), TwipStep(anchor.x, control.x), TwipStep(anchor.y, control.y)));
            pen_ = anchor;
            // A quadratic curve stays within the triangle of its start, control and end points, so
            // covering these is enough, though the box may be larger than the curve.
            Cover(control);
            Cover(anchor);
            break;
        }
        // Records of other kinds add nothing to the output.
        default:
            break;
        }
    }

    // Held in double so that mapping starts from the unrounded position.
    struct SourcePoint {
        double x = 0;
        double y = 0;
    };

    zelShape& out_;
    zelMatrix matrix_;
    zelCxform cxform_;
    double lineScale_ = 1;
    SourcePoint source_;
    TwipPoint pen_;
    bool any_ = false;
    // Valid only once any_ is set.
    int32_t minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    int32_t maxLineWidth_ = 0;
};

} // namespace

// The shape pointers must not be null. An empty drawing gives an empty shape, not null.
std::unique_ptr<zelShape> FlattenDrawing(const std::vector<PlacedShape>& drawing)
{
    // A single shape placed without change is cloned whole, which keeps its own bounds and records
    // instead of rebuilding them.
    if (drawing.size() == 1 && drawing.front().matrix.IsIdentity() && drawing.front().cxform.IsIdentity())
        return std::unique_ptr<zelShape>(static_cast<zelShape*>(drawing.front().shape->Clone().release()));
    auto out = std::make_unique<zelShape>();
    ShapeAppender appender(*out);
    // Only index 0 counts as first; a second shape marked so would add its styles to the output's
    // lists, and its indexes would then point at the first shape's styles.
    for (size_t i = 0; i < drawing.size(); ++i) appender.Append(*drawing[i].shape, drawing[i].matrix, drawing[i].cxform, i == 0);
    appender.FinishBounds();
    return out;
}

} // namespace kvx
