// The handlers of the ActionScript 1/2 actions and the steps they share.
// Every handler has the one form ActionHandler (action_table.h): it runs
// with pc at the first payload byte of the current action and works on
// the context alone; the decode loop moves pc to the end of the payload
// afterwards, whatever the handler read.
#pragma once

#include "as2/action_context.h"
#include "script/operator_code.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx::as2 {

using FunctionEntry = ActionContext::FunctionEntry;
using Arguments = ActionContext::Arguments;
using ConditionalCandidateStacks = ActionContext::ConditionalCandidateStacks;
using PendingConditional = ActionContext::PendingConditional;
using TryRecord = ActionContext::TryRecord;
using CatchInRegister = ActionContext::CatchInRegister;

// One action of the code, read without running it.
struct PeekedAction {
    uint8_t code = 0;
    uint64_t payload = 0;
    uint64_t length = 0;
    uint64_t next = 0;
};

std::string EscapeString(std::string_view text, bool quote);
// Pops the right and then the left operand and pushes the operator node;
// unquote makes the SWF 4 string operands plain text.
void BuildBinaryOperation(ActionContext& cx, OperatorCode op, bool unquote);
void BuildUnaryOperation(ActionContext& cx, OperatorCode op, bool prefix);
// A plain statement "name (arguments);" with `count` popped arguments,
// the first popped one last. Missing arguments read "null" and are not
// among the statement's children.
CSWFStatement* AddCallStatement(ActionContext& cx, uint16_t code, std::string_view name, uint32_t count);
// Pushes "name(arguments)"; with popOrder the first popped argument comes first.
void PushCallExpression(ActionContext& cx, std::string_view name, uint32_t count, bool popOrder);
// Appends the texts of `count` popped arguments joined by ", ", a string
// in its colour; missing ones read "null". Built in place: the list may
// be as long as the expression cap.
void AppendArgumentList(ActionContext& cx, std::string& out, uint32_t count, bool popOrder);
// The decode loop: every action of the code through its handler, and the
// blocks the code closes by offset closed where they end.
void DecodeActions(ActionContext& cx);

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
// GetMember of the global class object right before the If that guards
// its definition: class mode starts, or the class path grows by a package.
void RecognizeClass(ActionContext& cx, const CSWFOperand& object, const CSWFOperand& name);
// A read of the class by its path right before Not, Not, If, when the
// code after the If defines the class at that path (MTASC's guard).
void RecognizeClassGuardedByName(ActionContext& cx, std::string_view path);
PeekedAction PeekAction(ActionContext& cx, uint64_t at);
// The name a Push of one string or pool entry pushes; empty for any other Push.
std::string PushedName(ActionContext& cx, const PeekedAction& push);
// Where the member, register and call handlers branch off in class mode.
// Each returns true when it has done the handler's work itself.
bool ClassGetMember(ActionContext& cx, CSWFOperand& object, const CSWFOperand& name);
bool ClassSetMember(ActionContext& cx, std::unique_ptr<CSWFOperand>& object, std::unique_ptr<CSWFOperand>& name, std::unique_ptr<CSWFOperand>& value);
bool ClassKeepsRegister(ActionContext& cx, uint8_t number, const CSWFOperand& value);
// Hides the return of the getter's value that the compiler ends a setter with.
void HideSettersOwnReturn(ActionContext& cx, const CSWFStatement& setter, std::string_view property);
// At the class's own level: the register r holds the prototype.
void KeepPrototypeIn(ActionContext& cx, uint8_t number);
// A call of the compiler's own set-up of a class at its own level: a
// function (no object) or a method of the class's register.
bool IsClassSetUpCall(ActionContext& cx, const CSWFOperand* object, const std::string& function);
// A property read through its getter: accessors define it, here or in a base class.
void NoteAccessorProperty(ActionContext& cx, const std::string& property);
// Records a member named on `objectText` (delete).
void NoteClassMember(ActionContext& cx, std::string_view objectText, const CSWFOperand& name);
// object.name = value (object[name] = value when bracket is asked for),
// in the assignment forms of SetVariable.
void AssignMember(ActionContext& cx, std::unique_ptr<CSWFOperand> object, std::unique_ptr<CSWFOperand> name, std::unique_ptr<CSWFOperand> value, bool bracket);
// A count taken from an operand, within the element-count cap.
uint32_t CapElementCount(int64_t count);
// One value of a Push at pc, its text as source shows it; pool entries
// come from `pool` (the collector of initial assignments keeps its own).
std::unique_ptr<CSWFOperand> ReadPushValue(ActionContext& cx, const std::vector<std::string>& pool);
// Both function definitions; DefineFunction2 names its registers.
void DefineFunction(ActionContext& cx, bool withRegisters);
void PreloadRegisters(ActionContext& cx, uint16_t flags);
// Turns the register save and restore code around a DefineFunction body into Nops.
void PrepareFunctionBody(ActionContext& cx, uint32_t bodyStart, uint16_t codeSize);
// A Jump inside a function body that returns from it; false for any other jump.
bool JumpReturns(ActionContext& cx, int16_t distance, int64_t target);
bool OnlyNopsFrom(ActionContext& cx, FunctionEntry& body, int64_t from);
void NopReturnsFrom(ActionContext& cx, FunctionEntry& body, int64_t from);
// A Jump that ends the false branch of a conditional expression.
bool JumpEndsConditionalBranch(ActionContext& cx, uint32_t target);
// StoreRegister of a value that must be evaluated once and goes on to
// be used: the operand becomes the assignment (_locN = value).
void KeepStoreAsValue(ActionContext& cx, uint8_t number, bool declares);
// An assignment used as a value: operator "=", the value as child1 and
// the name it is stored under as child2.
bool IsAssignedValue(const CSWFOperand& operand);
// An assignment used as the object of a member access, with only
// `operandsBelow` operands (itself among them) on the stack: it becomes
// a statement before the access, and the object its name.
void HoistAssignedObject(ActionContext& cx, CSWFOperand& object, size_t operandsBelow);
// A member read: object becomes object.name (bare in a class's own code).
void ReadMember(ActionContext& cx, CSWFOperand& object, const CSWFOperand& name);
// CallMethod of a getter the compiler made, without arguments: pushes the property read.
bool ReadsThroughGetter(ActionContext& cx, std::unique_ptr<CSWFOperand>& object, std::unique_ptr<CSWFOperand>& name);
// A local naming the value a catch in a register caught: it names the catch instead.
bool NamesCaughtValue(ActionContext& cx, const CSWFOperand& name, const CSWFOperand& value);
// Names register r "_loc" + r when it has no name yet; true when it did.
bool NameRegister(ActionContext& cx, uint8_t number);
// An offset past `base`, saturated instead of wrapping.
uint32_t OffsetAfter(uint64_t base, uint64_t size);
void CloseBlocksEndingAtPc(ActionContext& cx);
void CloseFunctionBodies(ActionContext& cx);
void DeclareRegistersStoredByValue(ActionContext& cx, const FunctionEntry& entry);
void CloseConditionalExpressions(ActionContext& cx);
void CloseTryRecords(ActionContext& cx);
void CloseWithBlocks(ActionContext& cx);
void CloseLogicalOperators(ActionContext& cx);
void JoinConditionalExpression(ActionContext& cx);

} // namespace kvx::as2
