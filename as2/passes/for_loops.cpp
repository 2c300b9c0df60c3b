// for (init; condition; step): the initialisation right before a while
// loop whose body ends with the step, both assigning the same variable.
#include "as2/passes/structuring_passes.h"

#include "as2/action_codes.h"
#include "as2/passes/pass_texts.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <iterator>

namespace kvx::as2 {

namespace {

// Two variable sets or two register stores match when their first operands have equal text. A set
// paired with a store never matches, whatever the operands say.
bool AssignSameVariable(const CSWFStatement& init, const CSWFStatement& step)
{
    const bool bothSet = init.code == kActionSetVariable && step.code == kActionSetVariable;
    const bool bothStored = init.code == kActionStoreRegister && step.code == kActionStoreRegister;
    if (!bothSet && !bothStored) return false;
    const size_t needed = bothStored ? 2 : 1;
    if (init.children.size() < needed || step.children.size() < needed) return false;
    if (!init.children[0] || !step.children[0]) return false;
    return init.children[0]->text == step.children[0]->text;
}

// A copy of a statement's child; a fresh operand where it has none.
std::unique_ptr<CSWFOperand> CloneChild(const CSWFStatement& statement, size_t index)
{
    if (index < statement.children.size() && statement.children[index]) return statement.children[index]->Clone();
    return std::make_unique<CSWFOperand>();
}

} // namespace

void BuildForLoops(StatementProgram& program)
{
    const StatementKindSet notClosing = StatementKindSet::Closing().Complement();
    for (Pos loop = program.begin(); loop != program.end(); ++loop) {
        CSWFStatement& statement = **loop;
        // A while at the very start of the list has nothing before it for std::prev to reach, and
        // the head built below needs the condition operand.
        if (statement.kind != SK_WHILE || loop == program.begin() || statement.children.empty() ||
            !statement.children.front())
            continue;
        const Pos init = std::prev(loop);
        const Pos end = LoopEnd(program, loop);
        if (end == program.end()) continue;
        Pos step = program.LastOfKindsBefore(end, notClosing);
        // With no such statement the list's first one stands in, so that step can be dereferenced;
        // it still has to pass the assignment test.
        if (step == program.end()) step = program.begin();
        if (!AssignSameVariable(**init, **step)) continue;

        CSWFStatement& first = **init;
        CSWFStatement& last = **step;
        // The init's two operands and then the step's two go after the children the while already
        // has. CloneChild fills gaps, so each assignment adds exactly two.
        for (const CSWFStatement* assignment : {&first, &last})
            for (size_t i = 0; i < 2; ++i) statement.children.push_back(CloneChild(*assignment, i));
        program.SetKind(init, SK_HIDDEN);
        program.SetKind(step, SK_HIDDEN);
        program.SetKind(loop, SK_FOR);
        program.SetKind(end, SK_END_FOR);
        (*end)->text = Comment("// end of for");

        // The init keeps its semicolon and the step loses its own: "i = 0;", "i < 5" and "i = i +
        // 1;" give "for (i = 0; i < 5; i = i + 1)".
        std::string initText = first.text + " ";
        if (first.code == kActionStoreRegister && !ContainsText(ShownText(initText), "var"))
            initText = Keyword("var") + " " + initText;
        statement.text = JoinText(
            {Keyword("for"), " (", initText, statement.children.front()->text, "; ", WithoutLast(last.text), ")"});
    }
}

} // namespace kvx::as2
