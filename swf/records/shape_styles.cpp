/*
 * Reads and writes the fill and line style arrays that shape records index into. ReadShapeStyles
 * takes a count and that many styles, fills before lines, and stops early when the bytes run out.
 * A fill's type byte picks its layout through IsGradientFill and IsSolidFill; the shape version
 * picks the colour width and the line form. The writers make the same choices from the same
 * fields, so the flags they write must agree with the parts that follow, or a reader loses its
 * place.
 */
#include "swf/records/shape_styles.h"

#include "swf/records/basic_values.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr uint8_t kExtendedCount = 0xFF;
// The fewest bytes a style takes: a solid fill's type and RGB, a line's
// width and RGB. Arrays reserve no more than the bytes left could hold.
constexpr uint64_t kSmallestFillStyle = 4;
constexpr uint64_t kSmallestLineStyle = 5;

// The first flag byte of a LINESTYLE2.
constexpr uint8_t kHasFill = 0x08;
constexpr uint8_t kMiterJoinBit = 0x20;  // join 2 (miter), also set by the unused join 3

bool WithAlpha(int shapeVersion)
{
    return shapeVersion >= 3;
}

Gradient ReadGradient(RecordReader& in, uint8_t fillType, bool withAlpha)
{
    Gradient gradient;
    // One byte packs both modes and the count: 0x53 gives spread mode 1, interpolation mode 1 and
    // 3 records.
    const uint8_t head = in.U8();
    gradient.spreadMode = head >> 6;
    gradient.interpolationMode = head >> 4 & 3;
    const unsigned count = head & 0x0F;
    gradient.records.reserve(count);
    // A gradient cut short keeps the records read so far, so there may be fewer than the count
    // says.
    for (unsigned i = 0; i < count && !NoBytesLeft(in); ++i) {
        GradRecord& record = gradient.records.emplace_back();
        record.ratio = in.U8();
        record.color = in.Color(withAlpha);
    }
    // The extra word follows only for this exact type; another byte with the gradient bit, such as
    // 0x11, has none. WriteFillStyle makes the same test.
    if (fillType == FillType::kFocalGradient) gradient.focalPoint = in.S16();
    return gradient;
}

} // namespace

uint32_t ReadStyleCount(RecordReader& in)
{
    const uint32_t count = in.U8();
    // 0xFF is the escape, so 254 is the largest count one byte can hold; 255 itself needs the
    // 16-bit form.
    return count == kExtendedCount ? in.U16() : count;
}

FillStyle ReadFillStyle(RecordReader& in, int shapeVersion)
{
    FillStyle style;
    // The type is kept as read, even an unlisted one, so that the writer sorts it into the same
    // layout.
    style.type = in.U8();
    if (IsGradientFill(style.type)) {
        style.matrix = in.Matrix();
        style.gradient = ReadGradient(in, style.type, WithAlpha(shapeVersion));
    } else if (IsSolidFill(style.type)) {
        style.color = in.Color(WithAlpha(shapeVersion));
    } else {
        style.bitmapId = in.U16();
        style.matrix = in.Matrix();
    }
    return style;
}

bool ReadStrokeStyle(RecordReader& in, StrokeStyle& stroke)
{
    // For a first byte of 0x68, the start cap is 1, the join is 2, a miter limit follows and the
    // result is true.
    const uint8_t first = in.U8();
    const uint8_t second = in.U8();
    stroke.startCap = first >> 6;
    stroke.join = first >> 4 & 3;
    stroke.noHScale = first & 0x04;
    stroke.noVScale = first & 0x02;
    stroke.pixelHinting = first & 0x01;
    stroke.noClose = second & 0x04;
    stroke.endCap = second & 0x03;
    if (first & kMiterJoinBit) stroke.miterLimit = in.U16();
    return (first & kHasFill) != 0;
}

LineStyle ReadLineStyle(RecordReader& in, int shapeVersion)
{
    LineStyle style;
    style.width = in.U16();
    // Before version 4 a plain colour follows the width. In version 4 the stroke flags come next
    // and decide between a whole fill style and an RGBA colour.
    if (shapeVersion < 4)
        style.color = in.Color(WithAlpha(shapeVersion));
    else if (ReadStrokeStyle(in, style.stroke))
        style.fill = ReadFillStyle(in, shapeVersion);
    else
        style.color = in.Color(true);
    return style;
}

ShapeStyles ReadShapeStyles(RecordReader& in, int shapeVersion)
{
    ShapeStyles styles;
    const uint32_t fillCount = ReadStyleCount(in);
    // The count comes from the data, so the bytes left bound the reservation: a count of 65535
    // with 40 bytes left reserves 11 entries.
    styles.fillStyles.reserve(std::min<uint64_t>(fillCount, in.Left() / kSmallestFillStyle + 1));
    for (uint32_t i = 0; i < fillCount; ++i) {
        if (NoBytesLeft(in)) return styles;
        styles.fillStyles.push_back(ReadFillStyle(in, shapeVersion));
    }
    // If the fills used up the span exactly, the count reads as 0 and no line styles follow, but
    // the reader is then marked as overrun.
    const uint32_t lineCount = ReadStyleCount(in);
    styles.lineStyles.reserve(std::min<uint64_t>(lineCount, in.Left() / kSmallestLineStyle + 1));
    for (uint32_t i = 0; i < lineCount; ++i) {
        if (NoBytesLeft(in)) return styles;
        styles.lineStyles.push_back(ReadLineStyle(in, shapeVersion));
    }
    return styles;
}

