// c ? a : b and a && b / a || b, closed where their values end.
#pragma once

#include "as3/method_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// A branch on a condition (not the jump): a goto while it stays flat.
bool IsConditionalBranch(const CSWFStatement& statement);
// Closes the conditionals and logical operators whose values end at the offset.
void CloseExpressionsEndingAt(AS3MethodContext& m, int64_t offset);

} // namespace kvx
