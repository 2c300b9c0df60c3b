/*
 * Turns a shape's styles and records into a DOMShape element. Fills and strokes are written first
 * with 1-based indexes, then an EdgePath walks the records, keeping the pen and the current styles
 * and gathering path text. A change of style closes the gathered text into an Edge element and
 * starts a new one, and Finish must be called after Walk to write the last. The fill and stroke
 * builders can also be called on their own, and a stroke with a fill of its own goes back through
 * BuildXflFillStyle.
 */
#include "xfl/xfl_dom_shape.h"

#include "exportkit/xfl_values.h"
#include "exportkit/xml_element.h"
#include "model/image/image.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_elements.h"
#include "xfl/xfl_names.h"

namespace kvx {

namespace {

// SWF fill type bytes of the bitmap fills that do not repeat.
constexpr uint8_t kClippedBitmap = 0x41;
constexpr uint8_t kClippedBitmapUnsmoothed = 0x43;
constexpr uint8_t kFirstBitmapFillByte = 0x40;
constexpr uint8_t kLastBitmapFillByte = 0x43;

// Line style codes as the shape parser keeps them (SWF's).
constexpr uint8_t kCapNone = 1;
constexpr uint8_t kCapSquare = 2;
constexpr uint8_t kJoinBevel = 1;
constexpr uint8_t kJoinMiter = 2;
// Below this many twips a stroke is drawn one pixel wide at any zoom.
constexpr int32_t kHairlineWidth = 2;

std::string Fraction(uint8_t value) { return FormatXflFloat(float(value) / 255.0f, 8); }

// Alpha is left out here and written as an attribute of its own: red 255, green 128, blue 0 gives
// 0xFF8000.
int32_t RgbOf(const zelColor& color) { return int32_t(color.r) << 16 | int32_t(color.g) << 8 | color.b; }

bool IsClippedBitmap(const zelFillStyle& fill)
{
    // A byte from 0x40 to 0x43 decides alone, whatever the model type says: 0x41 and 0x43 are
    // clipped, 0x40 and 0x42 are not.
    if (fill.swfType >= kFirstBitmapFillByte && fill.swfType <= kLastBitmapFillByte)
        return fill.swfType == kClippedBitmap || fill.swfType == kClippedBitmapUnsmoothed;
    // A fill made without a movie carries no byte: its model type says it.
    return fill.type == FillClippedBitmap || fill.type == FillClippedBitmapUnsmoothed;
}

void AddGradient(const zelFillStyle& fill, XmlElement& gradient)
{
    // The matrix is written even when the fill has no gradient data; the element then holds no
    // entries.
    BuildXflMatrixElement(fill.gradientMatrix, gradient);
    if (!fill.gradient) return;
    for (const auto& record : fill.gradient->records) {
        XmlElement& entry = gradient.AddElement("GradientEntry");
        entry.SetAttribute("color", FormatXflColor(RgbOf(record->color)));
        // Full opacity is left out, so a missing alpha stands for 255.
        if (record->color.a != 255) entry.SetAttribute("alpha", FormatXflSolidAlpha(record->color.a));
        entry.SetAttribute("ratio", Fraction(record->ratio));
    }
}

// Where the pen is while one layer's records are walked, and the path text
// of the edges drawn with the current styles.
class EdgePath {
public:
    explicit EdgePath(XmlElement& edges) : edges_(edges) {}

    void Walk(XflShapeRecords::const_iterator& at, XflShapeRecords::const_iterator end)
    {
        const zelShapeRecord* opener = at != end ? at->get() : nullptr;
        for (; at != end; ++at) {
            const zelShapeRecord& record = **at;
            if (record.Kind() == ShapeRecordStyleChange) {
                // The opener is exempt because its lists are the ones the caller passed in;
                // without that the walk would stop at once with nothing drawn. Returning leaves
                // `at` on this record, so it can be the opener of the next DOMShape.
                if (&record != opener && Change(record).stateNewStyles) return;
                // After true, `at` is on the last record of the run, so the loop's own step goes
                // to the record behind the run.
                if (!StyleChanges(at, end, opener)) continue;
            } else if (record.Kind() == ShapeRecordStraightEdge) {
                Line(static_cast<const zelShapeRecordEdgeStraight&>(record));
            } else if (record.Kind() == ShapeRecordCurvedEdge) {
                Curve(static_cast<const zelShapeRecordEdgeCurved&>(record));
            }
        }
    }

    void Finish()
    {
        // The last path has no style change after it to write it out, so it is written here.
        // Clearing it makes a second call add nothing.
        if (!path_.empty()) Emit();
        path_.clear();
    }

private:
    static const zelShapeRecordChange& Change(const zelShapeRecord& record)
    {
        return static_cast<const zelShapeRecordChange&>(record);
    }

