// The drawing device of the character renderer: an owned 32-bit bitmap
// (rows top-down, 0xAARRGGBB) and the dispatch that draws a model character
// into it by its object type, with an accumulated matrix and colour
// transform.
#pragma once

#include "model/render/bitmap_32.h"
#include "model/render/covered_area.h"
#include "model/render/layer_effects.h"
#include "model/render/placed_list.h"
#include "model/render/raster_types.h"
#include "model/render/shape_painter.h"
#include "model/value/color.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class zelCharacter;
class zelCxform;
class zelMatrix;
class zelObj;
class zelShape;
class zelText;
class zelTextGlyphRecord;
class zelVideo;

class VideoFrames;
}

namespace kvx {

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
    // shapes (their start shape), texts, frame `frame` of a video stream,
    // and the display list of `frame` of buttons and sprites. Timelines
    // nested in it deeper than the sprite-nesting cap (a sprite that places
    // itself) are left out (LeftOutNested tells), and so is whatever comes
    // past the draw cap of one picture (kvx::Limits::renderDraws).
    void DrawCharacter(zelObj* object, int frame, const zelMatrix& matrix, const zelCxform& cxform);
    // Frame `frame` of a timeline as a player shows it: entries by depth,
    // each character with its matrix and colour transform followed by the
    // parent's, a morph shape at its entry's ratio, a sprite at the frame
    // it has reached since it was placed (looping; scripts are not run;
    // see SetElapsedFrames), a video stream at the frame its entry's
    // ratio names,
    // an entry with a clip depth masking the entries up to that depth, the
    // filters of an entry applied to it and its blend mode blending it into
    // what lies below. A mask, filter or blend draws into a layer the size
    // of what it covers (with the filters' reach); past kMaxLayers nested
    // layers, or the layers' pixel budget, content is drawn plainly.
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

    // Some timeline was nested past the sprite-nesting cap and left out.
    bool LeftOutNested() const { return leftOutNested_; }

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
    // Where video streams' decoders stay between pictures (the player's);
    // without one, the device decodes what it shows on its own.
    void SetVideoFrames(kvx::VideoFrames* frames) { videoFrames_ = frames; }

    zelColor background;  // opaque black unless set
    // Layers (a mask and its content, a filtered or blended instance) alive
    // at once: far deeper than movies nest them.
    static constexpr int kMaxLayers = 64;

private:
    using Placed = PlacedEntry;
    struct Layer {
        std::unique_ptr<Bitmap32> bitmap;
        int32_t x = 0;
        int32_t y = 0;
        PlacedBitmap At() { return {bitmap.get(), x, y}; }
    };
    // False once the picture's budget is spent.
    bool TakeDraw();
    void DrawEditText(const zelText& text, const zelCxform& cxform, const zelMatrix& matrix);
    void DrawGlyph(const zelTextGlyphRecord& glyph, const zelCxform& cxform, const zelMatrix& matrix);
    void DrawVideo(const zelVideo& video, int frame, const zelCxform& cxform, const zelMatrix& matrix);
    void DrawTimelineFrame(zelObj& owner, int frame, const zelMatrix& matrix, const zelCxform& cxform);
    void DrawPlacedRange(const Placed* first, const Placed* last, const zelMatrix& matrix, const zelCxform& cxform);
    void DrawMasked(const Placed& mask, const Placed* first, const Placed* last, const zelMatrix& matrix,
                    const zelCxform& cxform);
    void DrawPlaced(const Placed& placed, const zelMatrix& matrix, const zelCxform& cxform);
    void DrawPlacedObject(const Placed& placed, const zelMatrix& matrix, const zelCxform& cxform);
    // The current bitmap's pixels on the picture.
    PixelRect TargetRect() const;
    PlacedBitmap Current();
    // What the entry covers under the parent's matrix.
    CoveredArea AreaOf(const Placed& placed, const zelMatrix& matrix) const;
    // A new transparent layer over the picture's pixels `rect` to draw
    // into, the current bitmap kept below; false when none can be made.
    // PopLayer gives it back and draws on the bitmap below again.
    bool PushLayer(const PixelRect& rect);
    Layer PopLayer();

    std::unique_ptr<Bitmap32> bitmap_;
    std::unique_ptr<ShapeTools> tools_;
    // Where the current bitmap's top left pixel lies on the picture.
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    std::vector<Layer> below_;
    int64_t layerPixels_ = 0;
    int timelineDepth_ = 0;
    bool leftOutNested_ = false;
    uint64_t drawsLeft_ = 0;
    bool antialias_ = true;
    float filterScale_ = 1.0f;
    int64_t elapsed_ = 0;
    kvx::VideoFrames* videoFrames_ = nullptr;
    std::unique_ptr<kvx::VideoFrames> ownVideoFrames_;
};

} // namespace kvx
