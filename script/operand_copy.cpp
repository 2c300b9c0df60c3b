#include "script/operand_copy.h"

#include "script/expression_text.h"
#include "script/source_text.h"
#include "util/limits.h"

#include <vector>

namespace kvx {

std::unique_ptr<CSWFOperand> CopyOperandWithinBudget(const CSWFOperand& source)
{
    // Counted only up to what is left, so the walk itself stays bounded.
    const uint64_t left = ExpressionTextBudgetLeft();
    auto nodeCost = [](const CSWFOperand& node) { return sizeof(CSWFOperand) + node.text.size() + node.typeName.size(); };
    auto pushChildren = [](std::vector<const CSWFOperand*>& pending, const CSWFOperand& node) {
        for (const auto* child : {&node.child1, &node.child2, &node.child3})
            if (*child) pending.push_back(child->get());
    };
    // Most copies are of a leaf: its walk list stays empty and allocates nothing.
    uint64_t cost = nodeCost(source);
    std::vector<const CSWFOperand*> pending;
    pushChildren(pending, source);
    while (!pending.empty() && cost <= left) {
        const CSWFOperand* node = pending.back();
        pending.pop_back();
        cost += nodeCost(*node);
        pushChildren(pending, *node);
    }
    if (SpendExpressionTextBudget(cost)) return source.Clone();
    auto cut = std::make_unique<CSWFOperand>();
    cut->valueType = source.valueType;
    cut->flags = source.flags;
    cut->prefix = source.prefix;
    cut->value = source.value;
    cut->operatorCode = source.operatorCode;
    cut->typeName = source.typeName;
    cut->text = Comment(kCutMarker);
    return cut;
}

} // namespace kvx