    // The run of style changes from `at`; false when the record at `at` is
    // passed over because a later one of its run brings new lists. Else
    // `at` is left on the run's last record.
    bool StyleChanges(XflShapeRecords::const_iterator& at, XflShapeRecords::const_iterator end,
                      const zelShapeRecord* opener)
    {
        // The whole run is looked at before anything changes, so a false result leaves the pen,
        // the styles and the path as they were.
        auto last = at;
        bool setsStyle = false;
        for (auto r = at; r != end && (*r)->Kind() == ShapeRecordStyleChange; ++r) {
            const zelShapeRecordChange& change = Change(**r);
            if (r->get() != opener && change.stateNewStyles) return false;
            setsStyle = setsStyle || change.stateLineStyle || change.stateFillStyle0 || change.stateFillStyle1;
            last = r;
        }
        // The old path must be written before the loop below takes the new styles, since Emit
        // reads the current ones. With fill 1 and the path "!0 0|100 0!100 0", a change to fill 2
        // writes an Edge for fill 1 and starts again at "!". A run that only moves keeps the same
        // path going.
        if (path_ != XflEdgeMoveMarker && setsStyle) {
            Emit();
            path_ = XflEdgeMoveMarker;
        }
        bool moved = false;
        for (auto r = at;; ++r) {
            const zelShapeRecordChange& change = Change(**r);
            // The low 16 bits of an index are kept, so 0x10002 becomes 2. A style the record does
            // not set keeps its value from before.
            if (change.stateLineStyle) stroke_ = change.lineStyle & 0xFFFF;
            if (change.stateFillStyle0) fill0_ = change.fillStyle0 & 0xFFFF;
            if (change.stateFillStyle1) fill1_ = change.fillStyle1 & 0xFFFF;
            if (change.stateMoveTo) {
                // The last move of the run wins.
                penX_ = change.moveX;
                penY_ = change.moveY;
                moved = true;
            }
            if (r == last) break;
        }
        at = last;
        if (moved) {
            // A move after drawing replaces the end point re-stated last.
            if (wroteMove_ && !path_.empty()) path_.erase(path_.rfind(XflEdgeMoveMarker) + 1);
            // With the pen moved to 200 0, "!0 0|100 0!100 0" has been cut to "!0 0|100 0!" and
            // becomes "!0 0|100 0!200 0".
            path_ += Point(penX_, penY_);
            wroteMove_ = true;
        } else if (path_ == XflEdgeMoveMarker) {
            // Only an empty path needs its start: a drawn one already ends
            // by re-stating the pen.
            path_ += lastPoint_;
        }
        return true;
    }

    void Line(const zelShapeRecordEdgeStraight& edge)
    {
        // A line of no length adds no segment, and the pen would not move anyway.
        if (edge.dx == 0 && edge.dy == 0) return;
        penX_ += edge.dx;
        penY_ += edge.dy;
        Segment(std::string(XflEdgeLineMarker));
    }

    void Curve(const zelShapeRecordEdgeCurved& edge)
    {
        // Also a curve that ends where it starts: it encloses nothing.
        if (int64_t(edge.controlDx) + edge.anchorDx == 0 && int64_t(edge.controlDy) + edge.anchorDy == 0) return;
        // The control point is relative to the old pen, so it is worked out before the pen moves.
        // The anchor is relative to the control point: from 0 0, control 50 0 and anchor 50 50
        // give "[50 0 100 50".
        const std::string control = Point(penX_ + edge.controlDx, penY_ + edge.controlDy);
        penX_ += int64_t(edge.controlDx) + edge.anchorDx;
        penY_ += int64_t(edge.controlDy) + edge.anchorDy;
        Segment(std::string(XflEdgeCurveMarker) + control + " ");
    }

    // Adds one segment and states its end again as a move, ready for the next one: a line to 100 0
    // adds "|100 0!100 0". The pen must already be at the end point.
    void Segment(const std::string& head)
    {
        const std::string end = Point(penX_, penY_);
        path_ += head;
        path_ += end;
        path_ += XflEdgeMoveMarker;
        path_ += end;
        lastPoint_ = end;
    }

    void Emit()
    {
        XmlElement& edge = edges_.AddElement("Edge");
        // Index 0 means no style, so the attribute is left out.
        if (fill0_) edge.SetAttribute("fillStyle0", FormatXflInt(fill0_));
        if (fill1_) edge.SetAttribute("fillStyle1", FormatXflInt(fill1_));
        if (stroke_) edge.SetAttribute("strokeStyle", FormatXflInt(stroke_));
        edge.SetAttribute("edges", StripTrailingMove(path_));
    }

    static std::string Point(int64_t x, int64_t y) { return std::to_string(x) + " " + std::to_string(y); }

