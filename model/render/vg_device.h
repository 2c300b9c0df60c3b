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
class zelTextGlyphRecord;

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
    // Frame `frame` of a timeline as a player shows it: entries by depth,
    // each character with its matrix and colour transform followed by the
    // parent's, a morph shape at its entry's ratio, a sprite at the frame
    // it has reached since it was placed (looping; scripts are not run;
    // see SetElapsedFrames),
    // an entry with a clip depth masking the entries up to that depth, and
    // the blur, drop shadow and glow filters of an entry applied to it
    // (other filters are left out). Masks and filters nested deeper than
    // kMaxLayers draw their content plainly.
    void DrawDisplayList(const std::vector<zelCharacter*>& list, int frame, const zelMatrix& matrix,
                         const zelCxform& cxform);
    // The border of a dynamic text that has one, then every glyph record
    // in its font's outline and its own colour, placed by the text's
    // matrix. The fonts' outlines are drawn as they are: the record's
    // colour overrides their fills for this draw only. A dynamic text
    // without glyph records shows its text laid out as a player does,
    // within its box.
    void DrawText(zelText& text, const zelCxform& cxform, const zelMatrix& matrix);
    void DrawShape(const zelShape& shape, const zelCxform& cxform, const zelMatrix& matrix,
                   const zelColor* fillOverride = nullptr);

    // The bitmap, which the device no longer has; null before Create.
    std::unique_ptr<Bitmap32> TakeBitmap() { return std::move(bitmap_); }
    const Bitmap32* Bitmap() const { return bitmap_.get(); }

    // Off: every pixel wholly in or out of a shape (the player's low quality).
    void SetAntialias(bool on);
    // The picture's pixels per pixel of the filters (the player's zoom).
    void SetFilterScale(float scale) { filterScale_ = scale; }
    // Frames played since the movie started (the picture's clock): how far
    // sprites that stay for their parent's whole timeline have played.
    void SetElapsedFrames(int64_t frames) { elapsed_ = frames; }

    zelColor background;  // opaque black unless set
    // Layers (a mask and its content, a filtered instance) alive at once:
    // each is a bitmap of the picture's size.
    static constexpr int kMaxLayers = 3;

private:
    struct Placed;
    // False once the picture's budget is spent.
    bool TakeDraw();
    void DrawEditText(const zelText& text, const zelCxform& cxform, const zelMatrix& matrix);
    void DrawGlyph(const zelTextGlyphRecord& glyph, const zelCxform& cxform, const zelMatrix& matrix);
    void DrawTimelineFrame(zelObj& owner, int frame, const zelMatrix& matrix, const zelCxform& cxform);
    void DrawPlacedRange(const Placed* first, const Placed* last, const zelMatrix& matrix, const zelCxform& cxform);
    void DrawMasked(const Placed& mask, const Placed* first, const Placed* last, const zelMatrix& matrix,
                    const zelCxform& cxform);
    void DrawPlaced(const Placed& placed, const zelMatrix& matrix, const zelCxform& cxform);
    void DrawPlacedObject(const Placed& placed, const zelMatrix& matrix, const zelCxform& cxform);
    // A new transparent layer to draw into, the picture kept below; false
    // when none can be made. PopLayer gives it back and draws on the picture again.
    bool PushLayer();
    std::unique_ptr<Bitmap32> PopLayer();

    std::unique_ptr<Bitmap32> bitmap_;
    std::unique_ptr<ShapeTools> tools_;
    std::vector<std::unique_ptr<Bitmap32>> below_;
    int timelineDepth_ = 0;
    uint64_t drawsLeft_ = 0;
    bool antialias_ = true;
    float filterScale_ = 1.0f;
    int64_t elapsed_ = 0;
};
