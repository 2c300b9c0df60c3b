/*
 * Turns bit-packed shape records into variants and back. ReadShape and ReadShapeWithStyle share
 * one loop, which reads a type bit, then an edge through ReadEdge or a style change, until five
 * clear flags or the end of the span. The writers mirror it through WriteShapeRecord, which
 * dispatches on the variant. Both sides carry the current fill and line index sizes from record to
 * record: a style change with new styles is coded in the old sizes and sets those for the records
 * after it. If the two sides disagree on the sizes, the bits that follow are misread.
 */
#include "swf/records/shape_records.h"

#include <algorithm>

namespace kvx {

namespace {

using namespace StyleChangeFlag;

constexpr int kWidestMove = 31;  // its size field holds 5 bits
constexpr int kEdgeSizeBias = 2;  // edges store their size as 4 bits of (size - 2)
constexpr int kWidestEdge = 17;

// The DefineShape layout of styles that appear inside a plain SHAPE.
constexpr int kPlainShapeVersion = 1;

} // namespace

ShapeRecord ReadEdge(BitReader& bits)
{
    const bool straight = bits.Flag();
    // The 4 bits hold 0 to 15, so deltas are 2 to 17 bits wide; a stored 3 means 5 bits.
    const unsigned size = bits.U(4) + kEdgeSizeBias;
    if (!straight) {
        CurvedEdgeRecord curve;
        curve.controlDx = bits.S(size);
        curve.controlDy = bits.S(size);
        curve.anchorDx = bits.S(size);
        curve.anchorDy = bits.S(size);
        return curve;
    }
    if (bits.Flag()) {  // a general line
        StraightEdgeRecord line;
        line.dx = bits.S(size);
        line.dy = bits.S(size);
        return line;
    }
    const bool vertical = bits.Flag();
    // An axis-aligned line stores one delta and the other is zero: with the vertical bit set, 40
    // gives {0, 40}, else {40, 0}.
    const int32_t delta = bits.S(size);
    return vertical ? StraightEdgeRecord{0, delta} : StraightEdgeRecord{delta, 0};
}

namespace {

// The index sizes and the records after them. The bit reader is dropped
// while new style arrays are read, as they start on a whole byte.
Shape ReadShapeBits(RecordReader& in, int shapeVersion)
{
    Shape shape;
    // Held in an optional because a BitReader cannot be assigned: it is destroyed and built again
    // around byte-aligned data.
    std::optional<BitReader> bits(std::in_place, in);
    // The locals follow the sizes in force; shape keeps the first ones, from which
    // WriteShapeRecords starts.
    uint32_t fillBits = shape.fillBits = uint8_t(bits->U(4));
    uint32_t lineBits = shape.lineBits = uint8_t(bits->U(4));
    for (;;) {
        // Ends a shape that has no end record. The test comes before a record, so an edge that
        // starts inside the span and runs past its end is still kept.
        if (in.Overran() || bits->AtEnd()) return shape;
        if (bits->Flag()) {
            shape.records.push_back(ReadEdge(*bits));
            continue;
        }
        // The fields follow from the lowest flag up: move, fill 0, fill 1, line, new styles. Flags
        // of 0x03, for example, bring a move and then one fill index.
        const uint32_t flags = bits->U(5);
        if (flags == 0) return shape;  // the end record
        StyleChangeRecord change;
        if (flags & kMoveTo) {
            const unsigned size = bits->U(5);
            TwipsPoint& to = change.moveTo.emplace();
            to.x = bits->S(size);
            to.y = bits->S(size);
        }
        // These indices precede any new arrays, so they are read in the old sizes even when this
        // same record changes them.
        if (flags & kFillStyle0) change.fillStyle0 = bits->U(fillBits);
        if (flags & kFillStyle1) change.fillStyle1 = bits->U(fillBits);
        if (flags & kLineStyle) change.lineStyle = bits->U(lineBits);
        if (flags & kNewStyles) {
            bits.reset();
            change.newStyles = ReadShapeStyles(in, shapeVersion);
            // Starts at the first byte after the arrays, where the new index sizes stand.
            bits.emplace(in);
            fillBits = change.newFillBits = uint8_t(bits->U(4));
            lineBits = change.newLineBits = uint8_t(bits->U(4));
        }
        shape.records.push_back(std::move(change));
    }
}

// Each record in the index sizes in force where it stands.
void WriteShapeRecords(FBitStream& out, const Shape& shape, int shapeVersion)
{
    uint32_t fillBits = shape.fillBits;
    uint32_t lineBits = shape.lineBits;
    for (const ShapeRecord& record : shape.records) {
        WriteShapeRecord(out, record, fillBits, lineBits, shapeVersion);
        // The sizes switch only after the record is out, since its own indices use the old ones.
        const auto* change = std::get_if<StyleChangeRecord>(&record);
        if (change && change->newStyles) {
            fillBits = change->newFillBits;
            lineBits = change->newLineBits;
        }
    }
    WriteEndShape(out);
}

// Keeps size minus 2 within its 4-bit field: 1 becomes 2 and is stored as 0, 20 becomes 17 and is
// stored as 15.
int EdgeBits(int bits)
{
    return std::clamp(bits, kEdgeSizeBias, kWidestEdge);
}

} // namespace

Shape ReadShape(RecordReader& in)
{
    return ReadShapeBits(in, kPlainShapeVersion);
}

ShapeWithStyle ReadShapeWithStyle(RecordReader& in, int shapeVersion)
{
    ShapeWithStyle shape;
    shape.styles = ReadShapeStyles(in, shapeVersion);
    shape.shape = ReadShapeBits(in, shapeVersion);
    return shape;
}

void WriteIndexBits(FBitStream& out, uint32_t fillBits, uint32_t lineBits)
{
    out.WriteBits(fillBits, 4);
    out.WriteBits(lineBits, 4);
}

// With newStyles set, the caller must go on with the style arrays and then WriteIndexBits, as
// WriteShapeRecord does.
void WriteStyleChangeHead(FBitStream& out, const StyleChangeRecord& change, bool newStyles, uint32_t fillBits,
                          uint32_t lineBits)
{
    out.WriteBits(0, 1);
    // Highest flag first, as the reader's U(5) takes them: a move alone gives 00001. At least one
    // must be set, or the record reads back as the end record.
    for (const bool flag : {newStyles, change.lineStyle.has_value(), change.fillStyle1.has_value(),
                            change.fillStyle0.has_value(), change.moveTo.has_value()})
        out.WriteBits(flag, 1);
    if (change.moveTo) {
        const auto [x, y] = *change.moveTo;
        // x and y share one width, so the wider one decides it; the cap keeps the size within its
        // field.
        const int bits = std::min(SignedBitSize(x, y), kWidestMove);
        out.WriteBits(static_cast<uint32_t>(bits), 5);
        out.WriteBits(static_cast<uint32_t>(x), bits);
        out.WriteBits(static_cast<uint32_t>(y), bits);
    }
    if (change.fillStyle0) out.WriteBits(*change.fillStyle0, static_cast<int>(fillBits));
    if (change.fillStyle1) out.WriteBits(*change.fillStyle1, static_cast<int>(fillBits));
    if (change.lineStyle) out.WriteBits(*change.lineStyle, static_cast<int>(lineBits));
}

void WriteStraightEdge(FBitStream& out, const StraightEdgeRecord& edge)
{
    const int bits = EdgeBits(SignedBitSize(edge.dx, edge.dy));
    const bool general = edge.dx != 0 && edge.dy != 0;
    // A line with both deltas 0 counts as vertical and is written with a delta of 0, so it reads
    // back as {0, 0}.
    const bool vertical = edge.dx == 0;
    out.WriteBits(1, 1);
    out.WriteBits(1, 1);
    out.WriteBits(static_cast<uint32_t>(bits - kEdgeSizeBias), 4);
    out.WriteBits(general, 1);
    if (general) {
        out.WriteBits(static_cast<uint32_t>(edge.dx), bits);
        out.WriteBits(static_cast<uint32_t>(edge.dy), bits);
        return;
    }
    out.WriteBits(vertical, 1);
    out.WriteBits(static_cast<uint32_t>(vertical ? edge.dy : edge.dx), bits);
}

void WriteCurvedEdge(FBitStream& out, const CurvedEdgeRecord& edge)
{
    // The four deltas share one width, so the widest decides it.
    const int bits = EdgeBits(SignedBitSize(edge.controlDx, edge.controlDy, edge.anchorDx, edge.anchorDy));
    out.WriteBits(1, 1);
    out.WriteBits(0, 1);
    out.WriteBits(static_cast<uint32_t>(bits - kEdgeSizeBias), 4);
    for (const int32_t v : {edge.controlDx, edge.controlDy, edge.anchorDx, edge.anchorDy})
        out.WriteBits(static_cast<uint32_t>(v), bits);
}

void WriteEndShape(FBitStream& out)
{
    // The type bit and five clear flags, the pattern at which ReadShapeBits stops.
    out.WriteBits(0, 6);
    out.FlushBits();
}

void WriteShapeRecord(FBitStream& out, const ShapeRecord& record, uint32_t fillBits, uint32_t lineBits,
                      int shapeVersion)
{
    if (const auto* line = std::get_if<StraightEdgeRecord>(&record)) return WriteStraightEdge(out, *line);
    if (const auto* curve = std::get_if<CurvedEdgeRecord>(&record)) return WriteCurvedEdge(out, *curve);
    const auto& change = std::get<StyleChangeRecord>(record);
    WriteStyleChangeHead(out, change, change.newStyles.has_value(), fillBits, lineBits);
    if (!change.newStyles) return;
    // The arrays begin by flushing the head's last partial byte, which matches the reader dropping
    // its BitReader at this point.
    WriteShapeStyles(out, *change.newStyles, shapeVersion);
    WriteIndexBits(out, change.newFillBits, change.newLineBits);
}

void WriteShape(FBitStream& out, const Shape& shape)
{
    // No padding goes out first, yet ReadShape starts on a whole byte, so the stream must stand on
    // one here.
    WriteIndexBits(out, shape.fillBits, shape.lineBits);
    WriteShapeRecords(out, shape, kPlainShapeVersion);
}

void WriteShapeWithStyle(FBitStream& out, const ShapeWithStyle& shape, int shapeVersion)
{
    WriteShapeStyles(out, shape.styles, shapeVersion);
    WriteIndexBits(out, shape.shape.fillBits, shape.shape.lineBits);
    WriteShapeRecords(out, shape.shape, shapeVersion);
}

} // namespace kvx
