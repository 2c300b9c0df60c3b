// Handlers of the operator actions and of the actions that read as calls of
// built-in functions, both driven by their tables in action_table.h.
#include "as2/action_decompiler.h"

#include "as2/action_table.h"

#include <algorithm>

namespace {

template <typename Row, size_t N>
const Row* FindRow(const Row (&rows)[N], uint8_t code)
{
    const Row* row = std::find_if(std::begin(rows), std::end(rows), [code](const Row& r) { return r.code == code; });
    return row == std::end(rows) ? nullptr : row;
}

} // namespace

void CSWFActionDecompiler::ActionOperator()
{
    const As2OperatorAction* row = FindRow(kAs2OperatorActions, codeBytes[ActionStart]);
    if (!row) return;
    if (row->unary)
        BuildUnaryOperation(row->op, row->unquoteOrPrefix);
    else
        BuildBinaryOperation(row->op, row->unquoteOrPrefix);
}

void CSWFActionDecompiler::ActionFunctionStyle()
{
    const As2FunctionStyleAction* row = FindRow(kAs2FunctionStyleActions, codeBytes[ActionStart]);
    if (!row) return;
    uint32_t count = static_cast<uint32_t>(row->arguments);
    if (row->arguments == kCountFromOperand) count = CapElementCount(PopOperand()->GetIntValue());
    PushCallExpression(row->name, count, row->firstPoppedFirst);
}
