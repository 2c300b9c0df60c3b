/*
 * Appends two fixed swatch lists to the document element, the solid one computed from the default
 * colour grid and the gradient one copied from a table of literals. In both, black is expressed by
 * a missing colour attribute. Each call adds a new list without looking for an earlier one, so
 * each function should run once per document.
 */
#include "xfl/xfl_swatches.h"

#include "exportkit/default_swatches.h"
#include "exportkit/xfl_values.h"
#include "exportkit/xml_element.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

namespace {

// Zero is expressed by leaving the attribute out, not by writing "0".
void SetIfNotZero(XmlElement& item, std::string_view name, int value)
{
    if (value != 0) item.SetAttribute(name, FormatXflInt(value));
}

struct GradientEntry {
    std::string_view color;  // empty for black
    std::string_view ratio;
};

// The views refer to string literals, so they stay valid as long as the static table that holds
// them.
struct GradientPreset {
    std::string_view element;
    std::vector<GradientEntry> entries;
};

} // namespace

void BuildXflSwatchLists(XmlElement& domDocument)
{
    XmlElement& swatches = domDocument.AddElement("swatchLists").AddElement("swatchList").AddElement("swatches");
    // Runs through the grid row by row: k equal to kSwatchColumns is row 1, column 0.
    for (int k = 0; k < kSwatchRows * kSwatchColumns; ++k) {
        XmlElement& item = swatches.AddElement("SolidSwatchItem");
        const std::optional<SwatchRgb> color = DefaultSwatchColor(k / kSwatchColumns, k % kSwatchColumns);
        // The item is already added here, so a black or missing colour still takes its place in
        // the list as an element without attributes. The OR is 0 only when all three channels are.
        if (!color || (color->r | color->g | color->b) == 0) continue;
        // Packs the channels as 0xRRGGBB: red 255, green 204, blue 0 gives 0xFFCC00.
        item.SetAttribute("color", FormatXflColor(int32_t(color->r) << 16 | int32_t(color->g) << 8 | color->b));
        const SwatchHsl hsl = SwatchHslOf(*color);
        SetIfNotZero(item, "hue", hsl.hue);
        SetIfNotZero(item, "saturation", hsl.saturation);
        SetIfNotZero(item, "brightness", hsl.lightness);
    }
}

void BuildXflExtendedSwatchLists(XmlElement& domDocument)
{
    // The ratio texts are the authoring tool's own, written as they stand.
    static const GradientPreset kPresets[] = {
        {"LinearGradientSwatchItem", {{"#FFFFFF", "0"}, {"", "1"}}},
        {"RadialGradientSwatchItem", {{"#FFFFFF", "0"}, {"", "1"}}},
        {"RadialGradientSwatchItem", {{"#FF0000", "0"}, {"", "1"}}},
        {"RadialGradientSwatchItem", {{"#00FF00", "0"}, {"", "1"}}},
        {"RadialGradientSwatchItem", {{"#0000FF", "0"}, {"", "1"}}},
        {"LinearGradientSwatchItem",
         {{"#0066FD", "0"},
          {"#FFFFFF", "0.376470588235294"},
          {"#FFFFFF", "0.47843137254902"},
          {"#996600", "0.501960784313725"},
          {"#FFCC00", "0.666666666666667"},
          {"#FFFFFF", "1"}}},
        {"LinearGradientSwatchItem",
         {{"#FF0000", "0"},
          {"#FFFF00", "0.164705882352941"},
          {"#00FF00", "0.364705882352941"},
          {"#00FFFF", "0.498039215686275"},
          {"#0000FF", "0.666666666666667"},
          {"#FF00FF", "0.831372549019608"},
          {"#FF0000", "1"}}},
    };
    XmlElement& swatches =
        domDocument.AddElement("extendedSwatchLists").AddElement("swatchList").AddElement("swatches");
    for (const GradientPreset& preset : kPresets) {
        XmlElement& item = swatches.AddElement(std::string(preset.element));
        for (const GradientEntry& entry : preset.entries) {
            XmlElement& gradientEntry = item.AddElement("GradientEntry");
            // The first preset thus becomes one entry with colour #FFFFFF and ratio 0, then one
            // with ratio 1 alone.
            if (!entry.color.empty()) gradientEntry.SetAttribute("color", entry.color);
            gradientEntry.SetAttribute("ratio", entry.ratio);
        }
    }
}

} // namespace kvx
