#include "model/render/vg_device.h"

#include "model/image/image.h"
#include "model/render/character_render.h"
#include "model/render/layer_effects.h"
#include "model/render/morph_blend.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"
#include "model/shape/shape_parser.h"
#include "model/text/edit_text_display.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "model/timeline/button.h"
#include "model/timeline/character.h"
#include "model/timeline/character_key.h"
#include "model/timeline/frame_clip.h"
#include "model/timeline/layer.h"
#include "model/timeline/sprite.h"
#include "util/limits.h"

#include <algorithm>

// One entry of a display list with what drawing it needs from its key.
struct CVGDevice::Placed {
    const zelCharacter* entry = nullptr;
    zelObj* object = nullptr;
    int depth = 0;
    int clipDepth = 0;
    int frame = 0;  // of a sprite: the frame it shows
};

namespace {

// The frame a placed sprite has reached on frame `frame` of its parent: it
// starts at its own first frame where its placement starts (the run of
// clips of its layer that place the same object without a gap) and loops.
// A placement that lasts the parent's whole timeline never restarts: it has
// played every frame of the picture's clock.
int ReachedFrame(const zelCharacter& entry, zelObj& object, int frame, int64_t elapsed)
{
    const auto* sprite = dynamic_cast<const zelSprite*>(&object);
    const zelCharacterKey* key = entry.owner;
    if (!sprite || !key || !key->owner) return 0;
    const int count = sprite->Timeline().GetFrameCount();
    if (count <= 1) return 0;
    const zelFrameClip* clip = key->owner;
    int start = clip->start;
    int end = int(clip->start) + int(clip->length);
    int parentFrames = end;
    if (const zelLayer* layer = clip->layer) {
        auto samePlacement = [&](const zelFrameClip& c) {
            return !c.Keys().empty() && c.Keys().front()->GetPlacedObject() == &object;
        };
        const auto& clips = layer->FrameClips();
        auto at = std::find_if(clips.begin(), clips.end(), [&](const auto& c) { return c.get() == clip; });
        for (auto it = at; it != clips.end() && it != clips.begin();) {
            const zelFrameClip& before = **--it;
            if (int(before.start) + int(before.length) != start || !samePlacement(before)) break;
            start = before.start;
        }
        for (auto it = at; it != clips.end() && std::next(it) != clips.end();) {
            const zelFrameClip& after = **++it;
            if (after.start != end || !samePlacement(after)) break;
            end = int(after.start) + int(after.length);
        }
        if (layer->parent) parentFrames = layer->parent->GetFrameCount();
    }
    const int64_t age = start == 0 && end >= parentFrames ? elapsed : std::max(frame - start, 0);
    return int(std::max<int64_t>(age, 0) % count);
}

bool HasDrawnFilter(const zelCharacter& entry)
{
    return std::any_of(entry.filters.begin(), entry.filters.end(), [](const auto& f) {
        return f && (f->filterId == kFilterBlur || f->filterId == kFilterDropShadow || f->filterId == kFilterGlow);
    });
}

} // namespace

CVGDevice::CVGDevice() = default;
CVGDevice::~CVGDevice() = default;

bool CVGDevice::Create(int32_t width, int32_t height)
{
    bitmap_ = Bitmap32::Make(width, height);
    drawsLeft_ = kvx::GetLimits().renderDraws.load();
    return bitmap_ != nullptr;
}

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

void CVGDevice::SetAntialias(bool on)
{
    antialias_ = on;
    if (tools_) tools_->rasterizer.SetAntialias(on);
}

void CVGDevice::DrawShape(const zelShape& shape, const zelCxform& cxform, const zelMatrix& matrix,
                          const zelColor* fillOverride)
{
    if (!bitmap_ || !TakeDraw()) return;
    if (!tools_) {
        tools_ = std::make_unique<ShapeTools>();
        tools_->rasterizer.SetAntialias(antialias_);
    }
    PaintShape(*tools_, *bitmap_, shape, cxform, matrix, fillOverride);
}

bool CVGDevice::TakeDraw()
{
    if (drawsLeft_ == 0) return false;
    --drawsLeft_;
    return true;
}

