/*
 * Streams only a line's colour and width but clones every field, so a style that must keep its
 * cap, join or fill is copied with Clone, not through a stream.
 */
#include "model/value/line_style.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

namespace kvx {

void zelLineStyle::WriteToBinStream(oBinStream& out) const
{
    color.WriteToBinStream(out);
    out.WriteInt32(width);
}

bool zelLineStyle::ReadFromBinStream(iBinStream& in)
{
    cap = kDefaultCap;
    join = kDefaultJoin;
    miterLimit = kDefaultMiterLimit;
    fill.reset();
    pixelHinting = 0;
    scaleFlags = 0;
    color.ReadFromBinStream(in);
    in.ReadInt32(width);
    return in.Good();
}

std::unique_ptr<zelLineStyle> zelLineStyle::Clone() const
{
    auto copy = std::make_unique<zelLineStyle>();
    copy->width = width;
    copy->color = color;
    copy->cap = cap;
    copy->join = join;
    copy->miterLimit = miterLimit;
    copy->pixelHinting = pixelHinting;
    copy->scaleFlags = scaleFlags;
    copy->startCap = startCap;
    copy->noClose = noClose;
    // The style owns its fill, so the copy gets a fill of its own; without one the copy's stays
    // null.
    if (fill) copy->fill = fill->Clone();
    return copy;
}

} // namespace kvx
