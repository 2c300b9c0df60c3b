#include "model/render/bitmap_fill.h"

#include "model/render/color_table.h"
#include "model/render/paint_row.h"

#include <algorithm>

namespace kvx {

namespace {

int64_t FloorMod(int64_t value, int64_t range)
{
    const int64_t r = value % range;
    return r < 0 ? r + range : r;
}

// Pixels until a coordinate stepping by `step` from `at` leaves [0, range):
// at least 1, and no limit for a step of 0.
int64_t PixelsInRange(int64_t at, int64_t step, int64_t range, int64_t limit)
{
    if (step > 0) return std::min(limit, (range - at + step - 1) / step);
    if (step < 0) return std::min(limit, at / -step + 1);
    return limit;
}

// A texel with each colour channel at most its alpha: one that is not
// validly premultiplied would otherwise overflow the blends.
[[gnu::always_inline]] inline uint32_t ValidTexel(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    const auto c = [a](uint32_t v) { return v > a ? a : v; };
    return a << 24 | c(argb >> 16 & 0xFF) << 16 | c(argb >> 8 & 0xFF) << 8 | c(argb & 0xFF);
}

// A texel's channels in the 16-bit lanes of one word, from the lowest:
// blue, red, green, alpha.
[[gnu::always_inline]] inline uint64_t Spread(uint32_t argb)
{
    return (argb & kChannelMask) | uint64_t(argb & ~kChannelMask) << 24;
}

// Four texels, made valid, weighted by the fractions of (u, v), all four
// channels of a texel in one word.
[[gnu::always_inline]] inline uint32_t Bilinear(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, int64_t u,
                                                int64_t v)
{
    // Opaque texels are valid as they are.
    if ((t00 & t10 & t01 & t11) < 0xFF000000u) {
        t00 = ValidTexel(t00);
        t10 = ValidTexel(t10);
        t01 = ValidTexel(t01);
        t11 = ValidTexel(t11);
    }
    const uint32_t fu = uint32_t(u >> 8) & 0xFF, fv = uint32_t(v >> 8) & 0xFF;
    // Weights out of 256: four 8-bit channels times them still fit a 16-bit lane.
    const uint32_t w00 = (256 - fu) * (256 - fv) >> 8, w10 = fu * (256 - fv) >> 8, w01 = (256 - fu) * fv >> 8;
    const uint32_t w11 = 256 - w00 - w10 - w01;
    const uint64_t sum = Spread(t00) * w00 + Spread(t10) * w10 + Spread(t01) * w01 + Spread(t11) * w11;
    const uint64_t channels = sum >> 8 & 0x00FF00FF00FF00FFu;
    return uint32_t(channels) | uint32_t(channels >> 24);
}

// Texels as 0xAARRGGBB, validly premultiplied, before the colour transform.
struct Texels {
    const uint32_t* pixels;
    int64_t rowPixels;
    int32_t width;
    int32_t height;

    explicit Texels(const ColorRecord& r)
        : pixels(r.source->pixels), rowPixels(r.source->rowBytes / 4), width(r.source->width),
          height(r.source->height)
    {
    }

