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
    // The loops around the statement, the innermost last; a loop at offset 0 counts too.
    std::vector<LoopRange> loops;
    const StatementKindSet shown = StatementKindSet{SK_HIDDEN}.Complement();
    for (StatementList::iterator node = statementList.begin(); node != statementList.end(); ++node) {
        CSWFStatement& statement = **node;
        while (!loops.empty() && loops.back().end < statement.offset) loops.pop_back();
        // Only loop openers carry an end offset before the if pass.
        if (statement.endOffset != 0 && statement.kind != SK_IF) loops.push_back({statement.offset, statement.endOffset});
        if (loops.empty()) continue;
        const LoopRange current = loops.back();
        if (statement.code == kActionIf && statement.IsForwardJump() && statement.target > current.end) {
            BreakWhen(node);
            continue;
        }
        if (statement.code != kActionJump) continue;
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

// An If that leaves the loop: if (condition) { break; }. Its body is no
// stretch of the code, so no later pass takes it for an if of its own.
void CSWFActionDecompiler::BreakWhen(StatementList::iterator node)
{
    CSWFStatement& statement = **node;
    if (!statement.children.empty() && statement.children.front()) {
        // The if's head prints the negated condition; the break runs on the condition itself.
        std::unique_ptr<CSWFOperand>& condition = statement.children.front();
        condition = CSWFOperand::Negate(std::move(condition));
    }
    SetStatementKind(node, SK_IF);
    const StatementList::iterator after = std::next(node);
    InsertStatement(after, SK_BREAK, 0, statement.offset, kvx::Keyword("break") + ";", statement.target);
    const StatementList::iterator end =
        InsertStatement(after, SK_END_IF, 0, statement.offset, kvx::Comment("// end if"), statement.target);
    statement.closingStatement = end->get();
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

void CSWFActionDecompiler::HideJumpsToNextAction()
{
    for (StatementList::iterator node = statementList.begin(); node != statementList.end(); ++node) {
        const CSWFStatement& statement = **node;
        if (statement.code == kActionJump && uint64_t{statement.offset} + kJumpSize == statement.target)
            SetKind(node, SK_HIDDEN);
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
