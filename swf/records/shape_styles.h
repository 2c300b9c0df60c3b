// Fill and line styles of shapes and their arrays: FILLSTYLE with GRADIENT
// and FOCALGRADIENT, LINESTYLE and LINESTYLE2. The shape version (1 to 4 for
// DefineShape to DefineShape4) decides their layout: colours carry alpha
// from 3, line styles are LINESTYLE2 in 4.
#pragma once

#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"
#include "swf/records/swf_values.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace kvx {

// FILLSTYLE types. Any other byte is sorted as the readers sort it: the
// gradient bit first, then a solid fill when none of 0x43 is set, else a
// bitmap fill.
namespace FillType {
inline constexpr uint8_t kSolid = 0x00;
inline constexpr uint8_t kLinearGradient = 0x10;
inline constexpr uint8_t kRadialGradient = 0x12;
inline constexpr uint8_t kFocalGradient = 0x13;
inline constexpr uint8_t kRepeatingBitmap = 0x40;
inline constexpr uint8_t kClippedBitmap = 0x41;
inline constexpr uint8_t kNonSmoothedRepeatingBitmap = 0x42;
inline constexpr uint8_t kNonSmoothedClippedBitmap = 0x43;
} // namespace FillType

inline bool IsGradientFill(uint8_t type)
{
    return (type & 0x10) != 0;
}
inline bool IsSolidFill(uint8_t type)
{
    return !IsGradientFill(type) && (type & 0x43) == 0;
}
inline bool IsBitmapFill(uint8_t type)
{
    return !IsGradientFill(type) && !IsSolidFill(type);
}

struct GradRecord {
    uint8_t ratio = 0;
    uint32_t color = 0xFF000000;  // 0xAARRGGBB
    friend bool operator==(const GradRecord&, const GradRecord&) = default;
};

// GRADIENT, or FOCALGRADIENT for the fill type kFocalGradient. The modes
// are meant for DefineShape4 but are kept from the count byte in every version.
struct Gradient {
    uint8_t spreadMode = 0;         // 2 bits
    uint8_t interpolationMode = 0;  // 2 bits
    std::vector<GradRecord> records{};  // at most 15
    int16_t focalPoint = 0;           // 8.8, FOCALGRADIENT only
    friend bool operator==(const Gradient&, const Gradient&) = default;
};

// The fields a fill's type does not use stay as they are.
struct FillStyle {
    uint8_t type = FillType::kSolid;
    uint32_t color = 0xFF000000;  // solid fills
    SWFMatrix matrix{};             // gradient and bitmap fills
    Gradient gradient{};
    uint16_t bitmapId = 0;
    friend bool operator==(const FillStyle&, const FillStyle&) = default;
};

// The stroke of a LINESTYLE2 (and MORPHLINESTYLE2), from its two flag bytes.
struct StrokeStyle {
    uint8_t startCap = 0;  // 0 round, 1 none, 2 square
    uint8_t join = 0;      // 0 round, 1 bevel, 2 miter
    uint8_t endCap = 0;
    bool noHScale = false;
    bool noVScale = false;
    bool pixelHinting = false;
    bool noClose = false;
    // 8.8; present exactly when the join's miter bit is set in the bytes.
    std::optional<uint16_t> miterLimit{};
    friend bool operator==(const StrokeStyle&, const StrokeStyle&) = default;
};

// LINESTYLE, or LINESTYLE2 in DefineShape4, where a fill may replace the colour.
struct LineStyle {
    uint16_t width = 0;  // twips
    uint32_t color = 0xFF000000;
    StrokeStyle stroke{};             // LINESTYLE2 only
    std::optional<FillStyle> fill{};  // LINESTYLE2 only
    friend bool operator==(const LineStyle&, const LineStyle&) = default;
};

// A FILLSTYLEARRAY and a LINESTYLEARRAY.
struct ShapeStyles {
    std::vector<FillStyle> fillStyles{};
    std::vector<LineStyle> lineStyles{};
    friend bool operator==(const ShapeStyles&, const ShapeStyles&) = default;
};

