// Bodies of PlaceObject records and their parts for hand-made test movies.
#pragma once

#include "swf/records/placement_records.h"
#include "swf/records/swf_values.h"
#include "swf/write/basic_records.h"
#include "swf/records/bit_stream.h"

#include "support/swf_fixture_builder.h"

#include <optional>
#include <string>

namespace kvx {

namespace test {

inline ByteVector MatrixBytes(const SWFMatrix& m)
{
    const bool hasScale = m.scaleX != 0x10000 || m.scaleY != 0x10000;
    const bool hasRotate = m.rotateSkew0 != 0 || m.rotateSkew1 != 0;
    FBitStream out;
    FMatrix(hasScale, m.scaleX, m.scaleY, hasRotate, m.rotateSkew0, m.rotateSkew1, m.translateX, m.translateY)
        .Write(out);
    out.FlushBits();
    return out.TakeBytes();
}

inline SWFMatrix Translation(int32_t x, int32_t y)
{
    SWFMatrix m;
    m.translateX = x;
    m.translateY = y;
    return m;
}

// Every field a PlaceObject2 or PlaceObject3 may carry; the flags decide
// which are written.
struct Placement {
    uint16_t flags = 0;
    uint16_t depth = 1;
    uint16_t id = 0;
    SWFMatrix matrix;
    SWFCxform cxform;
    uint16_t ratio = 0;
    std::string name;
    uint16_t clipDepth = 0;
    std::string className;
    ByteVector filterList;  // the FILTERLIST as stored, count first
    uint8_t blendMode = 0;
    ByteVector clipActions;  // the CLIPACTIONS as stored
};

// A new character at the depth, with no other field.
inline Placement NewCharacter(uint16_t depth, uint16_t id)
{
    Placement p;
    p.flags = kPlaceHasCharacter;
    p.depth = depth;
    p.id = id;
    return p;
}

// The body in the PlaceObject2 (version 2) or PlaceObject3 (version 3) layout.
inline ByteVector PlaceBody(const Placement& p, int version)
{
    Bytes body;
    if (version == 3)
        body.U16(p.flags);
    else
        body.U8(uint8_t(p.flags));
    body.U16(p.depth);
    const auto has = [&p](uint16_t flag) { return (p.flags & flag) != 0; };
    if (version == 3 && has(kPlaceHasClassName)) body.Str(p.className);
    if (has(kPlaceHasCharacter)) body.U16(p.id);
    if (has(kPlaceHasMatrix)) body.Raw(MatrixBytes(p.matrix));
    if (has(kPlaceHasColorTransform)) {
        FBitStream out;
        const SWFCxform& c = p.cxform;
        FCXFormWAlpha(true, true, c.redMul, c.greenMul, c.blueMul, c.alphaMul, c.redAdd, c.greenAdd, c.blueAdd,
                      c.alphaAdd)
            .Write(out);
        body.Raw(out.TakeBytes());
    }
    if (has(kPlaceHasRatio)) body.U16(p.ratio);
    if (has(kPlaceHasName)) body.Str(p.name);
    if (has(kPlaceHasClipDepth)) body.U16(p.clipDepth);
    if (version == 3 && has(kPlaceHasFilterList)) body.Raw(p.filterList);
    if (version == 3 && has(kPlaceHasBlendMode)) body.U8(p.blendMode);
    if (version == 3 && has(kPlaceHasCacheAsBitmap)) body.U8(1);
    if (version == 3 && has(kPlaceHasVisible)) body.U8(1);
    if (version == 3 && has(kPlaceHasBackgroundColor)) body.U32(0xFF336699);
    if (has(kPlaceHasClipActions)) body.Raw(p.clipActions);
    return body;
}

// A character with an id and no drawing: the placements' stand-in for shapes.
inline ByteVector BinaryDataBody(uint16_t id)
{
    return Bytes().U16(id).U32(0);
}

} // namespace test

} // namespace kvx
