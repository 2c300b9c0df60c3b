/*
 * Walks a shape's records with a pen in twips and turns them into edges for two paint passes.
 * BeginStyles makes colour records from the current style lists; Straight and Curve then feed
 * edges to a fill list and, when a line style is chosen, to the stroker. PaintStyles closes open
 * outlines, submits the fill edges, then the stroke edges, and empties both, so it has to run
 * before the style lists change and once more at the end. Edges point at colour records and
 * records point at one another, which is why they live in deques.
 */
#include "model/render/shape_painter.h"

#include "model/image/image.h"
#include "model/render/bitmap_32.h"
#include "model/render/color_record.h"
#include "model/render/curve_flattening.h"
#include "model/render/fill_contours.h"
#include "model/render/fixed_matrix.h"
#include "model/shape/shape.h"
#include "model/value/cxform.h"
#include "model/value/matrix.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace kvx {

namespace {

using FillList = std::vector<std::unique_ptr<zelFillStyle>>;
using LineList = std::vector<std::unique_ptr<zelLineStyle>>;

// Pieces are accepted once the control point lies closer than 2 quarter
// pixels to the chord (a squared distance).
constexpr double kFlatness = 4.0;

// Pen arithmetic of hostile shapes saturates rather than wrapping.
int32_t Step(int32_t from, int32_t delta)
{
    return int32_t(std::clamp<int64_t>(int64_t(from) + delta, INT32_MIN, INT32_MAX));
}

uint8_t ClampChannel(int32_t v)
{
    return uint8_t(std::clamp(v, 0, 255));
}

// A style colour through the colour transform, as 0xAARRGGBB.
uint32_t TransformedArgb(const zelColor& c, const FixedCxform& f)
{
    if (f.Empty()) return c.Argb();
    // Bit 0 of the flags says that the multipliers count; they are 8.8, so 256 leaves a channel as
    // it is. With multiplier 128 and addend 10 a channel of 200 becomes (200 * 128 >> 8) + 10 =
    // 110; the clamp comes last, after the addition.
    const bool multiply = (f.flags & 1) != 0;
    auto channel = [multiply](uint8_t v, int16_t mul, int16_t add) {
        return ClampChannel(multiply ? ((int32_t(v) * mul) >> 8) + add : int32_t(v) + add);
    };
    return zelColor(channel(c.r, f.redMul, f.redAdd), channel(c.g, f.greenMul, f.greenAdd),
                    channel(c.b, f.blueMul, f.blueAdd), channel(c.a, f.alphaMul, f.alphaAdd))
        .Argb();
}

uint32_t Premultiplied(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    // Multiplying by alpha + 1 lets the shift by 8 stand in for a division by 255: alpha 128 turns
    // 255 into 255 * 129 >> 8 = 128, and alpha 0 turns it into 0.
    auto c = [a](uint32_t v) { return (v & 0xFF) * (a + 1) >> 8; };
    return a << 24 | c(argb >> 16) << 16 | c(argb >> 8) << 8 | c(argb);
}

// Red in the lowest byte, then green, blue, alpha: the stops' form.
uint32_t Rgba(uint32_t argb)
{
    // Red and blue change places while green and alpha stay: 0xFF102030 becomes 0xFF302010.
    return (argb >> 16 & 0xFF) | (argb & 0xFF00) | (argb & 0xFF) << 16 | (argb & 0xFF000000);
}

// Only a line style read from a DefineShape4 record (which keeps its start
// cap) holds the SWF codes of caps and joins; every other line is round.
StrokeShape ShapeOfLine(const zelLineStyle& style)
{
    StrokeShape shape;
    shape.nonScaling = style.scaleFlags != 0;
    if (!style.startCap) return shape;
    const auto cap = [](uint8_t code) { return code == 1 ? StrokeCap::None : code == 2 ? StrokeCap::Square : StrokeCap::Round; };
    shape.startCap = cap(*style.startCap);
    shape.endCap = cap(style.cap);
    shape.join = style.join == 1 ? StrokeJoin::Bevel : style.join == 2 ? StrokeJoin::Miter : StrokeJoin::Round;
    // The limit is 8.8 fixed point, so 768 means 3.0; values below 1.0 are raised to 1.0.
    shape.miterLimit = std::max(style.miterLimit / 256.0, 1.0);
    return shape;
}

class ShapeWalk {
public:
    ShapeWalk(ShapeTools& tools, Bitmap32& target, const zelCxform& cxform, const zelMatrix& matrix,
              const zelColor* fillOverride)
        : r_(tools.rasterizer), stroker_(tools.stroker), matrix_(matrix), fixedMatrix_(ToFixedMatrix(matrix)),
          cxform_(ToFixedCxform(cxform)), fillOverride_(fillOverride)
    {
        RasterTarget t;
        t.bitmap = {32, target.width, target.height, target.pixels.data(), target.stride};
        r_.Attach(t, {0, 0, target.width, target.height});
        r_.SetReadDestination(true);
        stroker_.Clear();
        stroker_.SetQuarterPixelMode(true);
    }

