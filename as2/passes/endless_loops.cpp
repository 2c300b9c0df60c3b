// Loops without a condition: a Jump back to a start no loop pass took,
// while (true) { ... } left only by break or return. Hand-written code and
// for (;;) compile to this.
#include "as2/passes/structuring_passes.h"

#include "as2/action_codes.h"
#include "script/source_text.h"

#include <vector>

namespace kvx::as2 {

namespace {

// Jump: code, length and the offset.
constexpr uint32_t kJumpSize = 5;

} // namespace

void BuildEndlessLoops(StatementProgram& program)
{
    struct LoopRange {
        uint32_t start;
        uint32_t end;
    };
    // The loops built so far around the statement, the innermost last.
    std::vector<LoopRange> loops;
    for (Pos node = program.begin(); node != program.end(); ++node) {
        if (!program.SpendWork(1)) return;
        CSWFStatement& statement = **node;
        while (!loops.empty() && loops.back().end < statement.offset) loops.pop_back();
        if (statement.endOffset != 0) loops.push_back({statement.offset, statement.endOffset});
        if (statement.code != kActionJump || !statement.IsBackwardJump()) continue;
        // Back to the start of a loop around it, or before: a continue.
        if (!loops.empty() && statement.target <= loops.back().start) continue;
        const Pos head = program.WalkBackFrom(node, statement.target);
        if (head == program.end() || head == node) continue;
        const Pos opening = program.Insert(head, SK_WHILE, 0, statement.target,
                                           JoinText({Keyword("while"), " (", Keyword("true"), ")"}),
                                           statement.offset + kJumpSize);
        (*opening)->endOffset = statement.offset;
        SetStatementKind(program, node, SK_END_WHILE);
    }
}

} // namespace kvx::as2