void WriteStyleCount(FBitStream& out, size_t count)
{
    // Must mirror ReadStyleCount: 254 goes out as one byte, 255 as the escape and a word. The word
    // holds counts up to 65535.
    if (count < kExtendedCount) {
        out.WriteByte(static_cast<uint8_t>(count));
    } else {
        out.WriteByte(kExtendedCount);
        out.WriteWord(static_cast<uint16_t>(count));
    }
}

void WriteGradRecord(FBitStream& out, const GradRecord& record, bool withAlpha)
{
    out.WriteByte(record.ratio);
    WriteColor(out, record.color, withAlpha);
}

// An empty form writes its zero byte whatever the matrix holds; otherwise the form's flags, not
// the values, choose the scale and rotate terms.
void WriteMatrix(FBitStream& out, const SWFMatrix& matrix, const std::optional<MatrixForm>& form)
{
    if (!form)
        WriteMatrix(out, matrix);
    else if (form->empty)
        out.WriteByte(0);
    else
        WriteMatrix(out, matrix, form->hasScale, form->hasRotate);
}

void WriteFillStyleHead(FBitStream& out, const FillStyle& style, bool withAlpha, const std::optional<MatrixForm>& form)
{
    out.WriteByte(style.type);
    if (IsGradientFill(style.type)) {
        WriteMatrix(out, style.matrix, form);
    } else if (IsSolidFill(style.type)) {
        WriteColor(out, style.color, withAlpha);
    } else {
        out.WriteWord(style.bitmapId);
        WriteMatrix(out, style.matrix, form);
    }
}

void WriteFillStyle(FBitStream& out, const FillStyle& style, bool withAlpha, const std::optional<MatrixForm>& form)
{
    WriteFillStyleHead(out, style, withAlpha, form);
    // The head has already written the whole of a solid or bitmap fill.
    if (!IsGradientFill(style.type)) return;
    const Gradient& gradient = style.gradient;
    // Passed only for the type whose reader expects it; an extra word after another gradient would
    // shift all that follows.
    const std::optional<int16_t> focalPoint =
        style.type == FillType::kFocalGradient ? std::optional(gradient.focalPoint) : std::nullopt;
    WriteGradient(out, gradient.spreadMode, gradient.interpolationMode, gradient.records, focalPoint,
                  [&](FBitStream& o, const GradRecord& record) { WriteGradRecord(o, record, withAlpha); });
}

void WritePlainLineStyle(FBitStream& out, const LineStyle& style, bool withAlpha)
{
    out.WriteWord(style.width);
    WriteColor(out, style.color, withAlpha);
}

void WriteStrokeStyle(FBitStream& out, const StrokeStyle& stroke, bool hasFill)
{
    // The bits go out in the order ReadStrokeStyle masks them, from the top of the first byte
    // down.
    out.WriteBits(stroke.startCap, 2);
    out.WriteBits(stroke.join, 2);
    out.WriteBits(hasFill, 1);
    out.WriteBits(stroke.noHScale, 1);
    out.WriteBits(stroke.noVScale, 1);
    out.WriteBits(stroke.pixelHinting, 1);
    // Unused bits that fill the second byte: 5 here, 1 and 2 below make 8, so the miter limit
    // starts on a whole byte.
    out.WriteBits(0, 5);
    out.WriteBits(stroke.noClose, 1);
    out.WriteBits(stroke.endCap, 2);
    // The reader looks at the join's miter bit, not at this optional, so the two must agree or the
    // fill or colour after it is misplaced.
    if (stroke.miterLimit) out.WriteWord(*stroke.miterLimit);
}

void WriteLineStyle2Head(FBitStream& out, const LineStyle& style, bool hasFill)
{
    out.WriteWord(style.width);
    WriteStrokeStyle(out, style.stroke, hasFill);
}

void WriteLineStyle2(FBitStream& out, const LineStyle& style, bool withAlpha)
{
    // The flag is taken from the same optional that picks the branch below, which keeps the
    // announced part and the written one in step.
    WriteLineStyle2Head(out, style, style.fill.has_value());
    if (style.fill)
        WriteFillStyle(out, *style.fill, withAlpha);
    else
        WriteColor(out, style.color, withAlpha);
}

void WriteLineStyle(FBitStream& out, const LineStyle& style, int shapeVersion)
{
    if (shapeVersion < 4)
        WritePlainLineStyle(out, style, WithAlpha(shapeVersion));
    else
        WriteLineStyle2(out, style, true);
}

void WriteShapeStyles(FBitStream& out, const ShapeStyles& styles, int shapeVersion)
{
    // No matrix form is passed, so each matrix is written with the terms its values need. Fills go
    // first, in the order ReadShapeStyles reads.
    WriteStyleArray(out, styles.fillStyles, [&](FBitStream& o, const FillStyle& style) {
        WriteFillStyle(o, style, WithAlpha(shapeVersion));
    });
    WriteStyleArray(out, styles.lineStyles,
                    [&](FBitStream& o, const LineStyle& style) { WriteLineStyle(o, style, shapeVersion); });
}

} // namespace kvx
