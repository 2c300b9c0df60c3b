// PlaceObject, PlaceObject2 and PlaceObject3: the placement record of the
// frame, and the display list of the timeline being walked.
#include "swf/parse/tag_walker.h"

#include "swf/records/placement_records.h"

#include <algorithm>
#include <limits>

namespace {

constexpr uint16_t kUnknownPlacedId = 0xFFFF;

// Coordinates of a hostile movie may sit at the edge of the range.
int32_t ShiftTwips(int32_t value, int32_t by)
{
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    return int32_t(std::clamp<int64_t>(int64_t(value) - by, kMin, kMax));
}

// Placements on the main timeline are kept relative to the stage's
// top-left corner.
void MakeStageRelative(SWFMatrix& matrix, const kvx::TwipsRect& stage)
{
    matrix.translateX = ShiftTwips(matrix.translateX, stage.xmin);
    matrix.translateY = ShiftTwips(matrix.translateY, stage.ymin);
}

} // namespace

void kvx::TagWalker::OnPlaceObject()
{
    auto record = std::make_unique<CSWFPlaceObjTag>(TagCode::PlaceObject, header_.pendingStart,
                                                    header_.pendingLength);
    CSWFPlaceObjTag& place = *record;
    currentFrame_->AddTag(std::move(record));
    const PlaceObjectRecord read = ReadPlaceObject(Bytes());
    place.placedId = read.characterId;
    place.depth = read.depth;
    if (!movie_.detail_) return;
    place.matrix = read.matrix;
    if (!currentSprite_) MakeStageRelative(place.matrix, movie_.stageRect_);
    if (read.colorTransform) place.colorTransform = *read.colorTransform;

    auto value = std::make_shared<CSWFCharacterVal>(place.depth, place.placedId, 0, 0);
    value->matrix = place.matrix;
    value->colorTransform = place.colorTransform;
    (*displayList_)[place.depth] = std::make_unique<CSWFCharacter>(std::move(value), true, false);
}

void kvx::TagWalker::OnPlaceObjectN(uint32_t frameNumber, int version)
{
    const uint16_t code = version == 3 ? TagCode::PlaceObject3 : TagCode::PlaceObject2;
    auto record = std::make_unique<CSWFPlaceObjTag>(code, header_.pendingStart, header_.pendingLength);
    CSWFPlaceObjTag& place = *record;
    currentFrame_->AddTag(std::move(record));

    PlaceObject2Record read = ReadPlaceObject2(Bytes(), version, movie_.version_);
    place.flags = read.flags;
    const auto has = [&place](uint16_t flag) { return (place.flags & flag) != 0; };
    place.depth = read.depth;
    if (version == 3 && has(kPlaceHasClassName)) place.className = SwfStringToUtf8(read.className);
    place.placedId = read.characterId;
    if (has(kPlaceHasMatrix)) {
        place.matrix = read.matrix;
        if (place.matrix.IsSingular()) place.flags &= ~kPlaceHasMatrix;
        if (!currentSprite_) MakeStageRelative(place.matrix, movie_.stageRect_);
    }
    place.colorTransform = read.colorTransform;
    place.ratio = read.ratio;
    if (has(kPlaceHasName)) {
        place.instanceName = SwfStringToUtf8(read.name);
        movie_.lastInstanceName_ = place.instanceName;
    }
    place.clipDepth = read.clipDepth;
    CSWFTag* placed = place.placedId != 0 ? FindCharacter(place.placedId) : nullptr;
    std::vector<std::unique_ptr<CSWFFilter>> filters = std::move(read.filters.filters);
    if (has(kPlaceHasClipActions)) AddClipEventBlocks(place, read.clipActions, placed, frameNumber);

    if (currentSprite_ && place.placedId != 0) {
        currentSprite_->referencedIds.insert(place.placedId);
        if (placed && !currentSprite_->IdMap().contains(place.placedId)) currentSprite_->AddChild(placed);
    }
    if (placed) placed->placingTimelines.insert(currentSpriteIndex_);

    if (!has(kPlaceMove) && !has(kPlaceHasCharacter)) return;  // no entry is touched
    std::unique_ptr<CSWFCharacter>& slot = (*displayList_)[place.depth];
    if (has(kPlaceMove)) {
        if (!slot) {
            slot = std::make_unique<CSWFCharacter>(std::make_shared<CSWFCharacterVal>(place.depth, 0, 0, 0));
        } else if (!slot->OwnsValue()) {
            // Shared with an earlier frame, which keeps what it showed.
            std::shared_ptr<CSWFCharacterVal> copy = slot->value->Clone();
            copy->ClearFilters();
            slot->value = std::move(copy);
        }
        slot->moved = true;
        if (has(kPlaceHasCharacter)) {
            slot->value->characterId = place.placedId;
            slot->isNew = true;
        }
    } else {
        slot = std::make_unique<CSWFCharacter>(
            std::make_shared<CSWFCharacterVal>(place.depth, place.placedId, place.ratio, place.clipDepth), true, false);
    }
    CSWFCharacter& entry = *slot;

    if (currentSprite_) WidenSpriteBounds(entry, place);

    CSWFCharacterVal& value = *entry.value;
    if (has(kPlaceHasRatio)) value.ratio = place.ratio;
    if (has(kPlaceHasClipDepth)) value.clipDepth = place.clipDepth;
    if (has(kPlaceHasName)) value.name = place.instanceName;
    if (has(kPlaceHasMatrix)) value.matrix = place.matrix;
    if (has(kPlaceHasColorTransform)) value.colorTransform = place.colorTransform;
    if (has(kPlaceHasClipActions)) {
        value.clipActionsOffset = uint32_t(MovieOffsetOf(read.clipActionBytes));
        value.clipActionsLength = uint32_t(read.clipActionBytes.size());
    }
    if (version == 3 && has(kPlaceHasFilterList)) {
        // The filters read go in front of those the value has.
        for (auto& kept : value.filters) filters.push_back(std::move(kept));
        value.filters = std::move(filters);
    }
    if (version == 3 && has(kPlaceHasBlendMode) && value.blendMode != read.blendMode) {
        value.blendMode = read.blendMode;
        entry.isNew = true;
    }
    if (version == 3 && has(kPlaceHasCacheAsBitmap) && value.bitmapCaching != 1) {
        value.bitmapCaching = 1;
        entry.isNew = true;
    }
}

// Each event record becomes a clip-event block of the timeline.
void kvx::TagWalker::AddClipEventBlocks(CSWFPlaceObjTag& placement, const ClipActions& actions, const CSWFTag* placed,
                                        uint32_t frameNumber)
{
    CSWFSpriteTag& timeline = currentSprite_ ? *currentSprite_ : *movie_.root_;
    for (const ClipActionRecord& record : actions.records) {
        ActionBlock block =
            BlockOver(record.actions, ASK_CLIP_EVENT, record.events, &placement, record.keyCode.value_or(0));
        block.spriteId = placed ? placed->characterId : kUnknownPlacedId;
        block.frame = int32_t(uint16_t(frameNumber));
        timeline.AddActionBlock(block);
    }
}

void kvx::TagWalker::WidenSpriteBounds(const CSWFCharacter& entry, const CSWFPlaceObjTag& placement)
{
    const CSWFTag* shown = FindCharacter(entry.value->characterId);
    if (!shown) return;
    kvx::TwipsRect rect = shown->bounds;
    placement.matrix.TransformRect(rect);
    currentSprite_->bounds = kvx::Union(currentSprite_->bounds, rect);
}
