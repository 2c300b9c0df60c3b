// a.x = b.y = v: compilers keep v on the stack with dup, either under the
// objects with swap, or in a register of their own that the outer store
// reads once (objects, v, dup, setlocal T, the inner store, getlocal T,
// the outer store). Either way the inner store is the outer one's value.
#include "as3/as3_decompiler.h"

#include "as3/decoded_body.h"
#include "as3/opcode_codes.h"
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

// The register a setlocal writes; -1 for other instructions.
int64_t LocalStoreOf(const As3DecodedBody& body, const As3Instruction& instruction)
{
    if (instruction.opcode >= kOpSetLocal0 && instruction.opcode <= kOpSetLocal3) return instruction.opcode - kOpSetLocal0;
    const std::span<const As3Operand> operands = body.OperandsOf(instruction);
    return instruction.opcode == kOpSetLocal && !operands.empty() ? int64_t(operands[0].value) : -1;
}

} // namespace

std::unique_ptr<CSWFOperand> CAS3Decompiler::AssignmentValue(std::unique_ptr<CSWFOperand> target,
                                                             std::unique_ptr<CSWFOperand> value)
{
    std::unique_ptr<CSWFOperand> assignment =
        NewOperand(target->text + " = " + value->text, value->valueType, OF_EXPRESSION | OF_SIDE_EFFECT);
    assignment->operatorCode = OP_ASSIGN;
    assignment->typeName = value->typeName;
    assignment->child1 = std::move(value);
    assignment->child2 = std::move(target);
    return assignment;
}

bool CAS3Decompiler::KeepChainedStore(uint32_t index, const CSWFOperand& value)
{
    const std::vector<As3Instruction>& instructions = body_.Instructions();
    size_t inner = body_.IndexAt(Pc());
    // Older compilers also keep the value of x = v used as a value (x = (y = v)),
    // converting it for the store alone.
    while (inner < instructions.size() && IsConversion(instructions[inner].opcode) &&
           !branchTargets_[instructions[inner].offset])
        ++inner;
    if (inner + 1 >= instructions.size()) return false;
    const As3Instruction& store = instructions[inner];
    const As3Instruction& read = instructions[inner + 1];
    // A store into a local declared already: a declaring one must stay a statement.
    const int64_t local = LocalStoreOf(body_, store);
    const bool localStore = local >= 0 && local != int64_t(index) && !context_.GetRegister(uint32_t(local))->IsUndeclared();
    if ((!IsPropertyStore(store.opcode) && !localStore) || body_.LocalReadOf(read) != index ||
        branchTargets_[store.offset] || branchTargets_[read.offset])
        return false;
    const AS3MethodInfo* method = context_.GetMethodInfo();
    static const std::vector<AS3ExceptionInfo> kNoHandlers;
    if (kvx::IsRegisterReadLater(code_, method && !method->bodies.empty() ? method->bodies.front()->exceptions : kNoHandlers,
                                 index, read.end))
        return false;
    chainedStore_ = ChainedStore{index, read.offset, program_.Statements().size(), kvx::CopyOperandWithinBudget(value)};
    return true;
}

bool CAS3Decompiler::PushChainedStore(uint32_t index)
{
    if (!chainedStore_ || chainedStore_->index != index || chainedStore_->readOffset != instructionOffset_) return false;
    ChainedStore chain = std::move(*chainedStore_);
    chainedStore_.reset();
    // The inner store made one statement: its target and value.
    StatementList& statements = program_.Statements();
    if (statements.size() != chain.statements + 1 || statements.back()->kind != SK_PLAIN ||
        statements.back()->children.size() != 2) {
        PushOperand(std::move(chain.value));
        return true;
    }
    std::unique_ptr<CSWFStatement> inner = program_.Remove(std::prev(program_.end()));
    PushOperand(AssignmentValue(std::move(inner->children[0]), std::move(inner->children[1])));
    return true;
}

bool CAS3Decompiler::KeepPropertyStoreAsValue(std::unique_ptr<CSWFOperand>& target, std::unique_ptr<CSWFOperand>& value)
{
    if (value->duplicateGroup < 0 || stack_.empty() || stack_.back()->duplicateGroup != value->duplicateGroup)
        return false;
    stack_.back() = AssignmentValue(std::move(target), std::move(value));
    return true;
}

} // namespace kvx
