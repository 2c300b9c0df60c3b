// The drawing device of the character renderer: an owned 32-bit bitmap
// (rows top-down, 0xAARRGGBB) and the dispatch that draws a model character
// into it by its object type, with an accumulated matrix and colour
// transform.
#pragma once

#include "model/render/bitmap_32.h"
#include "model/render/raster_types.h"
#include "model/render/shape_painter.h"
#include "model/value/color.h"

#include <cstdint>
#include <memory>
#include <vector>

class zelCharacter;
class zelCxform;
class zelMatrix;
class zelObj;
class zelShape;
class zelText;

class CVGDevice {
public:
    CVGDevice();
    virtual ~CVGDevice();
    CVGDevice(const CVGDevice&) = delete;
    CVGDevice& operator=(const CVGDevice&) = delete;

    // Drops any previous bitmap and makes a new one, every pixel 0. False,
    // with no bitmap, for a size of 0 or an image past the pixel cap.
    bool Create(int32_t width, int32_t height);
    // A plain opaque fill: the colour's red, green and blue with alpha 255,
    // clipped to the bitmap.
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, const zelColor& colour);
    // The whole bitmap, or a rectangle of it, in the background colour.
    void Clear();
    void FillBackground(const PixelRect& rect);

    // By object type: shapes, images (as a clipped bitmap fill), morph
    // shapes (their start shape), texts, and the display list of `frame` of
    // buttons and sprites. Timelines nested deeper than the sprite-nesting
    // cap (a sprite that places itself) and whatever comes past the draw
    // cap of one picture (kvx::Limits::renderDraws) are not drawn.
    void DrawCharacter(zelObj* object, int frame, const zelMatrix& matrix, const zelCxform& cxform);
    // Each entry's character with its matrix and colour transform followed
    // by the parent's; later entries paint over earlier ones.
    void DrawDisplayList(const std::vector<zelCharacter*>& list, const zelMatrix& matrix, const zelCxform& cxform);
    // The border of a dynamic text that has one, then every glyph record
    // in its font's outline and its own colour. The fonts' outlines are
    // drawn as they are: the record's colour overrides their fills for
    // this draw only.
    void DrawText(zelText& text, const zelCxform& cxform, const zelMatrix& matrix);
    void DrawShape(const zelShape& shape, const zelCxform& cxform, const zelMatrix& matrix,
                   const zelColor* fillOverride = nullptr);

    // The bitmap, which the device no longer has; null before Create.
    std::unique_ptr<Bitmap32> TakeBitmap() { return std::move(bitmap_); }
    const Bitmap32* Bitmap() const { return bitmap_.get(); }

    zelColor background;  // opaque black unless set

private:
    // False once the picture's budget is spent.
    bool TakeDraw();
    void DrawTimelineFrame(zelObj& owner, int frame, const zelMatrix& matrix, const zelCxform& cxform);

    std::unique_ptr<Bitmap32> bitmap_;
    std::unique_ptr<ShapeTools> tools_;
    int timelineDepth_ = 0;
    uint64_t drawsLeft_ = 0;
};
