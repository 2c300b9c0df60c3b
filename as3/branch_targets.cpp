// The offsets some instruction or handler may continue at: code after a jump,
// return or throw that nothing continues at never runs.
#include "as3/as3_decompiler.h"

#include "as3/abc_file.h"
#include "as3/opcode_codes.h"
#include "as3/opcode_table.h"

void CAS3Decompiler::ScanBranchTargets()
{
    branchTargets_.assign(code_.size() + 1, false);
    auto mark = [this](int64_t target) {
        if (target >= 0 && target < int64_t(branchTargets_.size())) branchTargets_[size_t(target)] = true;
    };
    for (const As3Instruction& instruction : body_.Instructions()) {
        const uint8_t opcode = instruction.opcode;
        if (opcode >= kOpFirstBranch && opcode <= kOpLastBranch) {
            // AVM2 branches are relative to the next instruction.
            const As3Operand& offset = body_.OperandsOf(instruction)[0];
            mark(int64_t(offset.end) + int32_t(offset.value));
        } else if (opcode == kOpLookupSwitch) {
            // Its offsets are relative to the switch itself.
            const As3LookupSwitch operands = body_.SwitchOf(instruction);
            mark(int64_t(instruction.offset) + operands.defaultOffset);
            for (const int32_t offset : operands.caseOffsets) mark(int64_t(instruction.offset) + offset);
        }
    }
    if (const AS3MethodInfo* method = context_.GetMethodInfo(); method && !method->bodies.empty())
        for (const AS3ExceptionInfo& handler : method->bodies.front()->exceptions) {
            mark(handler.from);
            mark(handler.to);
            mark(handler.target);
        }
}

bool CAS3Decompiler::EndsStraightLine(uint8_t opcode)
{
    return opcode == kOpJump || opcode == kOpLookupSwitch || opcode == kOpThrow || opcode == kOpReturnVoid ||
           opcode == kOpReturnValue;
}
