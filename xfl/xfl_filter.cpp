/*
 * Converts the filter records of a placed instance into XML elements. BuildXflFilters walks the
 * list in order and picks a helper by filterId, and each helper adds one element under "filters".
 * The small formatters at the top turn the records' fixed-point numbers and flag bits into
 * attribute text, so that the helpers only choose names and order. Nothing is kept between calls.
 */
#include "xfl/xfl_filter.h"

#include "exportkit/filter_angle.h"
#include "exportkit/xfl_values.h"
#include "exportkit/xml_element.h"
#include "swf/records/color_matrix_adjust.h"
#include "swf/records/filters.h"
#include "xfl/xfl_elements.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// Reads a signed number with 16 fraction bits: 98304 / 65536 gives 1.5.
std::string Fixed16(int32_t value) { return FormatXflFloat(float(double(value) / 65536.0), 2); }
// Reads an unsigned number with 8 fraction bits: 384 / 256 gives 1.5.
std::string Strength(uint16_t value) { return FormatXflFloat(float(double(value) / 256.0), 2); }
std::string Degrees(int32_t angle) { return FormatXflFloat(float(WholeFilterDegrees(angle)), 2); }
const char* Flag(uint8_t flags, uint8_t bit) { return (flags & bit) ? "true" : "false"; }

// Bits of the flags byte. Bevels and gradients use the same positions, so these constants serve
// all the helpers.
constexpr uint8_t kInner = 0x80;
constexpr uint8_t kKnockout = 0x40;

// From the inner, composite-source and on-top flags; "" writes none.
const char* BevelType(uint8_t flags)
{
    // The mask leaves out the knockout bit 0x40, which has an attribute of its own: flags 0xE0
    // become 0xA0 and give "inner". Combinations without a case, such as 0xB0, get no type.
    switch (flags & 0xB0) {
    case 0xA0: return "inner";
    case 0x30: return "full";
    case 0x20: return "outer";
    default: return "";
    }
}

void SetBevelType(XmlElement& element, uint8_t flags)
{
    // Tests the first character, so the empty string adds no attribute at all.
    if (const char* type = BevelType(flags); *type) element.SetAttribute("type", type);
}

void AddShadow(XmlElement& filters, const CSWFFilterShadow& f)
{
    XmlElement& e = filters.AddElement("DropShadowFilter");
    SetXflColorAttributes(e, "color", f.color);
    e.SetAttribute("distance", Fixed16(f.distance))
        .SetAttribute("blurX", Fixed16(f.blurX))
        .SetAttribute("blurY", Fixed16(f.blurY))
        .SetAttribute("angle", Degrees(f.angle))
        .SetAttribute("inner", Flag(f.flags, kInner))
        .SetAttribute("knockout", Flag(f.flags, kKnockout))
        .SetAttribute("strength", Strength(f.strength));
}

void AddGlow(XmlElement& filters, const CSWFFilterGlow& f)
{
    XmlElement& e = filters.AddElement("GlowFilter");
    e.SetAttribute("blurX", Fixed16(f.blurX)).SetAttribute("blurY", Fixed16(f.blurY));
    SetXflColorAttributes(e, "color", f.color);
    e.SetAttribute("strength", Strength(f.strength)).SetAttribute("knockout", Flag(f.flags, kKnockout));
}

// Works on a record with two colours, whose order in the element is the reverse of that in the
// record.
void AddBevel(XmlElement& filters, const CSWFFilterBevel& f)
{
    XmlElement& e = filters.AddElement("BevelFilter");
    e.SetAttribute("blurX", Fixed16(f.blurX))
        .SetAttribute("blurY", Fixed16(f.blurY))
        .SetAttribute("distance", Fixed16(f.distance));
    // The record holds the highlight first; with both translucent the
    // highlight's alpha, set last, is the one "alpha" kept.
    SetXflColorAttributes(e, "shadowColor", f.secondColor);
    SetXflColorAttributes(e, "highlightColor", f.firstColor);
    e.SetAttribute("angle", Degrees(f.angle))
        .SetAttribute("strength", Strength(f.strength))
        .SetAttribute("knockout", Flag(f.flags, kKnockout));
    SetBevelType(e, f.flags);
}

