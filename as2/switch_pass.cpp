// The structuring pass that finds switch statements: a chain of If actions
// testing subject === value, each branching to its case body, ended by a
// Jump to the default body or past the switch.
#include "as2/action_decompiler.h"

#include "script/expression_text.h"
#include "script/source_text.h"
#include "as2/action_codes.h"

#include <algorithm>

namespace {

// Code of the label lines the pass makes.
constexpr uint16_t kLabelCode = 1;

using kvx::JoinText;
using kvx::Keyword;

bool IsCaseTest(const CSWFStatement& statement)
{
    return statement.IsForwardJump() && IsIfEqualityTest(statement);
}

std::string OperandText(const std::unique_ptr<CSWFOperand>& operand) { return operand ? operand->text : "null"; }

} // namespace

bool IsIfEqualityTest(const CSWFStatement& statement)
{
    if (statement.code != kActionIf || statement.children.empty() || !statement.children.front()) return false;
    const CSWFOperand& condition = *statement.children.front();
    return condition.IsExpression() && condition.raw &&
           (condition.operatorCode == OP_EQUAL || condition.operatorCode == OP_STRICT_EQUAL);
}

void CSWFActionDecompiler::BuildSwitches()
{
    for (StatementList::iterator node = statementList.begin(); node != statementList.end(); ++node)
        if (IsCaseTest(**node)) BuildSwitchAt(node);
}

void CSWFActionDecompiler::BuildSwitchAt(StatementList::iterator first)
{
    const CSWFStatement& test = **first;
    std::vector<uint32_t> targets;
    std::vector<std::string> values;
    std::vector<StatementList::iterator> branches;
    bool hasDefault = false;
    for (StatementList::iterator node = first;; ++node) {
        if (!SpendPassWork(1) || node == statementList.end()) return;
        const CSWFStatement& statement = **node;
        // The first case body: every test is in, and there is no default.
        if (statement.offset == test.target) break;
        if (!IsCaseTest(statement)) {
            const bool jumpsOn = statement.code == kActionJump && statement.IsForwardJump();
            const bool returns = statement.code == kActionReturn && branches.size() >= 2;
            if (!jumpsOn && !returns) return;
            targets.push_back(statement.target);
            values.emplace_back();
            branches.push_back(node);
            hasDefault = true;
            break;
        }
        targets.push_back(statement.target);
        values.push_back(OperandText(statement.children.front()->child1));
        branches.push_back(node);
    }

    for (const StatementList::iterator branch : branches) (*branch)->code = 0;
    std::sort(targets.begin(), targets.end());
    uint32_t end = targets.back();
    const StatementList::iterator body = FindStatementAtOrAfter(first, targets.front());
    StatementList::iterator after = FindStatementAtOrAfter(first, end);
    // A Jump past the end reached so far is a break, and the switch ends at its target.
    for (StatementList::iterator node = body; node != after && node != statementList.end(); ++node) {
        SpendPassWork(1);
        const CSWFStatement& statement = **node;
        if (statement.code != kActionJump || !statement.IsForwardJump() || statement.target < end) continue;
        end = statement.target;
        after = FindStatementAtOrAfter(after, end);
        SetStatementKind(node, SK_BREAK);
    }

    InsertStatement(body, SK_SWITCH, kActionIf, test.offset,
                    JoinText({Keyword("switch"), " (", OperandText(test.children.front()->child2), ")"}), test.offset);
    targets.push_back(end);
    for (size_t i = 0; i < values.size(); ++i) {
        const uint32_t start = targets[i];
        const uint32_t next = targets[i + 1];
        if (start == next) {
            // Two labels share one body: the first is a line of its own.
            if (!values[i].empty())
                InsertStatement(FindStatementAtOrAfter(first, start), SK_PLAIN, kLabelCode, WithinCode(start - 1),
                                JoinText({Keyword("case"), " ", values[i], ":"}), start);
            continue;
        }
        const bool isDefault = hasDefault && i + 1 == values.size();
        std::string label = isDefault ? Keyword("default") + ":" : JoinText({Keyword("case"), " ", values[i], ":"});
        InsertStatement(FindStatementAtOrAfter(first, start), isDefault ? SK_DEFAULT : SK_CASE, kActionIf,
                        WithinCode(start), std::move(label), start);
        InsertStatement(FindStatementAtOrAfter(first, next), isDefault ? SK_END_DEFAULT : SK_END_CASE, kLabelCode,
                        WithinCode(next - 1), "", end);
    }
    InsertStatement(FindStatementAtOrAfter(after, end), SK_END_SWITCH, kLabelCode, WithinCode(end - 1),
                    kvx::Comment("// End of switch"), end);
}
