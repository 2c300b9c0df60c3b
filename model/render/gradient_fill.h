// Gradient fills: the ramp of 257 premultiplied colours, the spread of an
// index outside it, and the colours of a span or a pixel.
#pragma once

#include "model/render/color_record.h"
#include "model/render/fixed_matrix.h"

#include <cstdint>

namespace kvx {

inline constexpr int kRampEntries = 257;

// Entries for ratios 0..256 as 0xAARRGGBB, premultiplied; in linear light
// when `linearRgb` is set. No stops give transparent black.
// `cxform` colours each entry after the stops are blended, as players do:
// a stop pushed out of range by it still blends from its own colour.
void BuildGradientRamp(const GradientStops& stops, bool linearRgb, uint32_t* ramp, const FixedCxform& cxform = {});
// An index of any size brought into 0..256: pad clamps, reflect mirrors,
// repeat wraps (values other than reflect and repeat pad).
int64_t SpreadRampIndex(int64_t index, SpreadMode mode);

// The ramp index at gradient position (u, v), gradient units x 256 (the
// square -16384..16384 spans -2^22..2^22), before the spread.
int64_t LinearRampIndex(int64_t u);
int64_t RadialRampIndex(int64_t u, int64_t v);
// Position relative to the focal point; focal in 8.8 (-256..256). Worked
// out unrounded, so that it holds close to a focal point near the edge. A
// point where the ray from the focal point leaves the circle at once
// (behind a focal point on the edge) takes the edge, index 256.
int64_t FocalRampIndex(int64_t u, int64_t v, int32_t focal);

// Colours of pixels [x, x + count) of row y; the record has its ramp.
void GradientColours(const ColorRecord& record, int32_t x, int32_t y, int count, PixelWords* out);
PixelWords GradientColourAt(const ColorRecord& record, int32_t x, int32_t y);

void GradientSpanPainter(ColorRecord& record, PaintRow& row, int32_t x0, int32_t x1);
void GradientCompositePainter(ColorRecord& record, PaintRow& row, int32_t x0, int32_t x1, PixelWords* buffer);

} // namespace kvx
