// Leaf operands as the ActionScript 3 decompiler makes them.
#pragma once

#include "script/operand.h"
#include "script/operator_code.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kvx {

std::unique_ptr<CSWFOperand> MakeAs3Operand(std::string text, OperandValueType type, uint16_t flags);
// The same with its text cut at the expression-text cap, as every text the decompiler builds.
std::unique_ptr<CSWFOperand> MakeCappedAs3Operand(std::string text, OperandValueType type, uint16_t flags);
// An int literal.
std::unique_ptr<CSWFOperand> MakeAs3Integer(int32_t value);
// "null" of the null type: what an empty operand or scope stack yields.
inline std::unique_ptr<CSWFOperand> MakeAs3Null() { return MakeAs3Operand("null", VT_NULL, 0); }
// The integer literal 1: what an increment adds.
inline bool IsIntegerOne(const CSWFOperand& operand)
{
    return operand.IsPlainValue() && operand.valueType == VT_INTEGER && operand.GetIntValue() == 1;
}
// The type an operator always gives, whatever its operands; null when it depends on them.
const char* OperatorResultType(OperatorCode op);
// A value known to be a String.
inline bool IsStringTyped(const CSWFOperand& operand)
{
    return operand.valueType == VT_STRING || operand.typeName == "String";
}
// A value known to be a Boolean: a literal, or what a comparison or ! gives.
bool IsBooleanTyped(const CSWFOperand& operand);
// An increment node still reading "(x + 1)" or "(x - 1)". The x++ and ++x
// that the stores make of one keep its operator but are finished values.
bool IsIncrementNode(const CSWFOperand& operand);

} // namespace kvx
