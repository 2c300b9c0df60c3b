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
void PushLocal(AS3MethodContext& m, uint32_t index);
// inclocal or declocal of the register read just before: the read
// becomes i++ (or i--) on the stack. False when it is no such step.
bool StepLocalInExpression(AS3MethodContext& m, uint32_t index, bool decrement);
// inclocal or declocal inside an expression with a read of the same
// register next: ++i (or --i) on the stack, the read skipped.
bool StepLocalBeforeRead(AS3MethodContext& m, uint32_t index, bool decrement);
// The store into the register becomes (reg = value) in place of the kept copy.
void KeepStoreAsValue(AS3MethodContext& m, uint32_t index, std::unique_ptr<CSWFOperand> reg,
                      std::unique_ptr<CSWFOperand> value);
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
// The value being stored was duplicated just before (dup): its copy is on top.
// The copies of a value just stored that the stack still holds read the local instead.
void ReadCopiesFromRegister(AS3MethodContext& m, const CSWFOperand& reg, const CSWFOperand& value);
bool StoredValueIsDuplicated(const AS3MethodContext& m, const CSWFOperand& value);
// After a store: the value kept by its dup is tested by the branch that follows.
bool StoredValueIsTested(const AS3MethodContext& m);
// After a store: the value kept by its dup is stored next (a chained store).
bool StoredValueIsStored(const AS3MethodContext& m);
// After a store: the kept copy joins values evaluated before it (an
// argument after others), so a statement of its own would run too early.
bool StoredValueFollowsOperands(const AS3MethodContext& m);
// Stores the top operand into a register, printing the store.
void StoreLocal(AS3MethodContext& m, uint32_t index);

} // namespace kvx
