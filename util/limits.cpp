/*
 * Holds the one set of caps shared by the process, built on first use.
 */
#include "util/limits.h"

namespace kvx {

Limits& GetLimits()
{
    static Limits limits;
    return limits;
}

} // namespace kvx
