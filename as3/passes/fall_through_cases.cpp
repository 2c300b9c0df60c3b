// A case that only falls through to the next one: its own offset gave it an
// empty block (older compilers start each case body with a label), which
// the source wrote as one more label over the next case.
#include "as3/passes/structuring_passes.h"

#include "as3/opcode_codes.h"

#include <iterator>

namespace kvx::as3 {
namespace {

// Printed: not hidden, and a plain statement with a code and a text.
bool Shows(const CSWFStatement& statement)
{
    if (statement.kind == SK_HIDDEN || statement.kind == SK_FUNCTION_LITERAL) return false;
    return statement.kind != SK_PLAIN || (statement.code != 0 && !statement.text.empty());
}

Pos NextShown(StatementProgram& program, Pos from)
{
    while (from != program.end() && !Shows(**from)) ++from;
    return from;
}

bool OpensCase(const CSWFStatement& statement)
{
    return statement.kind == SK_CASE || statement.kind == SK_DEFAULT ||
           (statement.kind == SK_PLAIN && statement.code == kOpLabel && !statement.text.empty());
}

} // namespace

void JoinFallThroughCases(StatementProgram& program)
{
    for (Pos it = program.begin(); it != program.end(); ++it) {
        if (!program.SpendWork(1)) return;
        if ((*it)->kind != SK_CASE && (*it)->kind != SK_DEFAULT) continue;
        const Pos close = NextShown(program, std::next(it));
        if (close == program.end()) return;
        const StatementKind closing = (*it)->kind == SK_CASE ? SK_END_CASE : SK_END_DEFAULT;
        if ((*close)->kind != closing) continue;
        const Pos next = NextShown(program, std::next(close));
        if (next == program.end() || !OpensCase(**next)) continue;
        std::string label = (*it)->text;
        program.MakeBlock(it, SK_PLAIN, std::move(label));
        (*it)->code = kOpLabel;
        program.SetKind(close, SK_HIDDEN);
    }
}

} // namespace kvx::as3
