// Fill and line styles: solid colours, gradients and pattern bitmaps.
#include "modify/svg/svg_reader.h"
#include "modify/svg/svg_units.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace kvx {

using namespace kvx::svg;

namespace {

constexpr double kPi = 3.14159265359;

// These are the SWF spread codes; a missing or unknown value gives 0, which pads with the end
// colours.
uint8_t SpreadMode(std::string_view spread)
{
    if (spread == "reflect") return 1;
    if (spread == "repeat") return 2;
    return 0;
}

double StyleNumberAttribute(const tinyxml2::XMLElement* element, std::string_view name)
{
    return LeadingNumber(CSvgReader::GetAttribute(element, name));
}

// A stop's offset as a ratio: a fraction of 1, or a percentage.
uint8_t StopRatio(std::string_view offset)
{
    double value = LeadingNumber(offset);
    if (offset.find('%') != std::string_view::npos) value /= 100.0;
    // The cast drops the fraction: "25%" becomes 0.25, then 63.75, and is stored as 63.
    return uint8_t(Unit(value) * 255.0);
}

// The integer division cuts towards zero: 12.7 becomes 254 twips and then 12, and -1.5 becomes -1.
int32_t WholePixels(double pixels)
{
    return Twips(pixels * 20.0) / 20;
}

} // namespace

// An element's own opacity travels as a colour transform beside the shape, not in its colours.
CSvgReader::Styles CSvgReader::BuildStyles(const tinyxml2::XMLElement* element)
{
    Styles styles;
    styles.line = BuildLineStyle(element, styles.extendedLine);
    styles.fill = BuildFillStyle(element);
    if (const char* opacity = element->Attribute("opacity")) styles.cxform = OpacityTransform(LeadingNumber(opacity));
    return styles;
}

// Returns null when there is nothing to draw, before any id is taken, or when no id is left. It
// empties styles.line and styles.fill, so callers must query them beforehand.
std::unique_ptr<kvx::ShapeTagBase> CSvgReader::BuildShape(Styles& styles, const kvx::TwipsRect& box)
{
    if (!styles.HasFill() && !styles.HasLine()) return nullptr;
    if (!TakeId()) return nullptr;
    // The box is filled as xmin, xmax, ymin, ymax elsewhere, while FRect takes both minimums
    // first.
    const FRect bounds(box.xmin, box.ymin, box.xmax, box.ymax);
    std::unique_ptr<kvx::ShapeTagBase> shape;
    // DefineShape3 cannot carry the extended line style, so such a line needs DefineShape4, which
    // also records edge bounds.
    if (styles.extendedLine) {
        auto shape4 = std::make_unique<FDTDefineShape4>(ids_, bounds);
        shape4->SetEdgeBounds(bounds);
        shape = std::move(shape4);
    } else {
        shape = std::make_unique<FDTDefineShape3>(ids_, bounds);
    }
    if (styles.line) shape->AddLineStyle(std::move(styles.line));
    if (styles.fill) shape->AddFillStyle(std::move(styles.fill));
    shape->FinishStyles();
    return shape;
}

// A missing fill means opaque black, as in SVG. Null means unfilled, for "none" as well as for a
// colour or reference that cannot be resolved.
std::unique_ptr<FAFillStyle> CSvgReader::BuildFillStyle(const tinyxml2::XMLElement* element)
{
    const std::string paint = GetInheritedAttribute(element, "fill");
    if (paint.empty()) return std::make_unique<FFillStyleSolid>(FColor(0, 0, 0, 255));
    if (paint == "none") return nullptr;
    if (paint.find("url") != std::string::npos) return BuildUrlFill(paint);
    const auto color = ParseColor(paint, GetAttribute(element, "fill-opacity"));
    if (!color) return nullptr;
    return std::make_unique<FFillStyleSolid>(*color);
}

// Null means no stroke. The extended flag tells BuildShape which tag can hold the returned style.
std::unique_ptr<FALineStyle> CSvgReader::BuildLineStyle(const tinyxml2::XMLElement* element, bool& extended)
{
    extended = false;
    const std::string paint = GetInheritedAttribute(element, "stroke");
    if (paint.empty() || paint == "none") return nullptr;
    const double twips = std::trunc(LeadingNumber(GetAttribute(element, "stroke-width")) * 20.0);
    // The width is kept within 1..65535 before the cast, as converting an out-of-range double is
    // undefined. "2.5" gives 50 twips; "0.01" gives 0.2, cut to 0 and raised to 1.
    const uint16_t width = twips >= 65535.0 ? 65535 : twips >= 1.0 ? uint16_t(twips) : 1;
    if (paint.find("url") != std::string::npos) {
        auto fill = BuildUrlFill(paint);
        if (!fill) return nullptr;
        extended = true;
        return std::make_unique<FLineStyle2>(width, 0, 0, true, true, true, true, 0, 0, FColor(0, 0, 0, 255),
                                             std::move(fill));
    }
    const auto color = ParseColor(paint, GetAttribute(element, "stroke-opacity"));
    if (!color) return nullptr;
    const std::string cap = GetAttribute(element, "stroke-linecap");
    const std::string join = GetAttribute(element, "stroke-linejoin");
    const std::string miter = GetAttribute(element, "stroke-miterlimit");
    // The plain line style is drawn with round caps and joins, so it also serves when round ones
    // are asked for by name.
    if ((cap.empty() && join.empty() && miter.empty()) || (cap == "round" && join == "round" && miter == "3"))
        return std::make_unique<FLineStyle>(width, *color);
    extended = true;
    const uint8_t capStyle = ParseCapJoin(cap, false);
    // The limit is stored as 8.8 fixed point, so "4" becomes 1024.
    const double limit = std::trunc(LeadingNumber(miter) * 256.0);
    const uint16_t miterLimit = limit >= 65535.0 ? 65535 : limit > 0 ? uint16_t(limit) : 0;
    return std::make_unique<FLineStyle2>(width, capStyle, ParseCapJoin(join, true), true, false, false, false,
                                         capStyle, miterLimit, *color, nullptr);
}

