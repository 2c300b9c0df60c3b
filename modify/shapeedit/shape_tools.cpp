/*
 * Maps tool menu items to tool settings and builds the shapes the drawing tools make. The shape
 * makers work out absolute points and pass them to an OutlineBuilder, which rounds them, writes
 * the relative records and tracks the box they cover. Its Finish then sets the bounds and fits the
 * fill to the finished outline. Makers give null where nothing would be drawn, such as a drag
 * without width, so callers have to expect it. Lengths are in twips, and y grows downwards.
 */
#include "modify/shapeedit/shape_tools.h"

#include "model/shape/shape.h"
#include "modify/shapeedit/twip_math.h"
#include "swf/records/swf_values.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvx {

namespace {

// A custom number of sides or points past this draws nothing: the outline
// would be a circle already, and the count comes from a dialog's text.
constexpr int32_t kMaxCorners = 1000;

// Custom-dialog modes.
constexpr int32_t kRadiusMode = 0;
constexpr int32_t kSidesMode = 1;
constexpr int32_t kPointsMode = 2;

// With no dialog, or one that returns nothing, the value stored last is used. A new answer is
// stored, so it is also what the dialog gets next time.
int32_t AskCustom(const CustomSettingPrompt& dialog, int32_t mode, int32_t& stored)
{
    if (dialog)
        if (const std::optional<int32_t> value = dialog(mode, stored)) stored = *value;
    return stored;
}

// Builds one shape of absolute points, emitting the relative records.
class OutlineBuilder {
public:
    // The fill made here is a placeholder with an empty box: MoveTo needs an entry in the list to
    // refer to, and Finish replaces it once the outline's box is known.
    OutlineBuilder(const ToolStyle& style, bool filled) : shape_(std::make_unique<zelShape>()), style_(style)
    {
        if (filled && style.fill) shape_->fillStyles.push_back(MakeToolFill(style, Rect()));
        if (style.lineWidth > 0) {
            auto line = std::make_unique<zelLineStyle>();
            line->width = style.lineWidth;
            line->color = style.lineColor;
            shape_->lineStyles.push_back(std::move(line));
            lineWidth_ = style.lineWidth;
        }
    }

    // Has to come before the first LineTo or CurveTo, because it sets the pen and selects the
    // styles. Style numbers start at 1; 0 means none.
    void MoveTo(double x, double y)
    {
        auto change = std::make_unique<zelShapeRecordChange>();
        pen_ = {RoundToTwips(x), RoundToTwips(y)};
        change->stateMoveTo = 1;
        change->moveX = pen_.x;
        change->moveY = pen_.y;
        if (!shape_->fillStyles.empty()) {
            change->stateFillStyle1 = 1;
            change->fillStyle1 = 1;
        }
        if (!shape_->lineStyles.empty()) {
            change->stateLineStyle = 1;
            change->lineStyle = 1;
        }
        shape_->records.push_back(std::move(change));
        Cover(pen_);
    }
    void LineTo(double x, double y)
    {
        const TwipPoint2 to{RoundToTwips(x), RoundToTwips(y)};
        // A line that rounds to no length is left out, so an outline that never moves ends with
        // its one move record, which Finish turns into null.
        if (to.x == pen_.x && to.y == pen_.y) return;
        // Steps are taken between rounded points, so rounding errors do not add up along the
        // outline.
        shape_->records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(TwipStep(to.x, pen_.x), TwipStep(to.y, pen_.y)));
        pen_ = to;
        Cover(to);
    }
    void CurveTo(double cx, double cy, double x, double y)
    {
        const TwipPoint2 control{RoundToTwips(cx), RoundToTwips(cy)}, to{RoundToTwips(x), RoundToTwips(y)};
        shape_->records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(TwipStep(control.x, pen_.x), TwipStep(control.y, pen_.y),
                                                                             TwipStep(to.x, control.x), TwipStep(to.y, control.y)));
        pen_ = to;
        // The control bounds the curve together with its ends, so the box may be somewhat larger
        // than the curve itself.
        Cover(control);
        Cover(to);
    }

    // Hands the shape over, so the builder cannot be used afterwards. A lone move record draws
    // nothing and gives null.
    std::unique_ptr<zelShape> Finish()
    {
        if (shape_->records.size() < 2) return nullptr;
        shape_->edgeBounds.Set(min_.x, min_.y, max_.x, max_.y);
        // A gradient spans the finished outline.
        if (!shape_->fillStyles.empty()) shape_->fillStyles[0] = MakeToolFill(style_, shape_->edgeBounds);
        // A line reaches half its width to each side of the outline. The sums below are made in
        // double, so they cannot overflow before they are rounded.
        const int32_t grow = lineWidth_ / 2;
        shape_->bounds.Set(RoundToTwips(double(min_.x) - grow), RoundToTwips(double(min_.y) - grow), RoundToTwips(double(max_.x) + grow),
                           RoundToTwips(double(max_.y) + grow));
        return std::move(shape_);
    }

