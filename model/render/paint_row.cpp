/*
 * Reads, writes and blends spans of one target row, converting between packed 0xAARRGGBB pixels
 * and PixelWords. The blending methods obey readDestination, so one flag decides whether they see
 * the real pixels or transparent white. Nothing here checks x or count: the caller binds pixels
 * and keeps each span inside the row.
 */
#include "model/render/paint_row.h"

namespace kvx {

namespace {

constexpr uint32_t kTransparentWhiteArgb = 0x00FFFFFF;
const PixelWords kTransparentWhite = UnpackArgb(kTransparentWhiteArgb);

} // namespace

void PaintRow::Read(int32_t x, int count, PixelWords* out) const
{
    for (int i = 0; i < count; ++i) out[i] = readDestination ? UnpackArgb(pixels[x + i]) : kTransparentWhite;
}

PixelWords PaintRow::ReadOne(int32_t x) const
{
    return readDestination ? UnpackArgb(pixels[x]) : kTransparentWhite;
}

void PaintRow::Write(int32_t x, int count, const PixelWords* in)
{
    for (int i = 0; i < count; ++i) pixels[x + i] = PackArgb(in[i]);
}

void PaintRow::Fill(int32_t x0, int32_t x1, uint32_t packed)
{
    for (int32_t x = x0; x < x1; ++x) pixels[x] = packed;
}

void PaintRow::BlendOnto(int32_t x, int count, const PixelWords* in)
{
    for (int i = 0; i < count; ++i) pixels[x + i] = PackArgb(BlendOver(ReadOne(x + i), in[i]));
}

void PaintRow::BlendArgbOnto(int32_t x, int count, const uint32_t* in)
{
    uint32_t* out = pixels + x;
    if (!readDestination) {
        // Clear pixels are not skipped here: a source of 0 still stores 0x00FFFFFF.
        for (int i = 0; i < count; ++i) out[i] = BlendOverArgb(kTransparentWhiteArgb, in[i]);
        return;
    }
    // Opaque pixels cover what is there and clear ones leave it.
    for (int i = 0; i < count; ++i) {
        // Both shortcuts match the formula: alpha 255 keeps 1/256 of a channel, which shifts down
        // to 0, and alpha 0 keeps 256/256.
        const uint32_t alpha = in[i] >> 24;
        if (alpha == 255)
            out[i] = in[i];
        else if (alpha != 0)
            out[i] = BlendOverArgb(out[i], in[i]);
    }
}

} // namespace kvx
