// while and do-while loops from the backward branches: the loop starts at a
// label; without a jump to its test just before, the body runs first.
#include "as3/passes/structuring_passes.h"

#include "as3/as3_operand.h"
#include "as3/opcode_codes.h"
#include "script/expression_text.h"
#include "script/operand_copy.h"
#include "script/source_text.h"

#include <iterator>

namespace kvx::as3 {

void StructureLoops(StatementProgram& program)
{
    for (Pos g = program.begin(); g != program.end(); ++g) {
        CSWFStatement& branch = **g;
        if ((!branch.IsConditionalBranch() && branch.code != kOpJump) || !branch.IsBackwardJump()) continue;
        if (!program.SpendWork(1)) return;
        // The loop starts at a label that a jump to the condition passes over.
        const Pos o = program.WalkBackToOffset(g, branch.target);
        if (o == program.end() || (*o)->code != kOpLabel) continue;
        if (branch.children.empty()) {
            std::unique_ptr<CSWFOperand> always = MakeCappedAs3Operand(Keyword("true"), VT_OBJECT, 0);
            always->SetBool(true);
            branch.children.push_back(std::move(always));
        }
        if (o == program.begin() || (*std::prev(o))->code != kOpJump) {
            // No jump to a test first: the body runs once before the test, a do-while.
            branch.children.front() = CSWFOperand::Simplify(std::move(branch.children.front()), false);
            program.MakeBlock(o, SK_DO, Keyword("do"));
            (*o)->endOffset = branch.offset;
            // Where a continue would go is not known.
            (*o)->target = UINT32_MAX;
            program.MakeBlock(g, SK_END_DO, JoinText({Keyword("while"), " (", branch.children.front()->text, ")"}));
            continue;
        }
        const Pos t = std::prev(o);
        Pos v = program.FirstAtOrAfter(o, (*t)->target);
        // The ends of a try or catch that closes the body sit where the condition starts.
        auto passedOver = [](const CSWFStatement& s) {
            return s.kind == SK_HIDDEN || s.kind == SK_END_TRY || s.kind == SK_END_CATCH || s.kind == SK_END_FINALLY;
        };
        while (v != program.end() && passedOver(**v) && (*v)->offset < branch.offset) ++v;

        CSWFStatement& entry = **t;
        if (v == g) {
            // Nothing printed between the condition's start and the branch: a while loop.
            entry.children.push_back(CSWFOperand::Simplify(kvx::CopyOperandWithinBudget(*branch.children.front()), false));
            program.MakeBlock(t, SK_WHILE, JoinText({Keyword("while"), " (", entry.children.front()->text, ")"}));
            program.MakeBlock(g, SK_END_WHILE, Comment("// end while"));
        } else {
            // The condition has statements of its own: they end the body of a do-while.
            branch.children.front() = CSWFOperand::Simplify(std::move(branch.children.front()), false);
            program.MakeBlock(t, SK_DO, Keyword("do"));
            program.MakeBlock(g, SK_END_DO, JoinText({Keyword("while"), " (", branch.children.front()->text, ")"}));
        }
        entry.endOffset = branch.offset;
    }
}

} // namespace kvx::as3
