/*
 * Writes the closing fields that picture objects share, the last one only from version 8.
 */
#include "fla/picture_object.h"

#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"

namespace kvx {

void WritePictureObjectTail(FlaStream& stream)
{
    stream.WriteUInt16(0).WriteUInt32(kNoPoint).WriteUInt32(kNoPoint);
    if (FlaTargetVersion() >= 8) stream.WriteUInt16(0);
}

} // namespace kvx
