#include "model/value/cxform.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// Players clamp the channel after multiplying and adding, never the
// addition: x4 and -1024 takes an opaque alpha to 0. The addition is only
// held to the 16 bits a movie's colour transform has.
int32_t ClampAddition(float value)
{
    if (std::isnan(value)) return 0;
    return int32_t(std::clamp(value, -32768.0f, 32767.0f));
}

void ConcatChannel(float mul, int32_t add, float otherMul, int32_t otherAdd, float& outMul, int32_t& outAdd)
{
    outMul = mul * otherMul;
    outAdd = ClampAddition(float(add) * otherMul + float(otherAdd));
}

} // namespace

void zelCxform::WriteToBinStream(oBinStream& out) const
{
    out.WriteFloat(redMul).WriteFloat(greenMul).WriteFloat(blueMul).WriteFloat(alphaMul);
    out.WriteInt32(redAdd).WriteInt32(greenAdd).WriteInt32(blueAdd).WriteInt32(alphaAdd);
}

bool zelCxform::ReadFromBinStream(iBinStream& in)
{
    in.ReadFloat(redMul).ReadFloat(greenMul).ReadFloat(blueMul).ReadFloat(alphaMul);
    in.ReadInt32(redAdd).ReadInt32(greenAdd).ReadInt32(blueAdd).ReadInt32(alphaAdd);
    return in.Good();
}

zelCxform zelCxform::Concat(const zelCxform& o) const
{
    zelCxform c;
    ConcatChannel(alphaMul, alphaAdd, o.alphaMul, o.alphaAdd, c.alphaMul, c.alphaAdd);
    ConcatChannel(redMul, redAdd, o.redMul, o.redAdd, c.redMul, c.redAdd);
    ConcatChannel(greenMul, greenAdd, o.greenMul, o.greenAdd, c.greenMul, c.greenAdd);
    ConcatChannel(blueMul, blueAdd, o.blueMul, o.blueAdd, c.blueMul, c.blueAdd);
    return c;
}

bool zelCxform::Compare(const zelCxform& o) const
{
    return alphaMul == o.alphaMul && redMul == o.redMul && greenMul == o.greenMul && blueMul == o.blueMul &&
           alphaAdd == o.alphaAdd && redAdd == o.redAdd && greenAdd == o.greenAdd && blueAdd == o.blueAdd;
}

} // namespace kvx
