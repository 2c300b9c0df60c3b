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

struct Texels {
    const uint32_t* pixels;
    int64_t rowPixels;
    int32_t width;
    int32_t height;
    const uint8_t* table;

    explicit Texels(const ColorRecord& r)
        : pixels(r.source->pixels), rowPixels(r.source->rowBytes / 4), width(r.source->width),
          height(r.source->height), table(r.colourTable)
    {
    }

    PixelWords Raw(int64_t column, int64_t line) const
    {
        return ClampToAlpha(UnpackArgb(pixels[line * rowPixels + column]));
    }
    PixelWords Transformed(const PixelWords& p) const { return table ? ApplyColourTable(table, p) : p; }
    PixelWords At(int64_t column, int64_t line) const { return Transformed(Raw(column, line)); }
    // Texels outside the bitmap repeat its edge texels.
    PixelWords Clamped(int64_t u, int64_t v) const
    {
        return At(std::clamp<int64_t>(u >> 16, 0, width - 1), std::clamp<int64_t>(v >> 16, 0, height - 1));
    }
    // The four texels at columns c0, c1 and lines l0, l1 weighted by the
    // fractions of (u, v), then the colour transform: as players do, the
    // transform applies to the smoothed colour.
    PixelWords Blend(int64_t c0, int64_t c1, int64_t l0, int64_t l1, int64_t u, int64_t v) const
    {
        const uint32_t fu = uint32_t(u >> 8) & 0xFF, fv = uint32_t(v >> 8) & 0xFF;
        // Weights out of 256: four 8-bit channels times them still fit a 16-bit lane.
        const uint32_t w00 = (256 - fu) * (256 - fv) >> 8, w10 = fu * (256 - fv) >> 8, w01 = (256 - fu) * fv >> 8;
        const uint32_t w11 = 256 - w00 - w10 - w01;
        return Transformed(
            ShiftDown(Raw(c0, l0) * w00 + Raw(c1, l0) * w10 + Raw(c0, l1) * w01 + Raw(c1, l1) * w11, 8));
    }
    // Smoothed samples of a clipped bitmap: past its edges its edge texels go on.
    void SmoothedClipped(int64_t u, int64_t v, int64_t du, int64_t dv, int count, PixelWords* out) const
    {
        const auto column = [&](int64_t c) { return std::clamp<int64_t>(c, 0, width - 1); };
        const auto line = [&](int64_t l) { return std::clamp<int64_t>(l, 0, height - 1); };
        for (int i = 0; i < count; ++i, u += du, v += dv)
            out[i] = Blend(column(u >> 16), column((u >> 16) + 1), line(v >> 16), line((v >> 16) + 1), u, v);
    }
    // Smoothed samples of a repeating bitmap: (u, v) and the steps are
    // brought into the bitmap once, so each pixel wraps with a comparison.
    void SmoothedRepeating(int64_t u, int64_t v, int64_t du, int64_t dv, int count, PixelWords* out) const
    {
        const int64_t W = int64_t(width) << 16, H = int64_t(height) << 16;
        u = FloorMod(u, W);
        v = FloorMod(v, H);
        du = FloorMod(du, W);
        dv = FloorMod(dv, H);
        for (int i = 0; i < count; ++i) {
            const int64_t c0 = u >> 16, l0 = v >> 16;
            const int64_t c1 = c0 + 1 == width ? 0 : c0 + 1, l1 = l0 + 1 == height ? 0 : l0 + 1;
            out[i] = Blend(c0, c1, l0, l1, u, v);
            u += du;
            if (u >= W) u -= W;
            v += dv;
            if (v >= H) v -= H;
        }
    }
    // (u, v) in 16.16 texels, inside the bitmap for all `count` steps.
    void Run(int64_t u, int64_t v, int64_t du, int64_t dv, int64_t count, PixelWords* out) const
    {
        for (int64_t i = 0; i < count; ++i) {
            out[i] = At(u >> 16, v >> 16);
            u += du;
            if (dv) v += dv;
        }
    }
};

void Repeating(const Texels& t, int64_t u, int64_t v, int64_t du, int64_t dv, int count, PixelWords* out)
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

void Clipped(const Texels& t, int64_t u, int64_t v, int64_t du, int64_t dv, int count, PixelWords* out)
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

} // namespace

void BitmapColours(const ColorRecord& r, int32_t x, int32_t y, int count, PixelWords* out)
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

PixelWords BitmapColourAt(const ColorRecord& r, int32_t x, int32_t y)
{
    PixelWords p;
    BitmapColours(r, x, y, 1, &p);
    return p;
}

void BitmapSpanPainter(ColorRecord& r, PaintRow& row, int32_t x0, int32_t x1)
{
    for (int32_t x = x0; x < x1; x += kWorkPixels) {
        const int n = int(std::min<int32_t>(kWorkPixels, x1 - x));
        BitmapColours(r, x, row.y, n, row.second);
        row.Write(x, n, row.second);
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
