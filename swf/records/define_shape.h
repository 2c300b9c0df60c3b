// DefineShape, DefineShape2, DefineShape3 and DefineShape4 bodies.
#pragma once

#include "swf/records/shape_records.h"
#include "swf/records/swf_values.h"

#include <cstdint>

namespace kvx {

class FBitStream;

struct DefineShapeRecord {
    // 1 to 4 for DefineShape to DefineShape4; it decides the styles' layout.
    uint8_t version = 1;
    uint16_t id = 0;
    TwipsRect bounds{};
    // DefineShape4 only.
    TwipsRect edgeBounds{};
    bool usesFillWindingRule = false;
    bool usesNonScalingStrokes = false;
    bool usesScalingStrokes = false;
    ShapeWithStyle shape{};
    friend bool operator==(const DefineShapeRecord&, const DefineShapeRecord&) = default;
};

// 1 to 4 for the codes of DefineShape to DefineShape4; 0 for any other code.
int DefineShapeVersion(uint16_t code);

DefineShapeRecord ReadDefineShape(RecordReader& in, int version);
// The body up to the SHAPEWITHSTYLE.
void WriteDefineShapeHead(FBitStream& out, const DefineShapeRecord& shape);
void WriteDefineShape(FBitStream& out, const DefineShapeRecord& shape);

} // namespace kvx
