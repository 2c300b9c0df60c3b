// A PlaceObject, PlaceObject2 or PlaceObject3 record as its frame keeps it.
#pragma once

#include "swf/parse/swf_tag.h"
#include "swf/records/placement_records.h"
#include "swf/records/tag_code.h"

#include <cstdint>
#include <string>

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
