#include "as3/as3_operand.h"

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

} // namespace kvx
