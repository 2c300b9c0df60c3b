#include "swf/write/line_styles.h"

#include "swf/records/bit_stream.h"

namespace {
constexpr uint8_t kMiterJoin = 2;
}

void FLineStyle::Write(FBitStream& out) const
{
    out.WriteWord(width_);
    color_.Write(out);
}

FLineStyle2::FLineStyle2(uint16_t width, uint8_t startCap, uint8_t join, bool noHScale, bool noVScale,
                         bool pixelHinting, bool noClose, uint8_t endCap, uint16_t miterLimit, const FColor& color,
                         std::unique_ptr<FAFillStyle> fillStyle)
    : width_(width), startCap_(startCap), join_(join), noHScale_(noHScale), noVScale_(noVScale),
      pixelHinting_(pixelHinting), noClose_(noClose), endCap_(endCap), miterLimit_(miterLimit), color_(color),
      fillStyle_(std::move(fillStyle))
{
}

void FLineStyle2::Write(FBitStream& out) const
{
    out.WriteWord(width_);
    out.WriteBits(startCap_, 2);
    out.WriteBits(join_, 2);
    out.WriteBits(fillStyle_ != nullptr, 1);
    out.WriteBits(noHScale_, 1);
    out.WriteBits(noVScale_, 1);
    out.WriteBits(pixelHinting_, 1);
    out.WriteBits(0, 5);
    out.WriteBits(noClose_, 1);
    out.WriteBits(endCap_, 2);
    if (join_ == kMiterJoin) out.WriteWord(miterLimit_);
    if (fillStyle_)
        fillStyle_->Write(out);
    else
        color_.Write(out);
}

size_t FLineStyleArray::AddLineStyle(std::unique_ptr<FALineStyle> style)
{
    if (!style || styles_.size() >= kvx::kMaxStylesPerArray) return 0;
    styles_.push_back(std::move(style));
    return styles_.size();
}

void FLineStyleArray::Write(FBitStream& out) const
{
    out.FlushBits();
    kvx::WriteStyleCount(out, styles_.size());
    for (const auto& style : styles_) style->Write(out);
}
