// The texts of the statements the passes re-kind: loop, if and else heads
// from the branch's condition, break, continue and the block ends.
#include "as2/passes/structuring_passes.h"

#include "script/expression_text.h"
#include "script/source_text.h"

namespace kvx::as2 {

void SetStatementKind(StatementProgram& program, Pos node, uint16_t kind)
{
    CSWFStatement& statement = **node;
    std::string condition;
    if (!statement.children.empty() && statement.children.front()) {
        std::unique_ptr<CSWFOperand>& first = statement.children.front();
        if (kind == SK_FOR_IN) {
            const std::string variable = first->child1 ? first->child1->GetUnquotedText() : std::string();
            const std::string object = first->child2 ? first->child2->GetUnquotedText() : std::string();
            condition = JoinText({variable, " ", Keyword("in"), " ", object});
        } else {
            // An If jumps past the body when its condition holds: the body runs
            // on the opposite. Only the closing test of a do loop and an else
            // if keep theirs, the latter negated already as an if.
            if (kind != SK_END_DO && kind != SK_ELSE_IF) first = CSWFOperand::Negate(std::move(first));
            first = CSWFOperand::Simplify(std::move(first));
            condition = first->text;
        }
    }

    std::string text;
    switch (kind) {
    case SK_DO: text = Keyword("do"); break;
    case SK_END_DO: text = JoinText({Keyword("while"), " (", condition, ");"}); break;
    case SK_WHILE: text = JoinText({Keyword("while"), " (", condition, ")"}); break;
    case SK_FOR:
    case SK_FOR_IN: text = JoinText({Keyword("for"), " (", condition, ")"}); break;
    case SK_BREAK: text = Keyword("break") + ";"; break;
    case SK_CONTINUE: text = Keyword("continue") + ";"; break;
    case SK_IF: text = JoinText({Keyword("if"), " (", condition, ")"}); break;
    case SK_ELSE: text = Keyword("else"); break;
    case SK_ELSE_IF: text = JoinText({Keyword("else"), " ", Keyword("if"), " (", condition, ")"}); break;
    default: {
        const StatementKindInfo* info = FindStatementKind(kind);
        text = info ? Comment(info->endComment) : std::string();
        break;
    }
    }
    program.MakeBlock(node, static_cast<StatementKind>(kind), std::move(text));
}

} // namespace kvx::as2
