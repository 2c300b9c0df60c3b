// if and else from the forward branches the other passes left: a branch
// skips the block it guards, and a jump that ends an if body and leaps over
// what follows starts an else part.
#include "as3/passes/structuring_passes.h"

#include "as3/opcode_codes.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kvx::as3 {

void StructureIfElse(StatementProgram& program)
{
    // Every forward branch left skips the block it guards: the block runs when its condition fails.
    std::unordered_map<const CSWFStatement*, Pos> endOf;
    for (Pos b = program.begin(); b != program.end(); ++b) {
        CSWFStatement& branch = **b;
        if (!branch.IsConditionalBranch() || !branch.IsForwardJump() || branch.children.empty()) continue;
        if (!program.SpendWork(1)) return;
        const uint32_t target = branch.target;
        const Pos after = program.FirstAtOrAfter(b, target);
        if (after == program.end()) continue;
        branch.children.front() = CSWFOperand::Simplify(CSWFOperand::Negate(std::move(branch.children.front())), false);
        program.MakeBlock(b, SK_IF, JoinText({Keyword("if"), " (", branch.children.front()->text, ")"}));
        branch.endOffset = target;
        const Pos end = program.Insert(after, SK_END_IF, 0, target - 1, Comment("// end if"), target);
        branch.closingStatement = end->get();
        endOf.emplace(&branch, end);
    }

    // A jump that ends an if body and leaps over what follows starts an else part.
    std::vector<Pos> openIfs;
    std::vector<Pos> openEnds;
    std::unordered_set<const CSWFStatement*> elseEnds;
    auto pop = [&] {
        openIfs.pop_back();
        openEnds.pop_back();
    };
    for (Pos y = program.begin(); y != program.end(); ++y) {
        CSWFStatement& statement = **y;
        while (!openEnds.empty() && statement.offset >= (*openEnds.back())->offset) pop();
        if (statement.kind == SK_IF) {
            const auto found = endOf.find(&statement);
            if (found == endOf.end()) continue;
            const Pos closing = found->second;
            if (!openEnds.empty() && (*openEnds.back())->offset < (*closing)->offset) {
                // It would end after the block that holds it.
                program.SetKind(y, SK_HIDDEN);
                program.SetKind(closing, SK_HIDDEN);
            } else {
                openIfs.push_back(y);
                openEnds.push_back(closing);
            }
            continue;
        }
        const Pos next = std::next(y);
        if (statement.code != kOpJump || int64_t{statement.target} <= int64_t{statement.offset} + kJumpSize ||
            openEnds.empty() || next != openEnds.back())
            continue;
        const Pos end = openEnds.back();
        pop();
        const uint32_t target = statement.target;
        const bool makesElse = openEnds.empty() ? !elseEnds.count(end->get())
                                                : int64_t{(*openEnds.back())->offset} + 1 >= int64_t{target};
        if (!makesElse) {
            program.SetKind(y, SK_HIDDEN);
            continue;
        }
        if (!program.SpendWork(1)) return;
        program.MakeBlock(y, SK_ELSE, Keyword("else"));
        statement.endOffset = target;
        CSWFStatement& endElse = **end;
        program.MoveBefore(end, program.FirstAtOrAfter(y, target));
        program.SetOffset(end, target - 1);
        endElse.target = target;
        endElse.text = Comment("// end else if");
        elseEnds.insert(&endElse);
        openIfs.push_back(y);
        openEnds.push_back(end);
    }
}

} // namespace kvx::as3
