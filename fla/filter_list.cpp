/*
 * Writes an instance's filters as a count followed by one record per filter. WriteFilterList runs
 * over the list twice with the same test, first to count and then to write, so that the count
 * matches the records. WriteFilter chooses the layout by filter id and casts to the matching
 * class, so a filter's id has to agree with its real type. Most layouts are header bytes, the
 * fields of ShadowFields and a few closing fields of their own.
 */
#include "fla/filter_list.h"

#include "exportkit/filter_angle.h"
#include "fla/fla_stream.h"
#include "swf/records/color_matrix_adjust.h"
#include "swf/records/filters.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>

namespace kvx {

namespace {

// 45° in radians, the angle the authoring tool gives filters without one.
constexpr uint32_t kQuarterPiBits = 0x3F490FF9;
// Fills the distance field of blur and glow, which have no distance themselves.
constexpr float kDefaultDistance = 5.0f;
constexpr uint8_t kInner = 0x80;
constexpr uint8_t kKnockout = 0x40;
constexpr uint8_t kCompositeSource = 0x20;
constexpr uint8_t kOnTop = 0x10;

// Turns a 16.16 value into a float: 0x18000 becomes 1.5.
float Fixed(int32_t value) { return float(value) / 65536.0f; }

// Turns an 8.8 value into whole percent. The added 0.005 is half a percent, so cutting off the
// fraction rounds to the nearest: 256 gives 100, and 155 (60.55 %) gives 61.
int32_t Strength(uint16_t strength) { return int32_t(std::trunc((strength / 256.0 + 0.005) * 100)); }

int32_t Flag(uint8_t flags, uint8_t bit) { return (flags & bit) ? 1 : 0; }

// Taken from its bits because the value lies slightly above the float nearest to π/4 (0x3F490FDB);
// computing it from π would change the bytes written.
float QuarterPi() { return std::bit_cast<float>(kQuarterPiBits); }

void Header(FlaStream& out, std::initializer_list<uint8_t> bytes)
{
    for (const uint8_t byte : bytes) out.WriteByte(byte);
}

// Colour, distance, blur, angle, inner, knockout, quality, strength: the
// fields every shadow-like filter shares.
void ShadowFields(FlaStream& out, uint32_t color, float distance, int32_t blurX, int32_t blurY, float angle,
                  uint8_t flags, uint16_t strength)
{
    out.WriteInt32(1).WriteUInt32(color).WriteFloat(distance).WriteFloat(Fixed(blurX)).WriteFloat(Fixed(blurY));
    // The low two bits of the flags are written as the quality: flags 0xA3 give inner 1, knockout
    // 0 and quality 3.
    out.WriteFloat(angle).WriteInt32(Flag(flags, kInner)).WriteInt32(Flag(flags, kKnockout)).WriteInt32(flags & 3);
    out.WriteInt32(Strength(strength));
}

// Serves gradient glow and gradient bevel, which differ only in id and header. The shared colour
// field gets opaque black, as the real colours follow in the list.
void WriteGradientFilter(FlaStream& out, const CSWFFilterGradientGlow& filter)
{
    ShadowFields(out, 0xFF000000, Fixed(filter.distance), filter.blurX, filter.blurY, RoundFilterAngle(filter.angle),
                 filter.flags, filter.strength);
    // The shorter list decides, so four colours with three ratios give three pairs and neither
    // list is read past its end.
    const size_t count = std::min(filter.colors.size(), filter.ratios.size());
    out.WriteInt32(0).WriteInt32(int32_t(count)).WriteInt32(0).WriteInt32(Flag(filter.flags, kOnTop));
    for (size_t i = 0; i < count; ++i) out.WriteInt32(filter.ratios[i]).WriteUInt32(filter.colors[i]);
}

// Has to agree with the cases of WriteFilter: that method writes the id before its switch, so an
// id without a case would leave a lone byte in the list.
bool IsListed(const CSWFFilter& filter)
{
    return filter.filterId < kFilterKindCount && filter.filterId != kFilterConvolution;
}

void WriteFilter(FlaStream& out, const CSWFFilter& filter)
{
    out.WriteByte(filter.filterId);
    switch (filter.filterId) {
    case kFilterDropShadow: {
        const auto& shadow = static_cast<const CSWFFilterShadow&>(filter);
        Header(out, {4, 1});
        ShadowFields(out, shadow.color, Fixed(shadow.distance), shadow.blurX, shadow.blurY,
                     RoundFilterAngle(shadow.angle), shadow.flags, shadow.strength);
        // The sense is reversed here: a set bit is written as 0.
        out.WriteInt32((shadow.flags & kCompositeSource) ? 0 : 1);
        break;
    }
    case kFilterBlur: {
        const auto& blur = static_cast<const CSWFFilterBlur&>(filter);
        Header(out, {3, 4, 1});
        // Writes the field order of ShadowFields by hand, with fixed values for what a blur lacks:
        // colour -1, no inner or knockout, strength 100. The quality sits in bits 3 and 4 of its
        // flags, so 0x18 gives 3.
        out.WriteInt32(1).WriteInt32(-1).WriteFloat(kDefaultDistance).WriteFloat(Fixed(blur.blurX));
        out.WriteFloat(Fixed(blur.blurY)).WriteFloat(QuarterPi()).WriteInt32(0).WriteInt32(0);
        out.WriteInt32((blur.flags >> 3) & 3).WriteInt32(100).WriteInt32(0);
        break;
    }
    case kFilterGlow: {
        const auto& glow = static_cast<const CSWFFilterGlow&>(filter);
        Header(out, {3, 4, 1});
        ShadowFields(out, glow.color, kDefaultDistance, glow.blurX, glow.blurY, QuarterPi(), glow.flags,
                     glow.strength);
        out.WriteInt32(0);
        break;
    }
    case kFilterBevel: {
        const auto& bevel = static_cast<const CSWFFilterBevel&>(filter);
        Header(out, {3, 4, 1});
        ShadowFields(out, bevel.firstColor, Fixed(bevel.distance), bevel.blurX, bevel.blurY,
                     RoundFilterAngle(bevel.angle), bevel.flags, bevel.strength);
        out.WriteInt32(0).WriteUInt32(bevel.secondColor).WriteInt32(Flag(bevel.flags, kOnTop));
        break;
    }
    case kFilterGradientGlow:
        Header(out, {1, 4, 1});
        WriteGradientFilter(out, static_cast<const CSWFFilterGradientGlow&>(filter));
        break;
    case kFilterGradientBevel:
        Header(out, {1, 1, 4, 1});
        WriteGradientFilter(out, static_cast<const CSWFFilterGradientGlow&>(filter));
        break;
    case kFilterColorMatrix: {
        CColorMatrixAdjust adjust;
        // The document stores four adjustments in place of the matrix, so they are worked back out
        // of it.
        adjust.SetMatrix(static_cast<const CSWFFilterAdjustColor&>(filter).matrix);
        float brightness = 0, contrast = 0, saturation = 0, hue = 0;
        adjust.GetAdjustments(brightness, contrast, saturation, hue);
        Header(out, {1, 1});
        out.WriteInt32(1).WriteFloat(brightness).WriteFloat(contrast).WriteFloat(saturation).WriteFloat(hue);
        break;
    }
    default: break;
    }
}

} // namespace

// The small addition before the cut matters for angles stored just under a whole degree: 51471 is
// about 44.999° and would otherwise become 44 instead of 45.
float RoundFilterAngle(int32_t angle) { return float(WholeFilterDegrees(angle)) / 180.0f * kSinglePi; }

// Null entries are skipped in both loops, and an empty list is written as a count of 0.
void WriteFilterList(FlaStream& out, const std::vector<std::unique_ptr<CSWFFilter>>& filters)
{
    int32_t count = 0;
    for (const auto& filter : filters) count += filter && IsListed(*filter) ? 1 : 0;
    out.WriteInt32(count);
    for (const auto& filter : filters)
        if (filter && IsListed(*filter)) WriteFilter(out, *filter);
}

} // namespace kvx