// Serves both gradient filters, which share one record class; the bevel argument selects the
// element name and whether a "type" is written.
void AddGradient(XmlElement& filters, const CSWFFilterGradientGlow& f, bool bevel)
{
    XmlElement& e = filters.AddElement(bevel ? "GradientBevelFilter" : "GradientGlowFilter");
    e.SetAttribute("blurX", Fixed16(f.blurX))
        .SetAttribute("blurY", Fixed16(f.blurY))
        .SetAttribute("distance", Fixed16(f.distance))
        .SetAttribute("strength", Strength(f.strength))
        .SetAttribute("knockout", Flag(f.flags, kKnockout))
        .SetAttribute("angle", Degrees(f.angle));
    // Taking the shorter length keeps both index reads in range: three colours with two ratios
    // give two entries.
    const size_t entries = std::min(f.colors.size(), f.ratios.size());
    for (size_t i = 0; i < entries; ++i) {
        XmlElement& entry = e.AddElement("GradientEntry");
        entry.SetAttribute("ratio", FormatXflFilterFraction(f.ratios[i]));
        SetXflColorAttributes(entry, "color", f.colors[i]);
    }
    if (bevel) SetBevelType(e, f.flags);
}

// The record holds only a colour matrix, while the element wants four separate settings, so
// CColorMatrixAdjust works them back out of the matrix. They are written with 8 decimals, not the
// 2 used for the other filters' numbers.
void AddAdjustColor(XmlElement& filters, const CSWFFilterAdjustColor& f)
{
    CColorMatrixAdjust adjust;
    adjust.SetIdentityColorMatrix();
    adjust.SetMatrix(f.matrix);
    float brightness = 0, contrast = 0, saturation = 0, hue = 0;
    adjust.GetAdjustments(brightness, contrast, saturation, hue);
    filters.AddElement("AdjustColorFilter")
        .SetAttribute("brightness", FormatXflFloat(brightness, 8))
        .SetAttribute("contrast", FormatXflFloat(contrast, 8))
        .SetAttribute("saturation", FormatXflFloat(saturation, 8))
        .SetAttribute("hue", FormatXflFloat(hue, 8));
}

} // namespace

void BuildXflFilters(XmlElement& element, const std::vector<std::unique_ptr<CSWFFilter>>& filters)
{
    if (filters.empty()) return;
    XmlElement& list = element.AddElement("filters");
    for (const auto& filter : filters) {
        // Null entries are skipped, so the list may have gaps.
        if (!filter) continue;
        // The casts below are unchecked: filterId must agree with the real class of the record.
        switch (filter->filterId) {
        case kFilterDropShadow: AddShadow(list, static_cast<const CSWFFilterShadow&>(*filter)); break;
        case kFilterBlur: {
            const auto& blur = static_cast<const CSWFFilterBlur&>(*filter);
            list.AddElement("BlurFilter").SetAttribute("blurX", Fixed16(blur.blurX)).SetAttribute("blurY", Fixed16(blur.blurY));
            break;
        }
        case kFilterGlow: AddGlow(list, static_cast<const CSWFFilterGlow&>(*filter)); break;
        case kFilterBevel: AddBevel(list, static_cast<const CSWFFilterBevel&>(*filter)); break;
        case kFilterGradientGlow:
        case kFilterGradientBevel:
            // The two ids lead to the same cast, so the id is the only thing that tells a bevel
            // from a glow here.
            AddGradient(list, static_cast<const CSWFFilterGradientGlow&>(*filter), filter->filterId == kFilterGradientBevel);
            break;
        case kFilterColorMatrix: AddAdjustColor(list, static_cast<const CSWFFilterAdjustColor&>(*filter)); break;
        default: break;  // convolution filters have no XFL element
        }
    }
}

} // namespace kvx
