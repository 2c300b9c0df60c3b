/*
 * Turns morph shape bodies into typed records and back, with a start and an end value for each
 * style. One reader passes through bounds, offset, fill styles, line styles and start edges in
 * that order, and its position afterwards decides whether end edges are read. The writers follow
 * the same field order, but collect all that lies between the offset and the end edges in a
 * separate stream, since its size has to be written first. The version goes down to the line
 * styles, whose layout depends on it.
 */
#include "swf/records/morph_shape.h"

#include "swf/records/basic_values.h"
#include "swf/records/bit_stream.h"

#include <algorithm>

namespace kvx {

namespace {

// The fewest bytes a morph style takes: a solid fill's type and two RGBA
// colours, a line's two widths and two colours. Arrays reserve no more than
// the bytes left could hold.
constexpr uint64_t kSmallestMorphFillStyle = 9;
constexpr uint64_t kSmallestMorphLineStyle = 12;

// DefineMorphShape2's flag byte, after six reserved bits.
constexpr uint8_t kMorphNonScalingStrokes = 0x02;
constexpr uint8_t kMorphScalingStrokes = 0x01;

// The head byte packs three values: 0x52 gives spread mode 1, interpolation mode 1 and two
// records. The count has four bits, so reserving it directly costs at most 15 entries.
MorphGradient ReadMorphGradient(RecordReader& in, uint8_t fillType)
{
    MorphGradient gradient;
    const uint8_t head = in.U8();
    gradient.spreadMode = head >> 6;
    gradient.interpolationMode = head >> 4 & 3;
    const unsigned count = head & 0x0F;
    gradient.records.reserve(count);
    // The end is tested before each record, so a short body gives fewer records than the count
    // states.
    for (unsigned i = 0; i < count && !NoBytesLeft(in); ++i) {
        MorphGradRecord& record = gradient.records.emplace_back();
        record.startRatio = in.U8();
        record.startColor = in.Color(true);
        record.endRatio = in.U8();
        record.endColor = in.Color(true);
    }
    // The two focal points follow the records for this fill type alone. Reading them for another
    // type would take four bytes of the next style.
    if (fillType == FillType::kFocalGradient) {
        gradient.startFocalPoint = in.S16();
        gradient.endFocalPoint = in.S16();
    }
    return gradient;
}

void WriteMorphGradient(FBitStream& out, const MorphGradient& gradient, uint8_t fillType)
{
    // The callback writes ten bytes for each record: a ratio and an RGBA colour for the start,
    // then the same for the end.
    WriteGradient(out, gradient.spreadMode, gradient.interpolationMode, gradient.records, std::nullopt,
                  [](FBitStream& o, const MorphGradRecord& record) {
                      o.WriteByte(record.startRatio);
                      WriteColor(o, record.startColor, true);
                      o.WriteByte(record.endRatio);
                      WriteColor(o, record.endColor, true);
                  });
    if (fillType != FillType::kFocalGradient) return;
    // The cast keeps the bit pattern, so -1 is stored as 0xFFFF and comes back as -1 through S16.
    out.WriteWord(static_cast<uint16_t>(gradient.startFocalPoint));
    out.WriteWord(static_cast<uint16_t>(gradient.endFocalPoint));
}

} // namespace

MorphFillStyle ReadMorphFillStyle(RecordReader& in)
{
    MorphFillStyle style;
    style.type = in.U8();
    if (IsGradientFill(style.type)) {
        style.startMatrix = in.Matrix();
        style.endMatrix = in.Matrix();
        style.gradient = ReadMorphGradient(in, style.type);
    } else if (IsSolidFill(style.type)) {
        style.startColor = in.Color(true);
        style.endColor = in.Color(true);
    } else {
        // A type that is neither gradient nor solid lands here, so an unknown type byte is also
        // read as a bitmap id and two matrices.
        style.bitmapId = in.U16();
        style.startMatrix = in.Matrix();
        style.endMatrix = in.Matrix();
    }
    return style;
}

MorphLineStyle ReadMorphLineStyle(RecordReader& in, int version)
{
    MorphLineStyle style;
    style.startWidth = in.U16();
    style.endWidth = in.U16();
    // The version test has to come first: ReadStrokeStyle consumes bytes that a version 1 line
    // style does not have. Its result tells whether a fill stands in place of the two colours.
    if (version == 2 && ReadStrokeStyle(in, style.stroke)) {
        style.fill = ReadMorphFillStyle(in);
    } else {
        style.startColor = in.Color(true);
        style.endColor = in.Color(true);
    }
    return style;
}

DefineMorphShapeRecord ReadDefineMorphShape(RecordReader& in, int version)
{
    const uint16_t id = in.U16();
    // The id has to be consumed before the shared body reader starts; that reader leaves the id at
    // 0, so it is set here afterwards.
    DefineMorphShapeRecord shape = ReadMorphShapeAfterId(in, version);
    shape.id = id;
    return shape;
}

// Unlike a shape's, a morph shape's line styles are counted even when its
// fill styles ran out of bytes.
DefineMorphShapeRecord ReadMorphShapeAfterId(RecordReader& in, int version)
{
    DefineMorphShapeRecord shape;
    shape.version = uint8_t(version);
    shape.startBounds = in.Rect();
    shape.endBounds = in.Rect();
    if (version == 2) {
        shape.startEdgeBounds = in.Rect();
        shape.endEdgeBounds = in.Rect();
        const uint8_t flags = in.U8();
        shape.usesNonScalingStrokes = flags & kMorphNonScalingStrokes;
        shape.usesScalingStrokes = flags & kMorphScalingStrokes;
    }
    const uint32_t offset = in.U32();
    // The offset counts from the byte behind its own field, so the position is taken after the
    // field is read. If the field ends at 30 and holds 100, the end edges belong at 130.
    const uint64_t endEdgesAt = in.Position() + offset;
    const uint32_t fillCount = ReadStyleCount(in);
    // The reserve is capped by the bytes left, so a false count cannot ask for a huge allocation:
    // a count of 1000 with 90 bytes left reserves 90 / 9 + 1 = 11 entries. It sets no limit on the
    // array, which push_back can still grow.
    shape.fillStyles.reserve(std::min<uint64_t>(fillCount, in.Left() / kSmallestMorphFillStyle + 1));
    for (uint32_t i = 0; i < fillCount && !NoBytesLeft(in); ++i) shape.fillStyles.push_back(ReadMorphFillStyle(in));
    const uint32_t lineCount = ReadStyleCount(in);
    shape.lineStyles.reserve(std::min<uint64_t>(lineCount, in.Left() / kSmallestMorphLineStyle + 1));
    for (uint32_t i = 0; i < lineCount && !NoBytesLeft(in); ++i)
        shape.lineStyles.push_back(ReadMorphLineStyle(in, version));
    shape.startEdges = ReadShape(in);
    // There is no seek to the offset. If the start edges end at 128 and the offset points to 130,
    // the end edges stay unset.
    if (in.Position() == endEdgesAt) shape.endEdges = ReadShape(in);
    return shape;
}

// The type alone selects what is stored, by the same tests as in ReadMorphFillStyle. Values set
// for another kind of fill are not written.
void WriteMorphFillStyle(FBitStream& out, const MorphFillStyle& style)
{
    out.WriteByte(style.type);
    if (IsGradientFill(style.type)) {
        WriteMatrix(out, style.startMatrix);
        WriteMatrix(out, style.endMatrix);
        WriteMorphGradient(out, style.gradient, style.type);
    } else if (IsSolidFill(style.type)) {
        WriteColor(out, style.startColor, true);
        WriteColor(out, style.endColor, true);
    } else {
        out.WriteWord(style.bitmapId);
        WriteMatrix(out, style.startMatrix);
        WriteMatrix(out, style.endMatrix);
    }
}

void WriteMorphLineStyle(FBitStream& out, const MorphLineStyle& style, int version)
{
    out.WriteWord(style.startWidth);
    out.WriteWord(style.endWidth);
    // The stroke style must announce the fill before the fill is written, because the reader
    // chooses between fill and colours from it. In version 1 a fill held by the style is ignored
    // and the colours are written.
    if (version == 2) WriteStrokeStyle(out, style.stroke, style.fill.has_value());
    if (version == 2 && style.fill) {
        WriteMorphFillStyle(out, *style.fill);
        return;
    }
    WriteColor(out, style.startColor, true);
    WriteColor(out, style.endColor, true);
}

void WriteDefineMorphShape(FBitStream& out, const DefineMorphShapeRecord& shape)
{
    out.WriteWord(shape.id);
    WriteRect(out, shape.startBounds);
    WriteRect(out, shape.endBounds);
    if (shape.version == 2) {
        WriteRect(out, shape.startEdgeBounds);
        WriteRect(out, shape.endEdgeBounds);
        // Six zero bits and two flags fill exactly one byte, which keeps the offset behind them on
        // a byte boundary. The flag order matches the masks 0x02 and 0x01 used on reading.
        out.WriteBits(0, 6);
        out.WriteBits(shape.usesNonScalingStrokes, 1);
        out.WriteBits(shape.usesScalingStrokes, 1);
    }
    FBitStream beforeEndEdges;
    WriteStyleArray(beforeEndEdges, shape.fillStyles, WriteMorphFillStyle);
    // The lambda carries the version along, as the array writer hands its callback just the stream
    // and the style.
    WriteStyleArray(beforeEndEdges, shape.lineStyles,
                    [&](FBitStream& o, const MorphLineStyle& style) { WriteMorphLineStyle(o, style, shape.version); });
    WriteShape(beforeEndEdges, shape.startEdges);
    // The buffered size is the offset itself, as the reader counts from right behind this field.
    // Anything added between here and the end edges has to go into the buffer, or the offset no
    // longer fits.
    out.WriteDWord(static_cast<uint32_t>(beforeEndEdges.GetSize()));
    out.AppendStream(beforeEndEdges);
    WriteShape(out, shape.endEdges.value_or(Shape{}));
}

} // namespace kvx
