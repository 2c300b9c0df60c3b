// Whether a register's value is still needed: compilers keep the parts of a
// compound assignment (o[k] += v) in registers they never read again, and
// only a value nobody reads may vanish from the source.
#pragma once

#include "as3/abc_records.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kvx {

// True when some path from `from` reads the register before it is written
// again, or when that cannot be told within a bounded walk. Branches, jump
// tables and the handlers of the try blocks the walk passes are followed.
bool IsRegisterReadLater(std::span<const uint8_t> code, const std::vector<AS3ExceptionInfo>& handlers,
                         uint32_t index, size_t from);

} // namespace kvx
