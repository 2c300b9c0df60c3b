// The structuring passes that find loops among the raw If and Jump
// statements: do-while, while, for..in and for. Each turns the branches it
// uses into opening and closing statements; re-kinding clears a statement's
// code, so the passes after it no longer see a branch there.
#include "as2/action_decompiler.h"

#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "as2/action_codes.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

using kvx::Comment;
using kvx::JoinText;
using kvx::Keyword;

std::string ShownText(std::string_view text) { return CCodeFormatter::GetInstance()->StripColorSpans(text); }

bool Contains(std::string_view text, std::string_view part)
{
    // Both may be long; the searcher never compares the same stretch twice over.
    return std::search(text.begin(), text.end(), std::boyer_moore_searcher(part.begin(), part.end())) != text.end();
}

// A statement's text without its last character: "x = 1;" as "x = 1".
std::string_view WithoutLast(std::string_view text) { return text.substr(0, text.empty() ? 0 : text.size() - 1); }

const CSWFOperand* FirstChild(const CSWFStatement& statement)
{
    return statement.children.empty() ? nullptr : statement.children.front().get();
}

// The If of a loop that never runs, which obfuscators put in: if (null != null) back to itself.
bool IsDeadLoopTest(const CSWFStatement& test)
{
    const CSWFOperand* condition = FirstChild(test);
    return condition && ShownText(condition->text) == "null != null";
}

// The store that opens each pass of a for..in loop: name = the enumerated value.
bool StoresEnumeratedValue(const CSWFStatement& store)
{
    const uint16_t code = store.code;
    if (code != kActionSetVariable && code != kActionDefineLocal && code != kActionStoreRegister) return false;
    return store.children.size() >= 2 && store.children[0] && store.children[1] && store.children[1]->IsEnumeration();
}

// The initialisation and the step of a for loop assign the same variable.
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

void CSWFActionDecompiler::SetStatementKind(StatementList::iterator node, uint16_t kind)
{
    CSWFStatement& statement = **node;
    std::string condition;
    if (!statement.children.empty() && statement.children.front()) {
        std::unique_ptr<CSWFOperand>& first = statement.children.front();
        if (kind == SK_FOR_IN) {
            const std::string variable = first->child1 ? first->child1->GetUnquotedText() : std::string();
            const std::string object = first->child2 ? first->child2->GetUnquotedText() : std::string();
            condition = JoinText({variable, " ", Keyword("in"), " ", object});
        } else {
            // An If jumps past the body when its condition holds: the body runs
            // on the opposite. Only the closing test of a do loop and an else
            // if keep theirs, the latter negated already as an if.
            if (kind != SK_END_DO && kind != SK_ELSE_IF) first = CSWFOperand::Negate(std::move(first));
            first = CSWFOperand::Simplify(std::move(first));
            condition = first->text;
        }
    }

    std::string text;
    switch (kind) {
    case SK_DO: text = Keyword("do"); break;
    case SK_END_DO: text = JoinText({Keyword("while"), " (", condition, ");"}); break;
    case SK_WHILE: text = JoinText({Keyword("while"), " (", condition, ")"}); break;
    case SK_FOR:
    case SK_FOR_IN: text = JoinText({Keyword("for"), " (", condition, ")"}); break;
    case SK_BREAK: text = Keyword("break") + ";"; break;
    case SK_CONTINUE: text = Keyword("continue") + ";"; break;
    case SK_IF: text = JoinText({Keyword("if"), " (", condition, ")"}); break;
    case SK_ELSE: text = Keyword("else"); break;
    case SK_ELSE_IF: text = JoinText({Keyword("else"), " ", Keyword("if"), " (", condition, ")"}); break;
    default: {
        const StatementKindInfo* info = FindStatementKind(kind);
        text = info ? Comment(info->endComment) : std::string();
        break;
    }
    }
    SetKind(node, static_cast<StatementKind>(kind));
    statement.code = 0;
    statement.text = std::move(text);
}

