// c ? a : b and a && b / a || b, closed where their values end.
#pragma once

#include "as3/method_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// A branch on a condition (not the jump): a goto while it stays flat.
bool IsConditionalBranch(const CSWFStatement& statement);
// Closes the conditionals and logical operators whose values end at the offset.
void CloseExpressionsEndingAt(AS3MethodContext& m, int64_t offset);
// The statements of one side of a conditional, hidden and joined by
// commas; stored names the local the last one stores into ("" if none).
std::string JoinSideTexts(AS3MethodContext& m, StatementProgram::Pos from, StatementProgram::Pos to,
                          std::string& stored);
// A side's store that declares its local gives the declaration to the body's start.
void UndeclareInExpression(AS3MethodContext& m, CSWFStatement& store);
void CloseConditional(AS3MethodContext& m);

} // namespace kvx
