#include "swf/write/fill_styles.h"

#include "swf/records/bit_stream.h"

void FGradRecord::Write(FBitStream& out) const
{
    out.WriteByte(ratio_);
    color_.Write(out);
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
    if (!record || records_.size() >= kMaxRecords) return false;
    records_.push_back(std::move(record));
    return true;
}

void FGradient::Write(FBitStream& out) const
{
    out.WriteBits(spreadMode_, 2);
    out.WriteBits(interpolationMode_, 2);
    out.WriteBits(static_cast<uint32_t>(records_.size()), 4);
    for (const auto& record : records_) record->Write(out);
    if (focalPoint_) out.WriteWord(static_cast<uint16_t>(*focalPoint_));
}

void FFillStyleSolid::Write(FBitStream& out) const
{
    out.WriteByte(0x00);
    color_.Write(out);
}

FFillStyleGradient::FFillStyleGradient(bool linear, const FMatrix& matrix, std::unique_ptr<FGradient> gradient)
    : linear_(linear), matrix_(matrix), gradient_(gradient ? std::move(gradient) : std::make_unique<FGradient>())
{
}

void FFillStyleGradient::Write(FBitStream& out) const
{
    out.WriteByte(linear_ ? 0x10 : gradient_->HasFocalPoint() ? 0x13 : 0x12);
    matrix_.Write(out);
    gradient_->Write(out);
}

void FFillStyleBitmap::Write(FBitStream& out) const
{
    out.WriteByte(repeating_ ? 0x40 : 0x41);
    out.WriteWord(bitmapId_);
    matrix_.Write(out);
}

void kvx::WriteStyleCount(FBitStream& out, size_t count)
{
    if (count < 0xFF) {
        out.WriteByte(static_cast<uint8_t>(count));
    } else {
        out.WriteByte(0xFF);
        out.WriteWord(static_cast<uint16_t>(count));
    }
}

size_t FFillStyleArray::AddFillStyle(std::unique_ptr<FAFillStyle> style)
{
    if (!style || styles_.size() >= kvx::kMaxStylesPerArray) return 0;
    styles_.push_back(std::move(style));
    return styles_.size();
}

void FFillStyleArray::Write(FBitStream& out) const
{
    out.FlushBits();
    kvx::WriteStyleCount(out, styles_.size());
    for (const auto& style : styles_) style->Write(out);
}