// A do-while loop is its body and then an If that branches back to the
// body's start while the condition holds.
void CSWFActionDecompiler::BuildDoWhileLoops()
{
    for (StatementList::iterator node = statementList.begin(); node != statementList.end();) {
        const StatementList::iterator test = node++;
        const CSWFStatement& statement = **test;
        if (statement.code != kActionIf || !statement.IsBackwardJump()) continue;
        const StatementList::iterator head = FindStatementBackward(test, statement.target);
        if (head == statementList.end()) continue;
        if (head == test && IsDeadLoopTest(statement)) {
            passIndex->Remove(test);
            continue;
        }
        const StatementList::iterator opening =
            InsertStatement(head, SK_DO, 0, statement.target, Keyword("do"), statement.target + 1);
        (*opening)->endOffset = statement.offset;
        SetStatementKind(test, SK_END_DO);
    }
}

// A while loop is an If at the top that leaves when the condition fails and
// a Jump at the bottom back to the top.
void CSWFActionDecompiler::BuildWhileLoops()
{
    const StatementKindSet notClosing = StatementKindSet::Closing().Complement();
    const StatementKindSet pending{SK_PLAIN, SK_HIDDEN};
    for (StatementList::iterator test = statementList.begin(); test != statementList.end(); ++test) {
        CSWFStatement& statement = **test;
        if (statement.code != kActionIf || !statement.IsForwardJump()) continue;
        const StatementList::iterator exit = FindStatementAtOrAfter(test, statement.target);
        if (exit == statementList.end()) continue;
        StatementList::iterator back = passIndex->LastOfKindsBefore(exit, notClosing);
        if (back == statementList.end()) back = statementList.begin();
        if (!(*back)->IsBackwardJump()) continue;
        StatementList::iterator head = FindStatementBackward(back, (*back)->target);
        if (head != statementList.end()) head = passIndex->FirstOfKinds(head, notClosing);
        if (head == statementList.end()) continue;

        auto makeLoop = [&] {
            SetStatementKind(back, SK_END_WHILE);
            SetStatementKind(test, SK_WHILE);
            statement.endOffset = (*back)->offset;
        };
        if (head == test) {
            makeLoop();
            continue;
        }
        if ((*head)->offset >= statement.offset || !passIndex->Precedes(head, test)) continue;

        // The loop evaluates statements before its test on every pass: they
        // join the condition, as long as nothing but plain statements lies between.
        if (passIndex->Precedes(passIndex->FirstOfKinds(head, pending.Complement()), test)) continue;
        std::string joined;
        std::vector<StatementList::iterator> joinedStatements;
        for (StatementList::iterator plain = passIndex->FirstOfKinds(head, {SK_PLAIN});
             plain != test && plain != statementList.end();
             plain = passIndex->FirstOfKinds(std::next(plain), {SK_PLAIN})) {
            kvx::AppendCapped(joined, WithoutLast((*plain)->text));
            kvx::AppendCapped(joined, ", ");
            joinedStatements.push_back(plain);
        }
        if (joinedStatements.empty()) continue;
        if (EntersAtTest(head, test)) {
            // The jump into the loop passes over them: they are the step at
            // the end of each pass (for loops as MTASC compiles them).
            makeLoop();
            // At the back jump's own offset: an if whose body ends at the
            // back jump ends before the step, which runs on every pass.
            for (const StatementList::iterator plain : joinedStatements) {
                passIndex->MoveBefore(plain, back);
                passIndex->SetOffset(plain, (*back)->offset);
            }
            continue;
        }
        for (const StatementList::iterator plain : joinedStatements) SetKind(plain, SK_HIDDEN);
        makeLoop();
        const std::string shown = ShownText(statement.text);
        const std::string condition = shown.size() > 8 ? shown.substr(7, shown.size() - 8) : std::string();
        if (Contains(joined, condition))
            statement.text = JoinText({"while (", std::string_view(joined).substr(0, joined.size() - 2), ")"});
        else
            statement.text = JoinText({"while (", joined, condition, ")"});
    }
}

