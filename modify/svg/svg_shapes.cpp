// Rectangles, lines, ellipses, polygons and their dashed outlines.
#include "model/geometry/cubic_split.h"
#include "modify/svg/svg_reader.h"
#include "modify/svg/svg_records.h"
#include "modify/svg/svg_units.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace kvx {

using namespace kvx::svg;

namespace {

// Dash patterns that would need more passes over a line are drawn solid,
// so a hair-thin pattern on a long line cannot make millions of edges.
constexpr double kMaxDashPasses = 65536;

double NumberAttribute(const tinyxml2::XMLElement* element, std::string_view name)
{
    return LeadingNumber(CSvgReader::GetAttribute(element, name));
}

} // namespace

// The nine points in q alternate between curve ends (even indexes) and controls (odd indexes).
// Neighbouring pieces share points 2, 4 and 6, so the four curves join without a gap.
std::array<SvgQuadratic, 4> CSvgReader::CubicToQuadratics(SvgPoint p0, SvgPoint p1, SvgPoint p2, SvgPoint p3)
{
    const auto q = kvx::CubicToQuadratics({p0.x, p0.y}, {p1.x, p1.y}, {p2.x, p2.y}, {p3.x, p3.y});
    const auto at = [&](size_t i) { return SvgPoint{q[i].x, q[i].y}; };
    return {SvgQuadratic{at(0), at(1), at(2)}, SvgQuadratic{at(2), at(3), at(4)}, SvgQuadratic{at(4), at(5), at(6)},
            SvgQuadratic{at(6), at(7), at(8)}};
}

// The quarters run from the rightmost point through y + ry, the leftmost point and y - ry back to
// the start. Each begins where the one before ended, so they can be drawn with a single move. The
// factor k sets the handle length at which a cubic follows a quarter circle closely: a radius of
// 200 twips gives handles of about 110.46 before Twips makes them whole.
std::array<std::array<SvgPoint, 4>, 4> CSvgReader::EllipseQuarterArcs(int32_t cx, int32_t cy, int32_t rx, int32_t ry)
{
    constexpr double k = 0.55228475;
    const auto at = [](double x, double y) { return SvgPoint{Twips(x), Twips(y)}; };
    const double x = cx, y = cy, a = rx, b = ry;
    return {{{at(x + a, y), at(x + a, y + k * b), at(x + k * a, y + b), at(x, y + b)},
             {at(x, y + b), at(x - k * a, y + b), at(x - a, y + k * b), at(x - a, y)},
             {at(x - a, y), at(x - a, y - k * b), at(x - k * a, y - b), at(x, y - b)},
             {at(x, y - b), at(x + k * a, y - b), at(x + a, y - k * b), at(x + a, y)}}};
}

// Returns the points in twips and fills bounds from them. Without the attribute or any number in
// it, the result is empty and bounds is left as it came, so callers must test the points before
// using the bounds.
std::vector<SvgPoint> CSvgReader::ParsePoints(const tinyxml2::XMLElement* element, kvx::TwipsRect& bounds)
{
    std::vector<SvgPoint> points;
    const char* text = element ? element->Attribute("points") : nullptr;
    if (!text) return points;
    std::string_view cursor = text;
    // Characters that cannot begin a number are dropped one at a time, so commas, blanks and stray
    // text all work as separators. Running out of text while looking for an x ends the loop.
    while (true) {
        double first = 0;
        while (!cursor.empty() && ScanNumber(cursor, first) == 0) cursor.remove_prefix(1);
        if (cursor.empty()) break;
        const int32_t x = Twips(ReadNumber(cursor, 20.0));
        const int32_t y = Twips(ReadNumber(cursor, 20.0));
        points.push_back({x, y});
    }
    if (points.empty()) return points;
    // Starting from the first point rather than from zero keeps the origin out of the box when no
    // point lies near it.
    bounds = {points[0].x, points[0].x, points[0].y, points[0].y};
    for (const SvgPoint& p : points) {
        bounds.xmin = std::min(bounds.xmin, p.x);
        bounds.xmax = std::max(bounds.xmax, p.x);
        bounds.ymin = std::min(bounds.ymin, p.y);
        bounds.ymax = std::max(bounds.ymax, p.y);
    }
    // A margin of 10 twips goes on each side: points (0,0) and (100,50) in pixels span 0..2000 by
    // 0..1000 twips and give -10..2010 by -10..1010.
    bounds = {bounds.xmin - 10, bounds.xmax + 10, bounds.ymin - 10, bounds.ymax + 10};
    return points;
}