private:
    void Cover(TwipPoint2 p)
    {
        if (!any_) {
            min_ = max_ = p;
            any_ = true;
            return;
        }
        min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y)};
        max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y)};
    }

    std::unique_ptr<zelShape> shape_;
    // Kept because the fill is made a second time in Finish.
    ToolStyle style_;
    TwipPoint2 pen_;
    TwipPoint2 min_, max_;
    // Tells a box not yet started from one that really begins at the origin.
    bool any_ = false;
    int32_t lineWidth_ = 0;
};

// The corners are doubles, so that halves for centres and radii are kept until the builder rounds
// them.
struct Box {
    double left, top, right, bottom;
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    double CentreX() const { return (left + right) / 2; }
    double CentreY() const { return (top + bottom) / 2; }
};

// The box of the drag; with `square`, its sides cut to the shorter one
// from the press point towards the release point.
Box DragBox(TwipPoint2 from, TwipPoint2 to, bool square)
{
    // Taken in double, since the difference of two 32-bit coordinates may not fit in 32 bits.
    double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    if (square) {
        // A press at (100, 100) and release at (40, 300) gives -60 and 200, so the side is 60 and
        // the box runs from 40 to 100 across and from 100 to 160 down.
        const double side = std::min(std::fabs(dx), std::fabs(dy));
        dx = std::copysign(side, dx);
        dy = std::copysign(side, dy);
    }
    // The drag may go in any direction; the smaller value becomes left or top.
    return {std::min<double>(from.x, from.x + dx), std::min<double>(from.y, from.y + dy),
            std::max<double>(from.x, from.x + dx), std::max<double>(from.y, from.y + dy)};
}

std::unique_ptr<zelShape> Rectangle(const Box& box, double radius, const ToolStyle& style)
{
    OutlineBuilder out(style, true);
    // Limited to half the shorter side, so that corners cannot overlap: a box of 200 by 100 with
    // radius 80 gets 50. The sides between them may then have no length, and LineTo drops them.
    const double r = std::clamp(radius, 0.0, std::min(box.Width(), box.Height()) / 2);
    if (r <= 0) {
        out.MoveTo(box.left, box.top);
        out.LineTo(box.right, box.top);
        out.LineTo(box.right, box.bottom);
        out.LineTo(box.left, box.bottom);
        out.LineTo(box.left, box.top);
        return out.Finish();
    }
    out.MoveTo(box.left + r, box.top);
    out.LineTo(box.right - r, box.top);
    // Each corner is a single curve with its control on the box's corner, which comes close to a
    // quarter circle without being one.
    out.CurveTo(box.right, box.top, box.right, box.top + r);
    out.LineTo(box.right, box.bottom - r);
    out.CurveTo(box.right, box.bottom, box.right - r, box.bottom);
    out.LineTo(box.left + r, box.bottom);
    out.CurveTo(box.left, box.bottom, box.left, box.bottom - r);
    out.LineTo(box.left, box.top + r);
    out.CurveTo(box.left, box.top, box.left + r, box.top);
    return out.Finish();
}

