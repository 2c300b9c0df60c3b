/*
 * Applies filters in place to a layer of premultiplied pixels and draws layers onto a target
 * bitmap. ApplyLayerFilter chooses the routine by filterId: blur, drop shadow and glow are worked
 * out here, the other kinds are passed on. BlurLayer and Shadow take the same path: find the used
 * rectangle, grow it by what the blur can spread, blur float planes and write the pixels back.
 * FilterReach tells how far a filter can spread, and CompositeLayer places one bitmap on another,
 * with an optional mask and a blend mode.
 */
#include "model/render/layer_effects.h"

#include "model/render/blend_modes.h"
#include "model/render/layer_planes.h"
#include "model/render/more_layer_filters.h"
#include "swf/records/filters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace kvx {

namespace {

void BlurLayer(Bitmap32& layer, const CSWFFilterBlur& blur, float scale)
{
    const int sx = BoxSize(blur.blurX, scale), sy = BoxSize(blur.blurY, scale);
    // The pass count sits above the low three bits here, while the shadow filters keep it in the
    // low bits. A count of 0 still blurs once.
    const int passes = std::clamp(int(blur.flags >> 3), 1, kMaxFilterPasses);
    const PixelRect r = Grow(UsedRect(layer), sx * passes, sy * passes, layer);
    if (r.left >= r.right) return;
    Plane channels[4] = {{layer.width, layer.height}, {layer.width, layer.height}, {layer.width, layer.height},
                         {layer.width, layer.height}};
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            for (int c = 0; c < 4; ++c) channels[c].At(x, y) = float(layer.At(x, y) >> (8 * c) & 0xFF);
    for (Plane& plane : channels) Blur(plane, r, sx, sy, passes);
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) {
            uint32_t pixel = 0;
            // Premultiplied colour must not exceed its alpha, and the float blur can drift past
            // it: colour 100.7 with alpha 100.4 would round to 101 over 100, but is held to 100.
            const float alpha = std::clamp(channels[3].At(x, y), 0.0f, 255.0f);
            for (int c = 0; c < 4; ++c)
                pixel |= uint32_t(std::lround(std::min(std::clamp(channels[c].At(x, y), 0.0f, 255.0f), alpha)))
                         << (8 * c);
            layer.Row(y)[x] = pixel;
        }
}

// Drop shadow and glow: the layer's alpha (or its inverse, inside), moved,
// blurred and strengthened, in one colour, under, over or instead of the layer.
struct ShadowSettings {
    uint32_t colour = 0;  // red in the low byte, alpha in the high byte
    int32_t blurX = 0, blurY = 0;
    // The offset before scaling; Shadow multiplies it by scale and rounds it to whole pixels.
    double dx = 0, dy = 0;
    // A factor on the blurred alpha, where 1 leaves it as it is.
    double strength = 1;
    // Bit 0x80 is inner, 0x40 knockout, 0x20 composite, and the low five bits count the blur
    // passes.
    uint8_t flags = 0;
};

