/*
 * Writes three control tags: two encode a small record into a scratch body and wrap it, while
 * ShowFrame is a bare header of length zero.
 */
#include "swf/write/control_tags.h"

#include "swf/records/bit_stream.h"

namespace kvx {

void FCTRemoveObject2::Write(FBitStream& out)
{
    FBitStream body;
    kvx::WriteRemoveObject2(body, record_);
    kvx::WriteTag(out, kCode, body);
}

void FCTSetBackgroundColor::Write(FBitStream& out)
{
    FBitStream body;
    kvx::WriteSetBackgroundColor(body, record_);
    kvx::WriteTag(out, kCode, body);
}

void FCTShowFrame::Write(FBitStream& out)
{
    out.WriteTagHeader(kCode, 0);
}

} // namespace kvx
