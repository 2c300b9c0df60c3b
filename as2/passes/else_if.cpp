// else if: an else whose part is one if that ends where the else ends.
#include "as2/passes/structuring_passes.h"

#include <iterator>

namespace kvx::as2 {

void MergeElseIf(StatementProgram& program)
{
    const StatementKindSet shown = StatementKindSet{SK_HIDDEN}.Complement();
    for (Pos node = program.begin(); node != program.end(); ++node) {
        const CSWFStatement& elsePart = **node;
        if (elsePart.kind != SK_ELSE) continue;
        const Pos inner = program.FirstOfKinds(std::next(node), shown);
        if (inner == program.end() || (*inner)->kind != SK_IF || (*inner)->endOffset != elsePart.target) continue;
        program.SetKind(node, SK_HIDDEN);
        SetStatementKind(program, inner, SK_ELSE_IF);
        // The if and the else end at the same place: one end is enough.
        const Pos from = program.FirstAtOrAfter(node, elsePart.target - 1);
        const Pos end = program.FirstOfKinds(from, {SK_END_IF});
        if (end != program.end()) program.SetKind(end, SK_HIDDEN);
    }
}

} // namespace kvx::as2