void CVGDevice::DrawCharacter(zelObj* object, int frame, const zelMatrix& matrix, const zelCxform& cxform)
{
    if (!object || drawsLeft_ == 0) return;
    switch (object->Type()) {
    case GObjShape:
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
        if (auto* morph = dynamic_cast<zelMorphShape*>(object)) DrawShape(morph->StartShape(), cxform, matrix);
        break;
    case GObjText:
        if (auto* text = dynamic_cast<zelText*>(object)) DrawText(*text, cxform, matrix);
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
    const zelMovieClip* timeline = nullptr;
    if (auto* sprite = dynamic_cast<zelSprite*>(&owner)) timeline = &sprite->Timeline();
    if (auto* button = dynamic_cast<zelButton*>(&owner)) timeline = &button->States();
    if (!timeline || timelineDepth_ >= kvx::GetLimits().spriteNesting.load() || !TakeDraw()) return;
    std::vector<zelCharacter*> list;
    timeline->GetDisplayList(list, frame);
    ++timelineDepth_;
    DrawDisplayList(list, frame, matrix, cxform);
    --timelineDepth_;
}

void CVGDevice::DrawDisplayList(const std::vector<zelCharacter*>& list, int frame, const zelMatrix& matrix,
                                const zelCxform& cxform)
{
    std::vector<Placed> placed;
    placed.reserve(list.size());
    for (const zelCharacter* entry : list) {
        if (!entry || !entry->owner) continue;
        zelObj* object = entry->owner->GetPlacedObject();
        if (!object) continue;
        placed.push_back({entry, object, entry->owner->depth, entry->owner->clipDepth, ReachedFrame(*entry, *object, frame, elapsed_)});
    }
    // Mask layers sit above the layers they mask: depths give the player's order.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.depth < b.depth; });
    DrawPlacedRange(placed.data(), placed.data() + placed.size(), matrix, cxform);
}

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

void CVGDevice::DrawMasked(const Placed& mask, const Placed* first, const Placed* last, const zelMatrix& matrix,
                           const zelCxform& cxform)
{
    if (first == last) return;
    if (!PushLayer()) {
        DrawPlacedRange(first, last, matrix, cxform);
        return;
    }
    // A mask shows its shapes' area: their colours and transparency do not count.
    zelCxform opaque;
    opaque.alphaMul = 0;
    opaque.alphaAdd = 255;
    DrawPlacedObject(mask, matrix, opaque);
    std::unique_ptr<Bitmap32> area = PopLayer();
    if (!PushLayer()) {
        DrawPlacedRange(first, last, matrix, cxform);
        return;
    }
    DrawPlacedRange(first, last, matrix, cxform);
    std::unique_ptr<Bitmap32> content = PopLayer();
    if (bitmap_ && area && content) CompositeLayer(*bitmap_, *content, area.get());
}

void CVGDevice::DrawPlaced(const Placed& placed, const zelMatrix& matrix, const zelCxform& cxform)
{
    if (!HasDrawnFilter(*placed.entry) || !PushLayer()) {
        DrawPlacedObject(placed, matrix, cxform);
        return;
    }
    DrawPlacedObject(placed, matrix, cxform);
    std::unique_ptr<Bitmap32> layer = PopLayer();
    if (!layer || !bitmap_) return;
    for (const auto& filter : placed.entry->filters)
        if (filter) ApplyLayerFilter(*layer, *filter, filterScale_);
    CompositeLayer(*bitmap_, *layer, nullptr);
}

void CVGDevice::DrawPlacedObject(const Placed& placed, const zelMatrix& matrix, const zelCxform& cxform)
{
    const zelMatrix full = placed.entry->matrix.Concat(matrix);
    const zelCxform colours = placed.entry->cxform.Concat(cxform);
    if (placed.object->Type() == GObjMorphShape) {
        if (auto* morph = dynamic_cast<zelMorphShape*>(placed.object)) {
            zelShape blended;
            BlendMorphShape(*morph, uint16_t(placed.entry->ratio), blended);
            DrawShape(blended, colours, full);
        }
        return;
    }
    DrawCharacter(placed.object, placed.frame, full, colours);
}

bool CVGDevice::PushLayer()
{
    if (!bitmap_ || int(below_.size()) >= kMaxLayers) return false;
    std::unique_ptr<Bitmap32> layer = Bitmap32::Make(bitmap_->width, bitmap_->height);
    if (!layer) return false;
    below_.push_back(std::move(bitmap_));
    bitmap_ = std::move(layer);
    return true;
}

std::unique_ptr<Bitmap32> CVGDevice::PopLayer()
{
    std::unique_ptr<Bitmap32> layer = std::move(bitmap_);
    bitmap_ = std::move(below_.back());
    below_.pop_back();
    return layer;
}

void CVGDevice::DrawText(zelText& text, const zelCxform& cxform, const zelMatrix& matrix)
{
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
    if (display.glyphs.empty()) return;
    const auto drawGlyphs = [&] {
        for (const zelTextGlyphRecord& glyph : display.glyphs) DrawGlyph(glyph, cxform, matrix);
    };
    if (!display.overflows || !PushLayer()) {
        drawGlyphs();
        return;
    }
    // A player shows only what lies inside the text's box.
    zelShape box;
    MakeTextBoxShape(text, box);
    DrawShape(box, zelCxform(), matrix);
    std::unique_ptr<Bitmap32> area = PopLayer();
    if (!PushLayer()) {
        drawGlyphs();
        return;
    }
    drawGlyphs();
    std::unique_ptr<Bitmap32> content = PopLayer();
    if (bitmap_ && area && content) CompositeLayer(*bitmap_, *content, area.get());
}

void CVGDevice::DrawGlyph(const zelTextGlyphRecord& glyph, const zelCxform& cxform, const zelMatrix& matrix)
{
    if (!glyph.font) return;
    const zelShape* outline = glyph.font->GetGlyphShape(glyph.code, false);
    if (!outline || outline->records.empty()) return;
    const float scale = float(glyph.height / 1020.0);
    const zelMatrix local(scale, scale, 0, 0, glyph.x, glyph.y);
    DrawShape(*outline, cxform, local.Concat(matrix), &glyph.color);
}
