// for (init; test; step): the while loop compilers make of a for loop, the
// step last in its body.
#pragma once

#include "script/statement_program.h"

#include <cstdint>

namespace kvx::as3 {

// The register a plain store or increment of a local writes; -1 for none.
int32_t SteppedRegister(const CSWFStatement& statement);
// The step of a while loop that ends with one (a local stored or stepped
// last in its body); the end when it has none.
StatementProgram::Pos LoopStep(StatementProgram& program, StatementProgram::Pos opener);
// The while loop as for (init; test; step), init left out when it is the end:
// a continue then runs the step as the source's did.
void MakeForLoop(StatementProgram& program, StatementProgram::Pos opener, StatementProgram::Pos init,
                 StatementProgram::Pos step);

} // namespace kvx::as3
