/*
 * Writes a vector shape as a record: a fixed header, the fill and line styles, then an edge list.
 * CFLAShape::Write drives it and reserves room for the edge count, which WriteShapeEdges returns
 * only after walking the shape's records. Style changes write nothing by themselves; their moves
 * and selected styles are held back and go out with the next edge that has a length. Each point is
 * stored relative to the one before in the smallest encoding that fits. The target version decides
 * which extra style fields are present, so it must not change during a write.
 */
#include "fla/fla_shape.h"

#include "exportkit/shape_geometry.h"
#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"
#include "fla/picture_object.h"
#include "model/image/image.h"
#include "model/shape/shape.h"

#include <algorithm>
#include <limits>

namespace kvx {

namespace {

constexpr uint8_t kShapeLead = 3;
constexpr uint8_t kShapeMark = 5;
constexpr int32_t kShapeFixedOne = 0x10000;
constexpr size_t kMostStyles = std::numeric_limits<uint16_t>::max();

enum FillKind : uint16_t {
    FillKindSolid = 0x0000,
    FillKindLinear = 0x0010,
    FillKindRadial = 0x0012,
    FillKindRepeatingBitmap = 0x0040,
    FillKindClippedBitmap = 0x0041,
};

// How a point's two values are stored: 1 byte-sized (8 fractional bits in
// 16), 3 word-sized (1 fractional bit in 16), 2 anything (8 in 32).
enum PointEncoding : uint8_t { PointNone = 0, PointSmall = 1, PointLarge = 2, PointMedium = 3 };

// The limits are the largest values whose scaled form fits a signed 16-bit field: 127 * 256 =
// 32512 and 16383 * 2 = 32766, while 128 * 256 and 16384 * 2 both give 32768. The larger of the
// two coordinates decides for both.
PointEncoding EncodingOf(int64_t x, int64_t y)
{
    const int64_t most = std::max(x < 0 ? -x : x, y < 0 ? -y : y);
    return most <= 127 ? PointSmall : most <= 16383 ? PointMedium : PointLarge;
}

void WritePointValue(FlaStream& stream, PointEncoding encoding, int64_t value)
{
    // Unsigned products keep the low bits, as the fixed-point field does.
    const uint32_t bits = uint32_t(value);
    // A value of -3 is 0xFFFFFFFD as bits; times 256 its low 16 bits are 0xFD00, which is -3 with
    // 8 fractional bits.
    if (encoding == PointSmall) stream.WriteUInt16(uint16_t(bits * 256u));
    else if (encoding == PointMedium) stream.WriteUInt16(uint16_t(bits * 2u));
    else stream.WriteUInt32(bits * 256u);
}

struct EdgePoint {
    int64_t x = 0, y = 0;
    PointEncoding encoding = PointNone;
};

EdgePoint Point(int64_t x, int64_t y) { return {x, y, EncodingOf(x, y)}; }

void WriteEdge(FlaStream& stream, const ShapeStyleSelection* styles, const EdgePoint& start, const EdgePoint& control,
               const EdgePoint& end)
{
    // Two bits per point: start in bits 0-1, control in 2-3, end in 4-5. Bit 6 says that styles
    // follow and bit 7 that they are bytes. A straight edge with small start and end points and
    // byte styles gives 0x01 | 0x10 | 0xC0 = 0xD1.
    uint8_t flags = uint8_t(start.encoding | control.encoding << 2 | end.encoding << 4);
    // One width serves all three indices, so a single index of 256 or more makes them all u16. The
    // unsigned cast sends negative values to the wide form too.
    const bool bytes = styles && uint32_t(styles->line) < 256 && uint32_t(styles->fill0) < 256 &&
                       uint32_t(styles->fill1) < 256;
    if (styles) flags |= bytes ? 0xC0 : 0x40;
    stream.WriteByte(flags);
    if (styles) {
        for (const int32_t index : {styles->line, styles->fill0, styles->fill1}) {
            if (bytes) stream.WriteByte(uint8_t(index));
            else stream.WriteUInt16(uint16_t(index));
        }
    }
    for (const EdgePoint* point : {&start, &control, &end}) {
        if (point->encoding == PointNone) continue;
        WritePointValue(stream, point->encoding, point->x);
        WritePointValue(stream, point->encoding, point->y);
    }
}

void WriteLineStyle(FlaStream& stream, const zelLineStyle& line)
{
    stream.WriteColor(line.color).WriteInt32(line.width).WriteUInt16(0);
    if (FlaTargetVersion() < 8) return;
    stream.WriteByte(line.pixelHinting).WriteByte(line.scaleFlags).WriteByte(line.cap).WriteByte(line.join);
    stream.WriteUInt16(line.miterLimit).WriteColor(line.color);
    // A line without a fill of its own gets kind 0, the same value as FillKindSolid, right after
    // its colour.
    if (line.fill) WriteFillDetails(stream, *line.fill);
    else stream.WriteUInt16(0);
}

} // namespace

void WriteFillDetails(FlaStream& stream, const zelFillStyle& fill)
{
    if (kvx::IsGradientFill(fill.type)) {
        // Any gradient that is not linear is written as radial.
        stream.WriteUInt16(fill.type == FillLinearGradient ? FillKindLinear : FillKindRadial);
        stream.WriteMatrix(fill.gradientMatrix);
        const zelGradient* gradient = fill.gradient.get();
        // The count goes into one byte, so records past 255 are dropped. A missing gradient gives
        // 0, which also keeps the loop below from touching the null pointer.
        const size_t count = gradient ? std::min<size_t>(gradient->records.size(), 255) : 0;
        stream.WriteByte(uint8_t(count));
        if (FlaTargetVersion() >= 8) {
            stream.WriteInt32(gradient ? gradient->focalPoint : 0);
            // Both settings share one field: any non-zero interpolation mode adds 1 to the spread
            // mode.
            stream.WriteInt32(gradient ? gradient->spreadMode + (gradient->interpolationMode != 0 ? 1 : 0) : 0);
        }
        for (size_t i = 0; i < count; ++i)
            stream.WriteByte(gradient->records[i]->ratio).WriteColor(gradient->records[i]->color);
        return;
    }
    if (kvx::IsBitmapFill(fill.type)) {
        stream.WriteUInt16(fill.type == FillRepeatingBitmap ? FillKindRepeatingBitmap : FillKindClippedBitmap);
        stream.WriteMatrix(fill.bitmapMatrix);
        stream.WriteUInt16(fill.bitmap ? fill.bitmap->characterId : 0);
        return;
    }
    // Solid, and any kind the document has no form for: its colour alone.
    stream.WriteUInt16(FillKindSolid);
}

// The pen follows the absolute position, since moves in the source are absolute but are written as
// offsets from where the last edge ended.
uint32_t WriteShapeEdges(FlaStream& stream, const zelShape& shape)
{
    uint32_t count = 0;
    ShapeStyleSelection styles;
    int64_t penX = 0, penY = 0, moveX = 0, moveY = 0;
    bool pending = false;
    // Hands the gathered move to the next edge and clears it. After a style change without a move
    // the start is (0, 0) in the small encoding, not absent; PointNone means no change came before
    // the edge.
    const auto startOf = [&]() {
        EdgePoint start;
        if (pending) start = Point(moveX, moveY);
        moveX = moveY = 0;
        pending = false;
        return start;
    };
    for (const auto& record : shape.records) {
        switch (record->Kind()) {
        case ShapeRecordStyleChange: {
            const auto& change = static_cast<const zelShapeRecordChange&>(*record);
            styles.Apply(change);
            if (change.stateMoveTo) {
                // Moves add up until an edge takes them. With the pen at (100, 50), moves to (300,
                // 50) and then (300, 80) give (200, 0) plus (0, 30), so the edge starts at (200,
                // 30).
                moveX += change.moveX - penX;
                moveY += change.moveY - penY;
                penX = change.moveX, penY = change.moveY;
            }
            pending = true;
            break;
        }
        case ShapeRecordStraightEdge: {
            const auto& edge = static_cast<const zelShapeRecordEdgeStraight&>(*record);
            // An edge without length is skipped before startOf runs, so pending styles and moves
            // wait for the next edge.
            if (edge.dx == 0 && edge.dy == 0) break;
            // Must be read before startOf, which clears pending; the other way round no edge would
            // carry its styles.
            const ShapeStyleSelection* carried = pending ? &styles : nullptr;
            const EdgePoint start = startOf();
            WriteEdge(stream, carried, start, {}, Point(edge.dx, edge.dy));
            penX += edge.dx, penY += edge.dy;
            ++count;
            break;
        }
        case ShapeRecordCurvedEdge: {
            const auto& edge = static_cast<const zelShapeRecordEdgeCurved&>(*record);
            // The anchor is relative to the control point, but the end is stored relative to the
            // edge's start: control (10, 20) and anchor (30, -20) give the end (40, 0). The sum is
            // made in 64 bits so it cannot overflow.
            const int64_t endX = int64_t(edge.controlDx) + edge.anchorDx, endY = int64_t(edge.controlDy) + edge.anchorDy;
            if (endX == 0 && endY == 0) break;
            const ShapeStyleSelection* carried = pending ? &styles : nullptr;
            const EdgePoint start = startOf();
            WriteEdge(stream, carried, start, Point(edge.controlDx, edge.controlDy), Point(endX, endY));
            penX += endX, penY += endY;
            ++count;
            break;
        }
        default: break;
        }
    }
    return count;
}

int32_t CFLAShape::Write(CFlaClassTagTable& table)
{
    FlaStream& stream = table.Stream();
    // Comes before the first byte, so a refused shape adds nothing to the stream and the u16 casts
    // below lose nothing.
    if (shape_.fillStyles.size() > kMostStyles || shape_.lineStyles.size() > kMostStyles) {
        stream.Fail("a shape with " + std::to_string(shape_.fillStyles.size()) + " fill styles and " +
                    std::to_string(shape_.lineStyles.size()) + " line styles has more than a document counts (65,535)");
        return 0;
    }
    stream.WriteByte(kShapeLead);
    WritePictureObjectTail(stream);
    stream.WriteByte(FlaTargetVersion() >= 8 ? 3 : 2);
    // An identity matrix in the order WriteMatrix uses, so the points stand as they are.
    for (const int32_t term : {kShapeFixedOne, 0, 0, kShapeFixedOne, 0, 0}) stream.WriteInt32(term);
    stream.WriteByte(kShapeMark);
    // An offset, not a pointer, because the buffer may move as it grows.
    const size_t edgeCountAt = stream.Size();
    stream.WriteUInt32(0);
    stream.WriteUInt16(uint16_t(shape_.fillStyles.size()));
    for (const auto& fill : shape_.fillStyles) {
        stream.WriteColor(fill->color);
        WriteFillDetails(stream, *fill);
    }
    stream.WriteUInt16(uint16_t(shape_.lineStyles.size()));
    for (const auto& line : shape_.lineStyles) WriteLineStyle(stream, *line);
    // The argument is evaluated before the call, so all edges are appended before the count is
    // patched in.
    stream.PatchUInt32(edgeCountAt, WriteShapeEdges(stream, shape_));
    stream.WriteByte(0).WriteInt32(0);
    return objectIndex;
}

} // namespace kvx
