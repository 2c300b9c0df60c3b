#include "xfl/xfl_swatches.h"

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

constexpr int kRows = 12;
constexpr int kColumns = 21;
constexpr std::array<uint8_t, 6> kSteps = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
// Column 1 from top to bottom: six greys, then the primaries and secondaries.
constexpr std::array<int32_t, kRows> kGreysAndPrimaries = {0x000000, 0x333333, 0x666666, 0x999999,
                                                           0xCCCCCC, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                                           0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

// The colour of a grid cell; none for the spacer columns 0 and 2.
std::optional<int32_t> SwatchColor(int row, int column)
{
    if (column == 0 || column == 2) return std::nullopt;
    if (column == 1) return kGreysAndPrimaries[size_t(row)];
    const int group = (column - 3) / 6;
    const uint8_t green = kSteps[size_t((column - 3) % 6)];
    const uint8_t red = kSteps[size_t(row < 6 ? group : group + 3)];
    const uint8_t blue = kSteps[size_t(row % 6)];
    return int32_t(red) << 16 | int32_t(green) << 8 | blue;
}

void SetIfNotZero(XmlElement& item, std::string_view name, int value)
{
    if (value != 0) item.SetAttribute(name, FormatXflInt(value));
}

struct GradientEntry {
    std::string_view color;  // empty for black
    std::string_view ratio;
};

struct GradientPreset {
    std::string_view element;
    std::vector<GradientEntry> entries;
};

} // namespace

XflHsl XflHslOf(uint8_t red, uint8_t green, uint8_t blue)
{
    const int r = red, g = green, b = blue;
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    XflHsl hsl;
    hsl.brightness = ((max + min) * 240 + 255) / 510;
    if (max == min) return hsl;
    const int sum = hsl.brightness <= 120 ? max + min : 510 - max - min;
    hsl.saturation = std::min(((max - min) * 240 + sum / 2) / sum, 239);
    const int d = max - min;
    const auto delta = [&](int channel) { return ((max - channel) * 40 + d / 2) / d; };
    if (r == max) hsl.hue = delta(b) - delta(g);
    else if (g == max) hsl.hue = 80 + delta(r) - delta(b);
    else hsl.hue = 160 + delta(g) - delta(r);
    if (hsl.hue < 0) hsl.hue += 240;
    if (hsl.hue > 240) hsl.hue -= 240;
    return hsl;
}

void BuildXflSwatchLists(XmlElement& domDocument)
{
    XmlElement& swatches = domDocument.AddElement("swatchLists").AddElement("swatchList").AddElement("swatches");
    for (int k = 0; k < kRows * kColumns; ++k) {
        XmlElement& item = swatches.AddElement("SolidSwatchItem");
        const std::optional<int32_t> color = SwatchColor(k / kColumns, k % kColumns);
        if (!color || *color == 0) continue;
        item.SetAttribute("color", FormatXflColor(*color));
        const XflHsl hsl = XflHslOf(uint8_t(*color >> 16), uint8_t(*color >> 8), uint8_t(*color));
        SetIfNotZero(item, "hue", hsl.hue);
        SetIfNotZero(item, "saturation", hsl.saturation);
        SetIfNotZero(item, "brightness", hsl.brightness);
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
            if (!entry.color.empty()) gradientEntry.SetAttribute("color", entry.color);
            gradientEntry.SetAttribute("ratio", entry.ratio);
        }
    }
}

} // namespace kvx
