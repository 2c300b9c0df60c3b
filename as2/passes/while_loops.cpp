// while loops: an If at the top that leaves when the condition fails and a
// Jump at the bottom back to the top. Statements the loop runs before its
// test on every pass join the condition, or are the step of a loop entered
// at its test.
#include "as2/passes/structuring_passes.h"

#include "as2/action_codes.h"
#include "as2/passes/pass_texts.h"
#include "script/expression_text.h"

#include <iterator>
#include <vector>

namespace kvx::as2 {

namespace {

// A Jump right before `head` enters the loop at its test, passing over
// what lies between; it is used up (removed) when it does.
bool EntersAtTest(StatementProgram& program, Pos head, Pos test)
{
    const StatementKindSet shown = StatementKindSet{SK_HIDDEN}.Complement();
    const Pos entry = program.LastOfKindsBefore(head, shown);
    if (entry == program.end()) return false;
    CSWFStatement& jump = **entry;
    if (jump.code != kActionJump || !jump.IsForwardJump()) return false;
    if (program.FirstOfKinds(program.FirstAtOrAfter(entry, jump.target), shown) != test) return false;
    program.Remove(entry);
    return true;
}

} // namespace

void BuildWhileLoops(StatementProgram& program)
{
    const StatementKindSet notClosing = StatementKindSet::Closing().Complement();
    const StatementKindSet pending{SK_PLAIN, SK_HIDDEN};
    for (Pos test = program.begin(); test != program.end(); ++test) {
        CSWFStatement& statement = **test;
        if (statement.code != kActionIf || !statement.IsForwardJump()) continue;
        const Pos exit = program.FirstAtOrAfter(test, statement.target);
        if (exit == program.end()) continue;
        Pos back = program.LastOfKindsBefore(exit, notClosing);
        if (back == program.end()) back = program.begin();
        if (!(*back)->IsBackwardJump()) continue;
        Pos head = program.WalkBackFrom(back, (*back)->target);
        if (head != program.end()) head = program.FirstOfKinds(head, notClosing);
        // A do loop whose body starts with this loop opens at the same
        // offset: the loop starts inside it.
        while (head != program.end() && (*head)->kind == SK_DO) head = program.FirstOfKinds(std::next(head), notClosing);
        if (head == program.end()) continue;

        auto makeLoop = [&] {
            SetStatementKind(program, back, SK_END_WHILE);
            SetStatementKind(program, test, SK_WHILE);
            statement.endOffset = (*back)->offset;
        };
        if (head == test) {
            makeLoop();
            continue;
        }
        if ((*head)->offset >= statement.offset || !program.Precedes(head, test)) continue;

        // The loop evaluates statements before its test on every pass: they
        // join the condition, as long as nothing but plain statements lies between.
        if (program.Precedes(program.FirstOfKinds(head, pending.Complement()), test)) continue;
        std::string joined;
        std::vector<Pos> joinedStatements;
        for (Pos plain = program.FirstOfKinds(head, {SK_PLAIN}); plain != test && plain != program.end();
             plain = program.FirstOfKinds(std::next(plain), {SK_PLAIN})) {
            AppendCapped(joined, WithoutLast((*plain)->text));
            AppendCapped(joined, ", ");
            joinedStatements.push_back(plain);
        }
        if (joinedStatements.empty()) continue;
        if (EntersAtTest(program, head, test)) {
            // The jump into the loop passes over them: they are the step at
            // the end of each pass (for loops as MTASC compiles them).
            makeLoop();
            // At the back jump's own offset: an if whose body ends at the
            // back jump ends before the step, which runs on every pass.
            for (const Pos plain : joinedStatements) {
                program.MoveBefore(plain, back);
                program.SetOffset(plain, (*back)->offset);
            }
            continue;
        }
        for (const Pos plain : joinedStatements) program.SetKind(plain, SK_HIDDEN);
        makeLoop();
        const std::string shown = ShownText(statement.text);
        const std::string condition = shown.size() > 8 ? shown.substr(7, shown.size() - 8) : std::string();
        if (ContainsText(joined, condition))
            statement.text = JoinText({"while (", std::string_view(joined).substr(0, joined.size() - 2), ")"});
        else
            statement.text = JoinText({"while (", joined, condition, ")"});
    }
}

} // namespace kvx::as2
