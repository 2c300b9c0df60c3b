// Characters for the renderer tests, built the way the importer builds
// them: shapes from DefineShape records through the shape parser, images
// from PNG bytes, texts from glyph records, sprites and buttons through the
// timeline API.
#pragma once

#include "model/image/image.h"
#include "model/render/bitmap_32.h"
#include "model/shape/shape.h"
#include "swf/records/define_shape.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

namespace test {

// A rectangle path from (x0, y0) to (x1, y1) twips with fill style 1 on
// its left and line style `line` (0 for none).
std::vector<kvx::ShapeRecord> RectanglePath(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t line = 0);

// A DefineShape of the version with the styles and records; bounds as given.
kvx::DefineShapeRecord ShapeRecordOf(int version, const kvx::TwipsRect& bounds, kvx::ShapeStyles styles,
                                     std::vector<kvx::ShapeRecord> records);
// The record through the shape parser, as the importer makes shapes; bitmap
// fills naming `imageId` get `image`.
std::unique_ptr<zelShape> ParsedShape(const kvx::DefineShapeRecord& record, uint16_t imageId = 0,
                                      zelImage* image = nullptr);

kvx::FillStyle SolidFill(uint32_t argb);
kvx::LineStyle SolidLine(uint16_t width, uint32_t argb);

// A PNG image of the pixels (0xAARRGGBB, rows top first), its bounds from
// (x, y) twips at 20 twips a pixel.
std::unique_ptr<zelImage> PngImage(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb, int32_t x = 0,
                                   int32_t y = 0);

// The picture's pixel as 0xAARRGGBB.
inline uint32_t Pixel(const Bitmap32& picture, int32_t x, int32_t y)
{
    return picture.At(x, y);
}

// Writes <artifacts>/render/<name>.png for a look by eye.
void DumpPicture(const Bitmap32& picture, const std::string& name);

} // namespace test

} // namespace kvx
