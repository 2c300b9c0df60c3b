#include "swf/write/basic_records.h"

#include "swf/write/bit_stream.h"

#include <algorithm>

using kvx::SignedBitSize;

void FRect::Write(FBitStream& out) const
{
    const int bits = std::min(SignedBitSize(xmin_, xmax_, ymin_, ymax_), 31);
    out.WriteBits(static_cast<uint32_t>(bits), 5);
    for (const int32_t v : {xmin_, xmax_, ymin_, ymax_}) out.WriteBits(static_cast<uint32_t>(v), bits);
    out.FlushBits();
}

FMatrix::FMatrix(bool hasScale, int32_t scaleX, int32_t scaleY, bool hasRotate, int32_t rotateSkew0,
                 int32_t rotateSkew1, int32_t translateX, int32_t translateY)
    : empty_(false), hasScale_(hasScale), scaleX_(scaleX), scaleY_(scaleY), hasRotate_(hasRotate),
      skew0_(rotateSkew0), skew1_(rotateSkew1), translateX_(translateX), translateY_(translateY),
      scaleBits_(std::min(SignedBitSize(scaleX, scaleY), 31)),
      rotateBits_(std::min(SignedBitSize(rotateSkew0, rotateSkew1), 31)),
      translateBits_(std::min(SignedBitSize(translateX, translateY), 31))
{
}

void FMatrix::Write(FBitStream& out) const
{
    if (empty_) {
        out.WriteByte(0);
        return;
    }
    const auto pair = [&out](int bits, int32_t a, int32_t b) {
        out.WriteBits(static_cast<uint32_t>(bits), 5);
        out.WriteBits(static_cast<uint32_t>(a), bits);
        out.WriteBits(static_cast<uint32_t>(b), bits);
    };
    out.WriteBits(hasScale_, 1);
    if (hasScale_) pair(scaleBits_, scaleX_, scaleY_);
    out.WriteBits(hasRotate_, 1);
    if (hasRotate_) pair(rotateBits_, skew0_, skew1_);
    pair(translateBits_, translateX_, translateY_);
    out.FlushBits();
}

void FColor::Write(FBitStream& out) const
{
    out.WriteByte(r_);
    out.WriteByte(g_);
    out.WriteByte(b_);
    if (withAlpha_) out.WriteByte(a_);
}

void FString::Write(FBitStream& out, bool withTerminator) const
{
    for (const char c : bytes_) out.WriteByte(static_cast<uint8_t>(c));
    if (withTerminator) out.WriteByte(0);
}

FCXFormWAlpha::FCXFormWAlpha(bool hasAdd, bool hasMult, int32_t multRed, int32_t multGreen, int32_t multBlue,
                             int32_t multAlpha, int32_t addRed, int32_t addGreen, int32_t addBlue,
                             int32_t addAlpha)
    : hasAdd_(hasAdd), hasMult_(hasMult), mult_{multRed, multGreen, multBlue, multAlpha},
      add_{addRed, addGreen, addBlue, addAlpha}
{
    // The size covers all eight terms, flagged or not.
    bits_ = std::min(std::max(SignedBitSize(multRed, multGreen, multBlue, multAlpha),
                              SignedBitSize(addRed, addGreen, addBlue, addAlpha)),
                     15);
}

void FCXFormWAlpha::Write(FBitStream& out) const
{
    out.WriteBits(hasAdd_, 1);
    out.WriteBits(hasMult_, 1);
    out.WriteBits(static_cast<uint32_t>(bits_), 4);
    if (hasMult_)
        for (const int32_t v : mult_) out.WriteBits(static_cast<uint32_t>(v), bits_);
    if (hasAdd_)
        for (const int32_t v : add_) out.WriteBits(static_cast<uint32_t>(v), bits_);
    out.FlushBits();
}
