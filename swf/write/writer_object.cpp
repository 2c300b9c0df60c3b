/*
 * Emits one tag whose size is read now, from a finished body.
 */
#include "swf/write/writer_object.h"

#include "swf/records/bit_stream.h"

namespace kvx {

void WriteTag(FBitStream& out, uint16_t code, FBitStream& body)
{
    out.WriteTagHeader(code, body.GetSize(), &body);
}

} // namespace kvx
