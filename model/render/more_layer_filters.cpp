/*
 * Rewrites a premultiplied layer in place with bevels, gradient glows, colour matrices and
 * convolutions. The edge effects blur the layer's alpha into a plane, sample it at an offset made
 * from angle and distance, and turn the result into a coverage or a gradient position. Their
 * finished pixels gather in a buffer that is copied back at the end. The matrix and convolution
 * effects work on straight colours and premultiply again on the way out.
 */
#include "model/render/more_layer_filters.h"

#include "model/render/layer_planes.h"
#include "swf/records/filters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kvx {

namespace {

// These masks share the flags byte with the number of blur passes, which sits in the low four
// bits.
constexpr uint8_t kInner = 0x80, kKnockout = 0x40, kOnTop = 0x10;

// A straight (not premultiplied) colour, 0 to 1 a channel: red, green, blue, alpha.
using Colour = std::array<float, 4>;

// Filter colours keep red in the low byte and alpha in the high byte.
Colour FilterColour(uint32_t rgba)
{
    return {float(rgba & 0xFF) / 255, float(rgba >> 8 & 0xFF) / 255, float(rgba >> 16 & 0xFF) / 255,
            float(rgba >> 24) / 255};
}

uint32_t Premultiplied(const Colour& c, float coverage)
{
    const float a = std::clamp(c[3] * coverage, 0.0f, 1.0f);
    auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return byte(a) << 24 | byte(c[0] * a) << 16 | byte(c[1] * a) << 8 | byte(c[2] * a);
}

Colour Straight(uint32_t pixel)
{
    const float a = float(pixel >> 24) / 255;
    // A transparent pixel has no colour to recover, and dividing by its alpha would give NaN.
    if (a <= 0) return {0, 0, 0, 0};
    return {float(pixel >> 16 & 0xFF) / 255 / a, float(pixel >> 8 & 0xFF) / 255 / a, float(pixel & 0xFF) / 255 / a, a};
}

// The layer's alpha blurred over the part the filter can reach.
struct BlurredAlpha {
    Plane plane;
    // In layer coordinates, like the plane. Only samples inside it are filled; the rest of the
    // plane stays 0.
    PixelRect rect;
};

BlurredAlpha BlurAlpha(const Bitmap32& layer, int32_t blurX, int32_t blurY, int passes, float scale, int32_t reach)
{
    const int sx = BoxSize(blurX, scale), sy = BoxSize(blurY, scale);
    // A pass count of 0 in the flags still blurs once.
    passes = std::clamp(passes, 1, kMaxFilterPasses);
    // A pass spreads alpha by at most half a box, so a whole box per pass is ample: a box of 5
    // over 3 passes spreads 6 pixels and gets a margin of 15. `reach` adds room for the shift of
    // the effect.
    BlurredAlpha out{Plane(layer.width, layer.height), Grow(UsedRect(layer), sx * passes + reach, sy * passes + reach, layer)};
    const PixelRect& r = out.rect;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) out.plane.At(x, y) = float(layer.At(x, y) >> 24);
    Blur(out.plane, r, sx, sy, passes);
    return out;
}

// Offset lookups may leave the rectangle; the alpha there counts as 0.
float Sample(Plane& plane, const PixelRect& r, int32_t x, int32_t y)
{
    return x < r.left || y < r.top || x >= r.right || y >= r.bottom ? 0.0f : plane.At(x, y);
}

