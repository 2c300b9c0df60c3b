// Handlers of the branches, the jump, lookupswitch, throw and the returns.
#pragma once

#include "as3/method_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// Appends the branch statement "if (condition) goto target".
void AppendBranch(AS3MethodContext& m, uint8_t code, std::unique_ptr<CSWFOperand> condition, int32_t offset);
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
bool ReturnsVoid(const AS3MethodContext& m);
void HandleReturnValue(AS3MethodContext& m);

} // namespace kvx
