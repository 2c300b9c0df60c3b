/*
 * Paints model characters into an owned bitmap by turning shapes, images, video pictures and
 * glyphs into shapes that end in DrawShape. Buttons and sprites become a depth-ordered list of
 * placed entries, which leads back into DrawCharacter with matrices and colours accumulated on the
 * way. Masks, filters, blends and overflowing text are drawn into temporary layers: PushLayer
 * swaps the current bitmap and its origin, PopLayer restores them, and the result is composited
 * onto what lies below. Create must come first, since it makes the bitmap and fills the draw
 * budget that TakeDraw spends.
 */
#include "model/render/vg_device.h"

#include "model/image/image.h"
#include "model/render/character_render.h"
#include "model/render/covered_area.h"
#include "model/render/layer_effects.h"
#include "model/render/morph_blend.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"
#include "model/shape/shape_parser.h"
#include "model/text/edit_text_display.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "model/timeline/character.h"
#include "model/timeline/movie_clip.h"
#include "model/video/video.h"
#include "model/video/video_frames.h"
#include "util/limits.h"

#include <algorithm>

namespace kvx {

namespace {

// A filter list may hold null entries, so a list that is not empty does not by itself call for a
// layer.
bool HasDrawnFilter(const zelCharacter& entry)
{
    return std::any_of(entry.filters.begin(), entry.filters.end(), [](const auto& f) { return f != nullptr; });
}

// A layer's pixels are counted against this budget (a 64-megapixel total)
// besides the nesting cap: past either, content is drawn without its layer.
constexpr int64_t kLayerPixelBudget = int64_t(1) << 26;

// Rectangles that do not meet give one of zero size, not a negative one: spans 0 to 10 and 20 to
// 30 give left 20 and right 10, and right is then raised to 20.
PixelRect Intersect(const PixelRect& a, const PixelRect& b)
{
    PixelRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// The sums are made in 64 bits and clamped, so an edge near the int32 limits stays at the limit
// instead of wrapping to the other side.
PixelRect Grown(const PixelRect& r, int32_t by)
{
    auto add = [](int32_t v, int64_t d) { return int32_t(std::clamp<int64_t>(int64_t(v) + d, INT32_MIN, INT32_MAX)); };
    return {add(r.left, -int64_t(by)), add(r.top, -int64_t(by)), add(r.right, by), add(r.bottom, by)};
}

bool IsEmpty(const PixelRect& r) { return r.right <= r.left || r.bottom <= r.top; }

} // namespace

// Constructor and destructor are defined here because the header only declares VideoFrames, and
// destroying the unique_ptr to it needs the complete type.
CVGDevice::CVGDevice() = default;
CVGDevice::~CVGDevice() = default;

// Starts a new picture: layers, origin and nesting flag are reset and the draw budget is refilled.
// The budget is set nowhere else, so nothing draws before the first Create.
bool CVGDevice::Create(int32_t width, int32_t height)
{
    bitmap_ = Bitmap32::Make(width, height);
    below_.clear();
    originX_ = originY_ = 0;
    layerPixels_ = 0;
    leftOutNested_ = false;
    drawsLeft_ = kvx::GetLimits().renderDraws.load();
    return bitmap_ != nullptr;
}

// Coordinates count from the current bitmap's own corner; unlike in DrawShape, a layer's origin is
// not subtracted.
void CVGDevice::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, const zelColor& colour)
{
    if (!bitmap_) return;
    left = std::clamp(left, 0, bitmap_->width);
    right = std::clamp(right, 0, bitmap_->width);
    top = std::clamp(top, 0, bitmap_->height);
    bottom = std::clamp(bottom, 0, bitmap_->height);
    const uint32_t pixel = zelColor(colour.r, colour.g, colour.b, 255).Argb();
    for (int32_t y = top; y < bottom; ++y) std::fill(bitmap_->Row(y) + left, bitmap_->Row(y) + right, pixel);
}

void CVGDevice::Clear()
{
    if (bitmap_) FillRect(0, 0, bitmap_->width, bitmap_->height, background);
}

void CVGDevice::FillBackground(const PixelRect& rect)
{
    FillRect(rect.left, rect.top, rect.right, rect.bottom, background);
}

// The flag is kept as well as passed on, because the rasteriser is only made at the first
// DrawShape and takes its setting from it then.
void CVGDevice::SetAntialias(bool on)
{
    antialias_ = on;
    if (tools_) tools_->rasterizer.SetAntialias(on);
}

void CVGDevice::DrawShape(const zelShape& shape, const zelCxform& cxform, const zelMatrix& matrix,
                          const zelColor* fillOverride)
{
    // The bitmap is tested first, so a call without one uses up no draw.
    if (!bitmap_ || !TakeDraw()) return;
    if (!tools_) {
        tools_ = std::make_unique<ShapeTools>();
        tools_->rasterizer.SetAntialias(antialias_);
    }
    // A layer lies somewhere on the picture: the shape moves by its position.
    zelMatrix onLayer = matrix;
    // Matrices are in twips, 20 to a pixel, and origins in pixels. On a layer that starts at pixel
    // 30, a translation of 1000 becomes 1000 - 600 = 400. The product is made in double because it
    // could overflow an int32.
    onLayer.translateX = TruncateToInt32(double(matrix.translateX) - double(originX_) * 20);
    onLayer.translateY = TruncateToInt32(double(matrix.translateY) - double(originY_) * 20);
    PaintShape(*tools_, *bitmap_, shape, cxform, onLayer, fillOverride);
}

// Each shape and each timeline takes one draw. The counter is unsigned, so zero must be caught
// before the decrement or it would wrap to a huge budget.
bool CVGDevice::TakeDraw()
{
    if (drawsLeft_ == 0) return false;
    --drawsLeft_;
    return true;
}

void CVGDevice::DrawCharacter(zelObj* object, int frame, const zelMatrix& matrix, const zelCxform& cxform)
{
    // Only looks at the budget; the draw itself is taken in DrawShape or DrawTimelineFrame.
    // Stopping here saves parsing and decoding for content that could no longer be shown.
    if (!object || drawsLeft_ == 0) return;
    switch (object->Type()) {
    case GObjShape:
        // Parsing writes into the model's own shape, so later draws find its records or fill
        // styles and skip this step.
        if (auto* shape = dynamic_cast<zelShape*>(object)) {
            // The importer keeps shape tags as they are: their records are read on first draw.
            if (shape->records.empty() && shape->fillStyles.empty() && !shape->TagBytes().empty())
                zelShapeParser().ParseShape(shape->TagBytes(), *shape);
            DrawShape(*shape, cxform, matrix);
        }
        break;
    case GObjImage:
        if (auto* image = dynamic_cast<zelImage*>(object)) {
            // The importer leaves an image's bounds to its pixels: one to 20 twips.
            if (image->bounds == Rect()) image->bounds.Set(0, 0, image->width * 20, image->height * 20);
            zelShape shape;
            MakeImageShape(*image, shape);
            DrawShape(shape, cxform, matrix);
        }
        break;
    case GObjMorphShape:
        // Reached for a morph shape drawn by itself, with no entry to give a ratio; placed ones
        // are blended in DrawPlacedObject.
        if (auto* morph = dynamic_cast<zelMorphShape*>(object)) DrawShape(morph->StartShape(), cxform, matrix);
        break;
    case GObjText:
        if (auto* text = dynamic_cast<zelText*>(object)) DrawText(*text, cxform, matrix);
        break;
    case GObjVideo:
        if (auto* video = dynamic_cast<zelVideo*>(object)) DrawVideo(*video, frame, cxform, matrix);
        break;
    case GObjButton:
    case GObjSprite:
    case GObjLibrarySprite:
        DrawTimelineFrame(*object, frame, matrix, cxform);
        break;
    default:
        break;
    }
}

void CVGDevice::DrawTimelineFrame(zelObj& owner, int frame, const zelMatrix& matrix, const zelCxform& cxform)
{
    const zelMovieClip* timeline = TimelineOf(owner);
    if (!timeline) return;
    // The timeline the picture starts from is not nested in anything.
    if (timelineDepth_ > kvx::GetLimits().spriteNesting.load()) {
        // The depth counts from 0 for the outermost timeline, so with a cap of 2 the depths 0, 1
        // and 2 are drawn and depth 3 is left out.
        leftOutNested_ = true;
        return;
    }
    // A timeline costs a draw even when it shows nothing, so sprites that place many further
    // sprites but no shapes still run the budget down.
    if (!TakeDraw()) return;
    std::vector<zelCharacter*> list;
    timeline->GetDisplayList(list, frame);
    // Raised only while the children are drawn. AreaOf reads it too, so both must agree on how
    // deep the drawing is.
    ++timelineDepth_;
    DrawDisplayList(list, frame, matrix, cxform);
    --timelineDepth_;
}

void CVGDevice::DrawDisplayList(const std::vector<zelCharacter*>& list, int frame, const zelMatrix& matrix,
                                const zelCxform& cxform)
{
    // The vector must outlive the call below, which works with pointers into it.
    const std::vector<Placed> placed = PlacedEntries(list, frame, elapsed_);
    DrawPlacedRange(placed.data(), placed.data() + placed.size(), matrix, cxform);
}

// Relies on the entries being sorted by depth. A mask at depth 3 with clip depth 7 takes the
// following entries up to depth 7 as its content, and the loop goes on with the first one beyond.
// An entry whose clip depth is not above its own depth is drawn normally.
void CVGDevice::DrawPlacedRange(const Placed* first, const Placed* last, const zelMatrix& matrix,
                                const zelCxform& cxform)
{
    while (first != last) {
        const Placed& current = *first++;
        if (current.clipDepth <= current.depth) {
            DrawPlaced(current, matrix, cxform);
            continue;
        }
        const Placed* end = first;
        while (end != last && end->depth <= current.clipDepth) ++end;
        DrawMasked(current, first, end, matrix, cxform);
        first = end;
    }
}

PixelRect CVGDevice::TargetRect() const
{
    if (!bitmap_) return {};
    return {originX_, originY_, int32_t(int64_t(originX_) + bitmap_->width),
            int32_t(int64_t(originY_) + bitmap_->height)};
}

// The entry's matrix applies first, then the parent's, as in drawing. depthLeft is the number of
// timeline levels drawing may still open: with a cap of 2 and a current depth of 1 it is 2, for
// depths 1 and 2.
CoveredArea CVGDevice::AreaOf(const Placed& placed, const zelMatrix& matrix) const
{
    CoveredArea area;
    const int depthLeft = kvx::GetLimits().spriteNesting.load() + 1 - timelineDepth_;
    AddCoveredArea(area, *placed.object, placed.frame, placed.entry->matrix.Concat(matrix), elapsed_, filterScale_,
                   depthLeft);
    return area;
}

// Draws the mask and its content into two layers over the same rectangle, one after the other,
// then composites the content through the mask. If either layer cannot be made, the content is
// drawn unmasked instead of being lost.
void CVGDevice::DrawMasked(const Placed& mask, const Placed* first, const Placed* last, const zelMatrix& matrix,
                           const zelCxform& cxform)
{
    if (first == last || !bitmap_) return;
    CoveredArea content;
    for (const Placed* p = first; p != last; ++p) {
        CoveredArea part = AreaOf(*p, matrix);
        // Reaches add up because each filter works on the output of the one before. Reaches of 4
        // and 6 pixels widen this entry's area by 10 pixels, or 200 twips; other entries keep
        // their own margins.
        double reach = 0;
        for (const auto& filter : p->entry->filters)
            if (filter) reach += FilterReach(*filter, filterScale_);
        part.Grow(reach * 20);
        content.Add(part);
    }
    // Only what lies inside both the mask and the content can show.
    const PixelRect rect = Intersect(AreaOf(mask, matrix).Pixels(TargetRect()), content.Pixels(TargetRect()));
    if (IsEmpty(rect)) return;
    if (!PushLayer(rect)) {
        DrawPlacedRange(first, last, matrix, cxform);
        return;
    }
    // A mask shows its shapes' area: their colours and transparency do not count.
    zelCxform opaque;
    // This transform follows the entry's own, so whatever alpha the mask had is multiplied by 0
    // and raised to 255.
    opaque.alphaMul = 0;
    opaque.alphaAdd = 255;
    // Goes to DrawPlacedObject directly, so the mask's own filters and blend mode are not applied.
    DrawPlacedObject(mask, matrix, opaque);
    Layer area = PopLayer();
    if (!PushLayer(rect)) {
        DrawPlacedRange(first, last, matrix, cxform);
        return;
    }
    // Drawing the content as a range lets a mask among these entries take its own part of them.
    DrawPlacedRange(first, last, matrix, cxform);
    Layer shown = PopLayer();
    // The mask's bitmap is passed without a position, which works because both layers were made
    // from the same rect. Current is the bitmap below again, as both layers are popped.
    CompositeLayer(Current(), shown.At(), area.bitmap.get());
}

// An entry without filters or a special blend goes straight onto the current bitmap. Otherwise it
// is first drawn whole into a layer, so that filters and blending act on the finished instance and
// not on each of its shapes.
void CVGDevice::DrawPlaced(const Placed& placed, const zelMatrix& matrix, const zelCxform& cxform)
{
    const bool filtered = HasDrawnFilter(*placed.entry);
    // Layer and normal blends need no layer of their own: the colours they give are the same.
    const bool blended = placed.blendMode > 2;
    if ((!filtered && !blended) || !bitmap_) {
        DrawPlacedObject(placed, matrix, cxform);
        return;
    }
    // The reach widens both the entry's area and the target it is cut to. With a reach of 8, an
    // instance ending 5 pixels left of the picture still gets a layer, and its blur can spread
    // into view.
    int32_t reach = 0;
    for (const auto& filter : placed.entry->filters)
        if (filter) reach += FilterReach(*filter, filterScale_);
    CoveredArea area = AreaOf(placed, matrix);
    area.Grow(double(reach) * 20);
    // What lies just off the picture can still blur or shadow onto it.
    const PixelRect rect = area.Pixels(Grown(TargetRect(), reach));
    if (IsEmpty(rect)) return;
    // Without a layer the entry is still drawn, but with neither its filters nor its blend mode.
    if (!PushLayer(rect)) {
        DrawPlacedObject(placed, matrix, cxform);
        return;
    }
    DrawPlacedObject(placed, matrix, cxform);
    Layer layer = PopLayer();
    // Filters run in list order, each changing the layer in place for the next, and all before the
    // blend with what lies below.
    for (const auto& filter : placed.entry->filters)
        if (filter) ApplyLayerFilter(*layer.bitmap, *filter, filterScale_);
    CompositeLayer(Current(), layer.At(), nullptr, placed.blendMode);
}

void CVGDevice::DrawPlacedObject(const Placed& placed, const zelMatrix& matrix, const zelCxform& cxform)
{
    const zelMatrix full = placed.entry->matrix.Concat(matrix);
    const zelCxform colours = placed.entry->cxform.Concat(cxform);
    // Handled here because the ratio belongs to the placed entry, which DrawCharacter does not
    // receive. The blended shape is a temporary, so the morph's own shapes can serve other ratios.
    if (placed.object->Type() == GObjMorphShape) {
        if (auto* morph = dynamic_cast<zelMorphShape*>(placed.object)) {
            zelShape blended;
            BlendMorphShape(*morph, uint16_t(placed.entry->ratio), blended);
            DrawShape(blended, colours, full);
        }
        return;
    }
    // A placed video shows the frame its ratio names.
    const int frame = placed.object->Type() == GObjVideo ? uint16_t(placed.entry->ratio) : placed.frame;
    DrawCharacter(placed.object, frame, full, colours);
}

void CVGDevice::DrawVideo(const zelVideo& video, int frame, const zelCxform& cxform, const zelMatrix& matrix)
{
    // Made on the first video when no shared store was set, then kept by the device so that later
    // videos and frames use the same one.
    if (!videoFrames_) {
        ownVideoFrames_ = std::make_unique<kvx::VideoFrames>();
        videoFrames_ = ownVideoFrames_.get();
    }
    zelImage* picture = videoFrames_->Frame(video, frame);
    if (!picture) return;
    picture->bounds.Set(0, 0, picture->width * 20, picture->height * 20);
    zelShape shape;
    // Players smooth a video only where its stream asks for it.
    MakeImageShape(*picture, shape, (video.videoFlags & 1) != 0);
    DrawShape(shape, cxform, matrix);
}

// The size, nesting and budget tests and the allocation all come before any member changes, so a
// false return leaves the device drawing where it was. Each true return needs one PopLayer.
bool CVGDevice::PushLayer(const PixelRect& rect)
{
    if (!bitmap_ || int(below_.size()) >= kMaxLayers || IsEmpty(rect)) return false;
    // The budget covers the layers open at the same time: a single 8192 by 8192 layer is 2^26
    // pixels and fits exactly, leaving no room for another inside it.
    const int64_t pixels = (int64_t(rect.right) - rect.left) * (int64_t(rect.bottom) - rect.top);
    if (layerPixels_ + pixels > kLayerPixelBudget) return false;
    std::unique_ptr<Bitmap32> layer = Bitmap32::Make(rect.right - rect.left, rect.bottom - rect.top);
    if (!layer) return false;
    layerPixels_ += pixels;
    // The origin is stored with its bitmap, since DrawShape and TargetRect must see the layer's
    // position from now on and the old one after the pop.
    below_.push_back({std::move(bitmap_), originX_, originY_});
    bitmap_ = std::move(layer);
    originX_ = rect.left;
    originY_ = rect.top;
    return true;
}

// Call only after a PushLayer that returned true, as it reads the last entry of below_ without a
// test. The pixels go back to the budget here, while the bitmap passes to the caller.
CVGDevice::Layer CVGDevice::PopLayer()
{
    Layer layer{std::move(bitmap_), originX_, originY_};
    layerPixels_ -= int64_t(layer.bitmap->width) * layer.bitmap->height;
    bitmap_ = std::move(below_.back().bitmap);
    originX_ = below_.back().x;
    originY_ = below_.back().y;
    below_.pop_back();
    return layer;
}

// The result only points to the bitmap, so take it after the pushes and pops are done.
PlacedBitmap CVGDevice::Current()
{
    return {bitmap_.get(), originX_, originY_};
}

void CVGDevice::DrawText(zelText& text, const zelCxform& cxform, const zelMatrix& matrix)
{
    // The border is drawn first so that it lies under the text. It and the laid-out text use the
    // caller's matrix alone; only glyph records also go through textMatrix.
    if (text.kind == zelText::kDynamic && text.dynaInfo.HasBorder()) {
        zelShape border;
        MakeTextBorderShape(text, border);
        DrawShape(border, cxform, matrix);
    }
    // An edit text as the movie has it carries its text, not its glyphs.
    if (text.kind == zelText::kDynamic && text.glyphRecords.empty()) {
        DrawEditText(text, cxform, matrix);
        return;
    }
    // Glyph records stand in the text's own space, which its matrix places.
    const zelMatrix placed = text.textMatrix.Concat(matrix);
    for (const auto& record : text.glyphRecords) DrawGlyph(*record, cxform, placed);
}

void CVGDevice::DrawEditText(const zelText& text, const zelCxform& cxform, const zelMatrix& matrix)
{
    const EditTextDisplay display = LayOutEditText(text);
    if (display.glyphs.empty() && display.underlines.empty()) return;
    // Shared by the plain path, the two fallbacks and the clipped path. The underlines are
    // gathered into one shape, so together they take a single draw.
    const auto drawGlyphs = [&] {
        for (const zelTextGlyphRecord& glyph : display.glyphs) DrawGlyph(glyph, cxform, matrix);
        if (display.underlines.empty()) return;
        zelShape bars;
        MakeUnderlineShape(display.underlines, bars);
        DrawShape(bars, cxform, matrix);
    };
    // Text that fits its box needs no clipping, which spares it two layers.
    if (!display.overflows) {
        drawGlyphs();
        return;
    }
    // A copy is normalised, as the text itself is const here.
    Rect bounds = text.bounds;
    bounds.Normalize();
    CoveredArea box;
    AddBoundsArea(box, bounds, matrix);
    const PixelRect rect = box.Pixels(TargetRect());
    if (IsEmpty(rect)) return;
    if (!PushLayer(rect)) {
        drawGlyphs();
        return;
    }
    // A player shows only what lies inside the text's box.
    zelShape boxShape;
    MakeTextBoxShape(text, boxShape);
    // The box only marks the visible area, so it gets a default colour transform; cxform is
    // already applied to the glyphs.
    DrawShape(boxShape, zelCxform(), matrix);
    Layer area = PopLayer();
    // As with masks, text that cannot get its layer is shown unclipped.
    if (!PushLayer(rect)) {
        drawGlyphs();
        return;
    }
    drawGlyphs();
    Layer shown = PopLayer();
    CompositeLayer(Current(), shown.At(), area.bitmap.get());
}

void CVGDevice::DrawGlyph(const zelTextGlyphRecord& glyph, const zelCxform& cxform, const zelMatrix& matrix)
{
    if (!glyph.font) return;
    // The movie's own outline wins over the installed face's.
    const zelShape* outline = glyph.font->OwnGlyphShape(glyph.code);
    // Own outlines have 1024 units to the em times the font's divisor, which is held to at least
    // 1. A height of 240 gives a scale of 240 / 1024, about 0.234, with divisor 1, and 240 /
    // 20480, about 0.0117, with divisor 20. Outlines from the installed face use 1020 units.
    double em = 1024.0 * std::max(glyph.font->glyphScaleDivisor, 1);
    if (!outline) {
        outline = glyph.font->GetGlyphShape(glyph.code, false);
        em = 1020.0;
    }
    // A glyph with no outline or an empty one returns here and takes no draw.
    if (!outline || outline->records.empty()) return;
    const float scale = float(glyph.height / em);
    // Scales the outline about its own origin and then moves it to the record's position, before
    // the text's matrix applies.
    const zelMatrix local(scale, scale, 0, 0, glyph.x, glyph.y);
    DrawShape(*outline, cxform, local.Concat(matrix), &glyph.color);
}

} // namespace kvx