    void Run(const zelShape& shape)
    {
        BeginStyles(shape.fillStyles, shape.lineStyles);
        for (const auto& record : shape.records) {
            switch (record->Kind()) {
            case ShapeRecordStyleChange:
                StyleChange(static_cast<const zelShapeRecordChange&>(*record));
                break;
            case ShapeRecordStraightEdge: {
                const auto& e = static_cast<const zelShapeRecordEdgeStraight&>(*record);
                Straight(e.dx, e.dy);
                break;
            }
            case ShapeRecordCurvedEdge:
                Curve(static_cast<const zelShapeRecordEdgeCurved&>(*record));
                break;
            default:
                break;
            }
        }
        PaintStyles();
    }

private:
    // Expects the record lists to be empty, as they are at the start and after PaintStyles: new
    // records are appended, and a style's index is its position in the list. The current styles
    // return to 0, meaning none, because old indices say nothing about the new lists.
    void BeginStyles(const FillList& fills, const LineList& lines)
    {
        fill0_ = fill1_ = line_ = 0;
        if (fillOverride_) {
            AddSolidFill(fillRecords_, *fillOverride_);
        } else {
            for (const auto& style : fills) AddFill(fillRecords_, *style);
        }
        // Widths and shapes run parallel to lineRecords_, one entry per line style, so BeginStroke
        // can read the three with the same index.
        lineWidths_.clear();
        lineShapes_.clear();
        for (const auto& style : lines) {
            // A line style of DefineShape4 may paint with a gradient or bitmap fill.
            if (style->fill && (IsGradientFill(style->fill->type) || IsBitmapFill(style->fill->type)))
                AddFill(lineRecords_, *style->fill);
            else
                AddSolidFill(lineRecords_, style->color);
            lineWidths_.push_back(style->width);
            lineShapes_.push_back(ShapeOfLine(*style));
        }
        Chain(fillRecords_);
        Chain(lineRecords_);
    }

    static void Chain(std::deque<ColorRecord>& records)
    {
        // Testing i + 1 rather than size() - 1 keeps an empty list from wrapping around to a huge
        // unsigned bound.
        for (size_t i = 0; i + 1 < records.size(); ++i) records[i].chainNext = &records[i + 1];
    }

    void AddSolidFill(std::deque<ColorRecord>& records, const zelColor& colour)
    {
        ColorRecord& record = records.emplace_back();
        // The size is read after the append, so records number from 1, the same way the shape's
        // style indices count.
        MakeSolid(record, &r_, uint32_t(records.size()), Premultiplied(TransformedArgb(colour, cxform_)));
    }

    void AddFill(std::deque<ColorRecord>& records, const zelFillStyle& style)
    {
        // A gradient type without gradient data ends up in the last branch and paints in the
        // style's plain colour.
        if (IsGradientFill(style.type) && style.gradient) {
            AddGradientFill(records, style);
        } else if (IsBitmapFill(style.type)) {
            AddBitmapFill(records, style);
        } else {
            AddSolidFill(records, style.color);
        }
    }

    void AddGradientFill(std::deque<ColorRecord>& records, const zelFillStyle& style)
    {
        const zelGradient& g = *style.gradient;
        GradientStops stops;
        // A SWF gradient holds at most 15 stops; a model built otherwise keeps its first 15.
        stops.count = int(std::min<size_t>(g.records.size(), kMaxGradientStops));
        for (int i = 0; i < stops.count; ++i) {
            stops.ratio[i] = g.records[size_t(i)]->ratio;
            // The colour transform applies to the blended ramp, not to each stop.
            stops.colour[i] = Rgba(g.records[size_t(i)]->color.Argb());
        }
        const SpreadMode spread = g.spreadMode <= 2 ? SpreadMode(g.spreadMode) : SpreadMode::Pad;
        ColorRecord& record = records.emplace_back();
        MakeGradient(record, &r_, uint32_t(records.size()),
                     style.type == FillLinearGradient ? kLinearGradient : kRadialGradient,
                     ToFixedMatrix(style.gradientMatrix), stops, spread, g.interpolationMode == 1,
                     int16_t(g.focalPoint));
        // The stops were passed in untransformed, so a fill that becomes see-through only by the
        // colour transform has to be marked here. CompositeStack reads the row beneath a bottom
        // record only when this flag is set.
        if (cxform_.LowersAlpha()) record.transparent = true;
        SetUpFillTransform(record, fixedMatrix_, cxform_);
    }

