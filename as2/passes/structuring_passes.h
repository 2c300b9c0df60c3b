// The structuring passes of the ActionScript 1/2 decompiler, in the order
// they run after decoding: each rewrites the flat statements of one action
// block in place into blocks. Re-kinding a branch clears its code, so the
// passes after it no longer see a branch there. A pass's parameters name
// what it reads besides the statements.
#pragma once

#include "as2/class_record.h"
#include "script/statement_program.h"

#include <cstdint>

namespace kvx::as2 {

using Pos = StatementProgram::Pos;

// do-while: a body and then an If that branches back to its start.
void BuildDoWhileLoops(StatementProgram& program);
// while: an If at the top that leaves when the condition fails and a Jump
// at the bottom back to the top.
void BuildWhileLoops(StatementProgram& program);
// for (x in o): Enumerate, then a while loop over the enumerated values.
void BuildForInLoops(StatementProgram& program);
// for (init; condition; step) from a while loop and the assignments around it.
void BuildForLoops(StatementProgram& program);
// while (true): a Jump back to a start that no loop took, and no continue
// of a loop around it.
void BuildEndlessLoops(StatementProgram& program);
// Chains of case tests (subject === value) ended by a Jump to the default
// body or past the switch. Offsets the pass makes stay within codeEnd.
void BuildSwitches(StatementProgram& program, uint32_t codeEnd);
// The branches left inside loops: break, continue, and if (c) { break; }.
void BuildBreakContinue(StatementProgram& program);
// The forward If actions left: if, and else where a Jump leaps over what follows.
void BuildIfElse(StatementProgram& program, uint32_t codeEnd);
// An else whose part is one if: else if.
void MergeElseIf(StatementProgram& program);
// A Jump no pass used that lands on the next action does nothing: no line shows it.
void HideJumpsToNextAction(StatementProgram& program);
// x = ++x written ++x, and runs of parenthesised assignments as one.
void CollapseAssignments(StatementProgram& program);
// A goto followed by Play: gotoAndPlay.
void MergeGotoAndPlay(StatementProgram& program);
// tellTarget and ifFrameLoaded blocks the code left open end before its
// last action, which starts at lastActionStart.
void CloseOpenBlocks(StatementProgram& program, uint32_t lastActionStart);
// The class or interface the member handlers recorded, from the guarded
// block the compiler made of it: the If that guards it is at guardOffset.
void RebuildClass(StatementProgram& program, const As2ClassRecord& record, bool isInterface, uint32_t guardOffset);
// After the nesting repair: each end of an if says which part it closes.
void NameIfEnds(StatementProgram& program);

// Re-kinds one statement and writes its text (loop, if and else heads,
// ends, break and continue).
void SetStatementKind(StatementProgram& program, Pos node, uint16_t kind);
// An If action whose condition is a raw == or === node (a switch case test).
bool IsIfEqualityTest(const CSWFStatement& statement);
// "(a = 1);": an assignment used as a value, written on its own.
bool IsParenthesizedAssignment(const CSWFStatement& statement);

} // namespace kvx::as2
