#include "swf/write/shape_records.h"

#include "swf/records/bit_stream.h"

#include <algorithm>

namespace kvx {

namespace {

uint32_t StyleCountBits(size_t count)
{
    return static_cast<uint32_t>(CountBits(static_cast<uint32_t>(count), 0));
}

// The size fields of new styles hold 4 bits.
uint8_t NewStyleBits(size_t count)
{
    return static_cast<uint8_t>(std::min(StyleCountBits(count), 15u));
}

} // namespace

FShapeRecChange::FShapeRecChange(bool newStyles, bool line, bool fill1, bool fill0, bool moveTo, int32_t moveX,
                                 int32_t moveY, uint32_t fill0Index, uint32_t fill1Index, uint32_t lineIndex,
                                 std::unique_ptr<FFillStyleArray> newFills,
                                 std::unique_ptr<FLineStyleArray> newLines)
    : FShapeRec(kStyleChange), newStyles_(newStyles),
      newFills_(newFills ? std::move(newFills) : std::make_unique<FFillStyleArray>()),
      newLines_(newLines ? std::move(newLines) : std::make_unique<FLineStyleArray>())
{
    if (moveTo) change_.moveTo = kvx::TwipsPoint{moveX, moveY};
    if (fill0) change_.fillStyle0 = fill0Index;
    if (fill1) change_.fillStyle1 = fill1Index;
    if (line) change_.lineStyle = lineIndex;
    change_.newFillBits = NewStyleBits(newFills_->Count());
    change_.newLineBits = NewStyleBits(newLines_->Count());
}

uint32_t FShapeRecChange::NewFillBits() const
{
    return newStyles_ ? StyleCountBits(newFills_->Count()) : kNoNewStyles;
}

uint32_t FShapeRecChange::NewLineBits() const
{
    return newStyles_ ? StyleCountBits(newLines_->Count()) : kNoNewStyles;
}

void FShapeRecChange::Write(FBitStream& out) const
{
    kvx::WriteStyleChangeHead(out, change_, newStyles_, fillBits_, lineBits_);
    if (!newStyles_) return;
    newFills_->Write(out);
    newLines_->Write(out);
    kvx::WriteIndexBits(out, change_.newFillBits, change_.newLineBits);
}

FShapeRecEdgeStraight::FShapeRecEdgeStraight(int32_t dx, int32_t dy) : FShapeRec(kEdge), edge_{dx, dy} {}

void FShapeRecEdgeStraight::Write(FBitStream& out) const
{
    kvx::WriteStraightEdge(out, edge_);
}

FShapeRecEdgeCurved::FShapeRecEdgeCurved(int32_t controlDx, int32_t controlDy, int32_t anchorDx,
                                         int32_t anchorDy)
    : FShapeRec(kEdge), edge_{controlDx, controlDy, anchorDx, anchorDy}
{
}

void FShapeRecEdgeCurved::Write(FBitStream& out) const
{
    kvx::WriteCurvedEdge(out, edge_);
}

void FShapeRecEnd::Write(FBitStream& out) const
{
    kvx::WriteEndShape(out);
}

void FShape::AddShapeRec(std::unique_ptr<FShapeRec> record)
{
    if (record) records_.push_back(std::move(record));
}

void FShape::Write(FBitStream& out)
{
    kvx::WriteIndexBits(out, fillBits_, lineBits_);
    for (const auto& record : records_) {
        record->SetFillBits(fillBits_);
        record->SetLineBits(lineBits_);
        record->Write(out);
    }
}

FShapeWithStyles::FShapeWithStyles(std::unique_ptr<FFillStyleArray> fills, std::unique_ptr<FLineStyleArray> lines)
    : fills_(fills ? std::move(fills) : std::make_unique<FFillStyleArray>()),
      lines_(lines ? std::move(lines) : std::make_unique<FLineStyleArray>()),
      fillBits_(StyleCountBits(fills_->Count())), lineBits_(StyleCountBits(lines_->Count()))
{
}

void FShapeWithStyles::AddShapeRec(std::unique_ptr<FShapeRec> record)
{
    if (record) records_.push_back(std::move(record));
}

void FShapeWithStyles::Write(FBitStream& out) const
{
    fills_->Write(out);
    lines_->Write(out);
    kvx::WriteIndexBits(out, std::min(fillBits_, 15u), std::min(lineBits_, 15u));
    for (const auto& record : records_) record->Write(out);
    out.FlushBits();
}

} // namespace kvx
