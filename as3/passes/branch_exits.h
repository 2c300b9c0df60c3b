// What the passes that turn branches into break and continue share.
#pragma once

#include "script/statement_program.h"

#include <string>

namespace kvx::as3 {

// A label instruction that starts a labelled statement, not a loop's or a
// case's body.
bool IsStatementLabel(StatementProgram& program, StatementProgram::Pos position);
// The conditional branch becomes "if (c) exit;", c the condition on which
// it is taken; returns the end of that if.
StatementProgram::Pos MakeConditionalExit(StatementProgram& program, StatementProgram::Pos branch,
                                          StatementKind exitKind, std::string text);

} // namespace kvx::as3
