// a.x = b.y = v: compilers keep v on the stack with dup, either under the
// objects with swap, or in a register of their own that the outer store
// reads once (objects, v, dup, setlocal T, the inner store, getlocal T,
// the outer store). Either way the inner store is the outer one's value.
// The inner store may be into a local, after its conversion: the value of
// (x = v) is v, not the converted value x holds.
#include "as3/chained_assignment.h"
#include "as3/as3_operand.h"

#include "as3/conversion_type.h"
#include "as3/operator_handlers.h"
#include "as3/register_liveness.h"
#include "script/expression_text.h"
#include "script/operand_copy.h"

#include <utility>

namespace kvx {

namespace {

bool IsPropertyStore(uint8_t opcode)
{
    return opcode == kOpSetProperty || opcode == kOpInitProperty || opcode == kOpSetSlot || opcode == kOpSetSuper;
}

bool IsNumericStep(uint8_t opcode)
{
    return opcode == kOpIncrement || opcode == kOpDecrement || opcode == kOpIncrementI || opcode == kOpDecrementI;
}

// target = value as a value (the value keeps its type), or the store's own
// text (o.p += v); a step of the target stored back is the step itself
// (++o.p, o.p++).
std::unique_ptr<CSWFOperand> AssignmentValue(std::unique_ptr<CSWFOperand> target,
                                                             std::unique_ptr<CSWFOperand> value,
                                                             std::string text = {})
{
    if (kvx::IsIncrementNode(*value) && value->numericStep && value->child1 && value->child1->text == target->text)
        return MakeStepOperand(std::move(target), value->operatorCode == OP_DECREMENT, value->stepFirst);
    if (text.empty()) text = target->text + " = " + value->text;
    std::unique_ptr<CSWFOperand> assignment =
        MakeCappedAs3Operand(std::move(text), value->valueType, OF_EXPRESSION | OF_SIDE_EFFECT);
    assignment->operatorCode = OP_ASSIGN;
    assignment->typeName = value->typeName;
    assignment->child1 = std::move(value);
    assignment->child2 = std::move(target);
    return assignment;
}

// Whether the instruction at the place (after the temporary's kill) pops the value read.
bool DropsReadValue(const AS3MethodContext& m, size_t at, uint32_t temporary)
{
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    if (at < instructions.size() && instructions[at].opcode == kOpKill && instructions[at].operandCount > 0 &&
        m.body.OperandsOf(instructions[at])[0].value == m.RawRegister(temporary))
        ++at;
    return at < instructions.size() && instructions[at].opcode == kOpPop;
}

// A store into a declared local other than the temporary.
bool IsDeclaredLocalStore(const AS3MethodContext& m, const As3Instruction& store, uint32_t temporary)
{
    const int64_t index = m.LocalStoreOf(store);
    // A store that declares its local cannot be a value.
    return index > 0 && index != temporary && !m.GetRegister(uint32_t(index))->IsUndeclared();
}
} // namespace

bool KeepChainedStore(AS3MethodContext& m, uint32_t index, const CSWFOperand& value)
{
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    size_t inner = m.body.IndexAt(m.Pc());
    while (inner < instructions.size() && IsConversion(instructions[inner].opcode) &&
           !m.branchTargets[instructions[inner].offset])
        ++inner;
    // The old value of a property stepped and stored back: o.p++ used as a value.
    if (inner < instructions.size() && IsNumericStep(instructions[inner].opcode) && !kvx::IsIncrementNode(value) &&
        !m.branchTargets[instructions[inner].offset])
        ++inner;
    if (inner + 1 >= instructions.size()) return false;
    const As3Instruction& store = instructions[inner];
    const As3Instruction& read = instructions[inner + 1];
    if (!(IsPropertyStore(store.opcode) || IsDeclaredLocalStore(m, store, index)) || m.LocalReadOf(read) != index ||
        m.branchTargets[store.offset] || m.branchTargets[read.offset])
        return false;
    // A value dropped after all (for each (x in o) stores each value so) stays the loop's.
    if (!IsPropertyStore(store.opcode) && DropsReadValue(m, inner + 2, index)) return false;
    const AS3MethodInfo* method = m.GetMethodInfo();
    static const std::vector<AS3ExceptionInfo> kNoHandlers;
    if (kvx::IsRegisterReadLater(m.code, method && !method->bodies.empty() ? method->bodies.front()->exceptions : kNoHandlers,
                                 m.RawRegister(index), read.end))
        return false;
    m.chainedStore = As3ChainedStore{index, read.offset, m.program.Statements().size(), kvx::CopyOperandWithinBudget(value)};
    return true;
}

bool PushChainedStore(AS3MethodContext& m, uint32_t index)
{
    if (!m.chainedStore || m.chainedStore->index != index || m.chainedStore->readOffset != m.instructionOffset) return false;
    As3ChainedStore chain = std::move(*m.chainedStore);
    m.chainedStore.reset();
    // The inner store made one statement: its target and value.
    StatementList& statements = m.program.Statements();
    if (statements.size() != chain.statements + 1 || statements.back()->kind != SK_PLAIN ||
        statements.back()->children.size() != 2) {
        m.PushOperand(std::move(chain.value));
        return true;
    }
    std::unique_ptr<CSWFStatement> inner = m.program.Remove(std::prev(m.program.end()));
    m.PushOperand(AssignmentValue(std::move(inner->children[0]), std::move(inner->children[1]), std::move(inner->text)));
    return true;
}

bool KeepPropertyStoreAsValue(AS3MethodContext& m, std::unique_ptr<CSWFOperand>& target, std::unique_ptr<CSWFOperand>& value,
                              std::string text)
{
    if (value->duplicateGroup < 0 || m.operands.empty() || m.operands.back()->duplicateGroup != value->duplicateGroup)
        return false;
    m.operands.back() = AssignmentValue(std::move(target), std::move(value), std::move(text));
    return true;
}

} // namespace kvx
