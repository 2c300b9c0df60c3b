// The loop passes: while and do-while from the backward branches, then
// for..in and for each..in from the while loops over hasnext2.
#include "as3/as3_decompiler.h"

#include "as3/opcode_codes.h"
#include "script/expression_text.h"
#include "script/operand_copy.h"
#include "script/source_text.h"

#include <iterator>

namespace {

// The flags of a nextvalue node, exactly.
constexpr uint16_t kNextValueFlags = OF_EXPRESSION;

using kvx::Comment;
using kvx::JoinText;
using kvx::Keyword;

const CSWFOperand* FirstChild(const CSWFStatement& statement)
{
    return statement.children.empty() ? nullptr : statement.children.front().get();
}

const CSWFOperand* ChildAt(const CSWFStatement& statement, size_t index)
{
    return index < statement.children.size() ? statement.children[index].get() : nullptr;
}

// The store of the current name or value into the loop variable.
bool StoresLoopVariable(const CSWFStatement& statement)
{
    const uint16_t code = statement.code;
    return (code == kOpSetProperty || code == kOpSetLocal || (code >= kOpSetLocal0 && code <= kOpSetLocal3)) &&
           ChildAt(statement, 0) && ChildAt(statement, 1);
}

// A store into the register whose text is the given operand's.
bool StoresInto(const CSWFStatement& statement, const CSWFOperand& reg)
{
    const CSWFOperand* target = FirstChild(statement);
    return statement.code == kOpSetLocal && target && ChildAt(statement, 1) && target->text == reg.text;
}

} // namespace

void CAS3Decompiler::StructureLoops()
{
    for (StatementPos g = program_.begin(); g != program_.end(); ++g) {
        CSWFStatement& branch = **g;
        if ((!branch.IsConditionalBranch() && branch.code != kOpJump) || !branch.IsBackwardJump()) continue;
        if (!program_.SpendWork(1)) return;
        // The loop starts at a label that a jump to the condition passes over.
        const StatementPos o = FindStatementBefore(g, branch.target);
        if (o == program_.end() || (*o)->code != kOpLabel) continue;
        if (branch.children.empty()) {
            std::unique_ptr<CSWFOperand> always = NewOperand(Keyword("true"), VT_OBJECT, 0);
            always->SetBool(true);
            branch.children.push_back(std::move(always));
        }
        if (o == program_.begin() || (*std::prev(o))->code != kOpJump) {
            // No jump to a test first: the body runs once before the test, a do-while.
            branch.children.front() = CSWFOperand::Simplify(std::move(branch.children.front()));
            program_.MakeBlock(o, SK_DO, Keyword("do"));
            (*o)->endOffset = branch.offset;
            // Where a continue would go is not known.
            (*o)->target = UINT32_MAX;
            program_.MakeBlock(g, SK_END_DO, JoinText({Keyword("while"), " (", branch.children.front()->text, ")"}));
            continue;
        }
        const StatementPos t = std::prev(o);
        StatementPos v = FindStatementAt(o, (*t)->target);
        while (v != program_.end() && (*v)->kind == SK_HIDDEN && (*v)->offset < branch.offset) ++v;

        CSWFStatement& entry = **t;
        if (v == g) {
            // Nothing printed between the condition's start and the branch: a while loop.
            entry.children.push_back(CSWFOperand::Simplify(kvx::CopyOperandWithinBudget(*branch.children.front())));
            program_.MakeBlock(t, SK_WHILE, JoinText({Keyword("while"), " (", entry.children.front()->text, ")"}));
            program_.MakeBlock(g, SK_END_WHILE, Comment("// end while"));
        } else {
            // The condition has statements of its own: they end the body of a do-while.
            branch.children.front() = CSWFOperand::Simplify(std::move(branch.children.front()));
            program_.MakeBlock(t, SK_DO, Keyword("do"));
            program_.MakeBlock(g, SK_END_DO, JoinText({Keyword("while"), " (", branch.children.front()->text, ")"}));
        }
        entry.endOffset = branch.offset;
    }
}

void CAS3Decompiler::StructureForIn()
{
    for (StatementPos v = program_.begin(); v != program_.end(); ++v) {
        CSWFStatement& loop = **v;
        if (loop.kind != SK_WHILE || loop.children.empty()) continue;
        CSWFOperand& test = *loop.children.front();
        if (test.operatorCode != OP_IN || !test.child1 || !test.child2 || !test.child1->IsLocalRegister() ||
            !test.child2->IsLocalRegister())
            continue;
        StatementPos w = std::next(v);
        if (w != program_.end() && (*w)->code == kOpLabel) ++w;
        if (w == program_.end() || !StoresLoopVariable(**w)) continue;

        // The index and the object set up in their registers just before the loop.
        if (v != program_.begin() && std::prev(v) != program_.begin()) {
            const StatementPos a = std::prev(v);
            const StatementPos c = std::prev(a);
            if (StoresInto(**c, *test.child1) && StoresInto(**a, *test.child2)) {
                program_.SetKind(a, SK_HIDDEN);
                program_.SetKind(c, SK_HIDDEN);
                test.child2 = kvx::CopyOperandWithinBudget(*(*a)->children[1]);
            }
        }
        program_.SetKind(w, SK_HIDDEN);
        const CSWFStatement& store = **w;
        // A variable the compiler sets nowhere before the loop is declared in its head.
        const std::string declaration = DeclarationOf(localDeclarations_, store);
        const bool forEach = store.children[1]->flags == kNextValueFlags;
        const StatementPos end = FindStatementAt(v, loop.endOffset);
        if (end != program_.end())
            program_.MakeBlock(end, SK_END_FOR, Comment(forEach ? "// end of for each ... in" : "// end of for ... in"));
        test.child1 = kvx::CopyOperandWithinBudget(*store.children[0]);
        test.child1->flags = OF_NAME;

        const std::string variable = declaration.empty() ? test.child1->GetUnquotedText() : declaration;
        const std::string inner = JoinText({variable, " ", Keyword("in"), " ", test.child2->GetUnquotedText()});
        program_.MakeBlock(v, SK_FOR_IN,
                  forEach ? JoinText({Keyword("for"), " ", Keyword("each"), " (", inner, ")"})
                          : JoinText({Keyword("for"), " (", inner, ")"}));
    }
}
