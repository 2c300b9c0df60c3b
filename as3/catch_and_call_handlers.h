// Handlers of newcatch and the void calls, and of what only moves pc;
// the ends of catch blocks.
#pragma once

#include "as3/method_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// The handler of the catch block being decoded, or null.
inline const AS3ExceptionInfo* PendingCatch(const AS3MethodContext& m)
{
    return m.openCatches.empty() ? nullptr : m.openCatches.back().handler;
}

void HandleNewCatch(AS3MethodContext& m);
void HandleCallVoid(AS3MethodContext& m);
// The call of callpropvoid and callsupervoid as a statement.
void EmitVoidCall(AS3MethodContext& m, uint8_t opcode, uint32_t argumentCount, uint32_t multiname, bool isSuper);
// Ends the innermost catch block.
void CloseCatch(AS3MethodContext& m, uint32_t offset);
void HandleSkipOperands(AS3MethodContext& m);
// An instruction no source compiles back to (domain memory, sign
// extension, the runtime's own, an unknown opcode): the body is listed
// as p-code, so nothing it does is lost in a source that leaves it out.
void HandleWithoutSource(AS3MethodContext& m);

} // namespace kvx
