/*
 * Sets or clears flag bits by mask, leaving the other bits alone.
 */
#include "model/text/dyna_text_info.h"

namespace kvx {

uint16_t zelDynaTextInfo::SetFlag(uint16_t mask, bool on)
{
    if (on) {
        flags |= mask;
        return mask;
    }
    flags &= uint16_t(~mask);
    return 0;
}

} // namespace kvx
