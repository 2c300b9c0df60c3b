// The characters on a timeline's stage: one entry per depth, pointing at
// the values the character shows. Consecutive frames share a value until a
// placement changes it, so every frame keeps what it showed without a copy
// per frame.
#pragma once

#include "swf/records/filters.h"
#include "swf/records/swf_values.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class CSWFBaseParse;
class FCTPlaceObject2;

class CSWFCharacterVal {
public:
    CSWFCharacterVal(uint16_t depth, uint16_t id, uint16_t ratio, uint16_t clipDepth);
    virtual ~CSWFCharacterVal();
    CSWFCharacterVal(const CSWFCharacterVal&) = delete;
    CSWFCharacterVal& operator=(const CSWFCharacterVal&) = delete;

    // Same fields, the same clip-action span and a copy of every filter.
    std::unique_ptr<CSWFCharacterVal> Clone() const;
    void ClearFilters() { filters.clear(); }
    // The placement as a new PlaceObject2 of the SWF writer: matrix, colour
    // transform, name, ratio and clip depth only where they change anything;
    // with withClipActions the clip-action block, which `movie` holds.
    std::unique_ptr<FCTPlaceObject2> ToPlaceObject2(bool withClipActions, const CSWFBaseParse& movie) const;

    bool hasRatio;      // set at construction only
    bool hasClipDepth;  // set at construction only
    uint16_t depth;
    uint16_t characterId;
    uint16_t ratio;  // morph ratio or video frame
    uint16_t clipDepth;
    std::string name;  // instance name, UTF-8
    SWFMatrix matrix;
    SWFCxform colorTransform;
    // The placement's clip-action bytes in the movie buffer: an offset rather
    // than a pointer, so a released buffer leaves nothing dangling.
    uint32_t clipActionsOffset = 0;
    uint32_t clipActionsLength = 0;
    std::vector<std::unique_ptr<CSWFFilter>> filters;
    uint8_t blendMode = 0;
    uint8_t bitmapCaching = 0;
};

// One character of a frame's stage, kept by value in the frame: a shared
// value and two flags, so a frame showing many characters costs a few words
// per character.
class CSWFCharacter {
public:
    explicit CSWFCharacter(std::shared_ptr<CSWFCharacterVal> value, bool isNew = false, bool moved = false)
        : value(std::move(value)), isNew(isNew), moved(moved) {}

    // The placement made or changed the value in this frame; no earlier frame
    // shares it.
    bool OwnsValue() const { return isNew || moved; }

    // Shared by every frame that shows it unchanged.
    std::shared_ptr<CSWFCharacterVal> value;
    // The placement introduced the character or changed its id, blend mode
    // or bitmap caching.
    bool isNew;
    // A move changed the values.
    bool moved;
};

} // namespace kvx