StatementList::iterator CSWFActionDecompiler::LoopEnd(StatementList::iterator loop)
{
    // The step of a loop entered at its test stands before the end, at its offset.
    const uint32_t offset = (*loop)->endOffset;
    const StatementList::iterator end = passIndex->FirstOfKinds(FindStatementAtOrAfter(loop, offset), {SK_END_WHILE});
    return end != statementList.end() && (*end)->offset == offset ? end : statementList.end();
}

bool CSWFActionDecompiler::EntersAtTest(StatementList::iterator head, StatementList::iterator test)
{
    const StatementKindSet shown = StatementKindSet{SK_HIDDEN}.Complement();
    const StatementList::iterator entry = passIndex->LastOfKindsBefore(head, shown);
    if (entry == statementList.end()) return false;
    CSWFStatement& jump = **entry;
    if (jump.code != kActionJump || !jump.IsForwardJump()) return false;
    if (passIndex->FirstOfKinds(FindStatementAtOrAfter(entry, jump.target), shown) != test) return false;
    passIndex->Remove(entry);
    return true;
}

// for (x in o): Enumerate, then a while loop whose condition is value !=
// null and whose first statement stores the value in the variable.
void CSWFActionDecompiler::BuildForInLoops()
{
    for (StatementList::iterator loop = statementList.begin(); loop != statementList.end(); ++loop) {
        CSWFStatement& statement = **loop;
        const StatementList::iterator store = std::next(loop);
        if (statement.kind != SK_WHILE || store == statementList.end() || statement.children.empty()) continue;
        CSWFOperand* condition = statement.children.front().get();
        if (!condition || condition->operatorCode != OP_NOT_EQUAL || !condition->child1 ||
            condition->child1->valueType != VT_NULL || !condition->child2 || !condition->child2->IsEnumeration() ||
            !StoresEnumeratedValue(**store))
            continue;
        const StatementList::iterator end = LoopEnd(loop);
        if (end == statementList.end()) continue;

        SetKind(end, SK_END_FOR);
        (*end)->text = Comment("// end of for...in");
        SetKind(store, SK_HIDDEN);
        std::unique_ptr<CSWFOperand> variable = (*store)->children[0]->Clone();
        variable->flags = OF_NAME;
        // A register declared before the loop is not declared again.
        const bool declares = (*store)->code == kActionDefineLocal ||
                              ((*store)->code == kActionStoreRegister && (*store)->children[0]->IsUndeclared());
        if (declares)
            variable->text = JoinText({Keyword("var"), " ", variable->text});
        condition->child1 = std::move(variable);
        SetStatementKind(loop, SK_FOR_IN);
    }
}

// for (init; condition; step): the initialisation right before a while
// loop whose body ends with the step, both assigning the same variable.
void CSWFActionDecompiler::BuildForLoops()
{
    const StatementKindSet notClosing = StatementKindSet::Closing().Complement();
    for (StatementList::iterator loop = statementList.begin(); loop != statementList.end(); ++loop) {
        CSWFStatement& statement = **loop;
        if (statement.kind != SK_WHILE || loop == statementList.begin() || statement.children.empty() ||
            !statement.children.front())
            continue;
        const StatementList::iterator init = std::prev(loop);
        const StatementList::iterator end = LoopEnd(loop);
        if (end == statementList.end()) continue;
        StatementList::iterator step = passIndex->LastOfKindsBefore(end, notClosing);
        if (step == statementList.end()) step = statementList.begin();
        if (!AssignSameVariable(**init, **step)) continue;

        CSWFStatement& first = **init;
        CSWFStatement& last = **step;
        for (const CSWFStatement* assignment : {&first, &last})
            for (size_t i = 0; i < 2; ++i) statement.children.push_back(CloneChild(*assignment, i));
        SetKind(init, SK_HIDDEN);
        SetKind(step, SK_HIDDEN);
        SetKind(loop, SK_FOR);
        SetKind(end, SK_END_FOR);
        (*end)->text = Comment("// end of for");

        std::string initText = first.text + " ";
        if (first.code == kActionStoreRegister && !Contains(ShownText(initText), "var"))
            initText = Keyword("var") + " " + initText;
        statement.text = JoinText({Keyword("for"), " (", initText, statement.children.front()->text, "; ",
                                   WithoutLast(last.text), ")"});
    }
}
