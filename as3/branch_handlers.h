// Handlers of the branches, the jump, lookupswitch, throw and the returns.
#pragma once

#include "as3/method_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// A comparison branch: "if (a < b) goto 20", recorded as a ?: candidate
// when a jump ends just before its target.
void BuildConditionalBranch(AS3MethodContext& m, OperatorCode op, bool negate, uint8_t code, int32_t offset);
void HandleBranchIf(AS3MethodContext& m);
void HandleBranchIfNot(AS3MethodContext& m);
void HandleIfTrue(AS3MethodContext& m);
void HandleIfFalse(AS3MethodContext& m);
void HandleJump(AS3MethodContext& m);
void HandleLabel(AS3MethodContext& m);
void HandleLookupSwitch(AS3MethodContext& m);
void HandleThrow(AS3MethodContext& m);
void HandleReturnVoid(AS3MethodContext& m);
void HandleReturnValue(AS3MethodContext& m);

} // namespace kvx