uint8_t CSvgReader::ParseCapJoin(std::string_view value, bool join)
{
    if (value == "round") return 0;
    if (value == (join ? "bevel" : "butt")) return 1;
    if (value == (join ? "miter" : "square")) return 2;
    return 0;
}

// Gradients are looked up before pattern images. A pattern's bitmap is moved into definitions_ on
// its first use; later uses find it gone and refer to it by id alone. The order holds because
// builders make their styles before their shape is handed back.
std::unique_ptr<FAFillStyle> CSvgReader::BuildUrlFill(std::string_view paint)
{
    const std::string id = GetUrlId(paint);
    if (const auto gradient = gradients_.find(id); gradient != gradients_.end())
        return BuildGradientFill(gradient->second);
    const auto pattern = patternImages_.find(id);
    if (pattern == patternImages_.end() || pattern->second.id == 0) return nullptr;
    // Written before the shapes that use it.
    if (pattern->second.bitmap) definitions_.push_back(std::move(pattern->second.bitmap));
    const auto transform = patternTransforms_.find(id);
    return std::make_unique<FFillStyleBitmap>(true, pattern->second.id,
                                              transform != patternTransforms_.end() ? transform->second : FMatrix());
}

std::unique_ptr<FAFillStyle> CSvgReader::BuildGradientFill(const tinyxml2::XMLElement* gradient)
{
    auto records = std::make_unique<FGradient>(SpreadMode(GetAttribute(gradient, "spreadMethod")), 0);
    // Only stops with a readable colour count towards the record limit; the rest are skipped. A
    // gradient left with no stops gives no fill.
    size_t stops = 0;
    for (const tinyxml2::XMLElement* stop = gradient->FirstChildElement();
         stop && stops < FGradient::kMaxRecords; stop = stop->NextSiblingElement()) {
        const auto color = ParseColor(GetAttribute(stop, "stop-color"), GetAttribute(stop, "stop-opacity"));
        if (!color) continue;
        records->AddGradRecord(std::make_unique<FGradRecord>(StopRatio(GetAttribute(stop, "offset")), *color));
        ++stops;
    }
    if (stops == 0) return nullptr;

    const zelMatrix transform = ParseMatrixTransform(GetAttribute(gradient, "gradientTransform"));
    const bool linear = std::string_view(gradient->Name()) == "linearGradient";
    zelMatrix matrix;
    if (!linear) {
        // SWF draws gradients in a square reaching 16384 twips, or 819.2 pixels, from its centre.
        // A radius of 81.92 therefore scales by 0.1. The linear case divides by the full width,
        // 1638.4.
        const float scale = float(StyleNumberAttribute(gradient, "r") / 819.2);
        matrix = zelMatrix(scale, scale, 0, 0, WholePixels(StyleNumberAttribute(gradient, "cx")),
                           WholePixels(StyleNumberAttribute(gradient, "cy")));
    } else {
        const double x1 = StyleNumberAttribute(gradient, "x1"), y1 = StyleNumberAttribute(gradient, "y1");
        const double x2 = StyleNumberAttribute(gradient, "x2"), y2 = StyleNumberAttribute(gradient, "y2");
        const int32_t mx = WholePixels((x1 + x2) / 2), my = WholePixels((y1 + y2) / 2);
        const float scale = float(std::max(std::abs(x2 - x1), std::abs(y2 - y1)) / 1638.4);
        const double angle = DirectionAngle(x1, y1, x2, y2);
        const double cosine = std::cos(angle), sine = std::sin(angle);
        // The offsets make this a turn about the midpoint (mx, my), which must stay where it is.
        // For a gradient from (50,0) to (50,100) the midpoint is (50,50), the sine 1 and the
        // cosine nearly 0, so the offsets are 100 and 0, and (50,50) lands on (-50 + 100, 50 + 0).
        const auto rotation = zelMatrix(static_cast<float>(cosine), static_cast<float>(cosine),
                                        static_cast<float>(sine), static_cast<float>(-sine),
                                        WholePixels(std::ceil(sine * my + (1 - cosine) * mx)),
                                        WholePixels(std::ceil((1 - cosine) * my - sine * mx)));
        matrix = zelMatrix(scale, scale, 0, 0, mx, my).Concat(rotation);
    }
    return std::make_unique<FFillStyleGradient>(linear, ToFMatrix(matrix.Concat(transform)), std::move(records));
}

// Gives the direction in radians, growing from +x towards +y, for both dashes and linear
// gradients. A zero difference becomes a tiny positive one, so that the strict sign tests below
// always find a quadrant.
double CSvgReader::DirectionAngle(double x1, double y1, double x2, double y2)
{
    double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0) dx = 0.000001;
    if (dy == 0) dy = 0.000001;
    double angle = std::atan2(std::abs(dy), std::abs(dx));
    if (angle < 0.0001) angle = 0;
    if (dy > 0 && dx < 0) angle = kPi - angle;
    if (dy < 0 && dx < 0) angle = angle + kPi;
    if (dy < 0 && dx > 0) angle = 2 * kPi - angle;
    return angle;
}

} // namespace kvx
