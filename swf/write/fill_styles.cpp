/*
 * Builds the fill styles of shapes and writes them through the records layer. Gradients and style
 * arrays own their parts and call each part's virtual Write through a callback, so the records
 * layer handles counts without knowing the concrete classes. Solid colours remember whether they
 * carry alpha and matrices remember their form, because the plain values do not keep this.
 */
#include "swf/write/fill_styles.h"

#include "swf/records/bit_stream.h"

namespace kvx {

MatrixForm FormOf(const FMatrix& matrix)
{
    return {matrix.IsEmpty(), matrix.HasScale(), matrix.HasRotate()};
}

void FGradRecord::Write(FBitStream& out) const
{
    kvx::WriteGradRecord(out, record_, withAlpha_);
}

FGradient::FGradient(uint8_t spreadMode, uint8_t interpolationMode)
    : spreadMode_(spreadMode), interpolationMode_(interpolationMode)
{
}

FGradient::FGradient(uint8_t spreadMode, uint8_t interpolationMode, int16_t focalPoint)
    : spreadMode_(spreadMode), interpolationMode_(interpolationMode), focalPoint_(focalPoint)
{
}

bool FGradient::AddGradRecord(std::unique_ptr<FAGradRecord> record)
{
    // The limit is tested before the push, so the fifteenth record is accepted and the sixteenth
    // refused. A null record is refused too, since Write dereferences each entry.
    if (!record || records_.size() >= kMaxRecords) return false;
    records_.push_back(std::move(record));
    return true;
}

void FGradient::Write(FBitStream& out) const
{
    kvx::WriteGradient(out, spreadMode_, interpolationMode_, records_, focalPoint_,
                       [](FBitStream& o, const auto& record) { record->Write(o); });
}

FFillStyleSolid::FFillStyleSolid(const FColor& color) : withAlpha_(color.WithAlpha())
{
    style_.type = kvx::FillType::kSolid;
    style_.color = color.Argb();
}

void FFillStyleSolid::Write(FBitStream& out) const
{
    kvx::WriteFillStyle(out, style_, withAlpha_);
}

// A null gradient becomes an empty one, so the focal test and Write can use gradient_ unchecked.
// The body must read gradient_, as the parameter has been moved from.
FFillStyleGradient::FFillStyleGradient(bool linear, const FMatrix& matrix, std::unique_ptr<FGradient> gradient)
    : matrixForm_(kvx::FormOf(matrix)), gradient_(gradient ? std::move(gradient) : std::make_unique<FGradient>())
{
    // linear is tested first: a gradient with a focal point is still typed as linear when that is
    // set.
    style_.type = linear                        ? kvx::FillType::kLinearGradient
                  : gradient_->HasFocalPoint() ? kvx::FillType::kFocalGradient
                                               : kvx::FillType::kRadialGradient;
    style_.matrix = matrix.Value();
}

void FFillStyleGradient::Write(FBitStream& out) const
{
    // The gradient's own bytes must follow the head directly, as they complete this style.
    kvx::WriteFillStyleHead(out, style_, false, matrixForm_);
    gradient_->Write(out);
}

FFillStyleBitmap::FFillStyleBitmap(bool repeating, uint16_t bitmapId, const FMatrix& matrix, bool smoothed)
    : matrixForm_(kvx::FormOf(matrix))
{
    if (smoothed)
        style_.type = repeating ? kvx::FillType::kRepeatingBitmap : kvx::FillType::kClippedBitmap;
    else
        style_.type = repeating ? kvx::FillType::kNonSmoothedRepeatingBitmap : kvx::FillType::kNonSmoothedClippedBitmap;
    style_.bitmapId = bitmapId;
    style_.matrix = matrix.Value();
}

void FFillStyleBitmap::Write(FBitStream& out) const
{
    kvx::WriteFillStyle(out, style_, false, matrixForm_);
}

size_t FFillStyleArray::AddFillStyle(std::unique_ptr<FAFillStyle> style)
{
    // 0 also answers a null style; it cannot be mistaken for an index, as those start at 1.
    if (!style || styles_.size() >= kvx::kMaxStylesPerArray) return 0;
    styles_.push_back(std::move(style));
    return styles_.size();
}

void FFillStyleArray::Write(FBitStream& out) const
{
    kvx::WriteStyleArray(out, styles_, [](FBitStream& o, const auto& style) { style->Write(o); });
}

} // namespace kvx