// Eight quadratic arcs: each control lies on the tangents' meeting point.
std::unique_ptr<zelShape> Oval(const Box& box, const ToolStyle& style)
{
    OutlineBuilder out(style, true);
    const double rx = box.Width() / 2, ry = box.Height() / 2, cx = box.CentreX(), cy = box.CentreY();
    constexpr int kArcs = 8;
    const double step = 2 * std::numbers::pi / kArcs;
    // The tangents at both ends of a 45 degree arc meet at 1 / cos(22.5 degrees), about 1.082
    // times the radius. For a radius of 100 the controls lie about 108.2 from the centre.
    const double reach = 1 / std::cos(step / 2);
    out.MoveTo(cx + rx, cy);
    for (int i = 1; i <= kArcs; ++i) {
        const double mid = (i - 0.5) * step, end = i * step;
        out.CurveTo(cx + rx * reach * std::cos(mid), cy + ry * reach * std::sin(mid), cx + rx * std::cos(end),
                    cy + ry * std::sin(end));
    }
    return out.Finish();
}

// Corners around the centre; every other one at `inner` of the radius
// for a star.
std::unique_ptr<zelShape> Regular(const Box& box, int32_t corners, double inner, const ToolStyle& style)
{
    OutlineBuilder out(style, true);
    // The shorter side decides, so the figure stays regular and centred in a box that is not
    // square.
    const double radius = std::min(box.Width(), box.Height()) / 2, cx = box.CentreX(), cy = box.CentreY();
    // A star has an outer and an inner corner for each point: 5 points give 10 corners.
    const int32_t count = inner > 0 ? corners * 2 : corners;
    for (int32_t i = 0; i <= count; ++i) {
        // The start at minus 90 degrees puts the first corner at the top. The last round uses i %
        // count = 0, so the outline closes on exactly the first point.
        const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * (i % count) / count;
        const double r = (inner > 0 && i % 2 == 1) ? radius * inner : radius;
        const double x = cx + r * std::cos(angle), y = cy + r * std::sin(angle);
        if (i == 0)
            out.MoveTo(x, y);
        else
            out.LineTo(x, y);
    }
    return out.Finish();
}

} // namespace

// Writes the item's settings into the parameters and gives the tool to start, or nothing for a
// number that is not in the list. Settings of other tools stay as they are.
std::optional<ToolStart> ChooseToolListItem(int32_t n, ShapeToolParams& params, CustomToolValues& custom,
                                            const CustomSettingPrompt& dialog)
{
    const auto rectangle = [&](int32_t radius, bool square) {
        params.rectangleRadius = radius;
        params.rectangleSquare = square;
    };
    switch (n) {
    case 0: return ToolStart{ToolLine, 0};
    case 1: return ToolStart{ToolCurves, 1};
    case 2: params.ovalRound = true; return ToolStart{ToolOval, 0};
    case 3: params.ovalRound = false; return ToolStart{ToolOval, 0};
    case 4: rectangle(0, true); return ToolStart{ToolRectangle, 0};
    case 5: rectangle(0, false); return ToolStart{ToolRectangle, 0};
    case 6: rectangle(20, false); return ToolStart{ToolRoundRectangle, 0};
    case 7: params.polygonSides = 3; return ToolStart{ToolPolygon, 0};
    case 8: params.starPoints = 5; return ToolStart{ToolStar, 0};
    case 9: params.polygonSides = 5; return ToolStart{ToolPolygon, 0};
    case 15:
        // The custom radius is entered in pixels, while the parameter is in twips like the fixed
        // radii.
        rectangle(AskCustom(dialog, kRadiusMode, custom.radius) * kvx::kTwipsPerPixel, false);
        return ToolStart{ToolRoundRectangle, 0};
    case 21: params.polygonSides = AskCustom(dialog, kSidesMode, custom.polygonSides); return ToolStart{ToolPolygon, 0};
    case 27: params.starPoints = AskCustom(dialog, kPointsMode, custom.starPoints); return ToolStart{ToolStar, 0};
    default: break;
    }
    if (n >= 10 && n <= 14) {
        // Items 10 to 14 give 40, 60, 80, 100 and 120 twips, that is 2 to 6 pixels.
        rectangle(20 * n - 160, false);
        return ToolStart{ToolRoundRectangle, 0};
    }
    if (n >= 16 && n <= 20) {
        // Items 16 to 20 give 6 to 10 sides.
        params.polygonSides = n - 10;
        return ToolStart{ToolPolygon, 0};
    }
    if (n >= 22 && n <= 26) {
        // Items 22 to 26 give 6 to 10 points.
        params.starPoints = n - 16;
        return ToolStart{ToolStar, 0};
    }
    return std::nullopt;
}

