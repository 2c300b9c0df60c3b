// Handlers of the operator actions and of the actions that read as calls of
// built-in functions, both driven by their tables in action_table.h.
#include "as2/action_handlers.h"

#include "as2/action_table.h"
#include "as2/expression_builders.h"

namespace kvx {

void as2::ActionOperator(ActionContext& cx)
{
    const As2OperatorAction* row = FindActionRow(kAs2OperatorActions, cx.codeBytes[cx.ActionStart]);
    if (!row) return;
    if (row->unary)
        BuildUnaryOperation(cx, row->op, row->unquoteOrPrefix);
    else
        BuildBinaryOperation(cx, row->op, row->unquoteOrPrefix);
}

void as2::ActionFunctionStyle(ActionContext& cx)
{
    const As2FunctionStyleAction* row = FindActionRow(kAs2FunctionStyleActions, cx.codeBytes[cx.ActionStart]);
    if (!row) return;
    uint32_t count = static_cast<uint32_t>(row->arguments);
    if (row->arguments == kCountFromOperand) count = CapElementCount(cx.PopOperand()->GetIntValue());
    PushCallExpression(cx, row->name, count, row->firstPoppedFirst);
}

} // namespace kvx
