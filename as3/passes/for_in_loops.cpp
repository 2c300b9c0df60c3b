// for..in and for each..in from the while loops over hasnext2: the loop
// variable's store opens the body, the index and the object are set up in
// their registers just before the loop.
#include "as3/passes/structuring_passes.h"

#include "as3/opcode_codes.h"
#include "script/expression_text.h"
#include "script/operand_copy.h"
#include "script/source_text.h"

#include <iterator>

namespace kvx::as3 {
namespace {

// The flags of a nextvalue node, exactly.
constexpr uint16_t kNextValueFlags = OF_EXPRESSION;

const CSWFOperand* FirstChild(const CSWFStatement& statement)
{
    return statement.children.empty() ? nullptr : statement.children.front().get();
}

const CSWFOperand* ChildAt(const CSWFStatement& statement, size_t index)
{
    return index < statement.children.size() ? statement.children[index].get() : nullptr;
}

// The current name (nextname) or value (nextvalue) of the loop's object at
// its index, converted or not: object[index] of the loop's registers.
bool IsLoopElement(const CSWFOperand& value, const CSWFOperand& test)
{
    return value.text == test.child2->text + "[" + test.child1->text + "]";
}

// The store of the current name or value into the loop variable: a local, a
// property, or the slot of the activation of a method with closures.
bool StoresLoopVariable(const CSWFStatement& statement, const CSWFOperand& test)
{
    const uint16_t code = statement.code;
    if (!ChildAt(statement, 0) || !ChildAt(statement, 1)) return false;
    if (code == kOpSetSlot) return IsLoopElement(*ChildAt(statement, 1), test);
    return code == kOpSetProperty || code == kOpSetLocal || (code >= kOpSetLocal0 && code <= kOpSetLocal3);
}

// A store into the register whose text is the given operand's.
bool StoresInto(const CSWFStatement& statement, const CSWFOperand& reg)
{
    const CSWFOperand* target = FirstChild(statement);
    return statement.code == kOpSetLocal && target && ChildAt(statement, 1) && target->text == reg.text;
}

} // namespace

void StructureForIn(StatementProgram& program, const As3LocalDeclarations& declarations)
{
    for (Pos v = program.begin(); v != program.end(); ++v) {
        CSWFStatement& loop = **v;
        if (loop.kind != SK_WHILE || loop.children.empty()) continue;
        CSWFOperand& test = *loop.children.front();
        if (test.operatorCode != OP_IN || !test.child1 || !test.child2 || !test.child1->IsLocalRegister() ||
            !test.child2->IsLocalRegister())
            continue;
        Pos w = std::next(v);
        if (w != program.end() && (*w)->code == kOpLabel) ++w;
        if (w == program.end() || !StoresLoopVariable(**w, test)) continue;
        if (!program.SpendWork(1)) return;

        // The index and the object set up in their registers just before the loop.
        if (v != program.begin() && std::prev(v) != program.begin()) {
            const Pos a = std::prev(v);
            const Pos c = std::prev(a);
            if (StoresInto(**c, *test.child1) && StoresInto(**a, *test.child2)) {
                program.SetKind(a, SK_HIDDEN);
                program.SetKind(c, SK_HIDDEN);
                test.child2 = kvx::CopyOperandWithinBudget(*(*a)->children[1]);
            }
        }
        program.SetKind(w, SK_HIDDEN);
        const CSWFStatement& store = **w;
        // A variable the compiler sets nowhere before the loop is declared in its head.
        const std::string declaration = DeclarationOf(declarations, store);
        const bool forEach = store.children[1]->flags == kNextValueFlags;
        const Pos end = program.FirstAtOrAfter(v, loop.endOffset);
        if (end != program.end())
            program.MakeBlock(end, SK_END_FOR, Comment(forEach ? "// end of for each ... in" : "// end of for ... in"));
        test.child1 = kvx::CopyOperandWithinBudget(*store.children[0]);
        test.child1->flags = OF_NAME;

        const std::string variable = declaration.empty() ? test.child1->GetUnquotedText() : declaration;
        const std::string inner = JoinText({variable, " ", Keyword("in"), " ", test.child2->GetUnquotedText()});
        program.MakeBlock(v, SK_FOR_IN,
                          forEach ? JoinText({Keyword("for"), " ", Keyword("each"), " (", inner, ")"})
                                  : JoinText({Keyword("for"), " (", inner, ")"}));
    }
}

} // namespace kvx::as3
