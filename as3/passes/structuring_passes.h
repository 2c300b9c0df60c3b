// The structuring passes of the ActionScript 3 decompiler, in the order they
// run after decoding: each rewrites the flat statements of a method body in
// place into blocks. A pass's parameters name what it reads besides the
// statements, and what it leaves for a later pass.
#pragma once

#include "as3/decode_facts.h"
#include "script/statement_program.h"

#include <unordered_map>
#include <unordered_set>

namespace kvx::as3 {

using Pos = StatementProgram::Pos;

// The opening statement of each switch end the switch pass made.
using SwitchOpenings = std::unordered_map<const CSWFStatement*, Pos>;
// Finally blocks whose end is found: no later dispatch ends them again.
using EndedFinallyBlocks = std::unordered_set<const CSWFStatement*>;

// try/finally through a selector local: the protected code, the handler for
// any exception and the lookupswitch on the selector after the finally body.
void StructureSelectorFinally(StatementProgram& program, const As3DecodeFacts& facts, EndedFinallyBlocks& ended);
// A switch as a chain of strict comparisons after the case bodies. Before
// the loops: its comparisons branch back like a loop's test.
void StructureCompareChainSwitch(StatementProgram& program);
// while and do-while from the backward branches.
void StructureLoops(StatementProgram& program);
// for..in and for each..in from the while loops over hasnext2.
void StructureForIn(StatementProgram& program, const As3LocalDeclarations& declarations);
// A switch whose dispatch (a lookupswitch) follows the case bodies.
void StructureSwitch(StatementProgram& program, const As3DecodeFacts& facts, SwitchOpenings& openings);
// The ends of finally blocks at the dispatch after them, and the stores of
// a caught value.
void StructureFinally(StatementProgram& program, const SwitchOpenings& openings, EndedFinallyBlocks& ended);
// A switch as a jump table right after the value, its case bodies after
// it. After the finally pass, which reads the lookupswitch that ends a
// finally block.
void StructureJumpTableSwitch(StatementProgram& program, const As3DecodeFacts& facts);
// A label instruction and the jumps past the statements after it: a
// labelled block and its breaks. Before the loop exits, which would take
// the jumps out of loops for breaks of the loops.
void StructureLabelledBlocks(StatementProgram& program, const As3DecodeFacts& facts);
// Branches that leave a loop or a switch, to its exit or its test, labelled
// where they leave an outer loop.
void StructureLoopExits(StatementProgram& program);
// The jumps left inside loops and switches: break and continue.
void StructureBreakContinue(StatementProgram& program);
// The forward branches left: if, and else where a jump leaps over what follows.
void StructureIfElse(StatementProgram& program);
// An else whose part is one if: else if.
void JoinElseIf(StatementProgram& program);
// A case or default whose block is empty and falls through to the next
// case: a label of its own over that case.
void JoinFallThroughCases(StatementProgram& program);
// The loops that compilers make of E4X filters, folded back into the filter.
void StructureXmlFilters(StatementProgram& program, const As3DecodeFacts& facts,
                         const As3LocalDeclarations& declarations);
// A return of a value kept in a register just before: one return of the
// value. After the filters, whose result a kept return may hold.
void FoldKeptReturns(StatementProgram& program, const As3DecodeFacts& facts, As3LocalDeclarations& declarations);
// A while loop set up by a store of a local just before it and ending with
// its step: for (init; test; step). Last: the loop passes read while loops.
void StructureForLoops(StatementProgram& program);

} // namespace kvx::as3
