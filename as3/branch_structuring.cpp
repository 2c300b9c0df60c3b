// The passes that turn the branches left after the loop and switch passes
// into if and else, and else-if chains.
#include "as3/as3_decompiler.h"

#include "as3/opcode_codes.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using kvx::Comment;
using kvx::JoinText;
using kvx::Keyword;

} // namespace

// Works in two passes. The first turns forward conditional branches into if blocks, each with an
// end marker of its own. The second walks the statements with a stack of open blocks and makes an
// else of a jump that stands right before the innermost marker, reusing that marker as the end of
// the else.
void CAS3Decompiler::StructureIfElse()
{
    // Every forward branch left skips the block it guards: the block runs when its condition fails.
    std::unordered_map<const CSWFStatement*, StatementPos> endOf;
    for (StatementPos b = program_.begin(); b != program_.end(); ++b) {
        CSWFStatement& branch = **b;
        if (!branch.IsConditionalBranch() || !branch.IsForwardJump() || branch.children.empty()) continue;
        const uint32_t target = branch.target;
        const StatementPos after = FindStatementAt(b, target);
        // Without a place for the end marker the branch stays as it is.
        if (after == program_.end()) continue;
        branch.children.front() = CSWFOperand::Simplify(CSWFOperand::Negate(std::move(branch.children.front())));
        program_.MakeBlock(b, SK_IF, JoinText({Keyword("if"), " (", branch.children.front()->text, ")"}));
        branch.endOffset = target;
        // The marker's offset is one below the target: a block that ends at 30 is closed at 29,
        // after its body and before the statement at 30.
        const StatementPos end = program_.Insert(after, SK_END_IF, 0, target - 1, Comment("// end if"), target);
        branch.closingStatement = end->get();
        endOf.emplace(&branch, end);
    }

    // A jump that ends an if body and leaps over what follows starts an else part.
    std::vector<StatementPos> openIfs;
    // Runs parallel to openIfs, innermost block last. An inner end never lies past the end of the
    // block around it, so comparing with the last entry is enough.
    std::vector<StatementPos> openEnds;
    std::unordered_set<const CSWFStatement*> elseEnds;
    auto pop = [&] {
        openIfs.pop_back();
        openEnds.pop_back();
    };
    for (StatementPos y = program_.begin(); y != program_.end(); ++y) {
        CSWFStatement& statement = **y;
        while (!openEnds.empty() && statement.offset >= (*openEnds.back())->offset) pop();
        if (statement.kind == SK_IF) {
            const auto found = endOf.find(&statement);
            if (found == endOf.end()) continue;
            const StatementPos closing = found->second;
            if (!openEnds.empty() && (*openEnds.back())->offset < (*closing)->offset) {
                // It would end after the block that holds it.
                program_.SetKind(y, SK_HIDDEN);
                program_.SetKind(closing, SK_HIDDEN);
            } else {
                openIfs.push_back(y);
                openEnds.push_back(closing);
            }
            continue;
        }
        const StatementPos next = std::next(y);
        if (statement.code != kOpJump || int64_t{statement.target} <= int64_t{statement.offset} + kJumpSize ||
            openEnds.empty() || next != openEnds.back())
            continue;
        const StatementPos end = openEnds.back();
        pop();
        const uint32_t target = statement.target;
        // Inside another block the else must fit: if that block's marker is at 49, a target of 50
        // passes and 60 does not. At the outermost level, a marker that already closes an else is
        // not moved again.
        const bool makesElse = openEnds.empty() ? !elseEnds.count(end->get())
                                                : int64_t{(*openEnds.back())->offset} + 1 >= int64_t{target};
        if (!makesElse) {
            program_.SetKind(y, SK_HIDDEN);
            continue;
        }
        program_.MakeBlock(y, SK_ELSE, Keyword("else"));
        statement.endOffset = target;
        CSWFStatement& endElse = **end;
        // For an if closed at 29 whose last jump goes to 50, the marker moves to 49 and closes the
        // else; the if keeps no marker of its own.
        program_.MoveBefore(end, FindStatementAt(y, target));
        program_.SetOffset(end, target - 1);
        endElse.target = target;
        endElse.text = Comment("// end else if");
        elseEnds.insert(&endElse);
        // The else is now the innermost open block, so later ifs and jumps are checked against its
        // end.
        openIfs.push_back(y);
        openEnds.push_back(end);
    }
}

// Needs the blocks StructureIfElse made.
void CAS3Decompiler::JoinElseIf()
{
    for (StatementPos c = program_.begin(); c != program_.end(); ++c) {
        const CSWFStatement& elsePart = **c;
        if (elsePart.kind != SK_ELSE) continue;
        const StatementPos inner = program_.FirstShown(std::next(c));
        // Both must end together: with the else ending at 50, an if ending at 50 joins it, while
        // one ending at 40 stays nested.
        if (inner == program_.end() || (*inner)->kind != SK_IF || (*inner)->endOffset != elsePart.target) continue;
        // Hidden rather than removed, because the search for the end marker and the loop still go
        // on from this position.
        program_.SetKind(c, SK_HIDDEN);
        CSWFStatement& elseIf = **inner;
        elseIf.children.front() = CSWFOperand::Simplify(std::move(elseIf.children.front()));
        program_.MakeBlock(inner, SK_ELSE_IF,
                  JoinText({Keyword("else"), " ", Keyword("if"), " (", elseIf.children.front()->text, ")"}));
        // The if and the else end at the same place: one end is enough.
        const StatementPos end = program_.FirstOfKinds(FindStatementAt(c, int64_t{elsePart.target} - 1), {SK_END_IF});
        if (end != program_.end()) program_.SetKind(end, SK_HIDDEN);
    }
}
