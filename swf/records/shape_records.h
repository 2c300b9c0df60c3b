// SHAPERECORDs and the shapes made of them: SHAPE (font glyphs and morph
// edges) and SHAPEWITHSTYLE (DefineShape). Records are bit-packed, one after
// the other; only new style arrays inside a style change start on a byte.
#pragma once

#include "swf/records/shape_styles.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace kvx {

struct TwipsPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const TwipsPoint&, const TwipsPoint&) = default;
};

// The flags of a style-change record, after its type bit.
namespace StyleChangeFlag {
inline constexpr uint32_t kMoveTo = 0x01;
inline constexpr uint32_t kFillStyle0 = 0x02;
inline constexpr uint32_t kFillStyle1 = 0x04;
inline constexpr uint32_t kLineStyle = 0x08;
inline constexpr uint32_t kNewStyles = 0x10;
} // namespace StyleChangeFlag

// Style indices are kept as stored: 1-based into the current arrays, 0 for
// no style.
struct StyleChangeRecord {
    std::optional<TwipsPoint> moveTo{};  // from the shape's origin, not from the pen
    std::optional<uint32_t> fillStyle0{};
    std::optional<uint32_t> fillStyle1{};
    std::optional<uint32_t> lineStyle{};
    // New arrays replace the current ones; the records after this one store
    // their indices in the new sizes.
    std::optional<ShapeStyles> newStyles{};
    uint8_t newFillBits = 0;
    uint8_t newLineBits = 0;
    friend bool operator==(const StyleChangeRecord&, const StyleChangeRecord&) = default;
};

// A horizontal line has dy 0, a vertical one dx 0; both set make a general line.
struct StraightEdgeRecord {
    int32_t dx = 0;
    int32_t dy = 0;
    friend bool operator==(const StraightEdgeRecord&, const StraightEdgeRecord&) = default;
};

struct CurvedEdgeRecord {
    int32_t controlDx = 0;
    int32_t controlDy = 0;
    int32_t anchorDx = 0;
    int32_t anchorDy = 0;
    friend bool operator==(const CurvedEdgeRecord&, const CurvedEdgeRecord&) = default;
};

using ShapeRecord = std::variant<StyleChangeRecord, StraightEdgeRecord, CurvedEdgeRecord>;

// The field widths of edges and moves are not kept: writers use the
// narrowest that holds the values.
struct Shape {
    uint8_t fillBits = 0;  // NumFillBits and NumLineBits: the index sizes
    uint8_t lineBits = 0;  // until a style change brings new styles
    std::vector<ShapeRecord> records{};  // the end record is not kept
    friend bool operator==(const Shape&, const Shape&) = default;
};

struct ShapeWithStyle {
    ShapeStyles styles{};
    Shape shape{};
    friend bool operator==(const ShapeWithStyle&, const ShapeWithStyle&) = default;
};

// An edge record after its type bit: a straight or a curved edge.
ShapeRecord ReadEdge(BitReader& bits);
// The records run up to the end record, or until the span has no bits left.
// New styles inside a SHAPE, which glyphs and morph edges are not meant to
// have, are read as DefineShape's.
Shape ReadShape(RecordReader& in);
ShapeWithStyle ReadShapeWithStyle(RecordReader& in, int shapeVersion);

// NumFillBits and NumLineBits, 4 bits each.
void WriteIndexBits(FBitStream& out, uint32_t fillBits, uint32_t lineBits);
// A style change up to its new style arrays, the indices in the sizes given.
void WriteStyleChangeHead(FBitStream& out, const StyleChangeRecord& change, bool newStyles, uint32_t fillBits,
                          uint32_t lineBits);
// Edges take the narrowest size that holds their deltas, at least 2 and at
// most 17 bits; wider deltas are written as all ones.
void WriteStraightEdge(FBitStream& out, const StraightEdgeRecord& edge);
void WriteCurvedEdge(FBitStream& out, const CurvedEdgeRecord& edge);
// Six zero bits; the shape then ends on a whole byte.
void WriteEndShape(FBitStream& out);
void WriteShapeRecord(FBitStream& out, const ShapeRecord& record, uint32_t fillBits, uint32_t lineBits,
                      int shapeVersion);
// With the end record.
void WriteShape(FBitStream& out, const Shape& shape);
void WriteShapeWithStyle(FBitStream& out, const ShapeWithStyle& shape, int shapeVersion);

} // namespace kvx