void Shadow(Bitmap32& layer, const ShadowSettings& s, float scale)
{
    const bool inner = s.flags & 0x80, knockout = s.flags & 0x40, composite = s.flags & 0x20;
    const int passes = std::clamp(int(s.flags & 0x1F), 1, kMaxFilterPasses);
    const int sx = BoxSize(s.blurX, scale), sy = BoxSize(s.blurY, scale);
    const int32_t ox = int32_t(std::lround(s.dx * scale)), oy = int32_t(std::lround(s.dy * scale));
    const int32_t reachX = sx * passes + std::abs(ox), reachY = sy * passes + std::abs(oy);
    const PixelRect used = UsedRect(layer);
    const PixelRect r = Grow(used, reachX, reachY, layer);
    if (r.left >= r.right) return;
    Plane shade(layer.width, layer.height);
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) {
            // The shade is moved by reading back against the offset. Positions off the layer have
            // alpha 0, which the inner kind turns into 255, so shade also comes in from beyond the
            // layer's border.
            const int32_t fx = x - ox, fy = y - oy;
            const bool inside = fx >= 0 && fy >= 0 && fx < layer.width && fy < layer.height;
            const float a = inside ? float(layer.At(fx, fy) >> 24) : 0.0f;
            shade.At(x, y) = inner ? 255.0f - a : a;
        }
    Blur(shade, r, sx, sy, passes);
    const double red = s.colour & 0xFF, green = s.colour >> 8 & 0xFF, blue = s.colour >> 16 & 0xFF;
    const double colourAlpha = (s.colour >> 24) / 255.0;
    auto scaled = [](uint32_t pixel, double f) {
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) out |= uint32_t(std::lround((pixel >> (8 * c) & 0xFF) * f)) << (8 * c);
        return out;
    };
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) {
            const uint32_t source = layer.At(x, y);
            const double sourceAlpha = (source >> 24) / 255.0;
            // Strength is capped before the colour's alpha is applied: shade 200 at strength 2
            // gives 255, so the result is exactly the colour's alpha. The inner kind is also
            // multiplied by the source alpha, which keeps it within the shape.
            double a = std::min(255.0, shade.At(x, y) * s.strength) / 255.0 * colourAlpha;
            if (inner) a *= sourceAlpha;
            // The settings hold red in the low byte but a layer pixel holds it in bits 16 to 23,
            // so the channels change places while being premultiplied.
            const uint32_t shadow = uint32_t(std::lround(a * 255)) << 24 | uint32_t(std::lround(red * a)) << 16 |
                                    uint32_t(std::lround(green * a)) << 8 | uint32_t(std::lround(blue * a));
            uint32_t out;
            // Inner shade lies over the source and outer shade under it. Outer knockout keeps only
            // what the source leaves uncovered; without knockout or composite the shade replaces
            // the layer. Writing in place works because the neighbours' alpha is already in the
            // plane.
            if (inner)
                out = knockout ? shadow : composite ? Over(shadow, source) : shadow;
            else
                out = knockout ? scaled(shadow, 1.0 - sourceAlpha) : composite ? Over(source, shadow) : shadow;
            layer.Row(y)[x] = out;
        }
}

} // namespace

// One margin in pixels serves all sides, so the larger blur axis counts. The distance counts in
// full whatever the angle, since neither rounded offset in Shadow can exceed it once rounded up.
// The pass counts must be unpacked with the same masks as the filters use.
int32_t FilterReach(const CSWFFilter& filter, float scale)
{
    const auto reach = [scale](int32_t blurX, int32_t blurY, int passes, double distance) {
        const int blur = std::max(BoxSize(blurX, scale), BoxSize(blurY, scale)) * std::clamp(passes, 1, kMaxFilterPasses);
        return int32_t(blur + std::ceil(std::abs(distance) * scale));
    };
    switch (filter.filterId) {
    case kFilterBlur: {
        const auto& f = static_cast<const CSWFFilterBlur&>(filter);
        return reach(f.blurX, f.blurY, f.flags >> 3, 0);
    }
    case kFilterDropShadow: {
        const auto& f = static_cast<const CSWFFilterShadow&>(filter);
        return reach(f.blurX, f.blurY, f.flags & 0x1F, f.distance / 65536.0);
    }
    case kFilterGlow: {
        const auto& f = static_cast<const CSWFFilterGlow&>(filter);
        return reach(f.blurX, f.blurY, f.flags & 0x1F, 0);
    }
    case kFilterBevel: {
        const auto& f = static_cast<const CSWFFilterBevel&>(filter);
        return reach(f.blurX, f.blurY, f.flags & 0x0F, f.distance / 65536.0);
    }
    case kFilterGradientGlow:
    case kFilterGradientBevel: {
        const auto& f = static_cast<const CSWFFilterGradientGlow&>(filter);
        return reach(f.blurX, f.blurY, f.flags & 0x0F, f.distance / 65536.0);
    }
    case kFilterConvolution: {
        const auto& f = static_cast<const CSWFConvolutionFilter&>(filter);
        // Half the kernel plus one, not scaled: a 3 by 3 kernel reaches 2 pixels.
        return std::max(f.columns, f.rows) / 2 + 1;
    }
    default:
        return 0;
    }
}

