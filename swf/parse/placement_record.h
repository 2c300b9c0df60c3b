// A PlaceObject, PlaceObject2 or PlaceObject3 record as its frame keeps it.
#pragma once

#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"

#include <cstdint>
#include <string>

// The flag bytes of PlaceObject2 and PlaceObject3 as one little-endian word.
enum PlaceFlag : uint16_t {
    kPlaceMove = 0x0001,
    kPlaceHasCharacter = 0x0002,
    kPlaceHasMatrix = 0x0004,
    kPlaceHasColorTransform = 0x0008,
    kPlaceHasRatio = 0x0010,
    kPlaceHasName = 0x0020,
    kPlaceHasClipDepth = 0x0040,
    kPlaceHasClipActions = 0x0080,
    kPlaceHasFilterList = 0x0100,
    kPlaceHasBlendMode = 0x0200,
    kPlaceHasCacheAsBitmap = 0x0400,
    kPlaceHasClassName = 0x0800,
    kPlaceHasImage = 0x1000,
    kPlaceHasVisible = 0x2000,
    kPlaceHasBackgroundColor = 0x4000,
};

class CSWFPlaceObjTag : public CSWFTag {
public:
    // The record itself defines no character: its own id is 0.
    CSWFPlaceObjTag(uint16_t code, uint32_t recordOffset, uint32_t recordLength)
        : CSWFTag(0, code, 0, recordOffset, recordLength) {}

    // A degenerate matrix is ignored: its HasMatrix flag is cleared here.
    uint16_t flags = 0;
    uint16_t depth = 0;
    uint16_t placedId = 0;  // the character placed
    SWFMatrix matrix;
    SWFCxform colorTransform;
    uint16_t ratio = 0;
    std::string instanceName;  // UTF-8
    uint16_t clipDepth = 0;
    std::string className;  // UTF-8
};
