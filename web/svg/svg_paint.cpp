// Fill and line styles as SVG style texts, and the paint elements
// (gradients, bitmap patterns) that the styles of non-solid fills refer to.
#include "web/svg/svg_writer.h"

#include "model/image/image.h"
#include "model/value/fill_style.h"
#include "model/value/line_style.h"
#include "util/base64.h"
#include "web/html5/html5_writer.h"
#include "web/html5/matrix_text.h"
#include "web/svg/svg_counters.h"

#include <locale>

namespace kvx {

namespace {

// Half the width of the gradient square (32768 twips across), in pixels.
constexpr double kGradientHalf = 819.2;

std::string HexColour(uint8_t r, uint8_t g, uint8_t b) { return FormatColor(r, g, b, true); }

// Values other than 1 and 2 fall back to "pad", which is also SVG's default.
const char* SpreadText(uint8_t spread) { return spread == 1 ? "reflect" : spread == 2 ? "repeat" : "pad"; }

const char* ImageKindText(int32_t format)
{
    return format == ImageFormatJpeg ? "jpeg" : format == ImageFormatPng ? "png" : format == ImageFormatBmp ? "bmp" : "";
}

} // namespace

// The classic locale keeps the decimal mark a point. Alpha 51 gives an opacity of 0.2, alpha 255
// gives 1.
std::string CSvgWriter::SolidFillText(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "fill:" << HexColour(r, g, b) << ";" << "fill-opacity:" << a / 255.0;
    return text.str();
}

// Writes the paint element to the output and returns its id, or an empty string when there is
// none, on which the callers fall back to a plain colour.
std::string CSvgWriter::WriteSvgFillDefinition(const zelFillStyle& fill)
{
    if (fill.type == FillSolid) return {};
    // The number is taken before it is known whether an element follows. Ids therefore stay unique
    // but may have gaps.
    const int n = ++SvgCounters().paint;
    const bool radial = fill.type == FillRadialGradient;
    if (fill.type == FillLinearGradient || radial) {
        const std::string id = (radial ? "RadialGradID_" : "LinearGradID_") + std::to_string(n);
        // A fill without its gradient or image gets no element, and so no
        // id: a style must never point at a paint that is not there.
        if (!fill.gradient) return {};
        WriteGradient(fill, id, radial);
        return id;
    }
    if (IsBitmapFill(fill.type)) {
        const std::string id = "PatternID_" + std::to_string(n);
        if (!fill.bitmap) return {};
        WritePattern(fill, id);
        return id;
    }
    return {};
}

// Requires a gradient, which the caller has tested. The text is put together in a stream of its
// own so that its numbers get a decimal point whatever the locale of the output.
void CSvgWriter::WriteGradient(const zelFillStyle& fill, const std::string& id, bool radial)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << (radial ? "<radialGradient" : "<linearGradient") << "\n";
    text << "id=\"" << id << "\" " << "gradientUnits=\"userSpaceOnUse\" " << "gradientTransform=\""
         << MatrixText(fill.gradientMatrix) << "\" " << "spreadMethod =\"" << SpreadText(fill.gradient->spreadMode)
         << "\" ";
    if (radial) {
        // The focal point is scaled from 255 to half the gradient square and truncated to whole
        // pixels: 255 gives 819.
        const int focal = int(fill.gradient->focalPoint * kGradientHalf / 255);
        text << "cx=\"" << 0 << "\" " << "cy=\"" << 0 << "\" " << "r=\"" << kGradientHalf << "\" " << "fx=\""
             << focal << "\" " << "fy=\"" << 0 << "\" ";
    } else {
        // The gradient runs across the whole square, centred on the origin; the gradientTransform
        // places it on the shape.
        text << "x1=\"" << -kGradientHalf << "\" " << "y1=\"" << 0 << "\" " << "x2=\"" << kGradientHalf << "\" "
             << "y2=\"" << 0 << "\" ";
    }
    text << ">\n";
    for (const auto& record : fill.gradient->records) {
        const zelColor& c = record->color;
        // Stop ratios run from 0 to 255 and SVG offsets from 0 to 1, so 51 becomes 0.2.
        text << "<stop " << " offset=\"" << record->ratio / 255.0 << "\" " << (radial ? " style=\"" : "style=\"")
             << "stop-color:" << HexColour(c.r, c.g, c.b) << ";" << "stop-opacity:" << c.a / 255.0 << "\" "
             << "/>\n";
    }
    text << (radial ? "</radialGradient>" : "</linearGradient>") << "\n";
    out_ << text.str();
}

