/*
 * Writes a data-free action as nothing but its header.
 */
#include "model/action/code_only_records.h"

#include "swf/records/action_records.h"

namespace kvx {

void FActionCodeOnly::Write(FBitStream& out) const
{
    kvx::WriteActionHeader(out, code_, 0);
}

} // namespace kvx
