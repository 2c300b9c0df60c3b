// switch statements: a chain of If actions testing subject === value, each
// branching to its case body, ended by a Jump to the default body or past
// the switch.
#include "as2/passes/structuring_passes.h"

#include "as2/action_codes.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kvx::as2 {

namespace {

// Code of the label lines the pass makes.
constexpr uint16_t kLabelCode = 1;

bool IsCaseTest(const CSWFStatement& statement) { return statement.IsForwardJump() && IsIfEqualityTest(statement); }

std::string OperandText(const std::unique_ptr<CSWFOperand>& operand) { return operand ? operand->text : "null"; }

// One case or the default, and where its body starts.
struct SwitchLabel {
    uint32_t target;
    std::string value;
    bool isDefault = false;

    std::string Text() const { return isDefault ? Keyword("default") + ":" : JoinText({Keyword("case"), " ", value, ":"}); }
};

// The switch whose first case test is `first`, when its tests end in a default or a case body.
void BuildSwitchAt(StatementProgram& program, Pos first, uint32_t codeEnd)
{
    auto withinCode = [codeEnd](uint64_t offset) { return uint32_t(std::min<uint64_t>(offset, codeEnd)); };
    const CSWFStatement& test = **first;
    std::vector<SwitchLabel> labels;
    std::vector<Pos> branches;
    for (Pos node = first;; ++node) {
        if (!program.SpendWork(1) || node == program.end()) return;
        const CSWFStatement& statement = **node;
        // The first case body: every test is in, and there is no default.
        if (statement.offset == test.target) break;
        if (!IsCaseTest(statement)) {
            const bool jumpsOn = statement.code == kActionJump && statement.IsForwardJump();
            const bool returns = statement.code == kActionReturn && branches.size() >= 2;
            if (!jumpsOn && !returns) return;
            labels.push_back({statement.target, "", true});
            branches.push_back(node);
            break;
        }
        labels.push_back({statement.target, OperandText(statement.children.front()->child1)});
        branches.push_back(node);
    }

    for (const Pos branch : branches) (*branch)->code = 0;
    // The bodies lie in code order, whatever the order of the tests (a
    // default need not be the last label); labels sharing a body keep theirs.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const SwitchLabel& a, const SwitchLabel& b) { return a.target < b.target; });
    uint32_t end = labels.back().target;
    const Pos body = program.FirstAtOrAfter(first, labels.front().target);
    Pos after = program.FirstAtOrAfter(first, end);
    // A Jump past the end reached so far is a break, and the switch ends at its target.
    for (Pos node = body; node != after && node != program.end(); ++node) {
        program.SpendWork(1);
        const CSWFStatement& statement = **node;
        if (statement.code != kActionJump || !statement.IsForwardJump() || statement.target < end) continue;
        end = statement.target;
        after = program.FirstAtOrAfter(after, end);
        SetStatementKind(program, node, SK_BREAK);
    }

    program.Insert(body, SK_SWITCH, kActionIf, test.offset,
                   JoinText({Keyword("switch"), " (", OperandText(test.children.front()->child2), ")"}), test.offset);
    for (size_t i = 0; i < labels.size(); ++i) {
        const uint32_t start = labels[i].target;
        const uint32_t next = i + 1 < labels.size() ? labels[i + 1].target : end;
        if (start == next) {
            // Two labels share one body: the first is a line of its own. A
            // default with no body of its own is the jump past the switch.
            if (!labels[i].isDefault)
                program.Insert(program.FirstAtOrAfter(first, start), SK_PLAIN, kLabelCode, withinCode(start - 1),
                               labels[i].Text(), start);
            continue;
        }
        const bool isDefault = labels[i].isDefault;
        program.Insert(program.FirstAtOrAfter(first, start), isDefault ? SK_DEFAULT : SK_CASE, kActionIf,
                       withinCode(start), labels[i].Text(), start);
        program.Insert(program.FirstAtOrAfter(first, next), isDefault ? SK_END_DEFAULT : SK_END_CASE, kLabelCode,
                       withinCode(next - 1), "", end);
    }
    program.Insert(program.FirstAtOrAfter(after, end), SK_END_SWITCH, kLabelCode, withinCode(end - 1),
                   Comment("// End of switch"), end);
}

} // namespace

bool IsIfEqualityTest(const CSWFStatement& statement)
{
    if (statement.code != kActionIf || statement.children.empty() || !statement.children.front()) return false;
    const CSWFOperand& condition = *statement.children.front();
    return condition.IsExpression() && condition.raw &&
           (condition.operatorCode == OP_EQUAL || condition.operatorCode == OP_STRICT_EQUAL);
}

void BuildSwitches(StatementProgram& program, uint32_t codeEnd)
{
    for (Pos node = program.begin(); node != program.end(); ++node)
        if (IsCaseTest(**node)) BuildSwitchAt(program, node, codeEnd);
}

} // namespace kvx::as2
