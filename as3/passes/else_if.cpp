// else if: an else whose part is one if that ends where the else does.
#include "as3/passes/structuring_passes.h"

#include "script/expression_text.h"
#include "script/source_text.h"

#include <iterator>

namespace kvx::as3 {

void JoinElseIf(StatementProgram& program)
{
    for (Pos c = program.begin(); c != program.end(); ++c) {
        const CSWFStatement& elsePart = **c;
        if (elsePart.kind != SK_ELSE) continue;
        if (!program.SpendWork(1)) return;
        const Pos inner = program.FirstShown(std::next(c));
        if (inner == program.end() || (*inner)->kind != SK_IF || (*inner)->endOffset != elsePart.target) continue;
        program.SetKind(c, SK_HIDDEN);
        CSWFStatement& elseIf = **inner;
        elseIf.children.front() = CSWFOperand::Simplify(std::move(elseIf.children.front()), false);
        program.MakeBlock(inner, SK_ELSE_IF,
                          JoinText({Keyword("else"), " ", Keyword("if"), " (", elseIf.children.front()->text, ")"}));
        // The if and the else end at the same place: one end is enough.
        const Pos end = program.FirstOfKinds(program.FirstAtOrAfter(c, int64_t{elsePart.target} - 1), {SK_END_IF});
        if (end != program.end()) program.SetKind(end, SK_HIDDEN);
    }
}

} // namespace kvx::as3
