/*
 * Finds the body by reading the header first, which leaves the object's reader at the body's
 * start.
 */
#include "model/object/kept_tag_body.h"

#include "model/object/zel_obj.h"

#include <algorithm>

namespace kvx {

KeptTagBody ReadKeptTagBody(zelObj& object)
{
    KeptTagBody tag;
    tag.code = object.ReadTagHeaderAt(0);
    const uint64_t start = object.ReadPosition();
    // Keeps the length from wrapping below zero if the body's end lies before its start.
    const uint64_t end = std::max(start, object.TagBodyEnd());
    tag.body = kvx::RecordReader(std::span<const uint8_t>(object.TagBytes()).subspan(start, end - start));
    tag.whole = end - start == object.TagBodyLength();
    return tag;
}

} // namespace kvx
