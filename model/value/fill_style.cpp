#include "model/value/fill_style.h"

#include "model/image/image.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

#include <array>

namespace kvx {

namespace {

struct SwfFillType {
    uint8_t swf;
    zelFillType model;
};

constexpr std::array<SwfFillType, 8> kSwfFillTypes{{
    {0x00, FillSolid},
    {0x10, FillLinearGradient},
    {0x12, FillRadialGradient},
    {0x13, FillRadialGradient},
    {0x40, FillRepeatingBitmap},
    {0x41, FillClippedBitmap},
    {0x42, FillRepeatingBitmapUnsmoothed},
    {0x43, FillClippedBitmapUnsmoothed},
}};

constexpr uint16_t kNoBitmap = 0xFFFF;

} // namespace

zelFillType FillTypeFromSwf(uint8_t swfType)
{
    for (const SwfFillType& row : kSwfFillTypes)
        if (row.swf == swfType) return row.model;
    return FillNone;
}

void zelFillStyle::WriteToBinStream(oBinStream& out) const
{
    out.WriteInt32(type);
    if (type == FillSolid) {
        color.WriteToBinStream(out);
    } else if (IsGradientFill(type)) {
        gradientMatrix.WriteToBinStream(out);
        // The reader expects a gradient after the matrix; an absent one is empty.
        if (gradient)
            gradient->WriteToBinStream(out);
        else
            zelGradient().WriteToBinStream(out);
    } else if (IsBitmapFill(type)) {
        bitmapMatrix.WriteToBinStream(out);
        out.WriteUInt16(bitmap ? bitmap->characterId : kNoBitmap);
    }
}

bool zelFillStyle::ReadFromBinStream(iBinStream& in)
{
    type = FillNone;
    gradient.reset();
    bitmap = nullptr;
    in.ReadInt32(type);
    if (type == FillSolid) {
        color.ReadFromBinStream(in);
    } else if (IsGradientFill(type)) {
        gradientMatrix.ReadFromBinStream(in);
        gradient = std::make_unique<zelGradient>();
        gradient->ReadFromBinStream(in);
    } else if (IsBitmapFill(type)) {
        bitmapMatrix.ReadFromBinStream(in);
        uint16_t id = kNoBitmap;
        in.ReadUInt16(id);
        zelObj* found = id == kNoBitmap ? nullptr : zelDataKeeper::Instance().Library().FindComponent(id);
        if (found && found->IsType(GObjImage))
            bitmap = static_cast<zelImage*>(found);
        else
            type = FillSolid;
    }
    return in.Good();
}

std::unique_ptr<zelFillStyle> zelFillStyle::Clone() const
{
    auto copy = std::make_unique<zelFillStyle>();
    copy->type = type;
    copy->color = color;
    copy->gradientMatrix = gradientMatrix;
    copy->bitmapMatrix = bitmapMatrix;
    copy->bitmap = bitmap;
    if (gradient) copy->gradient = gradient->Clone();
    return copy;
}

bool zelFillStyle::HasAlpha() const
{
    if (type == FillSolid) return color.a != 255;
    if (IsGradientFill(type)) return gradient && gradient->HasAlpha();
    return false;
}

} // namespace kvx
