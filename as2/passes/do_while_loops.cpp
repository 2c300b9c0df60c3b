// do-while loops: the body, then an If that branches back to the body's
// start while the condition holds.
#include "as2/passes/structuring_passes.h"

#include "as2/action_codes.h"
#include "as2/passes/pass_texts.h"
#include "script/source_text.h"

namespace kvx::as2 {

namespace {

// The If of a loop that never runs, which obfuscators put in: if (null != null) back to itself.
bool IsDeadLoopTest(const CSWFStatement& test)
{
    const CSWFOperand* condition = test.children.empty() ? nullptr : test.children.front().get();
    return condition && ShownText(condition->text) == "null != null";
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
        const Pos opening = program.Insert(head, SK_DO, 0, statement.target, Keyword("do"), statement.target + 1);
        (*opening)->endOffset = statement.offset;
        SetStatementKind(program, test, SK_END_DO);
    }
}

} // namespace kvx::as2
