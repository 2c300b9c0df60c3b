// if and else from the forward If actions the loop and switch passes left:
// each guards the body up to its target, and a Jump that ends an if body
// and leaps over what follows starts an else part.
#include "as2/passes/structuring_passes.h"

#include "as2/action_codes.h"
#include "script/source_text.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kvx::as2 {

namespace {

// A Jump record: code, length and offset.
constexpr uint32_t kJumpRecordSize = 5;

} // namespace

void BuildIfElse(StatementProgram& program, uint32_t codeEnd)
{
    // Every If still left jumps past the body it guards: the body ends before its target.
    std::unordered_map<const CSWFStatement*, Pos> endOf;
    for (Pos node = program.begin(); node != program.end(); ++node) {
        CSWFStatement& statement = **node;
        if (statement.code != kActionIf || !statement.IsForwardJump()) continue;
        const uint32_t target = statement.target;
        const Pos after = program.FirstAtOrAfter(node, target);
        if (after == program.end()) continue;
        SetStatementKind(program, node, SK_IF);
        const Pos end = program.Insert(after, SK_END_IF, 0, target - 1, Comment("// end if"), target);
        statement.endOffset = target;
        statement.closingStatement = end->get();
        endOf.emplace(&statement, end);
    }

    std::vector<CSWFStatement*> openIfs;
    std::vector<CSWFStatement*> openEnds;
    std::unordered_set<const CSWFStatement*> elseEnds;
    auto pop = [&] {
        openIfs.pop_back();
        openEnds.pop_back();
    };
    for (Pos node = program.begin(); node != program.end(); ++node) {
        CSWFStatement& statement = **node;
        while (!openEnds.empty() && openEnds.back()->offset <= statement.offset) pop();
        if (statement.kind == SK_IF) {
            const auto found = endOf.find(&statement);
            if (found == endOf.end()) continue;
            if (!openEnds.empty() && openEnds.back()->offset < statement.closingStatement->offset) {
                // It would end outside the if that holds it.
                program.SetKind(node, SK_HIDDEN);
                program.SetKind(found->second, SK_HIDDEN);
            } else {
                openIfs.push_back(&statement);
                openEnds.push_back(statement.closingStatement);
            }
            continue;
        }
        const Pos next = std::next(node);
        if (statement.code != kActionJump ||
            uint64_t{statement.target} <= uint64_t{statement.offset} + kJumpRecordSize || next == program.end() ||
            (*next)->kind != SK_END_IF || openEnds.empty() || next->get() != openEnds.back())
            continue;
        CSWFStatement* openIf = openIfs.back();
        CSWFStatement& end = **next;
        pop();
        const uint32_t target = statement.target;
        if ((openEnds.empty() && elseEnds.count(&end)) ||
            (!openEnds.empty() && uint64_t{target} > uint64_t{openEnds.back()->offset} + 1)) {
            program.SetKind(node, SK_HIDDEN);
            continue;
        }
        const Pos elseEnd = program.FirstAtOrAfter(node, target);
        SetStatementKind(program, node, SK_ELSE);
        program.MoveBefore(next, elseEnd);
        program.SetOffset(next, uint32_t(std::min<uint64_t>(uint64_t{target} - 1, codeEnd)));
        end.target = target;
        end.text = Comment("// end else if");
        elseEnds.insert(&end);
        openIfs.push_back(openIf);
        openEnds.push_back(&end);
        openIf->endOffset = target;
    }
}

} // namespace kvx::as2
