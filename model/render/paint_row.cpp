#include "model/render/paint_row.h"

namespace kvx {

namespace {

const PixelWords kTransparentWhite = UnpackArgb(0x00FFFFFF);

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

} // namespace kvx
