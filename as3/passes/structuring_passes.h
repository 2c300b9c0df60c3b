// The structuring passes of the ActionScript 3 decompiler, in the order they
// run after decoding: each rewrites the flat statements of a method body in
// place into blocks. A pass's parameters name what it reads besides the
// statements, and what it leaves for a later pass.
#pragma once

#include "as3/decode_facts.h"
#include "script/statement_program.h"

namespace kvx::as3 {

using Pos = StatementProgram::Pos;

// while and do-while from the backward branches.
void StructureLoops(StatementProgram& program);
// for..in and for each..in from the while loops over hasnext2.
void StructureForIn(StatementProgram& program, const As3LocalDeclarations& declarations);
// Branches that leave a loop or a switch, to its exit or its test, labelled
// where they leave an outer loop.
void StructureLoopExits(StatementProgram& program);
// The jumps left inside loops and switches: break and continue.
void StructureBreakContinue(StatementProgram& program);
// The loops that compilers make of E4X filters, folded back into the filter.
void StructureXmlFilters(StatementProgram& program, const As3DecodeFacts& facts,
                         const As3LocalDeclarations& declarations);
// A return of a value kept in a register just before: one return of the
// value. After the filters, whose result a kept return may hold.
void FoldKeptReturns(StatementProgram& program, const As3DecodeFacts& facts, As3LocalDeclarations& declarations);

} // namespace kvx::as3
