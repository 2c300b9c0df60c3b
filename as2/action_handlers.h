// The handlers of the ActionScript 1/2 actions. Every handler has the one
// form ActionHandler (action_table.h): it runs with pc at the first payload
// byte of the current action and works on the context alone; the decode
// loop moves pc to the end of the payload afterwards, whatever the handler
// read.
#pragma once

#include "as2/action_context.h"

namespace kvx::as2 {

// The loop's own handlers.
void ActionEnd(ActionContext& cx);
void ActionNop(ActionContext& cx);
// Push and stack actions.
void ActionPush(ActionContext& cx);
void ActionConstantPool(ActionContext& cx);
void ActionPop(ActionContext& cx);
void ActionPushDuplicate(ActionContext& cx);
void ActionStackSwap(ActionContext& cx);
void ActionEnumerate(ActionContext& cx);
void ActionEnumerate2(ActionContext& cx);
void ActionCastOp(ActionContext& cx);
// Operator and function-style actions, parameterised by the action code.
void ActionOperator(ActionContext& cx);
void ActionFunctionStyle(ActionContext& cx);
// Movie control, property and URL actions.
void ActionCallStatement(ActionContext& cx);
void ActionGotoFrame(ActionContext& cx);
void ActionGotoFrame2(ActionContext& cx);
void ActionGotoLabel(ActionContext& cx);
void ActionGetUrl(ActionContext& cx);
void ActionGetUrl2(ActionContext& cx);
void ActionGetProperty(ActionContext& cx);
void ActionSetProperty(ActionContext& cx);
void ActionCloneSprite(ActionContext& cx);
void ActionStartDrag(ActionContext& cx);
void ActionCall(ActionContext& cx);
void ActionSetTarget(ActionContext& cx);
void ActionSetTarget2(ActionContext& cx);
void ActionWaitForFrame(ActionContext& cx);
void ActionWaitForFrame2(ActionContext& cx);
// Variable, register and member actions.
void ActionGetVariable(ActionContext& cx);
void ActionSetVariable(ActionContext& cx);
void ActionDefineLocal(ActionContext& cx);
void ActionDefineLocal2(ActionContext& cx);
void ActionStoreRegister(ActionContext& cx);
void ActionGetMember(ActionContext& cx);
void ActionSetMember(ActionContext& cx);
void ActionDelete(ActionContext& cx);
void ActionDelete2(ActionContext& cx);
void ActionInitArray(ActionContext& cx);
void ActionInitObject(ActionContext& cx);
// Function definition and call actions.
void ActionDefineFunction(ActionContext& cx);
void ActionDefineFunction2(ActionContext& cx);
void ActionReturn(ActionContext& cx);
void ActionCallFunction(ActionContext& cx);
void ActionCallMethod(ActionContext& cx);
void ActionNewObject(ActionContext& cx);
void ActionNewMethod(ActionContext& cx);
// Branch and block actions.
void ActionIf(ActionContext& cx);
void ActionJump(ActionContext& cx);
void ActionWith(ActionContext& cx);
void ActionTry(ActionContext& cx);
void ActionThrow(ActionContext& cx);
// The class definition actions.
void ActionExtends(ActionContext& cx);
void ActionImplements(ActionContext& cx);

} // namespace kvx::as2