void CSvgWriter::WritePattern(const zelFillStyle& fill, const std::string& id)
{
    // Requires an image, which the caller has tested.
    const zelImage& image = *fill.bitmap;
    const unsigned w = image.width, h = image.height;
    // The viewBox has the size of the tile, so before the transform one unit is one image pixel.
    // The image's bytes are embedded as they are, in base64, so the type named in the data URL has
    // to match their format.
    out_ << "<pattern \n"
         << "id=\"" << id << "\" " << "patternUnits=\"userSpaceOnUse\" " << "overflow=\"visible\" " << "width=\"" << w
         << "\" " << "height=\"" << h << "\" " << "viewBox=\"0 0 " << w << " " << h << "\" "
         << "patternTransform=\"" << MatrixText(fill.bitmapMatrix, 20.0) << "\"\n"
         << ">\n"
         << "<image \n"
         << "width=\"" << w << "\" " << "height=\"" << h << "\"\n"
         << "xlink:href=\"" << "data:image/" << ImageKindText(image.format) << ";base64,\n"
         << Base64Encode(image.Data().data(), image.Data().size()) << "\"\n"
         << ">\n"
         << "</image>\n"
         << "</pattern>\n";
}

// May write a gradient or pattern to the output before it returns. Callers must therefore fetch
// the text before they begin the tag that uses it, or the paint element would land inside that
// tag.
std::string CSvgWriter::SvgFillStyleText(const zelFillStyle& fill)
{
    if (fill.type != FillSolid) {
        const std::string id = WriteSvgFillDefinition(fill);
        if (!id.empty()) return "fill:url(#" + id + ") ";
    }
    // Reached by solid fills and by fills for which no paint element could be written.
    return SolidFillText(fill.color.r, fill.color.g, fill.color.b, fill.color.a);
}

// Like the fill text, this may write a paint element to the output, so it too must be called
// before the tag is begun.
std::string CSvgWriter::SvgStrokeStyleText(const zelLineStyle& line)
{
    static constexpr const char* kCaps[] = {"round", "butt", "square"};
    static constexpr const char* kJoins[] = {"round", "bevel", "miter"};
    std::ostringstream text;
    text.imbue(std::locale::classic());
    // Widths are in twips: 30 gives 1.5. A cap or join beyond its table gives an empty value
    // instead of a read past the end. The miter limit is 8.8 fixed point divided as an integer, so
    // 896, which is 3.5, gives 3.
    text << "stroke-width:" << line.width / 20.0 << ";" << "stroke-linecap:" << (line.cap < 3 ? kCaps[line.cap] : "")
         << ";" << "stroke-linejoin:" << (line.join < 3 ? kJoins[line.join] : "") << ";"
         << "stroke-miterlimit:" << int16_t(line.miterLimit) / 256 << ";";
    std::string id;
    if (line.fill && line.fill->type != FillSolid) id = WriteSvgFillDefinition(*line.fill);
    // Without a paint element, because the line's fill is missing, solid or incomplete, the stroke
    // uses the line's own colour and alpha.
    if (!id.empty()) {
        text << "stroke:url(#" << id << ") ";
    } else {
        text << "stroke:" << HexColour(line.color.r, line.color.g, line.color.b) << ";"
             << "stroke-opacity:" << line.color.a / 255.0;
    }
    return text.str();
}

} // namespace kvx
