// Checks on a structured statement list (of either decompiler): its opening
// and closing statements nest, and the ActionScript 1/2 source rendered from
// it closes every brace it opens. Header-only: only programs that link
// kvx_as2 include it.
#pragma once

#include "as2/action_decompiler.h"
#include "as2/action_segment.h"
#include "script/block_repair.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kvx {

namespace test {

// Empty when every closing statement ends the innermost open block (an
// else ends an if or else-if part and opens its own; ActionScript 3 may end
// a finally block as a catch block) and none is left open;
// otherwise what is wrong, and where.
inline std::string NestingFault(const StatementList& statements, FinallyEnd finallyEnd = FinallyEnd::kOwnOnly)
{
    std::vector<uint16_t> open;
    for (const auto& statement : statements) {
        const uint16_t kind = statement->kind;
        if (kind < SK_BLOCK || kind > SK_END_DEFAULT || kind == SK_BREAK || kind == SK_CONTINUE) continue;
        const std::string where = " at " + std::to_string(statement->offset) + ": " + statement->text;
        if (!statement->IsBlockClose()) {
            open.push_back(kind);
            continue;
        }
        if (open.empty()) return "end of nothing" + where;
        const uint16_t top = open.back();
        const bool isElse = kind == SK_ELSE || kind == SK_ELSE_IF;
        const bool catchEndsFinally =
            finallyEnd == FinallyEnd::kCatchEndToo && top == SK_FINALLY && kind == SK_END_CATCH;
        const bool closes =
            isElse ? top == SK_IF || top == SK_ELSE_IF : kind == GetClosingKind(top) || catchEndsFinally;
        if (!closes) return "kind " + std::to_string(kind) + " ends kind " + std::to_string(top) + where;
        open.pop_back();
        if (isElse) open.push_back(kind);
    }
    return open.empty() ? std::string() : "kind " + std::to_string(open.back()) + " left open";
}

// Renders the statements with the braces of their texts (object literals,
// names taken from the movie) made parentheses, so every brace left is the
// renderer's. Empty when they balance and no "}" comes before its "{".
inline std::string RenderedBraceFault(CSWFActionDecompiler& decompiler)
{
    for (const auto& statement : decompiler.GetStatements()) {
        std::replace(statement->text.begin(), statement->text.end(), '{', '(');
        std::replace(statement->text.begin(), statement->text.end(), '}', ')');
    }
    CSWFActionSegment segment(nullptr, 0, 6, ASK_FRAME, 0, nullptr, 0, 0, 1);
    segment.SetLayoutOptions(1, 0, 4);
    segment.WriteStatements(decompiler, 0, decompiler.GetCodeEnd(), 0);
    const std::string& text = segment.GetText();
    long depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}' && --depth < 0) return "\"}\" without \"{\" at " + std::to_string(i) + " of:\n" + text;
    }
    return depth == 0 ? std::string() : std::to_string(depth) + " \"{\" left open in:\n" + text;
}

} // namespace test

} // namespace kvx
