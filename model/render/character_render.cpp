/*
 * Turns one model character into a bitmap by setting up a CVGDevice, clearing it to an opaque
 * background, drawing, and handing the finished bitmap to the caller. Fonts go to a glyph grid,
 * other characters to a fit-and-centre matrix, and timelines are drawn unscaled at a chosen frame.
 * The Make functions draw nothing: they build rectangles in a caller's zelShape through
 * AddFilledRectangle, which appends a fill, a style change and four edges. Coordinates are twips,
 * 20 to a pixel, and sums that could leave 32 bits are made in 64 and clamped.
 */
#include "model/render/character_render.h"

#include "model/image/image.h"
#include "model/render/vg_device.h"
#include "model/shape/shape.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "model/value/cxform.h"
#include "model/value/matrix.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr int kFontColumns = 8;

int32_t Saturate(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Edges are relative to the pen, so the caller must have moved it to the corner first. Right,
// down, left and up bring it back there, which closes the outline.
void AddRectangleEdges(zelShape& shape, int32_t width, int32_t height)
{
    shape.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(width, 0));
    shape.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, height));
    shape.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(-width, 0));
    shape.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, -height));
}

// A rectangle from (x, y) filled with the fill, outlined in the line style
// when it is not 0.
void AddFilledRectangle(zelShape& shape, std::unique_ptr<zelFillStyle> fill, int32_t x, int32_t y, int32_t width,
                        int32_t height, int32_t lineStyle = 0)
{
    // The fill goes in before the change record is made because style indices count from 1: the
    // size after the push is the new fill's own index, and fills already in the shape keep theirs.
    shape.fillStyles.push_back(std::move(fill));
    auto change = std::make_unique<zelShapeRecordChange>();
    change->stateFillStyle0 = 1;
    change->fillStyle0 = int32_t(shape.fillStyles.size());
    change->stateLineStyle = lineStyle != 0 ? 1 : 0;
    change->lineStyle = lineStyle;
    change->stateMoveTo = 1;
    change->moveX = x;
    change->moveY = y;
    shape.records.push_back(std::move(change));
    AddRectangleEdges(shape, width, height);
}

// The text's bounds filled in white, outlined in the line style when it is not 0.
void AddTextBox(const zelText& text, zelShape& shape, int32_t lineStyle)
{
    auto fill = std::make_unique<zelFillStyle>();
    fill->type = FillSolid;
    fill->color = zelColor(255, 255, 255, 255);
    Rect bounds = text.bounds;
    // Normalises a copy, so the edges start at the top left corner while the text's own bounds
    // stay as they are.
    bounds.Normalize();
    AddFilledRectangle(shape, std::move(fill), bounds.left, bounds.top, bounds.Width(), bounds.Height(), lineStyle);
}

// The font's own glyphs, eight em cells across the picture; rows that do
// not fit are dropped.
void DrawFontGrid(CVGDevice& device, zelFont& font, int32_t width, int32_t height, const zelColor& background)
{
    // The divisor cancels out of the cell size and affects only the glyph scale. For a picture 160
    // pixels wide and a divisor of 1, scale is 3200 / 8192 = 0.390625 and cell is 400 twips, or 20
    // pixels, so eight cells span the width.
    const int64_t divisor = std::max(font.glyphScaleDivisor, 1);
    const float scale = float(double(width) * 20 / (double(divisor) * 8192.0));
    const int32_t cell = int32_t(double(divisor * 1024) * scale);
    if (cell <= 0) return;
    const auto& glyphs = font.ImportedShapes();
    const int64_t rowsFit = int64_t(height) * 20 / cell;
    // Rounds up, so 10 glyphs need (10 + 7) / 8 = 2 rows. The limit below is at least 2, even
    // where only one row fits.
    const int64_t rowsNeeded = (int64_t(glyphs.size()) + kFontColumns - 1) / kFontColumns;
    const int64_t maxRows = std::max<int64_t>(2, std::min(rowsNeeded, rowsFit));

    zelMatrix matrix(scale, scale, 0, 0, 20, cell);
    // Zero multipliers discard the glyph's own colour and the additions supply 255 minus each
    // background channel, so a white background gives black glyphs.
    zelCxform inverse;
    inverse.redMul = inverse.greenMul = inverse.blueMul = 0;
    inverse.redAdd = 255 - background.r;
    inverse.greenAdd = 255 - background.g;
    inverse.blueAdd = 255 - background.b;

    int column = 0;
    int64_t row = 0;
    for (const auto& glyph : glyphs) {
        // A glyph without a shape draws nothing but still takes up its cell, so later glyphs keep
        // their places in the grid.
        if (glyph && glyph->shape) device.DrawCharacter(glyph->shape.get(), 0, matrix, inverse);
        if (++column < kFontColumns) {
            matrix.translateX = Saturate(int64_t(matrix.translateX) + cell);
        } else {
            matrix.translateX = 20;
            matrix.translateY = Saturate(int64_t(matrix.translateY) + cell);
            column = 0;
            if (++row >= maxRows) break;
        }
    }
}

