/*
 * Takes a colour record through its life: a Make function resets and describes it,
 * SetUpFillTransform computes the pixel-to-fill inverse, PrepareRecord picks the painters and
 * obtains pooled memory, and ReleaseRecord gives that back. The prepared flag guards both ends, so
 * resources are taken once and the bitmap's use count is lowered once. A bitmap without pixels, or
 * a gradient without a ramp, turns into a solid record, so painting still has valid painters and a
 * colour.
 */
#include "model/render/color_record.h"

#include "model/image/bitmap32.h"
#include "model/render/bitmap_fill.h"
#include "model/render/color_table.h"
#include "model/render/gradient_fill.h"
#include "model/render/paint_row.h"
#include "model/render/rasterizer.h"

#include <algorithm>

namespace kvx {

namespace {

// Twips to pixels: 1/20 in 16.16, truncated.
constexpr int64_t kTwipsToPixels = 0xCCC;

void SolidSpanPainter(ColorRecord& r, PaintRow& row, int32_t x0, int32_t x1)
{
    row.Fill(x0, x1, r.packed);
}

// The buffer is relative to the span: buffer[0] belongs to pixel x0, and x1 is excluded.
void SolidCompositePainter(ColorRecord& r, PaintRow&, int32_t x0, int32_t x1, PixelWords* buffer)
{
    for (int32_t i = 0; i < x1 - x0; ++i) buffer[i] = BlendOver(buffer[i], r.colour);
}

// Also the fallback for other kinds. Changing the kind matters: RecordColourAt then returns the
// colour directly and ReleaseRecord leaves the source's use count alone. The colour and its packed
// form must stay in step, since one painter uses each.
void BecomeSolid(ColorRecord& r, PixelWords colour)
{
    r.kind = RecordKind::Solid;
    r.colour = colour;
    r.packed = PackArgb(colour);
    r.spanPainter = SolidSpanPainter;
    r.compositePainter = SolidCompositePainter;
}

// Each word carries two channels in 16-bit halves, scaled separately so that neither spills into
// the other. Alpha is stored unscaled. With alpha 127, a channel of 200 becomes 200 * 128 >> 8 =
// 100.
PixelWords PremultipliedStop(uint32_t rgba)
{
    const uint32_t a = rgba >> 24;
    if (a == 0) return {};
    PixelWords p = UnpackRgba(rgba);
    if (a < 255) {
        auto c = [a](uint32_t v) { return v * (a + 1) >> 8; };
        p = {c(p.bg & 0xFFFF) | c(p.bg >> 16) << 16, c(p.ra & 0xFFFF) | a << 16};
    }
    return p;
}

bool HasPixels(const BitmapSource* s)
{
    return s && s->pixels && s->format == 5 && s->width > 0 && s->height > 0 &&
           int64_t(s->rowBytes) >= int64_t(s->width) * 4;
}

void PrepareBitmap(ColorRecord& r)
{
    // Must come before the use count is raised: the record stops being a bitmap here, so its
    // release would not lower the count again. The colour is the opaque one set by MakeBitmap,
    // hence not transparent.
    if (!HasPixels(r.source)) {
        r.transparent = false;
        BecomeSolid(r, r.colour);
        return;
    }
    r.spanPainter = BitmapSpanPainter;
    r.compositePainter = BitmapCompositePainter;
    ++r.source->useCount;
    if (!r.cxform.Empty() && r.rasterizer) {
        // Without memory for the table the bitmap shows untransformed.
        r.colourTable = r.rasterizer->NewColourTable();
        if (r.colourTable) BuildColourTable(r.cxform, r.transparent, r.colourTable);
    }
}

void PrepareGradient(ColorRecord& r)
{
    r.ramp = r.rasterizer ? r.rasterizer->NewRamp() : nullptr;
    if (!r.ramp) {
        // Without ramp memory the fill shows its first stop's colour.
        BecomeSolid(r, r.stops.count > 0 ? PremultipliedStop(r.stops.colour[0]) : PixelWords{});
        return;
    }
    // The colour transform goes into the ramp itself, so gradients need no colour table.
    BuildGradientRamp(r.stops, r.linearRgb, r.ramp, r.cxform);
    r.spanPainter = GradientSpanPainter;
    r.compositePainter = GradientCompositePainter;
}

// Overwrites the whole record without giving anything back, so a record holding a ramp or table
// must be released before it is made again.
void Start(ColorRecord& r, Rasterizer* rasterizer, uint32_t order, RecordKind kind)
{
    r = ColorRecord();
    r.rasterizer = rasterizer;
    r.order = order;
    r.kind = kind;
}

} // namespace

// The result points into the bitmap's pixels, so the bitmap must outlive it and keep its storage.
// When the pixel count does not match the dimensions, the pixels stay null and a fill from this
// source paints its solid fallback.
BitmapSource BitmapSourceOf(const zelBitmap32& bitmap)
{
    BitmapSource s;
    if (bitmap.pixels.size() != size_t(uint32_t(bitmap.width)) * uint32_t(bitmap.height)) return s;
    s.pixels = bitmap.pixels.data();
    s.width = bitmap.width;
    s.height = bitmap.height;
    s.rowBytes = bitmap.width * 4;
    // An opaque bitmap's fill hides what lies below it: its colours go
    // straight into the target.
    s.transparent = std::any_of(bitmap.pixels.begin(), bitmap.pixels.end(), [](uint32_t p) { return p < 0xFF000000u; });
    return s;
}

void MakeSolid(ColorRecord& r, Rasterizer* rasterizer, uint32_t order, uint32_t premultipliedArgb)
{
    Start(r, rasterizer, order, RecordKind::Solid);
    r.transparent = (premultipliedArgb >> 24) < 255;
    BecomeSolid(r, UnpackArgb(premultipliedArgb));
    r.prepared = true;
}

void MakeGradient(ColorRecord& r, Rasterizer* rasterizer, uint32_t order, uint8_t shapeCode,
                  const FixedMatrix& gradientMatrix, const GradientStops& stops, SpreadMode spread, bool linearRgb,
                  int32_t focal)
{
    Start(r, rasterizer, order, RecordKind::Gradient);
    r.shapeCode = shapeCode;
    r.matrix = gradientMatrix;
    r.stops = stops;
    // Clamped before the loop so that it stays inside the arrays. A negative count becomes 0.
    r.stops.count = std::clamp(stops.count, 0, kMaxGradientStops);
    for (int i = 0; i < r.stops.count; ++i)
        if ((r.stops.colour[i] >> 24) < 255) r.transparent = true;
    r.spread = spread;
    r.linearRgb = linearRgb;
    // A focal point beyond the circle's edge has no meaning; it stays on it.
    r.focal = std::clamp(focal, -256, 256);
}

void MakeBitmap(ColorRecord& r, Rasterizer* rasterizer, uint32_t order, uint8_t shapeCode, BitmapSource* source,
                const FixedMatrix& bitmapMatrix)
{
    Start(r, rasterizer, order, RecordKind::Bitmap);
    r.colour = UnpackArgb(0xFFFF0000);
    r.shapeCode = shapeCode;
    r.source = source;
    r.matrix = bitmapMatrix;
}

void SetUpFillTransform(ColorRecord& r, const FixedMatrix& shapeMatrix, const FixedCxform& cxform)
{
    if (r.kind != RecordKind::Solid) {
        const FixedMatrix toPixels = Compose(shapeMatrix, {kTwipsToPixels, 0, 0, kTwipsToPixels, 0, 0});
        // Bitmaps map 16.16 texels, gradients gradient units x 256 in 24.8.
        const int bits = r.kind == RecordKind::Bitmap ? 16 : 8;
        // The inner product maps fill units to twips to pixels, and the inverse leads from a
        // target pixel back into the fill. Both translations are shifted by the same number of
        // bits so that they combine at one precision.
        r.inverse = Invert(Compose(WithTranslationShifted(r.matrix, bits), WithTranslationShifted(toPixels, bits)));
        r.cxform = cxform;
        if (r.kind == RecordKind::Bitmap) {
            // Decided before PrepareRecord, because the colour table is built from this flag and
            // from the transform stored above. An opaque bitmap becomes see-through when the
            // transform lowers alpha.
            r.transparent = (r.source && r.source->transparent) || cxform.LowersAlpha();
        }
    }
    PrepareRecord(r);
}

void PrepareRecord(ColorRecord& r)
{
    // On a record already prepared, a new transform does not rebuild the ramp or table; release it
    // first.
    if (r.prepared) return;
    r.prepared = true;
    r.cacheKey = kNoCacheKey;
    switch (r.kind) {
    case RecordKind::Bitmap:
        PrepareBitmap(r);
        break;
    case RecordKind::Gradient:
        PrepareGradient(r);
        break;
    default:
        BecomeSolid(r, r.colour);
        break;
    }
}

void ReleaseRecord(ColorRecord& r)
{
    if (r.rasterizer) {
        r.rasterizer->ReleaseRamp(r.ramp);
        r.rasterizer->ReleaseColourTable(r.colourTable);
    }
    r.ramp = nullptr;
    r.colourTable = nullptr;
    // Tests prepared before it is cleared below, so a second release does not lower the count
    // twice.
    if (r.prepared && r.kind == RecordKind::Bitmap && r.source && r.source->useCount > 0) --r.source->useCount;
    r.prepared = false;
}

PixelWords RecordColourAt(ColorRecord& r, int32_t x, int32_t row)
{
    if (r.kind == RecordKind::Solid) return r.colour;
    // Pixel (5, 3) gives 0x00030005. Only the low 16 bits of each coordinate take part, so the
    // cache tells pixels apart within a range of 65536 each way.
    const uint32_t key = (uint32_t(x) & 0xFFFF) | uint32_t(row) << 16;
    if (key != r.cacheKey) {
        r.colour = r.kind == RecordKind::Gradient ? GradientColourAt(r, x, row) : BitmapColourAt(r, x, row);
        r.cacheKey = key;
    }
    return r.colour;
}

} // namespace kvx