// Two tools share one numbering: 0 to 10 align, and 11 onwards arrange, counted from 0 again.
ToolStart LayoutItemTool(int32_t n)
{
    return n < 11 ? ToolStart{ToolAlign, n} : ToolStart{ToolArrange, n - 11};
}

// The tens give the style and the units the size, with 0 the largest. Item 23 is style 2 with size
// (10 - 3) * 50 = 350; the sizes run from 500 down to 50.
void SetBrushItem(int32_t n, ShapeToolParams& params)
{
    params.brushStyle = n / 10;
    params.brushSize = (10 - n % 10) * 50;
}

// Numbered like the brush items. Choosing an item also sets the eraser's colour back to opaque
// white.
void SetEraserItem(int32_t n, ShapeToolParams& params)
{
    params.eraserStyle = n / 10;
    params.eraserSize = (10 - n % 10) * 50;
    params.eraserColor = zelColor(255, 255, 255, 255);
}

std::unique_ptr<zelFillStyle> MakeToolFill(const ToolStyle& style, const Rect& box)
{
    if (!style.fill) return nullptr;
    auto fill = std::make_unique<zelFillStyle>();
    // Set for a gradient as well, although the gradient's colours come from its stops.
    fill->color = *style.fill;
    if (!style.gradient || style.gradient->stops.empty()) {
        fill->type = FillSolid;
        return fill;
    }
    fill->type = style.gradient->radial ? FillRadialGradient : FillLinearGradient;
    fill->gradient = std::make_unique<zelGradient>();
    for (const GradientStop& stop : style.gradient->stops)
        fill->gradient->records.push_back(std::make_unique<zelGradientRecord>(stop.ratio, stop.color));
    // The gradient square (32768 twips a side, centred on 0) stretched over
    // the box; an empty side keeps one twip so the matrix stays invertible.
    constexpr double kGradientSide = 32768;
    // A box from 100 to 16484 is 16384 wide, which gives a scale of 0.5 and a centre of 8292.
    const double width = std::max(1.0, double(box.right) - box.left);
    const double height = std::max(1.0, double(box.bottom) - box.top);
    fill->gradientMatrix = zelMatrix(float(width / kGradientSide), float(height / kGradientSide), 0, 0,
                                     TruncateToInt32((double(box.left) + box.right) / 2),
                                     TruncateToInt32((double(box.top) + box.bottom) / 2));
    return fill;
}

std::unique_ptr<zelShape> MakePrimitiveShape(int32_t tool, const ShapeToolParams& params, const ToolStyle& style,
                                             TwipPoint2 from, TwipPoint2 to)
{
    // Handled before the box test, because a level or upright line has a box without height or
    // width and would be refused there.
    if (tool == ToolLine) {
        if (style.lineWidth <= 0) return nullptr;
        OutlineBuilder out(style, false);
        out.MoveTo(from.x, from.y);
        out.LineTo(to.x, to.y);
        return out.Finish();
    }
    const bool square = (tool == ToolRectangle && params.rectangleSquare) || (tool == ToolOval && params.ovalRound);
    const Box box = DragBox(from, to, square);
    // A click, or a drag along one axis only, encloses no area. With the square option the shorter
    // side decides, so such a drag gives nothing either.
    if (box.Width() <= 0 || box.Height() <= 0) return nullptr;
    switch (tool) {
    case ToolRectangle: return Rectangle(box, 0, style);
    case ToolRoundRectangle: return Rectangle(box, params.rectangleRadius, style);
    case ToolOval: return Oval(box, style);
    case ToolPolygon:
        // Fewer than three corners enclose nothing.
        if (params.polygonSides < 3 || params.polygonSides > kMaxCorners) return nullptr;
        return Regular(box, params.polygonSides, 0, style);
    case ToolStar:
        if (params.starPoints < 3 || params.starPoints > kMaxCorners) return nullptr;
        return Regular(box, params.starPoints, 0.5, style);
    default: return nullptr;
    }
}

