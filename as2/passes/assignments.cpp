// Assignments written shorter once the blocks stand: an increment stored
// back into what it increments, and runs of assignments used as values.
#include "as2/passes/structuring_passes.h"

#include "as2/action_codes.h"
#include "script/expression_text.h"

#include <iterator>
#include <string_view>

namespace kvx::as2 {

namespace {

// The inside of "(a = 1);": "a = 1".
std::string_view Inside(std::string_view text) { return text.substr(1, text.size() - 3); }

} // namespace

bool IsParenthesizedAssignment(const CSWFStatement& statement)
{
    const std::string_view text(statement.text);
    return statement.code == kActionSetVariable && text.size() > 2 && text.starts_with("(") && text.ends_with(");");
}

// Member assignments reach here as SetVariable statements of the member
// path, so one rule writes x = ++x and o.m = ++o.m as ++x and ++o.m.
void CollapseAssignments(StatementProgram& program)
{
    for (Pos node = program.begin(); node != program.end(); ++node) {
        CSWFStatement& statement = **node;
        if (statement.code == kActionSetVariable && statement.children.size() >= 2 && statement.children[0] &&
            statement.children[1]) {
            const CSWFOperand& name = *statement.children[0];
            const CSWFOperand& value = *statement.children[1];
            if ((value.operatorCode == OP_INCREMENT || value.operatorCode == OP_DECREMENT) && value.child1 &&
                value.child1->text == name.text)
                statement.text = JoinText({value.text, ";"});
        }
        if (statement.kind == SK_HIDDEN || !IsParenthesizedAssignment(statement)) continue;
        // Assignments used as values, one after another, read as one comma expression.
        std::string joined(Inside(statement.text));
        Pos next = std::next(node);
        for (; next != program.end() && IsParenthesizedAssignment(**next); ++next) {
            AppendCapped(joined, ", ");
            AppendCapped(joined, Inside((*next)->text));
            program.SetKind(next, SK_HIDDEN);
        }
        if (next == std::next(node)) continue;
        statement.text = JoinText({"(", joined, ");"});
        node = std::prev(next);
    }
}

} // namespace kvx::as2
