/*
 * Holds the plain and the extended line styles of shapes and writes them through the records
 * layer. An extended style ends in either a colour or a fill style that it owns, and the array
 * lets each style write itself in the order added.
 */
#include "swf/write/line_styles.h"

#include "swf/records/basic_values.h"
#include "swf/records/bit_stream.h"

namespace kvx {

namespace {
constexpr uint8_t kMiterJoin = 2;
}

FLineStyle::FLineStyle(uint16_t width, const FColor& color) : withAlpha_(color.WithAlpha())
{
    style_.width = width;
    style_.color = color.Argb();
}

void FLineStyle::Write(FBitStream& out) const
{
    kvx::WritePlainLineStyle(out, style_, withAlpha_);
}

FLineStyle2::FLineStyle2(uint16_t width, uint8_t startCap, uint8_t join, bool noHScale, bool noVScale,
                         bool pixelHinting, bool noClose, uint8_t endCap, uint16_t miterLimit, const FColor& color,
                         std::unique_ptr<FAFillStyle> fillStyle)
    : withAlpha_(color.WithAlpha()), fillStyle_(std::move(fillStyle))
{
    style_.width = width;
    style_.color = color.Argb();
    // The miter limit is written with the miter join only.
    const std::optional<uint16_t> miter = join == kMiterJoin ? std::optional(miterLimit) : std::nullopt;
    // With any other join the given limit is dropped: a join of 1 with a limit of 3 stores no
    // limit.
    style_.stroke = {startCap, join, endCap, noHScale, noVScale, pixelHinting, noClose, miter};
}

void FLineStyle2::Write(FBitStream& out) const
{
    // The head is told whether a fill follows, so this test must agree with the branch below,
    // which writes the fill or the colour but not both.
    kvx::WriteLineStyle2Head(out, style_, fillStyle_ != nullptr);
    if (fillStyle_)
        fillStyle_->Write(out);
    else
        kvx::WriteColor(out, style_.color, withAlpha_);
}

size_t FLineStyleArray::AddLineStyle(std::unique_ptr<FALineStyle> style)
{
    // Null styles are turned away here because Write dereferences each entry.
    if (!style || styles_.size() >= kvx::kMaxStylesPerArray) return 0;
    styles_.push_back(std::move(style));
    return styles_.size();
}

void FLineStyleArray::Write(FBitStream& out) const
{
    kvx::WriteStyleArray(out, styles_, [](FBitStream& o, const auto& style) { style->Write(o); });
}

} // namespace kvx
