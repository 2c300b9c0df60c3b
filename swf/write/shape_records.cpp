#include "swf/write/shape_records.h"

#include "swf/records/bit_stream.h"

#include <algorithm>

using kvx::SignedBitSize;

namespace {

// Edge records store their size as 4 bits of (size - 2).
int EdgeBits(int bits)
{
    return std::clamp(bits, 2, 17);
}

uint32_t StyleCountBits(size_t count)
{
    return static_cast<uint32_t>(CountBits(static_cast<uint32_t>(count), 0));
}

} // namespace

FShapeRecChange::FShapeRecChange(bool newStyles, bool line, bool fill1, bool fill0, bool moveTo, int32_t moveX,
                                 int32_t moveY, uint32_t fill0Index, uint32_t fill1Index, uint32_t lineIndex,
                                 std::unique_ptr<FFillStyleArray> newFills,
                                 std::unique_ptr<FLineStyleArray> newLines)
    : FShapeRec(kStyleChange), newStyles_(newStyles), line_(line), fill1_(fill1), fill0_(fill0), moveTo_(moveTo),
      moveX_(moveX), moveY_(moveY), moveBits_(std::min(SignedBitSize(moveX, moveY), 31)), fill0Index_(fill0Index),
      fill1Index_(fill1Index), lineIndex_(lineIndex),
      newFills_(newFills ? std::move(newFills) : std::make_unique<FFillStyleArray>()),
      newLines_(newLines ? std::move(newLines) : std::make_unique<FLineStyleArray>())
{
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
    out.WriteBits(0, 1);
    for (const bool flag : {newStyles_, line_, fill1_, fill0_, moveTo_}) out.WriteBits(flag, 1);
    if (moveTo_) {
        out.WriteBits(static_cast<uint32_t>(moveBits_), 5);
        out.WriteBits(static_cast<uint32_t>(moveX_), moveBits_);
        out.WriteBits(static_cast<uint32_t>(moveY_), moveBits_);
    }
    if (fill0_) out.WriteBits(fill0Index_, static_cast<int>(fillBits_));
    if (fill1_) out.WriteBits(fill1Index_, static_cast<int>(fillBits_));
    if (line_) out.WriteBits(lineIndex_, static_cast<int>(lineBits_));
    if (newStyles_) {
        newFills_->Write(out);
        newLines_->Write(out);
        out.WriteBits(std::min(StyleCountBits(newFills_->Count()), 15u), 4);
        out.WriteBits(std::min(StyleCountBits(newLines_->Count()), 15u), 4);
    }
}

FShapeRecEdgeStraight::FShapeRecEdgeStraight(int32_t dx, int32_t dy)
    : FShapeRec(kEdge), general_(dx != 0 && dy != 0), vertical_(dx == 0), dx_(dx), dy_(dy),
      bits_(SignedBitSize(dx, dy))
{
}

void FShapeRecEdgeStraight::Write(FBitStream& out) const
{
    const int bits = EdgeBits(bits_);
    out.WriteBits(1, 1);
    out.WriteBits(1, 1);
    out.WriteBits(static_cast<uint32_t>(bits - 2), 4);
    out.WriteBits(general_, 1);
    if (general_) {
        out.WriteBits(static_cast<uint32_t>(dx_), bits);
        out.WriteBits(static_cast<uint32_t>(dy_), bits);
        return;
    }
    out.WriteBits(vertical_, 1);
    out.WriteBits(static_cast<uint32_t>(vertical_ ? dy_ : dx_), bits);
}

FShapeRecEdgeCurved::FShapeRecEdgeCurved(int32_t controlDx, int32_t controlDy, int32_t anchorDx,
                                         int32_t anchorDy)
    : FShapeRec(kEdge), controlDx_(controlDx), controlDy_(controlDy), anchorDx_(anchorDx), anchorDy_(anchorDy),
      bits_(SignedBitSize(controlDx, controlDy, anchorDx, anchorDy))
{
}

void FShapeRecEdgeCurved::Write(FBitStream& out) const
{
    const int bits = EdgeBits(bits_);
    out.WriteBits(1, 1);
    out.WriteBits(0, 1);
    out.WriteBits(static_cast<uint32_t>(bits - 2), 4);
    for (const int32_t v : {controlDx_, controlDy_, anchorDx_, anchorDy_}) out.WriteBits(static_cast<uint32_t>(v), bits);
}

void FShapeRecEnd::Write(FBitStream& out) const
{
    out.WriteBits(0, 6);
    out.FlushBits();
}

void FShape::AddShapeRec(std::unique_ptr<FShapeRec> record)
{
    if (record) records_.push_back(std::move(record));
}

void FShape::Write(FBitStream& out)
{
    out.WriteBits(fillBits_, 4);
    out.WriteBits(lineBits_, 4);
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
    out.WriteBits(std::min(fillBits_, 15u), 4);
    out.WriteBits(std::min(lineBits_, 15u), 4);
    for (const auto& record : records_) record->Write(out);
    out.FlushBits();
}