    void AddBitmapFill(std::deque<ColorRecord>& records, const zelFillStyle& style)
    {
        BitmapSource* source = nullptr;
        // Without a bitmap, or without pixels in it, source stays null and the record is still
        // made: skipping it would shift the index of the styles that follow.
        if (style.bitmap) {
            if (const zelBitmap32* pixels = style.bitmap->CreateBitmap(true)) {
                BitmapSource s = BitmapSourceOf(*pixels);
                if (s.pixels) source = &sources_.emplace_back(s);
            }
        }
        ColorRecord& record = records.emplace_back();
        const uint8_t code = uint8_t(kRepeatingBitmap + (style.type - FillRepeatingBitmap));
        MakeBitmap(record, &r_, uint32_t(records.size()), code, source, ToFixedMatrix(style.bitmapMatrix));
        SetUpFillTransform(record, fixedMatrix_, cxform_);
    }

    int32_t FillIndex(int32_t index) const
    {
        // Indices are 1-based, so one equal to the size is still valid: with 3 fills, 3 is the
        // last and 4 becomes 0, no fill.
        return index < 0 || size_t(index) > fillRecords_.size() ? 0 : index;
    }

    int32_t LineIndex(int32_t index) const
    {
        return index < 0 || size_t(index) > lineRecords_.size() ? 0 : index;
    }

    void StyleChange(const zelShapeRecordChange& change)
    {
        // New lists come first, because the style indices in the same record already refer to
        // them. The pen is left where it is.
        if (change.stateNewStyles) {
            PaintStyles();
            BeginStyles(change.newFillStyles, change.newLineStyles);
        }
        bool restartStroke = false;
        if (change.stateLineStyle) {
            line_ = LineIndex(change.lineStyle);
            restartStroke = true;
        }
        if (change.stateFillStyle0) fill0_ = FillIndex(change.fillStyle0);
        if (change.stateFillStyle1) fill1_ = FillIndex(change.fillStyle1);
        if (change.stateMoveTo) {
            penX_ = change.moveX;
            penY_ = change.moveY;
            // Without a restart the stroker would join the stroke before the move to the one after
            // it.
            restartStroke = true;
        }
        if (restartStroke) {
            // A change to the same line style still starts a new path: no join.
            stroker_.EndPath();
            if (line_ != 0) BeginStroke();
        }
    }

    void BeginStroke()
    {
        // Needs line_ to be non-zero. Dividing twips by 5 gives quarter pixels, 20 twips being 4
        // of them; the floor of 4 makes a line of width 0 one pixel wide.
        const int32_t twips = std::max(lineWidths_[size_t(line_ - 1)], 0);
        const StrokeShape& shape = lineShapes_[size_t(line_ - 1)];
        // A non-scaling line keeps its width in pixels whatever the matrix.
        const int32_t width = std::max(shape.nonScaling ? twips / 5 : Stroker::StrokeWidth(fixedMatrix_, twips / 5), 4);
        stroker_.BeginPath(width, &lineRecords_[size_t(line_ - 1)], shape);
    }

    void Straight(int32_t dx, int32_t dy)
    {
        const int32_t endX = Step(penX_, dx);
        const int32_t endY = Step(penY_, dy);
        // Both ends are transformed from absolute twips, not from deltas, so rounding doesn't
        // build up and the next edge starts on exactly the point where this one stopped.
        const QuarterPoint a = TransformToQuarterPixels(matrix_, penX_, penY_);
        const QuarterPoint b = TransformToQuarterPixels(matrix_, endX, endY);
        AddFillEdge(a, b, fill0_, fill1_);
        AddToContours(endX, endY);
        if (line_ != 0 && (dx != 0 || dy != 0)) stroker_.AddLine({a.x, a.y}, {b.x, b.y});
        penX_ = endX;
        penY_ = endY;
    }

    void Curve(const zelShapeRecordEdgeCurved& e)
    {
        const int32_t controlX = Step(penX_, e.controlDx);
        const int32_t controlY = Step(penY_, e.controlDy);
        const int32_t anchorX = Step(controlX, e.anchorDx);
        const int32_t anchorY = Step(controlY, e.anchorDy);
        polyline_.clear();
        FlattenCurve(TransformToQuarterPixels(matrix_, penX_, penY_),
                     TransformToQuarterPixels(matrix_, controlX, controlY),
                     TransformToQuarterPixels(matrix_, anchorX, anchorY), kFlatness, polyline_);
        for (size_t i = 1; i < polyline_.size(); ++i) {
            const QuarterPoint& a = polyline_[i - 1];
            const QuarterPoint& b = polyline_[i];
            AddFillEdge(a, b, fill0_, fill1_);
            if (line_ != 0) stroker_.AddLine({a.x, a.y}, {b.x, b.y});
        }
        AddToContours(anchorX, anchorY);
        penX_ = anchorX;
        penY_ = anchorY;
    }