// A count byte, or the 16-bit count after a 0xFF byte (in every version).
uint32_t ReadStyleCount(RecordReader& in);
// No bytes of the span are left: arrays stop at the first element that
// would start there.
inline bool NoBytesLeft(const RecordReader& in)
{
    return in.AtEnd() || in.Overran();
}

// The type byte and what it asks for.
FillStyle ReadFillStyle(RecordReader& in, int shapeVersion);
LineStyle ReadLineStyle(RecordReader& in, int shapeVersion);
// The two flag bytes of a LINESTYLE2 and the miter limit they announce;
// true when a fill style stands in place of the colour.
bool ReadStrokeStyle(RecordReader& in, StrokeStyle& stroke);
// Both arrays. A fill array that runs out of bytes ends the whole read:
// its line styles are not read.
ShapeStyles ReadShapeStyles(RecordReader& in, int shapeVersion);

// Writers. Colours are written with alpha when asked (shape version 3 and
// up). The writer's objects (FFillStyle...) hold their styles and gradient
// records as objects of their own, each with the colour and matrix form it
// was made with: so the array and gradient writers take the writer of one
// element, and the head writers stop where such a part begins.

// How a fill's or a text's MATRIX is written. Without a form: with the terms
// its values need. The writer's objects may set the flags themselves, or ask
// for the single zero byte of an empty matrix.
struct MatrixForm {
    bool empty = false;
    bool hasScale = false;
    bool hasRotate = false;
};

// A MATRIX in the form given; without one, with the terms its values need.
void WriteMatrix(FBitStream& out, const SWFMatrix& matrix, const std::optional<MatrixForm>& form);

void WriteStyleCount(FBitStream& out, size_t count);
// FILLSTYLEARRAY or LINESTYLEARRAY: byte-aligned, the count, each style.
template <typename Styles, typename WriteStyle>
void WriteStyleArray(FBitStream& out, const Styles& styles, WriteStyle writeStyle);

void WriteGradRecord(FBitStream& out, const GradRecord& record, bool withAlpha);
// GRADIENT (with the focal point when given) over any records.
template <typename Records, typename WriteRecord>
void WriteGradient(FBitStream& out, uint8_t spreadMode, uint8_t interpolationMode, const Records& records,
                   std::optional<int16_t> focalPoint, WriteRecord writeRecord);

// FILLSTYLE up to its GRADIENT: all of a solid or bitmap fill.
void WriteFillStyleHead(FBitStream& out, const FillStyle& style, bool withAlpha,
                        const std::optional<MatrixForm>& form = std::nullopt);
void WriteFillStyle(FBitStream& out, const FillStyle& style, bool withAlpha,
                    const std::optional<MatrixForm>& form = std::nullopt);

// LINESTYLE: width and colour.
void WritePlainLineStyle(FBitStream& out, const LineStyle& style, bool withAlpha);
// LINESTYLE2 up to its fill or colour.
void WriteLineStyle2Head(FBitStream& out, const LineStyle& style, bool hasFill);
void WriteLineStyle2(FBitStream& out, const LineStyle& style, bool withAlpha);
// The two flag bytes and the miter limit.
void WriteStrokeStyle(FBitStream& out, const StrokeStyle& stroke, bool hasFill);
// A line style as the shape version lays it out.
void WriteLineStyle(FBitStream& out, const LineStyle& style, int shapeVersion);
void WriteShapeStyles(FBitStream& out, const ShapeStyles& styles, int shapeVersion);

template <typename Styles, typename WriteStyle>
void WriteStyleArray(FBitStream& out, const Styles& styles, WriteStyle writeStyle)
{
    out.FlushBits();
    WriteStyleCount(out, std::size(styles));
    for (const auto& style : styles) writeStyle(out, style);
}

template <typename Records, typename WriteRecord>
void WriteGradient(FBitStream& out, uint8_t spreadMode, uint8_t interpolationMode, const Records& records,
                        std::optional<int16_t> focalPoint, WriteRecord writeRecord)
{
    out.WriteBits(spreadMode, 2);
    out.WriteBits(interpolationMode, 2);
    out.WriteBits(static_cast<uint32_t>(std::size(records)), 4);
    for (const auto& record : records) writeRecord(out, record);
    if (focalPoint) out.WriteWord(static_cast<uint16_t>(*focalPoint));
}

} // namespace kvx
