// Handlers of the operator actions and of the actions that read as calls of
// built-in functions, both driven by their tables in action_table.h.
#include "as2/action_decompiler.h"

#include "as2/action_table.h"

namespace kvx {

void CSWFActionDecompiler::ActionOperator()
{
    const As2OperatorAction* row = FindActionRow(kAs2OperatorActions, codeBytes[ActionStart]);
    if (!row) return;
    if (row->unary)
        BuildUnaryOperation(row->op, row->unquoteOrPrefix);
    else
        BuildBinaryOperation(row->op, row->unquoteOrPrefix);
}

void CSWFActionDecompiler::ActionFunctionStyle()
{
    const As2FunctionStyleAction* row = FindActionRow(kAs2FunctionStyleActions, codeBytes[ActionStart]);
    if (!row) return;
    uint32_t count = static_cast<uint32_t>(row->arguments);
    if (row->arguments == kCountFromOperand) count = CapElementCount(PopOperand()->GetIntValue());
    PushCallExpression(row->name, count, row->firstPoppedFirst);
}

} // namespace kvx
