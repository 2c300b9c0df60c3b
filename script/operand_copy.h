// Copies of expression trees that count against the expression-text budget
// of the running decompile.
#pragma once

#include "script/operand.h"

#include <memory>

namespace kvx {

// A deep copy while the budget covers the whole tree; past it a copy of the
// node alone, without children, reading the cut marker. Each read of a
// register or scope entry copies its tree, and the tree can double with
// every instruction.
std::unique_ptr<CSWFOperand> CopyOperandWithinBudget(const CSWFOperand& source);

} // namespace kvx