    // Not owned: the edges element must outlive this object.
    XmlElement& edges_;
    // 64 bits: a hostile record list may add up past the int32 range.
    int64_t penX_ = 0;
    int64_t penY_ = 0;
    int32_t fill0_ = 0;
    int32_t fill1_ = 0;
    int32_t stroke_ = 0;
    std::string path_ = std::string(XflEdgeMoveMarker);
    // End of the last segment drawn, from which a new path starts when the style changes without a
    // move.
    std::string lastPoint_ = "0 0";
    bool wroteMove_ = false;
};

} // namespace

void BuildXflDomShape(XmlElement& parent, XflShapeRecords::const_iterator& at, XflShapeRecords::const_iterator end,
                      const XflFillStyles& fills, const XflLineStyles& lines, const XflContext& context)
{
    XmlElement& domShape = parent.AddElement("DOMShape");
    XmlElement& fillsElement = domShape.AddElement("fills");
    // Indexes start at 1 because a record uses 0 for no style.
    for (size_t i = 0; i < fills.size(); ++i) BuildXflFillStyleElement(*fills[i], fillsElement, int(i + 1), context);
    for (size_t i = 0; i < lines.size(); ++i) BuildXflStrokeStyle(*lines[i], domShape, int(i + 1), context);
    EdgePath path(domShape.AddElement("edges"));
    path.Walk(at, end);
    path.Finish();
}

void BuildXflDomShape(XmlElement& parent, const zelShape& shape, const XflContext& context)
{
    // The other overload moves the iterator it is given, so it needs a variable here; where it
    // ends is not used.
    auto at = shape.records.cbegin();
    BuildXflDomShape(parent, at, shape.records.cend(), shape.fillStyles, shape.lineStyles, context);
}

void BuildXflFillStyleElement(const zelFillStyle& fill, XmlElement& fills, int index, const XflContext& context)
{
    XmlElement& style = fills.AddElement("FillStyle").SetAttribute("index", FormatXflInt(index));
    BuildXflFillStyle(fill, style, context);
}

void BuildXflFillStyle(const zelFillStyle& fill, XmlElement& parent, const XflContext& context)
{
    switch (fill.type) {
    case FillSolid: BuildXflSolidColorElement(fill.color, parent); return;
    case FillLinearGradient: {
        XmlElement& gradient = parent.AddElement("LinearGradient");
        // A fill without gradient data counts as spread 0, which writes no spreadMethod.
        const uint8_t spread = fill.gradient ? fill.gradient->spreadMode : 0;
        if (spread == 1) gradient.SetAttribute("spreadMethod", "reflect");
        if (spread == 2) gradient.SetAttribute("spreadMethod", "repeat");
        if (fill.gradient && fill.gradient->interpolationMode == 1)
            gradient.SetAttribute("interpolationMethod", "linearRGB");
        AddGradient(fill, gradient);
        return;
    }
    case FillRadialGradient: AddGradient(fill, parent.AddElement("RadialGradient")); return;
    case FillRepeatingBitmap:
    case FillClippedBitmap:
    case FillRepeatingBitmapUnsmoothed:
    case FillClippedBitmapUnsmoothed: {
        if (!fill.bitmap) {
            // As the importer makes of a bitmap fill whose image is missing.
            BuildXflSolidColorElement(fill.color, parent);
            return;
        }
        const std::string image = MakeXflNumberedName("image", fill.bitmap->characterId);
        XmlElement& bitmap = parent.AddElement("BitmapFill");
        bitmap.SetAttribute("bitmapPath", XflLibraryPath(XflImageFolderName, image, context.createLibraryFolder));
        bitmap.SetAttribute("bitmapIsClipped", IsClippedBitmap(fill) ? "true" : "false");
        BuildXflMatrixElement(fill.bitmapMatrix, bitmap);
        return;
    }
    default: return;
    }
}

void BuildXflStrokeStyle(const zelLineStyle& line, XmlElement& domShape, int index, const XflContext& context)
{
    XmlElement& stroke = domShape.AddElement("strokes")
                             .AddElement("StrokeStyle")
                             .SetAttribute("index", FormatXflInt(index))
                             .AddElement("SolidStroke");
    stroke.SetAttribute("scaleMode", "normal");
    // Widths 0 and 1 become hairlines, 2 does not; the weight is written either way.
    if (line.width < kHairlineWidth) stroke.SetAttribute("solidStyle", "hairline");
    // Twenty twips make a pixel, so a width of 30 gives 1.5.
    stroke.SetAttribute("weight", FormatXflFloat(float(line.width) / 20.0f, 2));
    // A cap or join code that matches none of these tests, such as 0, writes no attribute.
    if (line.cap == kCapNone) stroke.SetAttribute("caps", "none");
    if (line.cap == kCapSquare) stroke.SetAttribute("caps", "square");
    if (line.join == kJoinBevel) stroke.SetAttribute("joints", "bevel");
    if (line.join == kJoinMiter) {
        stroke.SetAttribute("joints", "miter");
        // The limit is stored in 256ths: 768 gives 3.
        stroke.SetAttribute("miterLimit", FormatXflFloat(float(line.miterLimit) / 256.0f, 3));
    }
    XmlElement& fill = stroke.AddElement("fill");
    // A fill of the line's own takes the place of its plain colour.
    if (line.fill)
        BuildXflFillStyle(*line.fill, fill, context);
    else
        BuildXflSolidColorElement(line.color, fill);
}

std::string StripTrailingMove(std::string_view path)
{
    // Cuts from the last "!" on: "!0 0|100 0!100 0" becomes "!0 0|100 0", and a path that holds a
    // lone move becomes empty.
    const size_t lastMove = path.rfind(XflEdgeMoveMarker);
    return std::string(lastMove == std::string_view::npos ? path : path.substr(0, lastMove));
}

} // namespace kvx