// The light side minus the dark side of the blurred edge at each pixel, -1
// to 1: the blurred alpha the distance away from the light less the blurred
// alpha the distance towards it.
template <class Paint>
void Bevel(Bitmap32& layer, int32_t blurX, int32_t blurY, int32_t angle, int32_t distance, uint16_t strength,
           uint8_t flags, float scale, Paint paint)
{
    // Angle (radians) and distance are 16.16 fixed point. Only the distance scales with the zoom:
    // 4 pixels at angle 0 and scale 2 give ox = 8, oy = 0.
    const double a = angle / 65536.0, d = distance / 65536.0 * scale;
    const int32_t ox = int32_t(std::lround(std::cos(a) * d)), oy = int32_t(std::lround(std::sin(a) * d));
    BlurredAlpha blurred = BlurAlpha(layer, blurX, blurY, flags & 0x0F, scale, std::abs(ox) + std::abs(oy));
    const PixelRect& r = blurred.rect;
    // Strength is 8.8 fixed point, so 256 leaves the level as it is and 512 doubles it.
    const float power = strength / 256.0f;
    // An empty layer has a negative width here, which wraps to a huge size_t. The zero height from
    // max makes the product 0, and the row loops below do not run.
    std::vector<uint32_t> out(size_t(r.right - r.left) * size_t(std::max(r.bottom - r.top, 0)));
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) {
            // At angle 0, just outside a left edge, x + ox falls on the object and x - ox beside
            // it, so the result is positive; at a right edge it is negative. Deep inside, both
            // samples are equal and cancel out.
            const float lit = Sample(blurred.plane, r, x + ox, y + oy) - Sample(blurred.plane, r, x - ox, y - oy);
            const float level = std::clamp(lit / 255 * power, -1.0f, 1.0f);
            const uint32_t source = layer.At(x, y);
            const float sourceAlpha = float(source >> 24) / 255;
            // Inner bevels lie on the object, outer ones around it, full ones both.
            const float where = (flags & kOnTop) ? 1.0f : (flags & kInner) ? sourceAlpha : 1.0f - sourceAlpha;
            const uint32_t effect = paint(level, where);
            out[size_t(y - r.top) * size_t(r.right - r.left) + size_t(x - r.left)] =
                (flags & kKnockout) ? effect : Over(effect, source);
        }
    for (int32_t y = r.top; y < r.bottom; ++y)
        std::copy_n(out.data() + size_t(y - r.top) * size_t(r.right - r.left), r.right - r.left, layer.Row(y) + r.left);
}

} // namespace

void BevelLayer(Bitmap32& layer, const CSWFFilterBevel& f, float scale)
{
    // The record keeps the highlight's colour first, the shadow's second.
    const Colour highlight = FilterColour(f.firstColor), shadow = FilterColour(f.secondColor);
    // The sign of the level picks the colour and its size the coverage, so flat areas at level 0
    // get nothing. Level -0.5 on a fully covered pixel paints the shadow at half strength.
    Bevel(layer, f.blurX, f.blurY, f.angle, f.distance, f.strength, f.flags, scale, [&](float level, float where) {
        return level >= 0 ? Premultiplied(highlight, level * where) : Premultiplied(shadow, -level * where);
    });
}

void GradientLayer(Bitmap32& layer, const CSWFFilterGradientGlow& f, float scale, bool bevel)
{
    // The gradient's colours at 256 positions.
    std::array<Colour, 256> ramp{};
    // A stop needs both a colour and a ratio, so surplus entries of the longer list are ignored.
    // Without any stop the layer stays unchanged.
    const size_t stops = std::min(f.colors.size(), f.ratios.size());
    if (stops == 0) return;
    for (int i = 0; i < 256; ++i) {
        size_t upper = 0;
        while (upper < stops && f.ratios[upper] < i) ++upper;
        // Positions up to the first stop and past the last one hold that stop's colour.
        if (upper == 0 || upper == stops) {
            ramp[size_t(i)] = FilterColour(f.colors[upper == 0 ? 0 : stops - 1]);
            continue;
        }
        // The search passed the stop before `upper` because its ratio is below i, so the two
        // ratios differ even when stops repeat. With ratios 0 and 255, position 51 gives t = 0.2.
        const Colour lo = FilterColour(f.colors[upper - 1]), hi = FilterColour(f.colors[upper]);
        const float span = float(f.ratios[upper] - f.ratios[upper - 1]);
        const float t = span > 0 ? float(i - f.ratios[upper - 1]) / span : 1.0f;
        for (int c = 0; c < 4; ++c) ramp[size_t(i)][size_t(c)] = lo[size_t(c)] + (hi[size_t(c)] - lo[size_t(c)]) * t;
    }
    auto at = [&](float position, float where) {
        return Premultiplied(ramp[size_t(std::clamp(std::lround(position * 255), 0L, 255L))], where);
    };
    // Level 1 reads ramp entry 0, level 0 entry 128 and level -1 entry 255. Unlike BevelLayer,
    // flat areas are painted too, with the middle colour, unless its alpha is 0.
    if (bevel) {
        // The middle of the gradient is the flat face, its ends the lit and dark sides.
        Bevel(layer, f.blurX, f.blurY, f.angle, f.distance, f.strength, f.flags, scale,
              [&](float level, float where) { return at(0.5f - level / 2, where); });
        return;
    }
    const uint8_t flags = f.flags;
    const double a = f.angle / 65536.0, d = f.distance / 65536.0 * scale;
    const int32_t ox = int32_t(std::lround(std::cos(a) * d)), oy = int32_t(std::lround(std::sin(a) * d));
    BlurredAlpha blurred = BlurAlpha(layer, f.blurX, f.blurY, flags & 0x0F, scale, std::abs(ox) + std::abs(oy));
    const PixelRect& r = blurred.rect;
    const float power = f.strength / 256.0f;
    std::vector<uint32_t> out(size_t(r.right - r.left) * size_t(std::max(r.bottom - r.top, 0)));
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) {
            // Subtracting the offset moves the glow in the direction of the angle. The cap keeps a
            // high strength from running past the end of the gradient.
            const float glow = std::min(Sample(blurred.plane, r, x - ox, y - oy) / 255 * power, 1.0f);
            const uint32_t source = layer.At(x, y);
            const float sourceAlpha = float(source >> 24) / 255;
            const bool inner = flags & kInner;
            // An inner glow is strongest where the blurred alpha is low, near the edges, so the
            // value is inverted.
            const float level = inner ? 1.0f - glow : glow;
            const float where = (flags & kOnTop) ? 1.0f : inner ? sourceAlpha : 1.0f - sourceAlpha;
            // Level 0 gets no coverage; otherwise an opaque first stop would fill the whole
            // rectangle beyond the glow.
            const uint32_t effect = at(level, level > 0 ? where : 0);
            // An inner glow lies over the object, an outer one beneath it. Knockout keeps the
            // effect alone.
            out[size_t(y - r.top) * size_t(r.right - r.left) + size_t(x - r.left)] =
                (flags & kKnockout) ? effect : inner ? Over(effect, source) : Over(source, effect);
        }
    for (int32_t y = r.top; y < r.bottom; ++y)
        std::copy_n(out.data() + size_t(y - r.top) * size_t(r.right - r.left), r.right - r.left, layer.Row(y) + r.left);
}

