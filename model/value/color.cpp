#include "model/value/color.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

namespace kvx {

void zelColor::WriteToBinStream(oBinStream& out) const
{
    out.WriteByte(r).WriteByte(g).WriteByte(b).WriteByte(a);
}

bool zelColor::ReadFromBinStream(iBinStream& in)
{
    in.ReadByte(r).ReadByte(g).ReadByte(b).ReadByte(a);
    return in.Good();
}

} // namespace kvx
