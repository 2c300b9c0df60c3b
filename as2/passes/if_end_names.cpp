#include "as2/passes/structuring_passes.h"

#include "script/source_text.h"

#include <vector>

namespace kvx::as2 {

void NameIfEnds(StatementProgram& program)
{
    // The kinds of the blocks open at each statement. An else part replaces
    // its if; a chain with an else if ends as an else-if chain.
    std::vector<uint16_t> open;
    for (const auto& statement : program.Statements()) {
        const StatementKindInfo* info = FindStatementKind(statement->kind);
        if (!info || info->role == 0) continue;
        uint16_t opened = statement->kind;
        if ((info->role & StatementKindInfo::kCloses) && !open.empty()) {
            if (statement->kind == SK_ELSE && open.back() == SK_ELSE_IF) opened = SK_ELSE_IF;
            if (statement->kind == SK_END_IF) {
                const uint16_t closed = open.back();
                statement->text = Comment(closed == SK_ELSE      ? "// end else"
                                          : closed == SK_ELSE_IF ? "// end else if"
                                                                 : "// end if");
            }
            open.pop_back();
        }
        if (info->role & StatementKindInfo::kOpens || statement->kind == SK_ELSE || statement->kind == SK_ELSE_IF)
            open.push_back(opened);
    }
}

} // namespace kvx::as2
