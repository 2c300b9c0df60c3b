#include "script/block_repair.h"

#include "script/source_text.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace kvx {

namespace {

bool IsFunctionKind(uint16_t kind) { return kind == SK_FUNCTION || kind == SK_FUNCTION_LITERAL; }

bool IsElseKind(uint16_t kind) { return kind == SK_ELSE || kind == SK_ELSE_IF; }

// Does the closing kind end the block an opening kind started? An else
// ends the if part before it.
bool EndsBlock(uint16_t closing, uint16_t opening, FinallyEnd finallyEnd)
{
    if (IsElseKind(closing)) return opening == SK_IF || opening == SK_ELSE_IF;
    if (finallyEnd == FinallyEnd::kCatchEndToo && opening == SK_FINALLY && closing == SK_END_CATCH) return true;
    return closing == GetClosingKind(opening);
}

// A closing statement that ends a block further out than the innermost,
// within the innermost function body.
bool EndsOuterBlock(const std::vector<uint16_t>& open, uint16_t closing, FinallyEnd finallyEnd)
{
    for (size_t i = open.size(); i-- > 0;) {
        if (EndsBlock(closing, open[i], finallyEnd)) return true;
        if (IsFunctionKind(open[i])) return false;
    }
    return false;
}

std::string EndComment(uint16_t kind)
{
    const StatementKindInfo* info = FindStatementKind(kind);
    return kvx::Comment(info ? info->endComment : "");
}

} // namespace

void RepairBlockNesting(StatementList& statements, StatementIndex& index, uint32_t codeEnd, FinallyEnd finallyEnd)
{
    auto insertEnd = [&](StatementList::iterator before, uint16_t kind, uint32_t offset, uint32_t target) {
        return index.InsertBefore(before, std::make_unique<CSWFStatement>(static_cast<StatementKind>(kind), 0, offset,
                                                                          EndComment(kind), target));
    };
    std::vector<uint16_t> open;
    for (StatementList::iterator node = statements.begin(); node != statements.end(); ++node) {
        CSWFStatement& statement = **node;
        const uint16_t kind = statement.kind;
        if (kind < SK_BLOCK || kind > SK_END_DEFAULT || kind == SK_BREAK || kind == SK_CONTINUE) continue;
        if (!statement.IsBlockClose()) {
            open.push_back(kind);
            continue;
        }
        if (open.empty()) {
            index.SetKind(node, SK_HIDDEN); // an end without a beginning
            continue;
        }
        const uint16_t top = open.back();
        if (EndsBlock(kind, top, finallyEnd)) {
            open.pop_back();
            if (IsElseKind(kind)) open.push_back(kind);
            continue;
        }
        // A function body's ends come from its byte range and are right; a
        // block that would close across one is the wrong one.
        if (IsFunctionKind(top)) {
            index.SetKind(node, SK_HIDDEN);
            continue;
        }
        const uint16_t closing = GetClosingKind(top);
        // The innermost block's end comes later: it moves up here, and this
        // statement is looked at again.
        const StatementList::iterator later =
            index.FirstOfKinds(std::next(node), {static_cast<StatementKind>(closing)});
        if (later != statements.end()) {
            index.MoveBefore(later, node);
            index.SetOffset(later, statement.offset);
            open.pop_back();
            node = later;
            continue;
        }
        // None comes: when this statement ends a block further out, the
        // blocks inside end here with it; otherwise it ends nothing.
        if (EndsOuterBlock(open, kind, finallyEnd)) {
            node = insertEnd(node, closing, statement.offset, statement.target);
            open.pop_back();
            continue;
        }
        index.SetKind(node, SK_HIDDEN);
    }
    // Blocks the code leaves open end with it.
    const uint32_t offset = statements.empty() ? 0 : std::min(statements.back()->offset, codeEnd);
    const uint32_t target = offset < codeEnd ? offset + 1 : codeEnd;
    for (; !open.empty(); open.pop_back()) insertEnd(statements.end(), GetClosingKind(open.back()), offset, target);
}

} // namespace kvx
