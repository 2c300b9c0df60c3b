/*
 * Writes model matrices, colour transforms and colours as XFL elements and attributes. Each
 * builder appends to the parent it is given, while SetXflColorAttributes sets attributes on an
 * element that is already there. Lengths are turned from twips into pixels, and an alpha of 255 is
 * left out for plain colours.
 */
#include "xfl/xfl_elements.h"

#include "exportkit/xfl_values.h"
#include "exportkit/xml_element.h"
#include "model/value/color.h"
#include "model/value/cxform.h"
#include "model/value/matrix.h"

namespace kvx {

namespace {

// Twenty twips make a pixel: 30 gives 1.5.
std::string PixelsOfTwips(int32_t twips) { return FormatXflFloat(float(twips / 20.0), 2); }

int32_t RgbOf(uint8_t red, uint8_t green, uint8_t blue) { return int32_t(red) << 16 | int32_t(green) << 8 | blue; }


} // namespace

void BuildXflMatrixElement(const zelMatrix& matrix, XmlElement& parent)
{
    // Only the translation is a length and is converted; the scale and skew factors are written as
    // they are, with 8 as the precision instead of 2.
    parent.AddElement("matrix")
        .AddElement("Matrix")
        .SetAttribute("a", FormatXflFloat(matrix.scaleX, 8))
        .SetAttribute("d", FormatXflFloat(matrix.scaleY, 8))
        .SetAttribute("b", FormatXflFloat(matrix.skew0, 8))
        .SetAttribute("c", FormatXflFloat(matrix.skew1, 8))
        .SetAttribute("tx", PixelsOfTwips(matrix.translateX))
        .SetAttribute("ty", PixelsOfTwips(matrix.translateY));
}

void BuildXflColorElement(const zelCxform& cxform, XmlElement& parent)
{
    // Multipliers are written as fractions, offsets as whole numbers, and all eight are written
    // even when they change nothing.
    parent.AddElement("color")
        .AddElement("Color")
        .SetAttribute("alphaMultiplier", FormatXflFloat(cxform.alphaMul, 8))
        .SetAttribute("redMultiplier", FormatXflFloat(cxform.redMul, 8))
        .SetAttribute("blueMultiplier", FormatXflFloat(cxform.blueMul, 8))
        .SetAttribute("greenMultiplier", FormatXflFloat(cxform.greenMul, 8))
        .SetAttribute("alphaOffset", FormatXflInt(cxform.alphaAdd))
        .SetAttribute("redOffset", FormatXflInt(cxform.redAdd))
        .SetAttribute("blueOffset", FormatXflInt(cxform.blueAdd))
        .SetAttribute("greenOffset", FormatXflInt(cxform.greenAdd));
}

void BuildXflSolidColorElement(const zelColor& color, XmlElement& parent)
{
    XmlElement& solid = parent.AddElement("SolidColor");
    solid.SetAttribute("color", FormatXflColor(RgbOf(color.r, color.g, color.b)));
    if (color.a != 255) solid.SetAttribute("alpha", FormatXflSolidAlpha(color.a));
}

void SetXflColorAttributes(XmlElement& element, std::string_view name, uint32_t packedColor)
{
    // The packed colour holds red in its lowest byte, then green, blue and alpha: 0x800000FF is
    // red 255 with alpha 128. The byte casts cut off the higher parts after each shift.
    element.SetAttribute(name, FormatXflColor(RgbOf(uint8_t(packedColor), uint8_t(packedColor >> 8),
                                                    uint8_t(packedColor >> 16))));
    // The filters' alpha is a double fraction (128 gives 0.50196078), a
    // solid colour's a float one.
    const uint8_t alpha = uint8_t(packedColor >> 24);
    if (alpha != 255) element.SetAttribute("alpha", FormatXflFilterFraction(alpha));
}

} // namespace kvx