void ColourMatrixLayer(Bitmap32& layer, const CSWFFilterAdjustColor& f)
{
    // Four rows of five: the weights of red, green, blue and alpha, then an offset.
    const auto& m = f.matrix;
    for (uint32_t& pixel : layer.pixels) {
        // Straight colours keep the alpha from leaking into the weights. A transparent pixel
        // enters as four zeros, yet an alpha offset can still make it visible.
        const Colour in = Straight(pixel);
        Colour out{};
        // Offsets are in colour units of 0 to 255.
        for (size_t row = 0; row < 4; ++row)
            out[row] = m[row * 5] * in[0] + m[row * 5 + 1] * in[1] + m[row * 5 + 2] * in[2] + m[row * 5 + 3] * in[3] +
                       m[row * 5 + 4] / 255;
        pixel = Premultiplied(out, 1.0f);
    }
}

void ConvolutionLayer(Bitmap32& layer, const CSWFConvolutionFilter& f)
{
    const int columns = f.columns, rows = f.rows;
    // A matrix with fewer weights than columns times rows would be read past its end, so the layer
    // is left unchanged.
    if (columns == 0 || rows == 0 || f.matrix.size() < size_t(columns) * size_t(rows)) return;
    // A zero or non-finite divisor counts as 1.
    const float divisor = f.divisor != 0 && std::isfinite(f.divisor) ? f.divisor : 1.0f;
    const bool clamp = f.flags & 0x02, keepAlpha = f.flags & 0x01;
    const Colour outside = FilterColour(f.defaultColor);
    // Neighbours must be read from a copy, since the loop overwrites the layer as it goes.
    const Bitmap32 source = layer;
    auto texel = [&](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= source.width || y >= source.height) {
            // Past the border, clamping repeats the nearest edge pixel; without it the filter's
            // default colour stands in.
            if (!clamp) return outside;
            x = std::clamp(x, 0, source.width - 1);
            y = std::clamp(y, 0, source.height - 1);
        }
        return Straight(source.At(x, y));
    };
    for (int32_t y = 0; y < layer.height; ++y)
        for (int32_t x = 0; x < layer.width; ++x) {
            Colour sum{};
            for (int j = 0; j < rows; ++j)
                for (int i = 0; i < columns; ++i) {
                    const float w = f.matrix[size_t(j * columns + i)];
                    // Centres the matrix on the pixel: 3 columns reach from -1 to 1, 4 columns
                    // from -2 to 1.
                    const Colour t = texel(x + i - columns / 2, y + j - rows / 2);
                    for (size_t c = 0; c < 4; ++c) sum[c] += w * t[c];
                }
            Colour out;
            // The bias is in units of 0 to 255, so 51 adds 0.2 to each channel.
            for (size_t c = 0; c < 4; ++c) out[c] = sum[c] / divisor + f.bias / 255;
            // Replaces the convolved alpha before premultiplying, so transparent pixels stay
            // transparent.
            if (keepAlpha) out[3] = float(source.At(x, y) >> 24) / 255;
            layer.Row(y)[x] = Premultiplied(out, 1.0f);
        }
}

} // namespace kvx
