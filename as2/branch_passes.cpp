// The structuring passes that turn the branches the loop and switch passes
// left into break and continue, if and else, and else-if chains.
#include "as2/action_decompiler.h"

#include "script/source_text.h"
#include "as2/action_codes.h"

#include <unordered_map>
#include <unordered_set>

namespace {

// A Jump record: code, length and offset.
constexpr uint32_t kJumpSize = 5;

} // namespace

void CSWFActionDecompiler::BuildBreakContinue()
{
    struct LoopRange {
        uint32_t start;
        uint32_t end;
    };
    std::vector<LoopRange> loops;
    // The innermost loop; a start of 0 means none, so a loop at offset 0 gets neither.
    LoopRange current{0, 0};
    const StatementKindSet shown = StatementKindSet{SK_HIDDEN}.Complement();
    for (StatementList::iterator node = statementList.begin(); node != statementList.end(); ++node) {
        CSWFStatement& statement = **node;
        if (current.end < statement.offset) {
            current = {0, 0};
            if (!loops.empty()) loops.pop_back();
            while (!loops.empty()) {
                current = loops.back();
                if (current.end >= statement.offset) break;
                loops.pop_back();
                current = {0, 0};
            }
        }
        // Only loop openers carry an end offset before the if pass.
        if (statement.endOffset != 0 && statement.kind != SK_IF) {
            current = {statement.offset, statement.endOffset};
            loops.push_back(current);
        }
        if (current.start == 0 || statement.code != kActionJump) continue;
        if (statement.IsForwardJump()) {
            if (statement.target > current.end) {
                SetStatementKind(node, SK_BREAK);
                continue;
            }
            // A jump to the loop's closing test goes on with the next pass.
            const StatementList::iterator at =
                passIndex->FirstOfKinds(FindStatementAtOrAfter(node, statement.target), shown);
            if (at != statementList.end() && (*at)->offset == current.end) SetStatementKind(node, SK_CONTINUE);
        } else if (statement.target <= current.start) {
            SetStatementKind(node, SK_CONTINUE);
        }
    }
}

void CSWFActionDecompiler::BuildIfElse()
{
    // Every If still left jumps past the body it guards: the body ends before its target.
    std::unordered_map<const CSWFStatement*, StatementList::iterator> endOf;
    for (StatementList::iterator node = statementList.begin(); node != statementList.end(); ++node) {
        CSWFStatement& statement = **node;
        if (statement.code != kActionIf || !statement.IsForwardJump()) continue;
        const uint32_t target = statement.target;
        const StatementList::iterator after = FindStatementAtOrAfter(node, target);
        if (after == statementList.end()) continue;
        SetStatementKind(node, SK_IF);
        const StatementList::iterator end =
            InsertStatement(after, SK_END_IF, 0, target - 1, kvx::Comment("// end if"), target);
        statement.endOffset = target;
        statement.closingStatement = end->get();
        endOf.emplace(&statement, end);
    }

    // A Jump that ends an if body and leaps over what follows starts an else part.
    std::vector<CSWFStatement*> openIfs;
    std::vector<CSWFStatement*> openEnds;
    std::unordered_set<const CSWFStatement*> elseEnds;
    auto pop = [&] {
        openIfs.pop_back();
        openEnds.pop_back();
    };
    for (StatementList::iterator node = statementList.begin(); node != statementList.end(); ++node) {
        CSWFStatement& statement = **node;
        while (!openEnds.empty() && openEnds.back()->offset <= statement.offset) pop();
        if (statement.kind == SK_IF) {
            const auto found = endOf.find(&statement);
            if (found == endOf.end()) continue;
            if (!openEnds.empty() && openEnds.back()->offset < statement.closingStatement->offset) {
                // It would end outside the if that holds it.
                SetKind(node, SK_HIDDEN);
                SetKind(found->second, SK_HIDDEN);
            } else {
                openIfs.push_back(&statement);
                openEnds.push_back(statement.closingStatement);
            }
            continue;
        }
        const StatementList::iterator next = std::next(node);
        if (statement.code != kActionJump || uint64_t{statement.target} <= uint64_t{statement.offset} + kJumpSize ||
            next == statementList.end() || (*next)->kind != SK_END_IF || openEnds.empty() ||
            next->get() != openEnds.back())
            continue;
        CSWFStatement* openIf = openIfs.back();
        CSWFStatement& end = **next;
        pop();
        const uint32_t target = statement.target;
        if ((openEnds.empty() && elseEnds.count(&end)) ||
            (!openEnds.empty() && uint64_t{target} > uint64_t{openEnds.back()->offset} + 1)) {
            SetKind(node, SK_HIDDEN);
            continue;
        }
        const StatementList::iterator elseEnd = FindStatementAtOrAfter(node, target);
        SetStatementKind(node, SK_ELSE);
        passIndex->MoveBefore(next, elseEnd);
        passIndex->SetOffset(next, WithinCode(uint64_t{target} - 1));
        end.target = target;
        end.text = kvx::Comment("// end else if");
        elseEnds.insert(&end);
        openIfs.push_back(openIf);
        openEnds.push_back(&end);
        openIf->endOffset = target;
    }
}

void CSWFActionDecompiler::MergeElseIf()
{
    const StatementKindSet shown = StatementKindSet{SK_HIDDEN}.Complement();
    for (StatementList::iterator node = statementList.begin(); node != statementList.end(); ++node) {
        const CSWFStatement& elsePart = **node;
        if (elsePart.kind != SK_ELSE) continue;
        const StatementList::iterator inner = passIndex->FirstOfKinds(std::next(node), shown);
        if (inner == statementList.end() || (*inner)->kind != SK_IF || (*inner)->endOffset != elsePart.target) continue;
        SetKind(node, SK_HIDDEN);
        SetStatementKind(inner, SK_ELSE_IF);
        // The if and the else end at the same place: one end is enough.
        const StatementList::iterator from = FindStatementAtOrAfter(node, elsePart.target - 1);
        const StatementList::iterator end = passIndex->FirstOfKinds(from, {SK_END_IF});
        if (end != statementList.end()) SetKind(end, SK_HIDDEN);
    }
}

void CSWFActionDecompiler::NameIfEnds()
{
    // The kinds of the blocks open at each statement. An else part replaces
    // its if; a chain with an else if ends as an else-if chain.
    std::vector<uint16_t> open;
    for (const auto& statement : statementList) {
        const StatementKindInfo* info = FindStatementKind(statement->kind);
        if (!info || info->role == 0) continue;
        uint16_t opened = statement->kind;
        if ((info->role & StatementKindInfo::kCloses) && !open.empty()) {
            if (statement->kind == SK_ELSE && open.back() == SK_ELSE_IF) opened = SK_ELSE_IF;
            if (statement->kind == SK_END_IF) {
                const uint16_t closed = open.back();
                statement->text = kvx::Comment(closed == SK_ELSE      ? "// end else"
                                               : closed == SK_ELSE_IF ? "// end else if"
                                                                      : "// end if");
            }
            open.pop_back();
        }
        if (info->role & StatementKindInfo::kOpens || statement->kind == SK_ELSE || statement->kind == SK_ELSE_IF)
            open.push_back(opened);
    }
}
