#include "as3/passes/for_loops.h"
#include "as3/passes/structuring_passes.h"

#include "as3/compound_assignment.h"
#include "as3/opcode_codes.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <iterator>

namespace kvx::as3 {

namespace {

bool OpensLoop(StatementKind kind) { return kind == SK_WHILE || kind == SK_FOR || kind == SK_FOR_IN || kind == SK_DO; }

// A continue inside the loop that goes to its test: the step after the
// body would run first in a for.
bool ContinuesToTest(StatementProgram& program, Pos opener, Pos end)
{
    const std::string labelled = Keyword("continue") + " ";
    int depth = 0;
    for (Pos it = std::next(opener); it != end; ++it) {
        if (!program.SpendWork(1)) return true;
        const CSWFStatement& statement = **it;
        if (OpensLoop(statement.kind)) ++depth;
        if (statement.kind == SK_END_WHILE || statement.kind == SK_END_FOR || statement.kind == SK_END_DO) --depth;
        if (statement.kind == SK_CONTINUE && (depth == 0 || statement.text.starts_with(labelled))) return true;
    }
    return false;
}

// A step as a for's head has it: ++, --, or an operator's assignment (i += 2).
bool IsCountingStep(const CSWFStatement& step)
{
    if (step.code != kStoreCode) return true;
    return step.children.size() == 2 &&
           IsCompoundOfRegister(*step.children[1], uint32_t(step.children[0]->sourceRegister), step.children[0]->text);
}

// The statement the loop's end offset leads to: its closing one when the
// loop is whole.
Pos LoopEnd(StatementProgram& program, Pos opener) { return program.FirstAtOrAfter(opener, (*opener)->endOffset); }

// The step of a while loop whose closing statement is `end`: the shown
// statement before it when that stores or steps a local.
Pos StepBefore(StatementProgram& program, Pos opener, Pos end)
{
    if (end == program.end() || (*end)->kind != SK_END_WHILE) return program.end();
    const Pos step = program.PreviousShown(end);
    return step == opener || SteppedRegister(**step) < 0 ? program.end() : step;
}

void MakeForLoopEndingAt(StatementProgram& program, Pos opener, Pos init, Pos step, Pos end)
{
    CSWFStatement& loop = **opener;
    const std::string initText = init == program.end() ? std::string() : (*init)->text;
    const std::string head = JoinText({initText, "; ", loop.children.front()->text, "; ", (*step)->text});
    program.MakeBlock(opener, SK_FOR, JoinText({Keyword("for"), " (", head, ")"}));
    // A continue goes to the step.
    loop.target = (*step)->offset;
    if (init != program.end()) program.SetKind(init, SK_HIDDEN);
    program.SetKind(step, SK_HIDDEN);
    program.MakeBlock(end, SK_END_FOR, Comment("// end for"));
}

} // namespace

int32_t SteppedRegister(const CSWFStatement& statement)
{
    if (statement.kind != SK_PLAIN || statement.children.empty()) return -1;
    const uint16_t code = statement.code;
    if (code != kStoreCode && code != kOpIncLocal && code != kOpIncLocalI && code != kOpDecLocal &&
        code != kOpDecLocalI)
        return -1;
    return statement.children.front()->sourceRegister;
}

Pos LoopStep(StatementProgram& program, Pos opener)
{
    if ((*opener)->kind != SK_WHILE) return program.end();
    return StepBefore(program, opener, LoopEnd(program, opener));
}

void MakeForLoop(StatementProgram& program, Pos opener, Pos init, Pos step)
{
    MakeForLoopEndingAt(program, opener, init, step, LoopEnd(program, opener));
}

void StructureForLoops(StatementProgram& program)
{
    for (Pos opener = program.begin(); opener != program.end(); ++opener) {
        if ((*opener)->kind != SK_WHILE || (*opener)->children.empty() || !program.SpendWork(1)) continue;
        const Pos end = LoopEnd(program, opener);
        const Pos step = StepBefore(program, opener, end);
        const Pos init = program.PreviousShown(opener);
        if (step == program.end() || init == program.end() || (*init)->code != kStoreCode ||
            SteppedRegister(**init) != SteppedRegister(**step) || !IsCountingStep(**step) ||
            ContinuesToTest(program, opener, end))
            continue;
        MakeForLoopEndingAt(program, opener, init, step, end);
    }
}

} // namespace kvx::as3
