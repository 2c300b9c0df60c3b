#include "as3/as3_operand.h"

#include "script/expression_text.h"

#include <string_view>
#include <utility>

namespace kvx {

std::unique_ptr<CSWFOperand> MakeAs3Operand(std::string text, OperandValueType type, uint16_t flags)
{
    auto operand = std::make_unique<CSWFOperand>();
    operand->text = std::move(text);
    operand->valueType = type;
    operand->flags = flags;
    return operand;
}

std::unique_ptr<CSWFOperand> MakeAs3Integer(int32_t value)
{
    std::unique_ptr<CSWFOperand> operand = MakeAs3Operand(std::to_string(value), VT_INTEGER, 0);
    operand->SetInt(value);
    return operand;
}

std::unique_ptr<CSWFOperand> MakeCappedAs3Operand(std::string text, OperandValueType type, uint16_t flags)
{
    CapExpressionText(text);
    return MakeAs3Operand(std::move(text), type, flags);
}

bool IsIncrementNode(const CSWFOperand& operand)
{
    return operand.pendingStep && operand.IsExpression() && operand.child1 &&
           (operand.operatorCode == OP_INCREMENT || operand.operatorCode == OP_DECREMENT);
}

const char* OperatorResultType(OperatorCode op)
{
    switch (op) {
    case OP_NOT:
    case OP_LESS:
    case OP_LESS_EQUAL:
    case OP_GREATER:
    case OP_GREATER_EQUAL:
    case OP_EQUAL:
    case OP_NOT_EQUAL:
    case OP_STRICT_EQUAL:
    case OP_STRICT_NOT_EQUAL:
    case OP_INSTANCEOF:
    case OP_IS:
    case OP_IN: return "Boolean";
    case OP_BIT_AND:
    case OP_BIT_OR:
    case OP_BIT_XOR:
    case OP_BIT_NOT:
    case OP_SHIFT_LEFT:
    case OP_SHIFT_RIGHT: return "int";
    case OP_SHIFT_RIGHT_UNSIGNED: return "uint";
    default: return nullptr;
    }
}

bool IsBooleanTyped(const CSWFOperand& operand)
{
    if (operand.IsExpression()) {
        const char* type = OperatorResultType(OperatorCode(operand.operatorCode));
        return type && std::string_view(type) == "Boolean";
    }
    return operand.IsPlainValue() && operand.valueType == VT_BOOLEAN;
}

} // namespace kvx
