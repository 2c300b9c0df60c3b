/*
 * Hands out a byte span piece by piece; at the end a request gets fewer bytes or none.
 */
#include "swf/codec/png_stream.h"

#include <algorithm>
#include <cstring>

namespace kvx {

size_t iPNGStream::Read(uint8_t* out, size_t count)
{
    const size_t n = std::min(count, bytes_.size() - position_);
    if (n) std::memcpy(out, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

} // namespace kvx