// The inner points are controls, and the curves meet halfway between them, where both share one
// tangent, so the path has no corners there. Points (0, 0), (100, 0), (100, 100), (200, 100) give
// a curve around (100, 0) to (100, 50), one around (100, 100) to (150, 100) and a line to the end.
// Two points give just a line.
std::unique_ptr<zelShape> MakeCurveShape(const std::vector<TwipPoint2>& points, const ToolStyle& style)
{
    if (points.size() < 2 || style.lineWidth <= 0) return nullptr;
    OutlineBuilder out(style, false);
    out.MoveTo(points[0].x, points[0].y);
    for (size_t i = 1; i + 1 < points.size(); ++i)
        out.CurveTo(points[i].x, points[i].y, (double(points[i].x) + points[i + 1].x) / 2,
                    (double(points[i].y) + points[i + 1].y) / 2);
    out.LineTo(points.back().x, points.back().y);
    return out.Finish();
}

std::unique_ptr<zelShape> MakePenShape(const std::vector<PenAnchor>& anchors, bool closed, const ToolStyle& style)
{
    // An open path has no fill, so without a line nothing would show; a closed one may still show
    // its fill.
    if (anchors.size() < 2 || (!closed && style.lineWidth <= 0)) return nullptr;
    OutlineBuilder out(style, closed);
    out.MoveTo(anchors[0].point.x, anchors[0].point.y);
    // An anchor's control bends the edge that arrives at it. The first anchor's control is
    // therefore used only by the edge that closes the path.
    const auto edgeTo = [&](const PenAnchor& anchor) {
        if (anchor.control)
            out.CurveTo(anchor.control->x, anchor.control->y, anchor.point.x, anchor.point.y);
        else
            out.LineTo(anchor.point.x, anchor.point.y);
    };
    for (size_t i = 1; i < anchors.size(); ++i) edgeTo(anchors[i]);
    if (closed) edgeTo(anchors[0]);
    return out.Finish();
}

namespace {

struct Dir {
    double x = 0;
    double y = 0;
};

// Gives the zero vector for no length instead of dividing by zero; MakeBrushShape tests for it.
Dir Unit(double x, double y)
{
    const double length = std::hypot(x, y);
    return length > 0 ? Dir{x / length, y / length} : Dir{};
}

// Quadratic arcs of at most 45 degrees around the centre, from angle `from`
// to `to` (radians), the pen already at the arc's start.
void Arc(OutlineBuilder& out, double cx, double cy, double radius, double from, double to)
{
    // The small amount taken off stops a rounding error from adding an arc: a half circle is 4
    // steps of 45 degrees, not 5.
    const int arcs = std::max(1, int(std::ceil(std::fabs(to - from) / (std::numbers::pi / 4) - 1e-9)));
    const double step = (to - from) / arcs, reach = radius / std::cos(step / 2);
    for (int i = 1; i <= arcs; ++i) {
        const double mid = from + (i - 0.5) * step, end = from + i * step;
        out.CurveTo(cx + reach * std::cos(mid), cy + reach * std::sin(mid), cx + radius * std::cos(end),
                    cy + radius * std::sin(end));
    }
}

// The brush's points with those closer than a step to the last kept dropped.
std::vector<TwipPoint2> BrushPath(const std::vector<TwipPoint2>& points, double step)
{
    std::vector<TwipPoint2> kept;
    for (const TwipPoint2& p : points)
        if (kept.empty() || std::hypot(double(p.x) - kept.back().x, double(p.y) - kept.back().y) >= step) kept.push_back(p);
    // The stroke has to end where the pointer did, even if the last point was too close to be
    // kept. With only one point kept the stroke counts as a dot, and that point stays.
    if (kept.size() > 1 && std::hypot(double(points.back().x) - kept.back().x, double(points.back().y) - kept.back().y) > 0)
        kept.back() = points.back();
    return kept;
}

} // namespace