// Returns whole pixel lengths; an empty result tells the callers to draw a solid outline. "5, 3.7"
// gives 5 and 3, since the empty piece between comma and blank is skipped and fractions are cut
// off. "0 0" gives an empty list, so a returned pattern has a sum above zero, which AddDashedLine
// needs for its division and for its loop to end.
std::vector<double> CSvgReader::ParseDashList(std::string_view dashes)
{
    std::vector<double> lengths;
    double total = 0;
    size_t at = 0;
    while (at < dashes.size()) {
        const size_t end = std::min(dashes.find_first_of(", \t\r\n", at), dashes.size());
        if (end > at) {
            const double length = std::trunc(LeadingNumber(dashes.substr(at, end - at)));
            // A negative length makes the pattern meaningless: a solid line.
            if (length < 0) return {};
            lengths.push_back(length);
            total += length;
        }
        at = end + 1;
    }
    if (total <= 0) return {};
    return lengths;
}

// Takes pixels and writes twips. The first dash is a relative edge, so the caller must already
// have moved the pen to the start point and selected the styles.
void CSvgReader::AddDashedLine(kvx::ShapeTagBase& shape, const std::vector<double>& dashes, double fromX,
                               double fromY, double toX, double toY)
{
    if (dashes.size() % 2 != 0) return;
    double remaining = std::hypot(toX - fromX, toY - fromY);
    double pattern = 0;
    // The sum is the length of one pass over the pattern. A pattern of 2 pixels on a line of
    // 200000 would need 100000 passes, which is over the limit, so a single edge is drawn.
    for (double length : dashes) pattern += length;
    if (!std::isfinite(remaining) || remaining / pattern > kMaxDashPasses) {
        shape.AddShapeRec(StraightTo({PixelsToTwips(fromX), PixelsToTwips(fromY)},
                                     {PixelsToTwips(toX), PixelsToTwips(toY)}));
        return;
    }
    const double angle = DirectionAngle(fromX, fromY, toX, toY);
    const double cosine = std::cos(angle), sine = std::sin(angle);
    double x = fromX, y = fromY;
    // Hands out the asked length while enough of the line is left, then the whole pixels of the
    // rest, and sets remaining to exactly 0, which ends the outer loop. With dashes 5 and 3 on a
    // line of 12, the calls return 5, 3, 4 and 0.
    const auto take = [&remaining](double length) {
        if (remaining >= length) {
            remaining -= length;
            return length;
        }
        const double rest = std::trunc(remaining);
        remaining = 0;
        return rest;
    };
    // Each pass reads the list in pairs, a dash to draw and a gap to jump. The body runs at least
    // once, so even a line of no length gets an edge and a move.
    do {
        for (size_t i = 0; i < dashes.size(); i += 2) {
            const double dash = take(dashes[i]);
            shape.AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(PixelsToTwips(dash * cosine),
                                                                      PixelsToTwips(dash * sine)));
            x += dash * cosine;
            y += dash * sine;
            const double gap = take(dashes[i + 1]);
            x += gap * cosine;
            y += gap * sine;
            // The move goes to an absolute position worked out from the unrounded x and y, so the
            // rounding of single dashes does not add up along the line. It leaves the selected
            // styles as they are.
            shape.AddShapeRec(MoveOnly({PixelsToTwips(x), PixelsToTwips(y)}));
        }
    } while (remaining != 0);
}

