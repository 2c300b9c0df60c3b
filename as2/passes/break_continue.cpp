// The branches left inside loops once the loop passes ran: a Jump past the
// loop's end breaks, one to its closing test or back to its start
// continues, and an If past its end becomes if (condition) { break; }.
#include "as2/passes/structuring_passes.h"

#include "as2/action_codes.h"
#include "script/source_text.h"

#include <iterator>
#include <vector>

namespace kvx::as2 {

namespace {

// An If that leaves the loop: if (condition) { break; }. Its body is no
// stretch of the code, so no later pass takes it for an if of its own.
void BreakWhen(StatementProgram& program, Pos node)
{
    CSWFStatement& statement = **node;
    if (!statement.children.empty() && statement.children.front()) {
        // The if's head prints the negated condition; the break runs on the condition itself.
        std::unique_ptr<CSWFOperand>& condition = statement.children.front();
        condition = CSWFOperand::Negate(std::move(condition));
    }
    SetStatementKind(program, node, SK_IF);
    const Pos after = std::next(node);
    program.Insert(after, SK_BREAK, 0, statement.offset, Keyword("break") + ";", statement.target);
    const Pos end = program.Insert(after, SK_END_IF, 0, statement.offset, Comment("// end if"), statement.target);
    statement.closingStatement = end->get();
}

} // namespace

void BuildBreakContinue(StatementProgram& program)
{
    struct LoopRange {
        uint32_t start;
        uint32_t end;
    };
    // The loops around the statement, the innermost last; a loop at offset 0 counts too.
    std::vector<LoopRange> loops;
    const StatementKindSet shown = StatementKindSet{SK_HIDDEN}.Complement();
    for (Pos node = program.begin(); node != program.end(); ++node) {
        CSWFStatement& statement = **node;
        while (!loops.empty() && loops.back().end < statement.offset) loops.pop_back();
        // Only loop openers carry an end offset before the if pass.
        if (statement.endOffset != 0 && statement.kind != SK_IF) loops.push_back({statement.offset, statement.endOffset});
        if (loops.empty()) continue;
        const LoopRange current = loops.back();
        if (statement.code == kActionIf && statement.IsForwardJump() && statement.target > current.end) {
            BreakWhen(program, node);
            continue;
        }
        if (statement.code != kActionJump) continue;
        if (statement.IsForwardJump()) {
            if (statement.target > current.end) {
                SetStatementKind(program, node, SK_BREAK);
                continue;
            }
            // A jump to the loop's closing test goes on with the next pass.
            const Pos at = program.FirstOfKinds(program.FirstAtOrAfter(node, statement.target), shown);
            if (at != program.end() && (*at)->offset == current.end) SetStatementKind(program, node, SK_CONTINUE);
        } else if (statement.target <= current.start) {
            SetStatementKind(program, node, SK_CONTINUE);
        }
    }
}

} // namespace kvx::as2