// Builds the stroke as one filled outline: along one side of the path, around the end, back along
// the other side and around the start. Path points too close together are dropped first, as tiny
// segments would give unsteady directions.
std::unique_ptr<zelShape> MakeBrushShape(const std::vector<TwipPoint2>& points, int32_t size, int32_t brushStyle,
                                         const ToolStyle& style)
{
    if (points.empty() || size <= 0) return nullptr;
    ToolStyle paint;
    // Without a fill colour the brush paints with the line's colour. The outline itself gets no
    // line.
    paint.fill = style.fill ? *style.fill : style.lineColor;
    paint.lineWidth = 0;
    const double r = size / 2.0;
    const bool round = brushStyle == 0;
    // A quarter of the radius, but at least 20 twips: size 500 gives 62.5, while size 50 would
    // give 6.25 and gets 20.
    const std::vector<TwipPoint2> path = BrushPath(points, std::max(r / 4, 20.0));
    // The first point is always kept, so path[0] exists here.
    if (path.size() < 2) {
        const Box dot{path[0].x - r, path[0].y - r, path[0].x + r, path[0].y + r};
        return round ? Oval(dot, paint) : Rectangle(dot, 0, paint);
    }
    const size_t n = path.size();
    std::vector<Dir> normals;  // of each segment
    for (size_t i = 0; i + 1 < n; ++i) {
        const Dir d = Unit(double(path[i + 1].x) - path[i].x, double(path[i + 1].y) - path[i].y);
        normals.push_back({-d.y, d.x});
    }
    // The offset of each point: the segments' normals averaged, lengthened at turns (at most 4 r).
    std::vector<Dir> offsets(n);
    for (size_t j = 0; j < n; ++j) {
        // The first and last points have only one segment, which then stands on both sides, so
        // their offset is exactly r long.
        const Dir before = normals[j == 0 ? 0 : j - 1], after = normals[j == n - 1 ? n - 2 : j];
        Dir m = Unit(before.x + after.x, before.y + after.y);
        // Where the path turns straight back, the two normals cancel out and leave no average.
        if (m.x == 0 && m.y == 0) m = after;
        // Dividing by the cosine keeps the sides at distance r from both segments: a turn of 90
        // degrees gives about 1.41 r. The lower limit of 0.25 stops sharp turns from growing long
        // spikes.
        const double reach = r / std::max(m.x * after.x + m.y * after.y, 0.25);
        offsets[j] = {m.x * reach, m.y * reach};
    }
    const Dir first = normals.front(), last = normals.back();
    // Turns the normals back into directions of travel: (-y, x) becomes (x, y).
    const Dir startDir{first.y, -first.x}, endDir{last.y, -last.x};
    // Square ends extend the stroke by r; round ones get their length from the arcs instead.
    const double capStart = round ? 0 : r, capEnd = round ? 0 : r;
    OutlineBuilder out(paint, true);
    out.MoveTo(path[0].x + offsets[0].x - startDir.x * capStart, path[0].y + offsets[0].y - startDir.y * capStart);
    for (size_t j = 0; j < n; ++j) out.LineTo(path[j].x + offsets[j].x, path[j].y + offsets[j].y);
    const TwipPoint2 end = path[n - 1];
    if (round) {
        const double angle = std::atan2(last.y, last.x);
        // Goes from one side's normal through the direction of travel to the other side. The pen
        // already stands at the arc's start, because the end offset has length r.
        Arc(out, end.x, end.y, r, angle, angle - std::numbers::pi);
    } else {
        out.LineTo(end.x + offsets[n - 1].x + endDir.x * capEnd, end.y + offsets[n - 1].y + endDir.y * capEnd);
        out.LineTo(end.x - offsets[n - 1].x + endDir.x * capEnd, end.y - offsets[n - 1].y + endDir.y * capEnd);
    }
    // The test comes before the decrement takes effect in the body, so the unsigned index runs
    // from n - 1 down to 0 without wrapping.
    for (size_t j = n; j-- > 0;) out.LineTo(path[j].x - offsets[j].x, path[j].y - offsets[j].y);
    if (round) {
        const double angle = std::atan2(first.y, first.x);
        // The matching half circle behind the start, which ends where the outline began and so
        // closes it.
        Arc(out, path[0].x, path[0].y, r, angle + std::numbers::pi, angle);
    } else {
        out.LineTo(path[0].x - offsets[0].x - startDir.x * capStart, path[0].y - offsets[0].y - startDir.y * capStart);
        out.LineTo(path[0].x + offsets[0].x - startDir.x * capStart, path[0].y + offsets[0].y - startDir.y * capStart);
    }
    return out.Finish();
}

} // namespace kvx
