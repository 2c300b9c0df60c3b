/*
 * Keeps one running allowance for a method body, from which texts and node copies are paid. Fit
 * charges a single text, while Copy first measures a whole tree and clones it just when the
 * allowance covers it.
 */
#include "as3/decompile_budget.h"

#include "as2/code_formatter.h"
#include "as2/expression_text.h"
#include "swf/util/limits.h"

#include <vector>

namespace {

// What a node costs besides its text.
constexpr uint64_t kNodeCost = 64;
// Texts this short are always kept: an instruction can only make a few of them.
constexpr size_t kShortText = 256;
constexpr uint64_t kBytesPerCodeByte = 256;
// A body of 1024 bytes gets 4194304 + 256 * 1024 = 4456448.
constexpr uint64_t kBaseBudget = 4ull << 20;

} // namespace

namespace kvx {

DecompileBudget::DecompileBudget(size_t codeLength) : remaining_(kBaseBudget + kBytesPerCodeByte * codeLength) {}

bool DecompileBudget::Charge(uint64_t bytes)
{
    // A refused charge takes nothing, so a smaller one may still succeed later.
    if (bytes > remaining_) return false;
    remaining_ -= bytes;
    return true;
}

void DecompileBudget::Fit(std::string& text)
{
    CapExpressionText(text);
    // The charge comes first, so short texts are paid for too while the budget lasts.
    if (Charge(text.size() + kNodeCost) || text.size() <= kShortText) return;
    text = CCodeFormatter::GetInstance()->Colorize(kCutMarker, CK_COMMENT);
}

uint64_t DecompileBudget::TreeCost(const CSWFOperand& node, uint64_t stopAbove) const
{
    uint64_t cost = 0;
    std::vector<const CSWFOperand*> pending{&node};
    // Stops once the sum passes the limit: Charge will refuse it anyway, and a huge tree is not
    // walked to its end.
    while (!pending.empty() && cost <= stopAbove) {
        const CSWFOperand* n = pending.back();
        pending.pop_back();
        cost += n->text.size() + n->typeName.size() + kNodeCost;
        for (const auto* child : {&n->child1, &n->child2, &n->child3})
            if (*child) pending.push_back(child->get());
    }
    return cost;
}

std::unique_ptr<CSWFOperand> DecompileBudget::Copy(const CSWFOperand& node)
{
    if (Charge(TreeCost(node, remaining_))) return node.Clone();
    auto copy = std::make_unique<CSWFOperand>();
    copy->valueType = node.valueType;
    copy->flags = node.flags;
    copy->prefix = node.prefix;
    copy->value = node.value;
    copy->text = node.text;
    copy->operatorCode = node.operatorCode;
    copy->functionStatement = node.functionStatement;
    copy->raw = node.raw;
    copy->typeName = node.typeName;
    Fit(copy->text);
    return copy;
}

} // namespace kvx
