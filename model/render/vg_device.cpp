#include "model/render/vg_device.h"

#include "model/image/image.h"
#include "model/render/character_render.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "model/timeline/button.h"
#include "model/timeline/character.h"
#include "model/timeline/character_key.h"
#include "model/timeline/sprite.h"
#include "util/limits.h"

#include <algorithm>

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

void CVGDevice::DrawShape(const zelShape& shape, const zelCxform& cxform, const zelMatrix& matrix,
                          const zelColor* fillOverride)
{
    if (!bitmap_ || !TakeDraw()) return;
    if (!tools_) tools_ = std::make_unique<ShapeTools>();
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
        if (auto* shape = dynamic_cast<zelShape*>(object)) DrawShape(*shape, cxform, matrix);
        break;
    case GObjImage:
        if (auto* image = dynamic_cast<zelImage*>(object)) {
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
    DrawDisplayList(list, matrix, cxform);
    --timelineDepth_;
}

void CVGDevice::DrawDisplayList(const std::vector<zelCharacter*>& list, const zelMatrix& matrix,
                                const zelCxform& cxform)
{
    for (const zelCharacter* entry : list) {
        if (!entry || !entry->owner) continue;
        zelObj* object = entry->owner->GetPlacedObject();
        if (!object) continue;
        DrawCharacter(object, 0, entry->matrix.Concat(matrix), entry->cxform.Concat(cxform));
    }
}

void CVGDevice::DrawText(zelText& text, const zelCxform& cxform, const zelMatrix& matrix)
{
    if (text.kind == zelText::kDynamic && text.dynaInfo.HasBorder()) {
        zelShape border;
        MakeTextBorderShape(text, border);
        DrawShape(border, cxform, matrix);
    }
    for (const auto& record : text.glyphRecords) {
        if (!record->font) continue;
        const zelShape* glyph = record->font->GetGlyphShape(record->code, false);
        if (!glyph || glyph->records.empty()) continue;
        const float scale = float(record->height / 1020.0);
        const zelMatrix local(scale, scale, 0, 0, record->x, record->y);
        DrawShape(*glyph, cxform, local.Concat(matrix), &record->color);
    }
}
