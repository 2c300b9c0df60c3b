/*
 * Small value objects that keep their fields from construction until Write passes them to the
 * shared encoders. Only strings and the empty matrix are written byte by byte here.
 */
#include "swf/write/basic_records.h"

#include "swf/records/basic_values.h"
#include "swf/records/bit_stream.h"

#include <algorithm>

namespace kvx {

void FRect::Write(FBitStream& out) const
{
    kvx::WriteRect(out, rect_);
}

// The arguments pair the two scales, while SWFMatrix holds both skew terms between them, so the
// initializer reorders them.
FMatrix::FMatrix(bool hasScale, int32_t scaleX, int32_t scaleY, bool hasRotate, int32_t rotateSkew0,
                 int32_t rotateSkew1, int32_t translateX, int32_t translateY)
    : empty_(false), hasScale_(hasScale), hasRotate_(hasRotate),
      matrix_{scaleX, rotateSkew0, rotateSkew1, scaleY, translateX, translateY}
{
}

void FMatrix::Write(FBitStream& out) const
{
    // Tested first because Value() of an empty matrix is still the identity; the zero byte depends
    // on this flag alone.
    if (empty_) {
        out.WriteByte(0);
        return;
    }
    kvx::WriteMatrix(out, matrix_, hasScale_, hasRotate_);
}

void FColor::Write(FBitStream& out) const
{
    kvx::WriteColor(out, argb_, withAlpha_);
}

// Zero bytes inside the string are written like the others, and without the terminator nothing
// marks where it ends.
void FString::Write(FBitStream& out, bool withTerminator) const
{
    for (const char c : bytes_) out.WriteByte(static_cast<uint8_t>(c));
    if (withTerminator) out.WriteByte(0);
}

// One width serves both the multiply and the add terms. It is capped at 15, the most a four-bit
// size field can hold.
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
    kvx::WriteCxformTerms(out, true, hasAdd_, hasMult_, bits_, mult_, add_);
}

} // namespace kvx
