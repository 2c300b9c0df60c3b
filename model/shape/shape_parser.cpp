/*
 * Reads the bytes of a shape tag, or of a bare record stream, once from front to back and appends
 * what it finds to the caller's shape. Each part starts where the last one ended, so the reads
 * must keep the stored order, with a realignment wherever a part begins on a byte boundary. The
 * index widths and the version are members because style changes in the record loop use them, and
 * replace the widths; both entry points set them afresh. Failures travel up as result codes.
 */
#include "model/shape/shape_parser.h"

#include "model/image/image.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/swf_shape_records.h"
#include "model/value/swf_conversions.h"
#include "swf/records/define_shape.h"
#include "swf/records/shape_records.h"


namespace kvx {

namespace {

// LINESTYLE2 cap and join codes are kept as SWF has them; a code without a
// meaning becomes 0.
uint8_t KeptCode(uint8_t code)
{
    return code == 1 || code == 2 ? code : 0;
}

} // namespace

int zelShapeParser::ParseShape(std::span<const uint8_t> data, zelShape& shape)
{
    if (data.empty()) return ShapeNoTag;
    // Kept as a member so that the record loop and the image lookup reach the shape without it
    // being passed through each style reader.
    shape_ = &shape;
    fillBits_ = lineBits_ = 0;
    in_.Attach(data);
    const std::optional<uint16_t> code = in_.ReadTagHeader(0);
    // This has to hold before the subspan below is taken, since a range outside the span is
    // undefined. Ten bytes of data with a two-byte header and a stated length of 9 give 11 > 10
    // and are turned away.
    if (!code || in_.BodyStart() + in_.BodyLength() > data.size()) return ShapeNoTag;
    shape.tagCode = *code;
    version_ = kvx::DefineShapeVersion(*code);
    if (version_ == 0) return ShapeNotAShape;

    // Nothing is read past the tag's body.
    in_.Attach(data.subspan(in_.BodyStart(), in_.BodyLength()));
    Bytes().U16();  // the character id is the caller's
    shape.bounds = ReadUnorderedRect();
    if (version_ == 4) {
        shape.edgeBounds = ReadUnorderedRect();
        shape.hasEdgeBounds = 1;
        shape.shape4Flags = Bytes().U8();
    }
    // One check covers all the reads above, so bounds that were cut short are already in the shape
    // when this returns.
    if (Overran()) return ShapeDataRanOut;
    if (const int result = ReadFillStyles(shape.fillStyles); result != ShapeParsed) return result;
    if (const int result = ReadLineStyles(shape.lineStyles); result != ShapeParsed) return result;
    // The widths share one byte after the line styles: 0x21 gives 2 bits for a fill index and 1
    // for a line index.
    in_.ResetBits();
    fillBits_ = in_.UBits(4);
    lineBits_ = in_.UBits(4);
    return ReadShapeRecords();
}

int zelShapeParser::ParseShapeRecords(std::span<const uint8_t> data, zelShape& shape)
{
    if (data.empty()) return ShapeNoTag;
    shape_ = &shape;
    // Should the stream bring new styles, version 1 makes ReadColor take colours without alpha and
    // ReadLineStyle stop after width and colour.
    version_ = 1;
    in_.Attach(data);
    fillBits_ = in_.UBits(4);
    lineBits_ = in_.UBits(4);
    return ReadShapeRecords();
}

// Fill and line arrays share this loop, told apart by the member function passed in. The count
// comes from the data and may promise far more styles than follow, so no memory is reserved for it
// and the loop tests for remaining bytes before each style.
template <typename Style>
int zelShapeParser::ReadStyleArray(std::vector<std::unique_ptr<Style>>& styles, int (zelShapeParser::*read)(Style&))
{
    in_.ResetBits();
    const uint32_t count = kvx::ReadStyleCount(Bytes());
    if (Overran()) return ShapeDataRanOut;
    for (uint32_t i = 0; i < count; ++i) {
        if (kvx::NoBytesLeft(Bytes())) return ShapeDataRanOut;
        auto style = std::make_unique<Style>();
        const int result = (this->*read)(*style);
        styles.push_back(std::move(style));
        if (result != ShapeParsed) return result;
    }
    return ShapeParsed;
}

int zelShapeParser::ReadFillStyles(std::vector<std::unique_ptr<zelFillStyle>>& styles)
{
    return ReadStyleArray(styles, &zelShapeParser::ReadFillStyle);
}

int zelShapeParser::ReadFillStyle(zelFillStyle& style)
{
    style.swfType = Bytes().U8();
    int result = ShapeParsed;
    if (kvx::IsGradientFill(style.swfType)) {
        result = ReadGradientFill(style);
    } else if (kvx::IsSolidFill(style.swfType)) {
        style.type = FillSolid;
        style.color = ReadColor();
    } else {
        // Any type that is neither gradient nor solid is read as a bitmap fill, an id and a
        // matrix.
        ReadBitmapFill(style);
    }
    // The solid and bitmap branches report nothing themselves, so the overrun test here speaks for
    // them.
    if (result == ShapeParsed && !Overran()) return ShapeParsed;
    // Cut short: a solid fill of the default colour stands in.
    style.type = FillSolid;
    style.color = zelColor();
    style.gradient.reset();
    style.bitmap = nullptr;
    return ShapeDataRanOut;
}

int zelShapeParser::ReadGradientFill(zelFillStyle& style)
{
    // Any gradient but the linear one becomes radial, the focal one included; its focal point is
    // read after the records.
    style.type = style.swfType == kvx::FillType::kLinearGradient ? FillLinearGradient : FillRadialGradient;
    style.gradientMatrix = ReadMatrix();
    const uint8_t head = Bytes().U8();
    auto gradient = std::make_unique<zelGradient>();
    // One byte packs three values: 0x53 gives spread mode 1, interpolation mode 1 and 3 records.
    gradient->spreadMode = head >> 6;
    gradient->interpolationMode = (head & 0x10) ? 1 : 0;
    const unsigned count = head & 0x0F;
    for (unsigned i = 0; i < count; ++i) {
        // Returning here drops the local gradient and leaves style.gradient unset; ReadFillStyle
        // then makes the fill solid.
        if (kvx::NoBytesLeft(Bytes())) return ShapeDataRanOut;
        // Read into a local first, as C++ does not fix the order in which the arguments below are
        // evaluated and the ratio is stored before the colour.
        const uint8_t ratio = Bytes().U8();
        gradient->records.push_back(std::make_unique<zelGradientRecord>(ratio, ReadColor()));
    }
    if (style.swfType == kvx::FillType::kFocalGradient) gradient->focalPoint = Bytes().S16();
    style.gradient = std::move(gradient);
    return ShapeParsed;
}

void zelShapeParser::ReadBitmapFill(zelFillStyle& style)
{
    style.type = FillTypeFromSwf(style.swfType);
    // Id and matrix are both read before the lookup, so the reader stands at the next style even
    // when no image is found.
    const uint16_t id = Bytes().U16();
    const zelMatrix matrix = ReadMatrix();
    zelImage* image = FindImage(id);
    if (!image) {
        style.type = FillSolid;
        style.color = zelColor();
        return;
    }
    style.bitmap = image;
    // Copied first because the image's scale multiplies it: a fill scale of 20 with an image scale
    // of 2 ends as 40.
    style.bitmapMatrix = matrix;
    // The image may carry a scale of its own (a bitmap stored smaller than shown).
    style.bitmapMatrix.scaleX *= image->matrix.scaleX;
    style.bitmapMatrix.scaleY *= image->matrix.scaleY;
}

int zelShapeParser::ReadLineStyles(std::vector<std::unique_ptr<zelLineStyle>>& styles)
{
    return ReadStyleArray(styles, &zelShapeParser::ReadLineStyle);
}

int zelShapeParser::ReadLineStyle(zelLineStyle& style)
{
    style.width = Bytes().U16();
    style.miterLimit = zelLineStyle::kDefaultMiterLimit;
    style.pixelHinting = style.scaleFlags = 0;
    style.cap = style.join = 0;
    // This path leaves startCap untouched; GetDefineShapeVersion takes a set start cap as the mark
    // of a line read from a LINESTYLE2.
    if (version_ < 4) {
        style.color = ReadColor();
        return Overran() ? ShapeDataRanOut : ShapeParsed;
    }
    kvx::StrokeStyle stroke;
    // A fill cut short does not return at once: the stroke fields read before it are still copied,
    // and the last line reports the failure.
    int result = ShapeParsed;
    if (kvx::ReadStrokeStyle(Bytes(), stroke)) {
        auto fill = std::make_unique<zelFillStyle>();
        result = ReadFillStyle(*fill);
        style.color = fill->color;
        style.fill = std::move(fill);
    } else {
        style.color = ReadColor();
    }
    style.miterLimit = stroke.miterLimit.value_or(zelLineStyle::kDefaultMiterLimit);
    style.cap = KeptCode(stroke.endCap);
    style.startCap = KeptCode(stroke.startCap);
    style.noClose = stroke.noClose;
    style.join = KeptCode(stroke.join);
    style.pixelHinting = stroke.pixelHinting ? 1 : 0;
    // Bit 0 stops vertical scaling and bit 1 horizontal, so a stroke with both gets 3.
    style.scaleFlags = uint8_t((stroke.noVScale ? 1 : 0) | (stroke.noHScale ? 2 : 0));
    return result == ShapeParsed && !Overran() ? ShapeParsed : ShapeDataRanOut;
}

// Records are packed bit to bit, with no realignment between them. A first bit of 1 means an edge;
// otherwise five flag bits follow, and all zero ends the shape. Only that end record gives
// ShapeParsed; data that stops without it counts as run out.
int zelShapeParser::ReadShapeRecords()
{
    for (;;) {
        if (in_.BitsAtEnd() || Overran()) return ShapeDataRanOut;
        kvx::BitReader& bits = in_.Bits();
        if (bits.Flag()) {
            const kvx::ShapeRecord edge = kvx::ReadEdge(bits);
            if (Overran()) return ShapeDataRanOut;
            shape_->records.push_back(EdgeFromSwf(edge));
            continue;
        }
        const uint32_t flags = bits.U(5);
        // Tested before the flags are, or bits read past the end could pass for an end record.
        if (Overran()) return ShapeDataRanOut;
        if (flags == 0) return ShapeParsed;  // the end record
        auto change = std::make_unique<zelShapeRecordChange>();
        if (const int result = ReadStyleChange(flags, *change); result != ShapeParsed) return result;
        shape_->records.push_back(std::move(change));
    }
}

// The fields follow in a fixed order, each present only if its flag is set, so skipping or
// swapping one would misread the rest of the stream.
int zelShapeParser::ReadStyleChange(uint32_t flags, zelShapeRecordChange& change)
{
    kvx::BitReader& bits = in_.Bits();
    if (flags & kvx::StyleChangeFlag::kMoveTo) {
        change.stateMoveTo = 1;
        const unsigned size = bits.U(5);
        change.moveX = bits.S(size);
        change.moveY = bits.S(size);
    }
    if (flags & kvx::StyleChangeFlag::kFillStyle0) {
        change.stateFillStyle0 = 1;
        change.fillStyle0 = int32_t(bits.U(fillBits_));
    }
    if (flags & kvx::StyleChangeFlag::kFillStyle1) {
        change.stateFillStyle1 = 1;
        change.fillStyle1 = int32_t(bits.U(fillBits_));
    }
    if (flags & kvx::StyleChangeFlag::kLineStyle) {
        change.stateLineStyle = 1;
        change.lineStyle = int32_t(bits.U(lineBits_));
    }
    // New styles come last, so this record's own indexes were read with the old widths; those read
    // here hold from the next record on.
    if (flags & kvx::StyleChangeFlag::kNewStyles) {
        change.stateNewStyles = 1;
        if (const int result = ReadFillStyles(change.newFillStyles); result != ShapeParsed) return result;
        if (const int result = ReadLineStyles(change.newLineStyles); result != ShapeParsed) return result;
        in_.ResetBits();
        fillBits_ = in_.UBits(4);
        lineBits_ = in_.UBits(4);
    }
    return Overran() ? ShapeDataRanOut : ShapeParsed;
}

Rect zelShapeParser::ReadUnorderedRect()
{
    in_.ResetBits();
    const unsigned size = in_.UBits(5);
    // The stored order is xmin, xmax, ymin, ymax, while Set takes both minimums first. Separate
    // statements keep the reads in stored order.
    const int32_t xmin = in_.SBits(size);
    const int32_t xmax = in_.SBits(size);
    const int32_t ymin = in_.SBits(size);
    const int32_t ymax = in_.SBits(size);
    in_.ResetBits();
    Rect rect;
    rect.Set(xmin, ymin, xmax, ymax);
    return rect;
}

zelColor zelShapeParser::ReadColor()
{
    // The version decides whether an alpha byte is taken, so a wrong one would shift every read
    // that follows.
    return zelColor::FromArgb(Bytes().Color(version_ >= 3));
}

zelMatrix zelShapeParser::ReadMatrix()
{
    zelMatrix matrix;
    MatrixFromSwf(Bytes().Matrix(), matrix);
    return matrix;
}

zelImage* zelShapeParser::FindImage(uint16_t id) const
{
    // The table is asked for the id as the tag has it; a rename counts for the library only. With
    // 5 renamed to 12, the table is searched for 5 and the library for 12. A null entry in the
    // table also ends the search.
    if (const auto at = images_.find(id); at != images_.end()) return at->second;
    if (shape_) {
        if (const auto renamed = shape_->bitmapIds.find(id); renamed != shape_->bitmapIds.end()) id = renamed->second;
    }
    zelObj* component = zelDataKeeper::Instance().Library().FindComponent(id);
    // The type test guards the cast: a component of another kind under this id counts as no image.
    return component && component->IsType(GObjImage) ? static_cast<zelImage*>(component) : nullptr;
}

} // namespace kvx
