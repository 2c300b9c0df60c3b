/*
 * Maps shape tag codes to a version from 1 to 4 and reads or writes the shape body for that
 * version. The version steers both directions: it decides whether the second rectangle and the
 * flag byte are present, and it is handed on to the code for styles and edges. The reader stores
 * it in the record, so writing needs no tag code.
 */
#include "swf/records/define_shape.h"

#include "swf/records/basic_values.h"
#include "swf/records/bit_stream.h"
#include "swf/records/tag_code.h"

namespace kvx {

namespace {

// DefineShape4's flag byte, after five reserved bits.
constexpr uint8_t kFillWindingRule = 0x04;
constexpr uint8_t kNonScalingStrokes = 0x02;
constexpr uint8_t kScalingStrokes = 0x01;

} // namespace

int DefineShapeVersion(uint16_t code)
{
    switch (code) {
    case TagCode::DefineShape: return 1;
    case TagCode::DefineShape2: return 2;
    case TagCode::DefineShape3: return 3;
    case TagCode::DefineShape4: return 4;
    // Callers can use 0 as the test for a code that is not a shape.
    default: return 0;
    }
}

DefineShapeRecord ReadDefineShape(RecordReader& in, int version)
{
    DefineShapeRecord shape;
    shape.version = uint8_t(version);
    shape.id = in.U16();
    shape.bounds = in.Rect();
    if (version == 4) {
        shape.edgeBounds = in.Rect();
        const uint8_t flags = in.U8();
        shape.usesFillWindingRule = flags & kFillWindingRule;
        shape.usesNonScalingStrokes = flags & kNonScalingStrokes;
        shape.usesScalingStrokes = flags & kScalingStrokes;
    }
    shape.shape = ReadShapeWithStyle(in, version);
    return shape;
}

void WriteDefineShapeHead(FBitStream& out, const DefineShapeRecord& shape)
{
    out.WriteWord(shape.id);
    WriteRect(out, shape.bounds);
    if (shape.version != 4) return;
    WriteRect(out, shape.edgeBounds);
    // Five zero bits and three flags fill one byte in the order of the masks above: winding rule
    // and scaling strokes together give 0x05.
    out.WriteBits(0, 5);
    out.WriteBits(shape.usesFillWindingRule, 1);
    out.WriteBits(shape.usesNonScalingStrokes, 1);
    out.WriteBits(shape.usesScalingStrokes, 1);
}

void WriteDefineShape(FBitStream& out, const DefineShapeRecord& shape)
{
    WriteDefineShapeHead(out, shape);
    WriteShapeWithStyle(out, shape.shape, shape.version);
}

} // namespace kvx