CSvgReader::Built CSvgReader::BuildRect(const tinyxml2::XMLElement* element)
{
    const double x = NumberAttribute(element, "x"), y = NumberAttribute(element, "y");
    const double width = NumberAttribute(element, "width"), height = NumberAttribute(element, "height");
    const kvx::TwipsRect bounds{PixelsToTwips(x) - 10, PixelsToTwips(x + width) + 10, PixelsToTwips(y) - 10,
                                PixelsToTwips(y + height) + 10};
    Styles styles = BuildStyles(element);
    // Both flags have to be read before BuildShape, which moves the fill and the line out of
    // styles. The other builders keep the same order.
    const bool fill = styles.HasFill(), line = styles.HasLine();
    Built built{nullptr, std::nullopt, styles.cxform};
    auto shape = BuildShape(styles, bounds);
    if (!shape) return {};
    const std::string dashText = GetAttribute(element, "stroke-dasharray");
    const std::vector<double> dashes = ParseDashList(dashText);
    if (dashes.empty()) {
        // The pen starts at the corner (x + width, y + height) and the four edges cancel out, so
        // the outline closes whatever the rounding. With x 10, y 20, width 50 and height 30 it
        // moves to (1200,1000), then goes by -1000 in x, -600 in y, +1000 in x and +600 in y.
        const int32_t w = PixelsToTwips(width), h = PixelsToTwips(height);
        shape->AddShapeRec(MoveAndSelect({PixelsToTwips(x + width), PixelsToTwips(y + height)}, fill, line));
        shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(-w, 0));
        shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(0, -h));
        shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(w, 0));
        shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(0, h));
    } else {
        shape->AddShapeRec(MoveAndSelect({PixelsToTwips(x), PixelsToTwips(y)}, fill, line));
        // Each side starts where the last move of the previous side left the pen, so the four
        // calls must follow the corners in order.
        AddDashedLine(*shape, dashes, x, y, x + width, y);
        AddDashedLine(*shape, dashes, x + width, y, x + width, y + height);
        AddDashedLine(*shape, dashes, x + width, y + height, x, y + height);
        AddDashedLine(*shape, dashes, x, y + height, x, y);
    }
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    built.definition = std::move(shape);
    return built;
}

CSvgReader::Built CSvgReader::BuildLine(const tinyxml2::XMLElement* element)
{
    const double x1 = NumberAttribute(element, "x1"), y1 = NumberAttribute(element, "y1");
    const double x2 = NumberAttribute(element, "x2"), y2 = NumberAttribute(element, "y2");
    const SvgPoint from{PixelsToTwips(x1), PixelsToTwips(y1)}, to{PixelsToTwips(x2), PixelsToTwips(y2)};
    // The ends may come in any order, so the smaller and larger coordinates are picked on each
    // axis.
    const kvx::TwipsRect bounds{std::min(from.x, to.x) - 10, std::max(from.x, to.x) + 10,
                                std::min(from.y, to.y) - 10, std::max(from.y, to.y) + 10};
    Styles styles = BuildStyles(element);
    const bool fill = styles.HasFill(), line = styles.HasLine();
    // A line without a stroke shows nothing, so it leaves before BuildShape takes an id.
    if (!line) return {};
    Built built{nullptr, std::nullopt, styles.cxform};
    auto shape = BuildShape(styles, bounds);
    if (!shape) return {};
    const std::vector<double> dashes = ParseDashList(GetAttribute(element, "stroke-dasharray"));
    if (dashes.empty()) {
        // Fill is off here although BuildFillStyle returns black when no fill is given: a single
        // straight edge encloses no area.
        shape->AddShapeRec(MoveAndSelect(from, false, true));
        shape->AddShapeRec(StraightTo(from, to));
    } else {
        shape->AddShapeRec(MoveAndSelect(from, fill, true));
        AddDashedLine(*shape, dashes, x1, y1, x2, y2);
    }
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    built.definition = std::move(shape);
    return built;
}

