/*
 * Turns model shapes into the JSON that the player draws: a list of paths, each with its outline
 * text and an index into the fill or line styles. BuildShapeObject splits a shape into style
 * groups, builds one style for each path and writes the outline through the shared text stream.
 * Fills branch by type into colours, gradients and embedded bitmaps, and lines reuse the gradient
 * and bitmap builders. Shapes whose id is in maskIds_ get outlines without styles.
 */
#include "web/html5/html5_writer.h"

#include "model/image/image.h"
#include "model/shape/shape.h"
#include "util/base64.h"
#include "web/html5/matrix_text.h"
#include "web/html5/shape_paths.h"

namespace kvx {

namespace {

// Half the width of the gradient square (32768 twips across), in pixels.
constexpr double kGradientHalf = 819.2;

// Values other than 1 and 2 fall back to "pad".
const char* SpreadName(uint8_t spread)
{
    return spread == 1 ? "reflect" : spread == 2 ? "repeat" : "pad";
}

const char* ImageKind(int32_t format)
{
    return format == ImageFormatJpeg ? "jpeg" : format == ImageFormatPng ? "png" : format == ImageFormatBmp ? "bmp" : "";
}

} // namespace

// Writes what linear and radial gradients have in common; BuildFillStyle adds the geometry.
// Without gradient data the object stays as it was.
void CHtml5Writer::BuildGradient(Json::Value& object, const zelFillStyle& fill, int)
{
    if (!fill.gradient) return;
    object["gradientUnits"] = "userSpaceOnUse";
    object["gradientTransform"] = MatrixText(fill.gradientMatrix);
    object["spreadMethod"] = SpreadName(fill.gradient->spreadMode);
    Json::Value& stops = object["stop"] = Json::Value(Json::arrayValue);
    for (const auto& record : fill.gradient->records) {
        Json::Value stop(Json::objectValue);
        // The ratio byte becomes a fraction of the way along: 0 gives 0, 51 gives 0.2 and 255
        // gives 1.
        stop["offset"] = record->ratio / 255.0;
        stop["stop-color"] = FormatColor(record->color.r, record->color.g, record->color.b);
        // Opacity is written only when it differs from opaque; an alpha of 51 gives 0.2.
        if (record->color.a != 255) stop["stop-opacity"] = record->color.a / 255.0;
        stops.append(stop);
    }
}

// The picture is embedded as a base64 data URL, so the page needs no image file beside it. A fill
// without a bitmap adds nothing and leaves bitmapFill_ alone.
void CHtml5Writer::BuildBitmapPattern(Json::Value& object, const zelFillStyle& fill)
{
    if (!fill.bitmap) return;
    bitmapFill_ = true;
    const zelImage& image = *fill.bitmap;
    object["patternUnits"] = "userSpaceOnUse";
    object["overflow"] = "visible";
    object["width"] = int(image.width);
    object["height"] = int(image.height);
    object["viewBox"] = "0 0 " + std::to_string(image.width) + " " + std::to_string(image.height);
    // The matrix maps bitmap pixels to twips, so its scale is divided by 20: a scale of 20 becomes
    // 1, one page pixel for each bitmap pixel.
    object["patternTransform"] = MatrixText(fill.bitmapMatrix, 20.0);
    Json::Value picture(Json::objectValue);
    picture["width"] = int(image.width);
    picture["height"] = int(image.height);
    picture["xlink:href"] = std::string("data:image/") + ImageKind(image.format) + ";base64," +
                            Base64Encode(image.Data().data(), image.Data().size());
    object["image"] = picture;
}

// The type is always written. A gradient fill whose gradient is missing matches no branch below
// and goes out with the type alone.
Json::Value CHtml5Writer::BuildFillStyle(const zelFillStyle& fill)
{
    Json::Value object(Json::objectValue);
    object["type"] = fill.type;
    if (fill.type == FillSolid) {
        object["color"] = FormatColor(fill.color.r, fill.color.g, fill.color.b);
        if (fill.color.a != 255) object["fill-opacity"] = fill.color.a / 255.0;
    } else if (fill.type == FillLinearGradient && fill.gradient) {
        BuildGradient(object, fill, fill.type);
        // The gradient line spans the whole gradient square about its centre; gradientTransform
        // then puts it in place on the shape.
        object["x1"] = -kGradientHalf;
        object["y1"] = 0;
        object["x2"] = kGradientHalf;
        object["y2"] = 0;
    } else if (fill.type == FillRadialGradient && fill.gradient) {
        BuildGradient(object, fill, fill.type);
        object["cx"] = 0;
        object["cy"] = 0;
        object["r"] = kGradientHalf;
        // Scales the focal point to the radius: 0 is the centre and 255 the edge, at 819.2.
        object["fx"] = fill.gradient->focalPoint * kGradientHalf / 255;
        object["fy"] = 0;
    } else if (IsBitmapFill(fill.type)) {
        BuildBitmapPattern(object, fill);
    }
    return object;
}

Json::Value CHtml5Writer::BuildLineStyle(const zelLineStyle& line)
{
    Json::Value object(Json::objectValue);
    // Widths are twips turned to pixels, with a floor that keeps hairlines visible: 40 gives 2,
    // while 10 would give 0.5 and becomes 0.7.
    object["stroke-width"] = line.width / 20.0 < 0.7 ? 0.7 : line.width / 20.0;
    static constexpr const char* kCaps[] = {"round", "butt", "square"};
    static constexpr const char* kJoins[] = {"round", "bevel", "miter"};
    // A cap or join of 3 or more is outside the tables, and its member is left out.
    if (line.cap < 3) object["stroke-linecap"] = kCaps[line.cap];
    if (line.join < 3) object["stroke-linejoin"] = kJoins[line.join];
    // The limit is held in units of 1/256, so 768 gives 3.
    object["stroke-miterlimit"] = line.miterLimit / 256;
    // A line carries either a plain colour or a nested fill, never both.
    if (!line.fill) {
        object["stroke"] = FormatColor(line.color.r, line.color.g, line.color.b);
        if (line.color.a != 255) object["stroke-opacity"] = line.color.a / 255.0;
    } else {
        Json::Value fill(Json::objectValue);
        fill["type"] = line.fill->type;
        if (IsGradientFill(line.fill->type))
            BuildGradient(fill, *line.fill, line.fill->type);
        else if (IsBitmapFill(line.fill->type))
            BuildBitmapPattern(fill, *line.fill);
        object["fill"] = fill;
    }
    return object;
}

// An id of 0 means the shape's own. Morph frames pass the morph's id, because the mask lookup goes
// by this number.
void CHtml5Writer::BuildShapeObject(const zelShape& shape, Json::Value& object, int id, bool)
{
    if (id == 0) id = shape.characterId;
    const bool mask = maskIds_.count(id) != 0;
    std::vector<StyleGroup> groups = SplitShapeIntoPaths(shape);
    // This reference stays valid while FillStyles and LineStyles are added below, since jsoncpp
    // keeps object members in a map whose elements do not move.
    Json::Value& paths = object["paths"] = Json::Value(Json::arrayValue);
    for (const StyleGroup& group : groups) {
        for (const auto& [index, stylePath] : group.fillPaths) {
            const zelFillStyle* fill = group.FillStyle(index);
            // An index beyond the group's styles draws nothing.
            if (!fill) continue;
            Json::Value path(Json::objectValue);
            if (!mask) {
                Json::Value& fills = object["FillStyles"];
                // A style is appended for every path and not shared, so the index is the last
                // position: the first filled path gets 0, the next 1, counted across all groups.
                fills.append(BuildFillStyle(*fill));
                path["fill"] = Json::UInt(fills.size() - 1);
            }
            // Empties the shared stream; otherwise the previous path's text would run into this
            // one.
            text_.str("");
            BuildSvgPathData(stylePath, text_);
            path["data"] = text_.str();
            paths.append(path);
        }
        // A mask is described by its filled areas alone, so its lines are not written.
        if (mask) continue;
        for (const auto& [index, stylePath] : group.linePaths) {
            const zelLineStyle* line = group.LineStyle(index);
            if (!line) continue;
            Json::Value path(Json::objectValue);
            Json::Value& lines = object["LineStyles"];
            lines.append(BuildLineStyle(*line));
            path["line"] = Json::UInt(lines.size() - 1);
            text_.str("");
            BuildSvgPathData(stylePath, text_);
            path["data"] = text_.str();
            paths.append(path);
        }
    }
}

} // namespace kvx
