#include "as3/as3_operand.h"

#include "script/expression_text.h"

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

} // namespace kvx
