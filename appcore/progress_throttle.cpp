/*
 * Filters progress reports under a lock: stage 0 stores the range and forgets the shown percent,
 * stage 1 passes only changed percentages, other stages pass.
 */
#include "appcore/progress_throttle.h"

#include <cstdint>

namespace kvx {

bool ProgressThrottle::Accept(int stage, int value)
{
    std::lock_guard lock(mutex_);
    if (stage == 0) {
        range_ = value;
        shownPercent_ = -1;
        return true;
    }
    if (stage != 1) return true;
    // Multiplied in 64 bits, since value * 100 could overflow an int.
    const int percent = range_ > 0 ? int(int64_t(value) * 100 / range_) : 0;
    if (percent == shownPercent_) return false;
    shownPercent_ = percent;
    return true;
}

} // namespace kvx