    // The edge from the pen to (x, y) as part of its fills' outlines.
    void AddToContours(int32_t x, int32_t y)
    {
        const FillContours::Point pen{penX_, penY_}, end{x, y};
        // Fill 1 takes the edge forwards and fill 0 backwards, so that a region's outline chains
        // up whichever side it was drawn on: one path from A to B as fill 1 and another from A to
        // B as fill 0 give A to B and B to A, which is closed.
        if (fill1_ != 0) contours_.Add(fill1_, pen, end);
        if (fill0_ != 0) contours_.Add(fill0_, end, pen);
    }

    // A fill region is closed: an outline that stops short of its start
    // (by a twip, say) gets the edge back to it, else the rows between
    // would fill on to the picture's edge.
    void CloseContours()
    {
        // The closing edge goes only to the fill edges, not to the stroker, so no line is drawn
        // along it.
        contours_.ForEachGap([this](int32_t fill, FillContours::Point from, FillContours::Point to) {
            AddFillEdge(TransformToQuarterPixels(matrix_, from.x, from.y), TransformToQuarterPixels(matrix_, to.x, to.y),
                        0, fill);
        });
        contours_.Clear();
    }

    void AddFillEdge(QuarterPoint a, QuarterPoint b, int32_t fill0, int32_t fill1)
    {
        if ((fill0 == 0 && fill1 == 0) || a.y == b.y) return;
        // Edges are stored top to bottom; the swap loses the drawn direction, which only the
        // stroker's winding edges record.
        if (b.y < a.y) std::swap(a, b);
        RasterEdge& edge = fillEdges_.emplace_back();
        edge.x0 = int16_t(a.x);
        edge.y0 = int16_t(a.y);
        edge.x1 = int16_t(b.x);
        edge.y1 = int16_t(b.y);
        edge.straight = true;
        edge.fill0 = fill0 ? &fillRecords_[size_t(fill0 - 1)] : nullptr;
        edge.fill1 = fill1 ? &fillRecords_[size_t(fill1 - 1)] : nullptr;
        // A lone fill goes into fill0 whichever side it came from, so a null fill1 is what tells
        // OneFill from EvenOdd.
        if (!edge.fill0) std::swap(edge.fill0, edge.fill1);
        edge.rule = edge.fill1 ? EdgeRule::EvenOdd : EdgeRule::OneFill;
        edge.next = fillHead_;
        fillHead_ = &edge;
    }

    void PaintStyles()
    {
        // Ending the path adds the last caps or closing joins to the stroker's list, and closing
        // the contours can add fill edges; both have to happen before the lists are tested below.
        stroker_.EndPath();
        CloseContours();
        if (fillHead_) {
            r_.ResetEdges();
            r_.Submit(fillHead_, fillRecords_.empty() ? nullptr : &fillRecords_.front());
            r_.Paint();
        }
        for (ColorRecord& record : fillRecords_) ReleaseRecord(record);
        fillRecords_.clear();
        sources_.clear();
        fillEdges_.clear();
        fillHead_ = nullptr;
        if (stroker_.Edges()) {
            r_.ResetEdges();
            r_.Submit(stroker_.Edges(), lineRecords_.empty() ? nullptr : &lineRecords_.front());
            r_.Paint();
        }
        for (ColorRecord& record : lineRecords_) ReleaseRecord(record);
        lineRecords_.clear();
        // The stroker's edges point at the line records just cleared, so they have to go before
        // anything submits them again.
        stroker_.Clear();
    }

    Rasterizer& r_;
    Stroker& stroker_;
    const zelMatrix& matrix_;
    const FixedMatrix fixedMatrix_;
    const FixedCxform cxform_;
    const zelColor* fillOverride_;

    // Records are linked to each other and to edges: kept where they were made.
    std::deque<ColorRecord> fillRecords_;
    std::deque<ColorRecord> lineRecords_;
    std::deque<BitmapSource> sources_;
    std::vector<int32_t> lineWidths_;
    std::vector<StrokeShape> lineShapes_;
    std::deque<RasterEdge> fillEdges_;
    RasterEdge* fillHead_ = nullptr;
    FillContours contours_;
    std::vector<QuarterPoint> polyline_;

    // Current styles as 1-based indices into the record lists, 0 for none.
    int32_t fill0_ = 0;
    int32_t fill1_ = 0;
    int32_t line_ = 0;
    int32_t penX_ = 0;
    int32_t penY_ = 0;
};

} // namespace

void PaintShape(ShapeTools& tools, Bitmap32& target, const zelShape& shape, const zelCxform& cxform,
                const zelMatrix& matrix, const zelColor* fillOverride)
{
    ShapeWalk(tools, target, cxform, matrix, fillOverride).Run(shape);
}

} // namespace kvx
