// Handlers of the arithmetic, comparison and type operations, and the
// builders every operator goes through.
#pragma once

#include "as3/method_context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// The operator's symbol, escaped for the output mode.
std::string OperatorSymbol(OperatorCode op);
// Pop one (or two) operands and push the operator node built from them.
void BuildUnary(AS3MethodContext& m, OperatorCode op, bool prefix);
void BuildBinary(AS3MethodContext& m, OperatorCode op);
void HandleAdd(AS3MethodContext& m);
void HandleSubtract(AS3MethodContext& m);
void HandleBinaryOperator(AS3MethodContext& m);
void HandlePrefixOperator(AS3MethodContext& m);
void HandleIncrement(AS3MethodContext& m);
void HandleDecrement(AS3MethodContext& m);
// target++ or ++target (-- with decrement) as the step was made.
std::string StepText(const std::string& target, const CSWFOperand& step, bool decrement);
// target++ or ++target (-- with decrement) used as a value, of the target's type name.
std::unique_ptr<CSWFOperand> MakeStepOperand(std::unique_ptr<CSWFOperand> target, bool decrement, bool prefix);
void HandleIsType(AS3MethodContext& m);
void HandleAsType(AS3MethodContext& m);
void HandleTypeOf(AS3MethodContext& m);
void HandleConvert(AS3MethodContext& m);
void HandleCoerce(AS3MethodContext& m);

} // namespace kvx
