// Handlers that move values between the operand stack, the registers and
// the scope stack, push constants, and store into locals.
#pragma once

#include "as3/method_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

void HandlePushNull(AS3MethodContext& m);
void HandlePushUndefined(AS3MethodContext& m);
void HandlePushBoolean(AS3MethodContext& m);
void HandlePushNaN(AS3MethodContext& m);
void HandlePushByte(AS3MethodContext& m);
void HandlePushShort(AS3MethodContext& m);
void HandlePushInt(AS3MethodContext& m);
void HandlePushUInt(AS3MethodContext& m);
void HandlePushDouble(AS3MethodContext& m);
void HandlePushString(AS3MethodContext& m);
void HandlePushNamespace(AS3MethodContext& m);
void HandleNewActivation(AS3MethodContext& m);
void HandlePop(AS3MethodContext& m);
void HandleDup(AS3MethodContext& m);
void HandleSwap(AS3MethodContext& m);
void HandleGetLocal(AS3MethodContext& m);
void HandleGetLocalN(AS3MethodContext& m);
void HandleSetLocal(AS3MethodContext& m);
void HandleSetLocalN(AS3MethodContext& m);
void HandleKill(AS3MethodContext& m);
void HandleIncLocal(AS3MethodContext& m);
void HandleDecLocal(AS3MethodContext& m);
void HandlePushScope(AS3MethodContext& m);
void HandlePushWith(AS3MethodContext& m);
void HandlePopScope(AS3MethodContext& m);
void HandleGetGlobalScope(AS3MethodContext& m);
void HandleGetScopeObject(AS3MethodContext& m);
// Stores the top operand into a register, printing the store.
void StoreLocal(AS3MethodContext& m, uint32_t index);
// Before a statement made while values wait on the stack (one of a comma
// expression's statements inside an argument list): the waiting values that
// call, construct or assign go into locals first, so they run first as they
// did.
void KeepWaitingValuesFirst(AS3MethodContext& m);

} // namespace kvx