    uint32_t At(int64_t column, int64_t line) const { return ValidTexel(pixels[line * rowPixels + column]); }
    // Texels outside the bitmap repeat its edge texels.
    uint32_t Clamped(int64_t u, int64_t v) const
    {
        return At(std::clamp<int64_t>(u >> 16, 0, width - 1), std::clamp<int64_t>(v >> 16, 0, height - 1));
    }
    // The four texels at columns c0, c1 and lines l0, l1 weighted by the
    // fractions of (u, v).
    [[gnu::always_inline]] uint32_t Blend(int64_t c0, int64_t c1, int64_t l0, int64_t l1, int64_t u, int64_t v) const
    {
        const uint32_t* line0 = pixels + l0 * rowPixels;
        const uint32_t* line1 = pixels + l1 * rowPixels;
        return Bilinear(line0[c0], line0[c1], line1[c0], line1[c1], u, v);
    }
    // Smoothed samples of a clipped bitmap: past its edges its edge texels go on.
    void SmoothedClipped(int64_t u, int64_t v, int64_t du, int64_t dv, int count, uint32_t* out) const
    {
        const auto column = [&](int64_t c) { return std::clamp<int64_t>(c, 0, width - 1); };
        const auto line = [&](int64_t l) { return std::clamp<int64_t>(l, 0, height - 1); };
        for (int i = 0; i < count; ++i, u += du, v += dv)
            out[i] = Blend(column(u >> 16), column((u >> 16) + 1), line(v >> 16), line((v >> 16) + 1), u, v);
    }
    // Smoothed samples of a repeating bitmap. Where the four texels lie
    // inside the bitmap, pieces of pixels step without wrapping; the pixels
    // whose texels wrap round its last column or line are sampled one by one.
    void SmoothedRepeating(int64_t u, int64_t v, int64_t du, int64_t dv, int count, uint32_t* out) const
    {
        const int64_t W = int64_t(width) << 16, H = int64_t(height) << 16;
        // The shortest way round: steps of at most half the bitmap either way.
        du = FloorMod(du, W);
        dv = FloorMod(dv, H);
        if (du > W / 2) du -= W;
        if (dv > H / 2) dv -= H;
        for (int done = 0; done < count;) {
            u = FloorMod(u, W);
            v = FloorMod(v, H);
            if (u >= W - 0x10000 || v >= H - 0x10000) {
                const int64_t c0 = u >> 16, l0 = v >> 16;
                out[done++] = Blend(c0, c0 + 1 == width ? 0 : c0 + 1, l0, l0 + 1 == height ? 0 : l0 + 1, u, v);
                u += du;
                v += dv;
                continue;
            }
            const int64_t inside = PixelsInRange(v, dv, H - 0x10000, PixelsInRange(u, du, W - 0x10000, count - done));
            for (const int end = done + int(inside); done < end; ++done, u += du, v += dv) {
                const uint32_t* line0 = pixels + (v >> 16) * rowPixels + (u >> 16);
                const uint32_t* line1 = line0 + rowPixels;
                out[done] = Bilinear(line0[0], line0[1], line1[0], line1[1], u, v);
            }
        }
    }
    // (u, v) in 16.16 texels, inside the bitmap for all `count` steps.
    void Run(int64_t u, int64_t v, int64_t du, int64_t dv, int64_t count, uint32_t* out) const
    {
        for (int64_t i = 0; i < count; ++i) {
            out[i] = At(u >> 16, v >> 16);
            u += du;
            if (dv) v += dv;
        }
    }
};

void Repeating(const Texels& t, int64_t u, int64_t v, int64_t du, int64_t dv, int count, uint32_t* out)
{
    const int64_t W = int64_t(t.width) << 16, H = int64_t(t.height) << 16;
    u = FloorMod(u, W);
    v = FloorMod(v, H);
    for (int64_t left = count; left > 0;) {
        // Each piece ends where u or v would wrap, so it needs no wrap test.
        const int64_t n = PixelsInRange(v, dv, H, PixelsInRange(u, du, W, left));
        t.Run(u, v, du, dv, n, out);
        out += n;
        left -= n;
        u = FloorMod(u + n * du, W);
        v = FloorMod(v + n * dv, H);
    }
}

void Clipped(const Texels& t, int64_t u, int64_t v, int64_t du, int64_t dv, int count, uint32_t* out)
{
    const int64_t W = int64_t(t.width) << 16, H = int64_t(t.height) << 16;
    auto inside = [&](int64_t i) {
        const int64_t uu = u + i * du, vv = v + i * dv;
        return uu >= 0 && uu < W && vv >= 0 && vv < H;
    };
    // A straight line meets the bitmap's rectangle in one interval: clamp
    // the pixels before and after it one by one, sample the rest in a run.
    int64_t first = 0, last = count - 1;
    for (; first < count && !inside(first); ++first) out[first] = t.Clamped(u + first * du, v + first * dv);
    for (; last >= first && !inside(last); --last) out[last] = t.Clamped(u + last * du, v + last * dv);
    if (first <= last) t.Run(u + first * du, v + first * dv, du, dv, last - first + 1, out + first);
}

// Texels of pixels [x, x + count) of row y as 0xAARRGGBB, validly
// premultiplied, before the colour transform.
void SampleTexels(const ColorRecord& r, int32_t x, int32_t y, int count, uint32_t* out)
{
    int64_t u, v;
    const Texels texels(r);
    if ((r.shapeCode & 2) == 0) {
        // Smoothed: sampled at each pixel's centre, from the texels' centres.
        MapPoint(r.inverse, (int64_t(x) << 16) + 0x8000, (int64_t(y) << 16) + 0x8000, u, v);
        u -= 0x8000;
        v -= 0x8000;
        if (r.shapeCode & 1)
            texels.SmoothedClipped(u, v, r.inverse.a, r.inverse.b, count, out);
        else
            texels.SmoothedRepeating(u, v, r.inverse.a, r.inverse.b, count, out);
        return;
    }
    MapPoint(r.inverse, int64_t(x) << 16, int64_t(y) << 16, u, v);
    if (r.shapeCode & 1)
        Clipped(texels, u, v, r.inverse.a, r.inverse.b, count, out);
    else
        Repeating(texels, u, v, r.inverse.a, r.inverse.b, count, out);
}

// Colours of pixels [x, x + count) of row y as 0xAARRGGBB: as players do,
// the colour transform applies to the smoothed colour.
void BitmapArgb(const ColorRecord& r, int32_t x, int32_t y, int count, uint32_t* out)
{
    SampleTexels(r, x, y, count, out);
    if (const uint8_t* table = r.colourTable)
        for (int i = 0; i < count; ++i) out[i] = ApplyColourTableArgb(table, out[i]);
}

} // namespace

void BitmapColours(const ColorRecord& r, int32_t x, int32_t y, int count, PixelWords* out)
{
    uint32_t argb[kWorkPixels];
    for (int done = 0; done < count; done += kWorkPixels) {
        const int n = std::min(kWorkPixels, count - done);
        BitmapArgb(r, x + done, y, n, argb);
        for (int i = 0; i < n; ++i) out[done + i] = UnpackArgb(argb[i]);
    }
}

PixelWords BitmapColourAt(const ColorRecord& r, int32_t x, int32_t y)
{
    uint32_t argb;
    BitmapArgb(r, x, y, 1, &argb);
    return UnpackArgb(argb);
}

void BitmapSpanPainter(ColorRecord& r, PaintRow& row, int32_t x0, int32_t x1)
{
    uint32_t argb[kWorkPixels];
    for (int32_t x = x0; x < x1; x += kWorkPixels) {
        const int n = int(std::min<int32_t>(kWorkPixels, x1 - x));
        // Made in a buffer that stays in the cache, then written once.
        BitmapArgb(r, x, row.y, n, argb);
        if (r.transparent)
            row.BlendArgbOnto(x, n, argb);
        else
            std::copy(argb, argb + n, row.pixels + x);
    }
}

void BitmapCompositePainter(ColorRecord& r, PaintRow& row, int32_t x0, int32_t x1, PixelWords* buffer)
{
    const int n = int(x1 - x0);
    if (!r.transparent) {
        BitmapColours(r, x0, row.y, n, buffer);
        return;
    }
    BitmapColours(r, x0, row.y, n, row.second);
    for (int i = 0; i < n; ++i) buffer[i] = BlendOver(buffer[i], row.second[i]);
}

} // namespace kvx
