#include "swf/write/shape_tags.h"

#include "swf/records/bit_stream.h"
#include "swf/write/movie_writer.h"

namespace kvx {

ShapeTagBase::ShapeTagBase(FMovieWriter& writer, const FRect& bounds, uint16_t code, uint8_t version) : code_(code)
{
    head_.version = version;
    head_.id = writer.NextCharacterId();
    head_.bounds = bounds.Value();
}

size_t ShapeTagBase::AddFillStyle(std::unique_ptr<FAFillStyle> style)
{
    return shape_ ? 0 : fills_->AddFillStyle(std::move(style));
}

size_t ShapeTagBase::AddLineStyle(std::unique_ptr<FALineStyle> style)
{
    return shape_ ? 0 : lines_->AddLineStyle(std::move(style));
}

void ShapeTagBase::FinishStyles()
{
    if (shape_) return;
    shape_ = std::make_unique<FShapeWithStyles>(std::move(fills_), std::move(lines_));
    fillBits_ = shape_->FillBits();
    lineBits_ = shape_->LineBits();
}

void ShapeTagBase::AddShapeRec(std::unique_ptr<FShapeRec> record)
{
    if (!record) return;
    FinishStyles();
    record->SetFillBits(fillBits_);
    record->SetLineBits(lineBits_);
    if (record->NewFillBits() != FShapeRec::kNoNewStyles) fillBits_ = record->NewFillBits();
    if (record->NewLineBits() != FShapeRec::kNoNewStyles) lineBits_ = record->NewLineBits();
    shape_->AddShapeRec(std::move(record));
}

void ShapeTagBase::Write(FBitStream& out)
{
    FinishStyles();
    FBitStream body;
    WriteDefineShapeHead(body, head_);
    shape_->Write(body);
    WriteTag(out, code_, body);
}

void FDTDefineShape4::SetEdgeBounds(const FRect& edgeBounds)
{
    Head().edgeBounds = edgeBounds.Value();
    hasEdgeBounds_ = true;
}

void FDTDefineShape4::SetStrokeFlags(bool usesNonScalingStrokes, bool usesScalingStrokes)
{
    Head().usesNonScalingStrokes = usesNonScalingStrokes;
    Head().usesScalingStrokes = usesScalingStrokes;
}

void FDTDefineShape4::Write(FBitStream& out)
{
    if (!hasEdgeBounds_) {
        out.SetError("DefineShape4 " + std::to_string(GetId()) + " has no edge bounds");
        return;
    }
    FDTDefineShape3::Write(out);
}

} // namespace kvx