// Scaled so that the bounds grown by 20 twips fit, their centre on the
// picture's centre.
void DrawFitted(CVGDevice& device, zelObj& object, int32_t width, int32_t height)
{
    // For a 100 by 100 picture and bounds 0..1960 by 0..960, the grown box is 2000 by 1000 twips.
    // sx is 1 and sy is 2, so scale is 1. The centre (980, 480) must land on (1000, 1000), giving
    // a translation of (20, 520): the box fills the width and lies between pixel rows 25 and 75.
    Rect grown = object.bounds;
    grown.Normalize();
    grown.Set(Saturate(int64_t(grown.left) - 20), Saturate(int64_t(grown.top) - 20),
              Saturate(int64_t(grown.right) + 20), Saturate(int64_t(grown.bottom) + 20));
    const int32_t boundsWidth = grown.Width();
    const int32_t boundsHeight = grown.Height();
    if (boundsWidth == 0 || boundsHeight == 0) return;
    const float sx = float(width * 20.0 / boundsWidth);
    const float sy = float(height * 20.0 / boundsHeight);
    const float scale = sy <= sx ? sy : sx;
    const int64_t cx = (int64_t(grown.left) + grown.right) / 2;
    const int64_t cy = (int64_t(grown.top) + grown.bottom) / 2;
    const zelMatrix matrix(scale, scale, 0, 0, TruncateToInt32(width * 10.0 - double(cx) * scale),
                           TruncateToInt32(height * 10.0 - double(cy) * scale));
    device.DrawCharacter(&object, 0, matrix, zelCxform());
}

} // namespace

std::unique_ptr<Bitmap32> RenderCharacterToBitmap(const PixelRect& rect, zelObj* object, uint32_t background)
{
    // Subtracted in 64 bits because the distance between two 32-bit edges may not fit in 32.
    const int64_t width = int64_t(rect.right) - rect.left;
    const int64_t height = int64_t(rect.bottom) - rect.top;
    // The font grid divides by the cell size: a picture of no size is refused.
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return nullptr;
    CVGDevice device;
    if (!device.Create(int32_t(width), int32_t(height))) return nullptr;
    device.background = zelColor(uint8_t(background >> 16), uint8_t(background >> 8), uint8_t(background), 255);
    device.Clear();
    // A null object is allowed and gives a picture of the background alone.
    if (object) {
        if (auto* font = dynamic_cast<zelFont*>(object); font && object->Type() == GObjFont) {
            DrawFontGrid(device, *font, int32_t(width), int32_t(height), device.background);
        } else {
            DrawFitted(device, *object, int32_t(width), int32_t(height));
        }
    }
    return device.TakeBitmap();
}

std::unique_ptr<Bitmap32> RenderStageFrame(zelObj& timeline, int frame, const Rect& stage, uint32_t background,
                                           bool* leftOutNested)
{
    Rect box = stage;
    // Part pixels round up: 11001 twips become 551 pixels. The width is capped first and the
    // height then takes what the pixel cap leaves, so a width of 4096 allows at most 8294400 /
    // 4096 = 2025 rows. A width of 0 must skip that division.
    const int64_t width = std::min<int64_t>((int64_t(box.Width()) + 19) / 20, kMaxPictureSide);
    const int64_t height = width <= 0 ? 0
                                      : std::min<int64_t>({(int64_t(box.Height()) + 19) / 20, kMaxPictureSide,
                                                           kMaxPicturePixels / width});
    CVGDevice device;
    if (width <= 0 || height <= 0 || !device.Create(int32_t(width), int32_t(height))) return nullptr;
    device.background = zelColor(uint8_t(background >> 16), uint8_t(background >> 8), uint8_t(background), 255);
    device.Clear();
    device.SetElapsedFrames(frame);
    device.DrawCharacter(&timeline, frame, zelMatrix(), zelCxform());
    // Read after drawing, since it reports on the draw just made. The caller's flag is not written
    // when null is returned earlier.
    if (leftOutNested) *leftOutNested = device.LeftOutNested();
    return device.TakeBitmap();
}

void MakeImageShape(zelImage& image, zelShape& shape, bool smoothed)
{
    Rect bounds = image.bounds;
    bounds.Normalize();
    auto fill = std::make_unique<zelFillStyle>();
    fill->type = smoothed ? FillClippedBitmap : FillClippedBitmapUnsmoothed;
    fill->bitmap = &image;
    // Texel (0, 0) lands on the top left of the bounds and each texel covers 20 twips, so texel
    // (3, 2) starts at (left + 60, top + 40). The fill refers to the caller's image.
    fill->bitmapMatrix = zelMatrix(20.0f, 20.0f, 0, 0, bounds.left, bounds.top);
    // Only the records are cleared. Earlier fill styles remain, and the new records select the
    // fill appended last.
    shape.records.clear();
    AddFilledRectangle(shape, std::move(fill), bounds.left, bounds.top, bounds.Width(), bounds.Height());
    shape.bounds = image.bounds;
}

void MakeTextBorderShape(const zelText& text, zelShape& shape)
{
    auto line = std::make_unique<zelLineStyle>();
    line->width = 20;
    line->color = zelColor(0, 0, 0, 255);
    // Pushed before the box is added, so that the size passed on is this line's 1-based index.
    // Existing records are kept and the box is appended after them.
    shape.lineStyles.push_back(std::move(line));
    AddTextBox(text, shape, int32_t(shape.lineStyles.size()));
}

void MakeTextBoxShape(const zelText& text, zelShape& shape)
{
    AddTextBox(text, shape, 0);
}

// Every bar gets its own fill style and its own move, so bars of different colours can share the
// shape. An empty list leaves the shape untouched, and the shape's bounds are not set here.
void MakeUnderlineShape(const std::vector<EditTextDisplay::Underline>& underlines, zelShape& shape)
{
    for (const EditTextDisplay::Underline& bar : underlines) {
        auto fill = std::make_unique<zelFillStyle>();
        fill->type = FillSolid;
        fill->color = bar.color;
        AddFilledRectangle(shape, std::move(fill), bar.left, bar.y, Saturate(int64_t(bar.right) - bar.left), bar.thickness);
    }
}

} // namespace kvx
