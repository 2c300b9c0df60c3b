#include "swf/write/control_tags.h"

#include "swf/records/bit_stream.h"

void FCTRemoveObject2::Write(FBitStream& out)
{
    FBitStream body;
    body.WriteWord(depth_);
    kvx::WriteTag(out, kCode, body);
}

FCTSetBackgroundColor::FCTSetBackgroundColor(const FColor& color) : color_(color)
{
    color_.SetWithAlpha(false);
}

void FCTSetBackgroundColor::Write(FBitStream& out)
{
    FBitStream body;
    color_.Write(body);
    kvx::WriteTag(out, kCode, body);
}

void FCTShowFrame::Write(FBitStream& out)
{
    out.WriteTagHeader(kCode, 0);
}
