// PlaceObject, PlaceObject2 and PlaceObject3: the placement record of the
// frame, and the display list of the timeline being walked.
#include "swf/parse/tag_walker.h"

#include "swf/records/placement_records.h"

#include <algorithm>
#include <limits>

namespace kvx {

namespace {

// Stored as the sprite id of a clip-event block when the placement names no character or its id
// finds none. As an int32_t it is 65535, distinct from the -1 that ActionBlock starts with.
constexpr uint16_t kUnknownPlacedId = 0xFFFF;

// Coordinates of a hostile movie may sit at the edge of the range.
int32_t ShiftTwips(int32_t value, int32_t by)
{
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // Subtracting in 64 bits cannot overflow, and the clamp makes the narrowing exact: -2147483648
    // less 100 stays at -2147483648 instead of wrapping to a large positive value.
    return int32_t(std::clamp<int64_t>(int64_t(value) - by, kMin, kMax));
}

// Placements on the main timeline are kept relative to the stage's
// top-left corner.
void MakeStageRelative(SWFMatrix& matrix, const kvx::TwipsRect& stage)
{
    // Only the translation changes: with a stage whose xmin is 200, an x of 500 becomes 300.
    matrix.translateX = ShiftTwips(matrix.translateX, stage.xmin);
    matrix.translateY = ShiftTwips(matrix.translateY, stage.ymin);
}

} // namespace

void TagWalker::OnPlaceObject()
{
    AddFrameRecord(TagCode::PlaceObject, header_.pendingStart, header_.pendingLength);
    const PlaceObjectRecord read = ReadPlaceObject(Bytes());
    // Without detail the frame still has its record, but the display list is left as it was.
    if (!movie_.detail_) return;
    auto value = std::make_shared<CSWFCharacterVal>(read.depth, read.characterId, 0, 0);
    value->matrix = read.matrix;
    if (!currentSprite_) MakeStageRelative(value->matrix, movie_.stageRect_);
    if (read.colorTransform) value->colorTransform = *read.colorTransform;
    // Replaces whatever stood at this depth, so nothing of an earlier placement carries over.
    displayList_->insert_or_assign(read.depth, CSWFCharacter(std::move(value), true, false));
}

// Handles both later record forms in three stages: the record joins the frame, its references and
// clip actions are noted, then the entry at its depth is made or altered. Fields are written only
// where a flag says the record carries them, so a move can change one property of an entry that is
// already there.
void TagWalker::OnPlaceObjectN(uint32_t frameNumber, int version)
{
    const uint16_t code = version == 3 ? TagCode::PlaceObject3 : TagCode::PlaceObject2;
    const RecordSpan record = AddFrameRecord(code, header_.pendingStart, header_.pendingLength);

    PlaceObject2Record read = ReadPlaceObject2(Bytes(), version, movie_.version_);
    // A degenerate matrix is ignored.
    uint16_t flags = read.flags;
    // Only the local flags lose the bit. read.flags keeps it, because the bounds step further down
    // still needs to know that the record had a matrix.
    if ((flags & kPlaceHasMatrix) && read.matrix.IsSingular()) flags &= ~kPlaceHasMatrix;
    const auto has = [flags](uint16_t flag) { return (flags & flag) != 0; };
    const uint16_t depth = read.depth;
    const uint16_t placedId = read.characterId;
    if (has(kPlaceHasMatrix) && !currentSprite_) MakeStageRelative(read.matrix, movie_.stageRect_);
    std::string instanceName;
    if (has(kPlaceHasName)) {
        instanceName = SwfStringToUtf8(read.name);
        movie_.lastInstanceName_ = instanceName;
    }
    CSWFTag* placed = placedId != 0 ? FindCharacter(placedId) : nullptr;
    std::vector<std::unique_ptr<CSWFFilter>> filters = std::move(read.filters.filters);
    // Done before the early return below, so clip actions become blocks even when the record
    // touches no display entry.
    if (has(kPlaceHasClipActions)) AddClipEventBlocks(record, read.clipActions, placed, frameNumber);

    if (currentSprite_ && placedId != 0) {
        // The reference is noted even when no record was found for the id, which lets
        // LinkReferencedRecords add the child link once the tree is finished.
        currentSprite_->referencedIds.insert(placedId);
        if (placed && !currentSprite_->IdMap().contains(placedId)) currentSprite_->AddChild(placed);
    }
    if (placed) placed->placingTimelines.insert(currentSpriteIndex_);

    if (!has(kPlaceMove) && !has(kPlaceHasCharacter)) return;  // no entry is touched
    const auto found = displayList_->find(depth);
    if (has(kPlaceMove)) {
        if (found == displayList_->end()) {
            // A move at an empty depth starts an entry with character 0, which stays 0 unless the
            // record also names a character.
            displayList_->emplace(depth, CSWFCharacter(std::make_shared<CSWFCharacterVal>(depth, 0, 0, 0)));
        } else if (!found->second.OwnsValue()) {
            // Shared with an earlier frame, which keeps what it showed.
            std::shared_ptr<CSWFCharacterVal> copy = found->second.value->Clone();
            copy->ClearFilters();
            found->second.value = std::move(copy);
        }
    } else {
        displayList_->insert_or_assign(
            depth, CSWFCharacter(std::make_shared<CSWFCharacterVal>(depth, placedId, read.ratio, read.clipDepth),
                                 true, false));
    }
    // Each path above leaves an entry at this depth, so at() finds one. The earlier iterator
    // cannot be used here, as it is still the end iterator when the entry was just inserted.
    CSWFCharacter& entry = displayList_->at(depth);
    if (has(kPlaceMove)) {
        entry.moved = true;
        // A move that also names a character swaps it in place: if character 7 becomes 9 and the
        // record brings no matrix, the old matrix stays.
        if (has(kPlaceHasCharacter)) {
            entry.value->characterId = placedId;
            entry.isNew = true;
        }
    }

    // The bounds take even a degenerate matrix, as the record gave it.
    if (currentSprite_) WidenSpriteBounds(entry, (read.flags & kPlaceHasMatrix) ? read.matrix : SWFMatrix{});

    CSWFCharacterVal& value = *entry.value;
    // A fresh placement already passed its ratio and clip depth to the constructor, so these two
    // writes matter for moves.
    if (has(kPlaceHasRatio)) value.ratio = read.ratio;
    if (has(kPlaceHasClipDepth)) value.clipDepth = read.clipDepth;
    if (has(kPlaceHasName)) value.name = std::move(instanceName);
    if (has(kPlaceHasMatrix)) value.matrix = read.matrix;
    if (has(kPlaceHasColorTransform)) value.colorTransform = read.colorTransform;
    if (has(kPlaceHasClipActions)) {
        // Only the position and size of the actions are kept, so a user of the value needs the
        // movie buffer to read them.
        value.clipActionsOffset = uint32_t(MovieOffsetOf(read.clipActionBytes));
        value.clipActionsLength = uint32_t(read.clipActionBytes.size());
    }
    if (version == 3 && has(kPlaceHasFilterList)) {
        // The filters read go in front of those the value has.
        for (auto& kept : value.filters) filters.push_back(std::move(kept));
        value.filters = std::move(filters);
    }
    // Marked as new only on a real change; repeating the current blend mode, or the caching below,
    // leaves the entry's state alone.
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
void TagWalker::AddClipEventBlocks(const RecordSpan& placement, const ClipActions& actions, const CSWFTag* placed,
                                        uint32_t frameNumber)
{
    CSWFSpriteTag& timeline = currentSprite_ ? *currentSprite_ : *movie_.root_;
    for (const ClipActionRecord& record : actions.records) {
        ActionBlock block =
            BlockOver(record.actions, ASK_CLIP_EVENT, record.events, placement, record.keyCode.value_or(0));
        block.spriteId = placed ? placed->characterId : kUnknownPlacedId;
        // Cut to 16 bits, so the stored frame lies between 0 and 65535 and cannot be confused with
        // the default of -1.
        block.frame = int32_t(uint16_t(frameNumber));
        timeline.AddActionBlock(block);
    }
}

// Needs an open sprite, which the caller checks, and the entry's final character id, so it runs
// after a move has swapped the character. The bounds are joined with the old ones, so a move does
// not take back the area covered before.
void TagWalker::WidenSpriteBounds(const CSWFCharacter& entry, const SWFMatrix& matrix)
{
    const CSWFTag* shown = FindCharacter(entry.value->characterId);
    if (!shown) return;
    // A copy, so the transform does not alter the character's own bounds.
    kvx::TwipsRect rect = shown->bounds;
    matrix.TransformRect(rect);
    currentSprite_->bounds = kvx::Union(currentSprite_->bounds, rect);
}

} // namespace kvx
