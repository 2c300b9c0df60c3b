// o[k](args) and o.ns::f(args) as older compilers write them: o, dup,
// setlocal T, the function read from the copy, getlocal T, the arguments,
// call, kill T. The register only carries the receiver to the call, so it
// reads as o itself and no local is declared for it (inside a conditional
// expression a declaration could not even stand).
#include "as3/call_receivers.h"

#include "as3/decoded_body.h"
#include "as3/opcode_codes.h"
#include "script/operand_copy.h"

namespace kvx {

namespace {

// Far enough for any call's arguments; a bounded walk per store.
constexpr size_t kReceiverWalk = 512;

bool WritesRegister(uint8_t opcode, std::span<const As3Operand> operands, uint32_t index)
{
    if (opcode >= kOpSetLocal0 && opcode <= kOpSetLocal3) return uint32_t(opcode - kOpSetLocal0) == index;
    const bool named = opcode == kOpSetLocal || opcode == kOpIncLocal || opcode == kOpDecLocal ||
                       opcode == kOpIncLocalI || opcode == kOpDecLocalI || opcode == kOpHasNext2;
    if (!named) return false;
    for (const As3Operand& operand : operands)
        if (operand.value == index) return true;
    return false;
}

} // namespace

bool KeepCallReceiver(AS3MethodContext& m, uint32_t index, const CSWFOperand& value)
{
    if (!m.GetRegister(index)->IsUndeclared()) return false;
    // The code names the body's register.
    const uint32_t reg = m.RawRegister(index);
    const std::vector<As3Instruction>& instructions = m.body.Instructions();
    const size_t first = m.body.IndexAt(m.Pc());
    size_t reads = 0;
    for (size_t at = first; at < instructions.size() && at < first + kReceiverWalk; ++at) {
        const As3Instruction& instruction = instructions[at];
        if (m.branchTargets[instruction.offset]) return false;
        const std::span<const As3Operand> operands = m.body.OperandsOf(instruction);
        if (instruction.opcode == kOpKill && !operands.empty() && operands[0].value == reg) {
            // The call's result may be dropped before the kill.
            size_t call = at - 1;
            if (call > first && instructions[call].opcode == kOpPop) --call;
            if (reads != 1 || call < first || instructions[call].opcode != kOpCall) return false;
            m.SetRegister(index, kvx::CopyOperandWithinBudget(value));
            return true;
        }
        if (m.body.LocalReadOf(instruction) == int64_t(reg)) {
            // The receiver follows the function read from the copy.
            if (at == first || instructions[at - 1].opcode != kOpGetProperty) return false;
            ++reads;
            continue;
        }
        if (WritesRegister(instruction.opcode, operands, reg)) return false;
    }
    return false;
}

} // namespace kvx