// For a circle, "r" serves as both radii. The outline becomes sixteen curved edges, four for each
// quarter.
CSvgReader::Built CSvgReader::BuildEllipse(const tinyxml2::XMLElement* element, bool circle)
{
    const int32_t cx = PixelsToTwips(NumberAttribute(element, "cx"));
    const int32_t cy = PixelsToTwips(NumberAttribute(element, "cy"));
    const int32_t rx = PixelsToTwips(NumberAttribute(element, circle ? "r" : "rx"));
    const int32_t ry = circle ? rx : PixelsToTwips(NumberAttribute(element, "ry"));
    const kvx::TwipsRect bounds{cx - rx - 10, cx + rx + 10, cy - ry - 10, cy + ry + 10};
    Styles styles = BuildStyles(element);
    const bool fill = styles.HasFill(), line = styles.HasLine();
    Built built{nullptr, std::nullopt, styles.cxform};
    auto shape = BuildShape(styles, bounds);
    if (!shape) return {};
    const auto arcs = EllipseQuarterArcs(cx, cy, rx, ry);
    // Curved edges hold only offsets, so the pen must first stand on the start of the first arc.
    shape->AddShapeRec(MoveAndSelect(arcs[0][0], fill, line));
    for (const auto& arc : arcs)
        for (const SvgQuadratic& piece : CubicToQuadratics(arc[0], arc[1], arc[2], arc[3]))
            shape->AddShapeRec(Curved(piece));
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    built.definition = std::move(shape);
    return built;
}

// Needs at least one point, which BuildPolygon checks. It also writes the end record, so callers
// must add nothing after it.
void CSvgReader::AddPolygon(kvx::ShapeTagBase& shape, const std::vector<SvgPoint>& points, bool fill, bool line)
{
    shape.AddShapeRec(MoveAndSelect(points.front(), fill, line));
    for (size_t i = 1; i < points.size(); ++i) shape.AddShapeRec(StraightTo(points[i - 1], points[i]));
    // This matters for filled polylines, whose area needs a closing edge. For closed shapes
    // BuildPolygon has already repeated the first point, so the two ends are equal and no edge is
    // added.
    if (fill && points.back() != points.front()) shape.AddShapeRec(StraightTo(points.back(), points.front()));
    shape.AddShapeRec(std::make_unique<FShapeRecEnd>());
}

CSvgReader::Built CSvgReader::BuildPolyShape(const tinyxml2::XMLElement* element, bool polyline)
{
    kvx::TwipsRect bounds;
    std::vector<SvgPoint> points = ParsePoints(element, bounds);
    return BuildPolygon(element, std::move(points), bounds, !polyline);
}

// Draws a named polygon again: the points come from the target, the styles from the referring
// element. Targets of another kind give an empty result.
CSvgReader::Built CSvgReader::BuildUse(const tinyxml2::XMLElement* element)
{
    const char* href = element->Attribute("xlink:href");
    if (!href || !*href) return {};
    // The first character of the reference is skipped, so "#star" is looked up as "star". The test
    // above rules out an empty text, so href + 1 stays within the string.
    const auto target = namedElements_.find(href + 1);
    if (target == namedElements_.end() || std::string_view(target->second->Name()) != "polygon") return {};
    kvx::TwipsRect bounds;
    std::vector<SvgPoint> points = ParsePoints(target->second, bounds);
    return BuildPolygon(element, std::move(points), bounds, true);
}

CSvgReader::Built CSvgReader::BuildPolygon(const tinyxml2::XMLElement* styled, std::vector<SvgPoint> points,
                                           const kvx::TwipsRect& bounds, bool closed)
{
    if (points.empty()) return {};
    Styles styles = BuildStyles(styled);
    const bool fill = styles.HasFill(), line = styles.HasLine();
    Built built{nullptr, std::nullopt, styles.cxform};
    auto shape = BuildShape(styles, bounds);
    if (!shape) return {};
    // Repeating the first point turns a triangle's three points into four and so into three edges.
    // The bounds stay right because no new position is added.
    if (closed) points.push_back(points.front());
    AddPolygon(*shape, points, fill, line);
    built.definition = std::move(shape);
    return built;
}

} // namespace kvx