bool ApplyLayerFilter(Bitmap32& layer, const CSWFFilter& filter, float scale)
{
    if (layer.width <= 0 || layer.height <= 0) return false;
    // The casts rely on filterId matching the object's real type; both gradient kinds share one
    // class. An unhandled kind returns false and leaves the layer as it was.
    switch (filter.filterId) {
    case kFilterBlur:
        BlurLayer(layer, static_cast<const CSWFFilterBlur&>(filter), scale);
        return true;
    case kFilterDropShadow: {
        const auto& f = static_cast<const CSWFFilterShadow&>(filter);
        // Angle and distance are 16.16 and strength is 8.8. The angle is in radians: at 0.785 a
        // distance of 4 gives about 2.83 on each axis, which Shadow rounds to 3 at scale 1.
        const double angle = f.angle / 65536.0, distance = f.distance / 65536.0;
        Shadow(layer, {f.color, f.blurX, f.blurY, std::cos(angle) * distance, std::sin(angle) * distance,
                       f.strength / 256.0, f.flags},
               scale);
        return true;
    }
    case kFilterGlow: {
        const auto& f = static_cast<const CSWFFilterGlow&>(filter);
        Shadow(layer, {f.color, f.blurX, f.blurY, 0, 0, f.strength / 256.0, f.flags}, scale);
        return true;
    }
    case kFilterBevel:
        BevelLayer(layer, static_cast<const CSWFFilterBevel&>(filter), scale);
        return true;
    case kFilterGradientGlow:
    case kFilterGradientBevel:
        GradientLayer(layer, static_cast<const CSWFFilterGradientGlow&>(filter), scale,
                      filter.filterId == kFilterGradientBevel);
        return true;
    case kFilterColorMatrix:
        ColourMatrixLayer(layer, static_cast<const CSWFFilterAdjustColor&>(filter));
        return true;
    case kFilterConvolution:
        ConvolutionLayer(layer, static_cast<const CSWFConvolutionFilter&>(filter));
        return true;
    default:
        return false;
    }
}

void CompositeLayer(const PlacedBitmap& target, const PlacedBitmap& layer, const Bitmap32* mask, uint8_t blendMode)
{
    if (!target.bitmap || !layer.bitmap) return;
    const Bitmap32& top = *layer.bitmap;
    Bitmap32& below = *target.bitmap;
    // The mask has no position of its own and is read at the layer's coordinates, so its size must
    // match or nothing is drawn.
    if (mask && (mask->width != top.width || mask->height != top.height)) return;
    const bool normal = blendMode <= 2;
    // The overlap in picture pixels.
    const int64_t left = std::max<int64_t>(layer.x, target.x);
    const int64_t topY = std::max<int64_t>(layer.y, target.y);
    // Summed in 64 bits, as a position plus a width can pass the 32-bit range. Without overlap the
    // loops draw nothing.
    const int64_t right = std::min<int64_t>(int64_t(layer.x) + top.width, int64_t(target.x) + below.width);
    const int64_t bottom = std::min<int64_t>(int64_t(layer.y) + top.height, int64_t(target.y) + below.height);
    for (int64_t y = topY; y < bottom; ++y) {
        const uint32_t* from = top.pixels.data() + size_t(y - layer.y) * size_t(top.width);
        const uint32_t* weights = mask ? mask->pixels.data() + size_t(y - layer.y) * size_t(top.width) : nullptr;
        uint32_t* to = below.Row(int32_t(y - target.y));
        for (int64_t x = left; x < right; ++x) {
            uint32_t pixel = from[x - layer.x];
            if (pixel == 0) continue;
            if (weights) {
                const uint32_t m = weights[x - layer.x] >> 24;
                if (m == 0) continue;
                if (m != 255) {
                    uint32_t weighted = 0;
                    // Premultiplied pixels need all four bytes weighted alike. Adding 127 rounds
                    // to nearest: 101 at weight 128 gives 13055 / 255 = 51, where plain division
                    // gives 50.
                    for (int c = 0; c < 4; ++c) weighted |= ((pixel >> (8 * c) & 0xFF) * m + 127) / 255 << (8 * c);
                    pixel = weighted;
                }
            }
            uint32_t& out = to[x - target.x];
            out = normal ? Over(pixel, out) : BlendPixel(pixel, out, blendMode);
        }
    }
}

} // namespace kvx
