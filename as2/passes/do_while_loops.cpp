// do-while loops: the body, then an If that branches back to the body's
// start while the condition holds.
#include "as2/passes/structuring_passes.h"

#include "as2/action_codes.h"
#include "as2/passes/pass_texts.h"
#include "script/source_text.h"

#include <iterator>

namespace kvx::as2 {

namespace {

// The If of a loop that never runs, which obfuscators put in: if (null != null) back to itself.
bool IsDeadLoopTest(const CSWFStatement& test)
{
    const CSWFOperand* condition = test.children.empty() ? nullptr : test.children.front().get();
    return condition && ShownText(condition->text) == "null != null";
}

// The Jump back to where `test` branches that closes a while loop around
// test, when `head`, the first statement there, is that loop's test: an
// If leaving past both.
Pos ClosingJumpOfLoopAround(StatementProgram& program, Pos head, Pos test)
{
    const CSWFStatement& loopTest = **head;
    if (loopTest.code != kActionIf || !loopTest.IsForwardJump() || loopTest.target <= (*test)->offset) return program.end();
    for (Pos node = std::next(test); node != program.end() && (*node)->offset < loopTest.target; ++node) {
        if (!program.SpendWork(1)) break;
        if ((*node)->code == kActionJump && (*node)->target == (*test)->target) return node;
    }
    return program.end();
}

} // namespace

void BuildDoWhileLoops(StatementProgram& program)
{
    for (Pos node = program.begin(); node != program.end();) {
        const Pos test = node++;
        const CSWFStatement& statement = **test;
        if (statement.code != kActionIf || !statement.IsBackwardJump()) continue;
        const Pos head = program.WalkBackFrom(test, statement.target);
        if (head == program.end()) continue;
        if (head == test && IsDeadLoopTest(statement)) {
            program.Remove(test);
            continue;
        }
        // Back to the test of the while loop around it, as a compiler that
        // threads jumps writes an if ending the loop's body: the branch goes
        // on where the body ends.
        const Pos closing = ClosingJumpOfLoopAround(program, head, test);
        if (closing != program.end()) {
            (*test)->target = (*closing)->offset;
            continue;
        }
        const Pos opening = program.Insert(head, SK_DO, 0, statement.target, Keyword("do"), statement.target + 1);
        (*opening)->endOffset = statement.offset;
        SetStatementKind(program, test, SK_END_DO);
    }
}

} // namespace kvx::as2
