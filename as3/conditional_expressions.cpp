// c ? a : b and a && b / a || b: their values end where their branches
// meet, and the statements their sides made join the value's text.
#include "as3/conditional_expressions.h"
#include "as3/operator_handlers.h"

#include "as3/as3_operand.h"
#include "as3/opcode_codes.h"
#include "script/expression_text.h"
#include "script/operand_copy.h"
#include "script/source_text.h"

#include <iterator>
#include <string_view>
#include <utility>

namespace kvx {

namespace {

// The text is one parenthesised group: its first "(" closes at its last
// character. Parentheses inside string literals do not count.
bool IsParenthesised(std::string_view text)
{
    if (text.size() <= 2 || text.front() != '(' || text.back() != ')') return false;
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '(') ++depth;
        else if (c == ')' && --depth == 0) return i + 1 == text.size();
    }
    return false;
}

// A side's store that declares its local gives the declaration to the body's start.
void UndeclareInExpression(AS3MethodContext& m, CSWFStatement& store)
{
    if (store.code != kStoreCode) return;
    for (const auto& [index, declaration] : m.localDeclarations) {
        if (declaration.statement != &store) continue;
        const std::string head = kvx::Keyword("var") + " " + declaration.name + ":" + declaration.type + " = ";
        if (!store.text.starts_with(head)) return;
        // No declaration inside an expression: the local is declared first of all.
        store.text.replace(0, head.size(), declaration.name + " = ");
        m.declaredFirst.push_back(kvx::Keyword("var") + " " + declaration.name + ":" + declaration.type);
        return;
    }
}

// The statements of one side of a conditional, hidden and joined by
// commas; stored names the local the last one stores into ("" if none).
std::string JoinSideTexts(AS3MethodContext& m, StatementProgram::Pos from, StatementProgram::Pos to, std::string& stored)
{
    std::string side;
    stored.clear();
    for (StatementProgram::Pos it = from; it != to && it != m.program.end(); ++it) {
        CSWFStatement& statement = **it;
        if (statement.kind == SK_HIDDEN) continue;
        if (statement.kind == SK_FUNCTION_LITERAL) return statement.text;
        // An expression holds no block: a try found inside afterwards stays.
        if (statement.kind >= SK_BLOCK) continue;
        if (m.branchInExpression < 0 && IsConditionalBranch(statement)) m.branchInExpression = statement.offset;
        UndeclareInExpression(m, statement);
        const std::string_view text = statement.text;
        side += IsParenthesised(text) ? text.substr(1, text.size() - 2) : text;
        side += ", ";
        const bool localStore = statement.code == kStoreCode && statement.children.size() == 2;
        stored = localStore ? statement.children[0]->text : std::string();
        statement.kind = SK_HIDDEN;
    }
    if (side.ends_with(", ")) side.resize(side.size() - 2);
    return side;
}

void CloseConditional(AS3MethodContext& m)
{
    const As3OpenConditional open = m.openConditionals.back();
    m.openConditionals.pop_back();

    const StatementProgram::Pos jumpPos = m.FindStatementAt(open.branch, open.jumpOffset);
    const StatementProgram::Pos endPos = m.FindStatementAt(jumpPos, open.endOffset);
    std::string firstStored, secondStored;
    const std::string firstSide =
        JoinSideTexts(m, open.branch == jumpPos ? jumpPos : std::next(open.branch), jumpPos, firstStored);
    const std::string secondSide = JoinSideTexts(m, jumpPos, endPos, secondStored);

    const CSWFStatement& branch = **open.branch;
    const CSWFOperand* branchCondition = branch.children.empty() ? nullptr : branch.children.front().get();
    std::unique_ptr<CSWFOperand> condition =
        CSWFOperand::Negate(branchCondition ? kvx::CopyOperandWithinBudget(*branchCondition) : kvx::MakeAs3Null());
    std::unique_ptr<CSWFOperand> second = m.PopOperand();
    std::unique_ptr<CSWFOperand> first = m.PopOperand();

    const std::string undefinedText = kvx::Keyword("undefined");
    // A value binding more tightly than ?: needs no parentheses; one with
    // statements of its own becomes a comma expression in them.
    // A side that ends storing the value it leaves is that assignment: (x = v), not (x = v, x).
    auto wrap = [&undefinedText](const std::string& side, const std::string& stored, const CSWFOperand& value,
                                 bool rightSide) {
        if (side.empty()) return value.FormatAsOperand(OperatorPrecedence(OP_CONDITIONAL), rightSide);
        if (value.text == undefinedText || value.text == side || value.text == stored) return "(" + side + ")";
        return "(" + side + ", " + value.text + ")";
    };
    // ?: groups from the right: a condition that is an assignment or a ?: of its own keeps its parentheses.
    std::string text = condition->FormatAsOperand(OperatorPrecedence(OP_CONDITIONAL), true) + " ? " + wrap(firstSide, firstStored, *first, false) + " : " +
                       wrap(secondSide, secondStored, *second, true);

    std::unique_ptr<CSWFOperand> node = MakeCappedAs3Operand(std::move(text), VT_NULL, OF_EXPRESSION);
    node->operatorCode = OP_CONDITIONAL;
    node->child1 = std::move(condition);
    node->child2 = std::move(first);
    node->child3 = std::move(second);
    m.PushOperand(std::move(node));
}
} // namespace

bool IsConditionalBranch(const CSWFStatement& statement)
{
    return statement.kind == SK_PLAIN && statement.code <= UINT8_MAX && statement.code != kOpJump &&
           As3OpcodeTable[statement.code].listing == As3ListingForm::kBranch;
}

void CloseExpressionsEndingAt(AS3MethodContext& m, int64_t offset)
{
    for (;;) {
        const bool conditionalEnds = !m.openConditionals.empty() && m.openConditionals.back().endOffset == offset;
        const bool logicalEnds = !m.pendingLogical.empty() && m.pendingLogical.back().target == offset;
        if (!conditionalEnds && !logicalEnds) return;
        // c ? a : (x || y) ends both at one offset: the inner one first.
        if (conditionalEnds && (!logicalEnds || m.openConditionals.back().order > m.pendingLogical.back().order)) {
            CloseConditional(m);
            continue;
        }
        const OperatorCode op = m.pendingLogical.back().op;
        m.pendingLogical.pop_back();
        BuildBinary(m, op);
    }
}

} // namespace kvx
