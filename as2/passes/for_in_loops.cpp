// for (x in o): Enumerate, then a while loop whose condition is value !=
// null and whose first statement stores the value in the variable.
#include "as2/passes/structuring_passes.h"

#include "as2/action_codes.h"
#include "as2/passes/pass_texts.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <iterator>

namespace kvx::as2 {

namespace {

// The store that opens each pass of a for..in loop: name = the enumerated value.
bool StoresEnumeratedValue(const CSWFStatement& store)
{
    const uint16_t code = store.code;
    if (code != kActionSetVariable && code != kActionDefineLocal && code != kActionStoreRegister) return false;
    return store.children.size() >= 2 && store.children[0] && store.children[1] && store.children[1]->IsEnumeration();
}

} // namespace

void BuildForInLoops(StatementProgram& program)
{
    for (Pos loop = program.begin(); loop != program.end(); ++loop) {
        CSWFStatement& statement = **loop;
        const Pos store = std::next(loop);
        if (statement.kind != SK_WHILE || store == program.end() || statement.children.empty()) continue;
        CSWFOperand* condition = statement.children.front().get();
        if (!condition || condition->operatorCode != OP_NOT_EQUAL || !condition->child1 ||
            condition->child1->valueType != VT_NULL || !condition->child2 || !condition->child2->IsEnumeration() ||
            !StoresEnumeratedValue(**store))
            continue;
        const Pos end = LoopEnd(program, loop);
        if (end == program.end()) continue;

        program.SetKind(end, SK_END_FOR);
        (*end)->text = Comment("// end of for...in");
        program.SetKind(store, SK_HIDDEN);
        std::unique_ptr<CSWFOperand> variable = (*store)->children[0]->Clone();
        variable->flags = OF_NAME;
        // A register declared before the loop is not declared again.
        const bool declares = (*store)->code == kActionDefineLocal ||
                              ((*store)->code == kActionStoreRegister && (*store)->children[0]->IsUndeclared());
        if (declares) variable->text = JoinText({Keyword("var"), " ", variable->text});
        condition->child1 = std::move(variable);
        SetStatementKind(program, loop, SK_FOR_IN);
    }
}

} // namespace kvx::as2
