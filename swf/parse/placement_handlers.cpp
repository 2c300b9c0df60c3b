// PlaceObject, PlaceObject2 and PlaceObject3: the placement record of the
// frame, and the display list of the timeline being walked.
#include "swf/parse/tag_walker.h"

#include "swf/records/filter_list.h"

#include <algorithm>
#include <limits>

namespace {

constexpr uint32_t kKeyPressEvent = 0x20000;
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
    place.placedId = GetWord();
    place.depth = GetWord();
    if (!movie_.detail_) return;
    GetMatrix(place.matrix);
    if (!currentSprite_) MakeStageRelative(place.matrix, movie_.stageRect_);
    if (GetReadPosition() < header_.recordEnd) GetCxform(place.colorTransform, false);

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

    place.flags = version == 3 ? GetWord() : GetByte();
    const auto has = [&place](uint16_t flag) { return (place.flags & flag) != 0; };
    place.depth = GetWord();
    if (version == 3 && has(kPlaceHasClassName)) place.className = SwfStringToUtf8(GetString());
    if (has(kPlaceHasCharacter)) place.placedId = GetWord();
    if (has(kPlaceHasMatrix)) {
        GetMatrix(place.matrix);
        if (place.matrix.IsSingular()) place.flags &= ~kPlaceHasMatrix;
        if (!currentSprite_) MakeStageRelative(place.matrix, movie_.stageRect_);
    }
    if (has(kPlaceHasColorTransform)) GetCxform(place.colorTransform, true);
    if (has(kPlaceHasRatio)) place.ratio = GetWord();
    if (has(kPlaceHasName)) {
        place.instanceName = SwfStringToUtf8(GetString());
        movie_.lastInstanceName_ = place.instanceName;
    }
    if (has(kPlaceHasClipDepth)) place.clipDepth = GetWord();
    CSWFTag* placed = place.placedId != 0 ? FindCharacter(place.placedId) : nullptr;

    std::vector<std::unique_ptr<CSWFFilter>> filters;
    uint8_t blendMode = 0;
    if (version == 3) {
        if (has(kPlaceHasFilterList)) filters = std::move(ReadFilterList(Bytes()).filters);
        if (has(kPlaceHasBlendMode)) blendMode = GetByte();
        // These fields stand between the blend mode and the clip actions;
        // only the caching flag is kept, but all must be stepped over.
        if (has(kPlaceHasCacheAsBitmap)) GetByte();
        if (has(kPlaceHasVisible)) GetByte();
        if (has(kPlaceHasBackgroundColor)) GetDWord();
    }
    uint32_t clipOffset = 0, clipLength = 0;
    if (has(kPlaceHasClipActions)) {
        const uint64_t position = GetReadPosition();
        clipOffset = uint32_t(std::min<uint64_t>(position, header_.recordEnd));
        clipLength = header_.recordEnd - clipOffset;
        ReadClipActions(place, placed, frameNumber);
    }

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
        value.clipActionsOffset = clipOffset;
        value.clipActionsLength = clipLength;
    }
    if (version == 3 && has(kPlaceHasFilterList)) {
        // The filters read go in front of those the value has.
        for (auto& kept : value.filters) filters.push_back(std::move(kept));
        value.filters = std::move(filters);
    }
    if (version == 3 && has(kPlaceHasBlendMode) && value.blendMode != blendMode) {
        value.blendMode = blendMode;
        entry.isNew = true;
    }
    if (version == 3 && has(kPlaceHasCacheAsBitmap) && value.bitmapCaching != 1) {
        value.bitmapCaching = 1;
        entry.isNew = true;
    }
}

// Each event record becomes a clip-event segment of the timeline; an event
// whose actions run past the record ends the list.
void kvx::TagWalker::ReadClipActions(CSWFPlaceObjTag& placement, const CSWFTag* placed, uint32_t frameNumber)
{
    const uint64_t end = header_.recordEnd;
    const uint64_t bodyStart = end - header_.bodyLength;
    const bool wideEvents = movie_.version_ >= 6;
    const auto readEvents = [&] { return wideEvents ? GetDWord() : uint32_t(GetWord()); };
    CSWFSpriteTag& timeline = currentSprite_ ? *currentSprite_ : *movie_.root_;
    const int32_t placedId = placed ? placed->characterId : kUnknownPlacedId;
    GetWord();     // reserved
    readEvents();  // every event used
    while (GetReadPosition() < end) {
        const uint32_t events = readEvents();
        if (events == 0) return;
        uint32_t length = GetDWord();
        const uint64_t position = GetReadPosition();
        if (position > end || length > end - position) {
            SetReadPosition(end);
            return;
        }
        // The key code leads the actions; an empty record has neither.
        uint8_t keyCode = 0;
        if ((events & kKeyPressEvent) && length > 0) {
            keyCode = GetByte();
            --length;
        }
        AddScriptBlock(ASK_CLIP_EVENT, events, length, &placement, timeline,
                         uint32_t(GetReadPosition() - bodyStart), keyCode, placedId, uint16_t(frameNumber));
        Skip(length);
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
