/*
 * Each action object keeps its data and hands it to the matching kvx record writer, which does the
 * encoding.
 */
#include "swf/write/action_records.h"

namespace kvx {

void FActionGetURL2::Write(FBitStream& out) const
{
    kvx::WriteActionGetUrl2(out, record_);
}

void FActionGotoFrame2::Write(FBitStream& out) const
{
    kvx::WriteActionGotoFrame2(out, record_);
}

void FActionGotoLabel::Write(FBitStream& out) const
{
    kvx::WriteActionGotoLabel(out, {label_});
}

void FActionSetTarget::Write(FBitStream& out) const
{
    kvx::WriteActionSetTarget(out, {target_});
}

void FActionWaitForFrame2::Write(FBitStream& out) const
{
    kvx::WriteActionWaitForFrame2(out, record_);
}

void FActionPush::Write(FBitStream& out) const
{
    // The values already carry their type bytes, so they are passed on as they are.
    kvx::WriteActionPush(out, {values_});
}

} // namespace kvx
