// What the rasteriser stacks and paints: one colour record per fill style
// and per line style of the shape being drawn, solid, gradient or bitmap.
//
// A caller makes a record with one of the Make functions, then (gradients
// and bitmaps) SetUpFillTransform, which prepares it; solid records are
// prepared by MakeSolid. Ramps and colour tables come from the pools of the
// record's rasteriser: release a record (ReleaseRecord) before its
// rasteriser frees its memory. A record that holds a ramp or a table is
// not copied: each copy would give it back.
#pragma once

#include "model/render/fixed_matrix.h"
#include "model/render/pixel_words.h"

#include <cstdint>

namespace kvx {

class Rasterizer;
class zelBitmap32;
struct ColorRecord;
struct PaintRow;

enum class RecordKind : uint8_t { Solid = 0, Bitmap = 1, Gradient = 2 };

// Shape codes: bit 0 of a bitmap code = clipped, bit 1 = without smoothing.
inline constexpr uint8_t kLinearGradient = 0x10;
inline constexpr uint8_t kRadialGradient = 0x12;
inline constexpr uint8_t kRepeatingBitmap = 0x40;
inline constexpr uint8_t kClippedBitmap = 0x41;
inline constexpr uint8_t kRepeatingUnsmoothedBitmap = 0x42;
inline constexpr uint8_t kClippedUnsmoothedBitmap = 0x43;

enum class SpreadMode : uint8_t { Pad = 0, Reflect = 1, Repeat = 2 };

// A SWF gradient has up to 15 stops; all of them are kept.
inline constexpr int kMaxGradientStops = 15;

struct GradientStops {
    int count = 0;
    uint8_t ratio[kMaxGradientStops] = {};
    // Red in the lowest byte, then green, blue, alpha; not premultiplied.
    uint32_t colour[kMaxGradientStops] = {};
};

// One bitmap fill's pixels: 0xAARRGGBB, premultiplied, rows top-down.
struct BitmapSource {
    const uint32_t* pixels = nullptr;
    int32_t format = 5;  // 32 bits per pixel, the only form there is
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;
    int32_t useCount = 0;
    // Some texel may be see-through.
    bool transparent = true;
};

// The source of a decoded bitmap (premultiplied, as zelImage::CreateBitmap
// makes it), see-through when some pixel is.
BitmapSource BitmapSourceOf(const zelBitmap32& bitmap);

using SpanPainter = void (*)(ColorRecord& record, PaintRow& row, int32_t x0, int32_t x1);
using CompositePainter = void (*)(ColorRecord& record, PaintRow& row, int32_t x0, int32_t x1, PixelWords* buffer);

inline constexpr uint32_t kNoCacheKey = 0x80008000;

struct ColorRecord {
    Rasterizer* rasterizer = nullptr;
    // Fill stack link, and the chain of one table's records that a submit
    // stamps with its layer.
    ColorRecord* stackNext = nullptr;
    ColorRecord* chainNext = nullptr;
    // Style index (1-based) in the low 16 bits, layer in the high 16.
    uint32_t order = 0;
    bool transparent = false;
    // Inside mark; the signed winding count for winding edges.
    int32_t inside = 0;
    RecordKind kind = RecordKind::Solid;
    bool prepared = false;
    SpanPainter spanPainter = nullptr;
    CompositePainter compositePainter = nullptr;
    // The solid colour; for gradients and bitmaps the last colour the
    // per-pixel getter made, at pixel `cacheKey` ((x & 0xFFFF) | row << 16).
    PixelWords colour;
    uint32_t cacheKey = kNoCacheKey;
    // The solid colour as a target pixel.
    uint32_t packed = 0;
    uint8_t shapeCode = 0;

    // Gradients and bitmaps: the fill's matrix (gradient square or texels to
    // twips) and its inverse from target pixels (24.8 for gradients, 16.16
    // for bitmaps) to gradient units x 256 or 16.16 texels.
    FixedMatrix matrix;
    FixedMatrix inverse;

    BitmapSource* source = nullptr;
    FixedCxform cxform;
    // 1025 bytes from the rasteriser's pool, or null.
    uint8_t* colourTable = nullptr;

    GradientStops stops;
    // 257 premultiplied entries 0xAARRGGBB from the rasteriser's pool, or null.
    uint32_t* ramp = nullptr;
    SpreadMode spread = SpreadMode::Pad;
    bool linearRgb = false;
    // Signed 8.8, 256 = the edge of the circle.
    int32_t focal = 0;
};

// A solid record of a premultiplied 0xAARRGGBB colour, prepared.
void MakeSolid(ColorRecord& record, Rasterizer* rasterizer, uint32_t order, uint32_t premultipliedArgb);
// A gradient record (code kLinearGradient or kRadialGradient); see-through
// when a stop's alpha is below 255. At most kMaxGradientStops stops are used.
void MakeGradient(ColorRecord& record, Rasterizer* rasterizer, uint32_t order, uint8_t shapeCode,
                  const FixedMatrix& gradientMatrix, const GradientStops& stops, SpreadMode spread, bool linearRgb,
                  int32_t focal);
// A bitmap record (codes 0x40 to 0x43); until it has a source with pixels
// it paints opaque red.
void MakeBitmap(ColorRecord& record, Rasterizer* rasterizer, uint32_t order, uint8_t shapeCode,
                BitmapSource* source, const FixedMatrix& bitmapMatrix);

// Maps the fill into target pixels through the shape's matrix (twips of the
// target), keeps the colour transform for bitmaps, and prepares the record.
void SetUpFillTransform(ColorRecord& record, const FixedMatrix& shapeMatrix, const FixedCxform& cxform);
// Sets the painters and builds the ramp or colour table; once.
void PrepareRecord(ColorRecord& record);
// Gives the ramp and colour table back to the rasteriser's pools and lowers
// the source's use count.
void ReleaseRecord(ColorRecord& record);

// The record's colour at pixel (x, row), premultiplied; cached per pixel.
PixelWords RecordColourAt(ColorRecord& record, int32_t x, int32_t row);

} // namespace kvx
