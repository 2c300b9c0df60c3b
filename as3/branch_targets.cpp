// The offsets some instruction or handler may continue at: code after a jump,
// return or throw that nothing continues at never runs.
#include "as3/as3_decompiler.h"

#include "as3/abc_file.h"
#include "as3/opcode_codes.h"
#include "as3/opcode_table.h"

void CAS3Decompiler::ScanBranchTargets()
{
    const size_t savedPc = pc_;
    const bool savedEnd = endedInsideInstruction_;
    branchTargets_.assign(code_.size() + 1, false);
    auto mark = [this](int64_t target) {
        if (target >= 0 && target < int64_t(branchTargets_.size())) branchTargets_[size_t(target)] = true;
    };
    while (pc_ < code_.size()) {
        const size_t at = pc_;
        const uint8_t opcode = code_[pc_++];
        if (opcode >= kOpFirstBranch && opcode <= kOpLastBranch) {
            const int32_t offset = ReadS24();
            mark(int64_t(pc_) + offset);
        } else if (opcode == kOpLookupSwitch) {
            // Its offsets are relative to the switch itself.
            const As3LookupSwitch operands = ReadLookupSwitch();
            mark(int64_t(at) + operands.defaultOffset);
            for (const int32_t offset : operands.caseOffsets) mark(int64_t(at) + offset);
        } else {
            ReadOperands(As3OpcodeTable[opcode].operands);
        }
    }
    if (const AS3MethodInfo* method = context_.GetMethodInfo(); method && !method->bodies.empty())
        for (const AS3ExceptionInfo& handler : method->bodies.front()->exceptions) {
            mark(handler.from);
            mark(handler.to);
            mark(handler.target);
        }
    pc_ = savedPc;
    endedInsideInstruction_ = savedEnd;
}

bool CAS3Decompiler::EndsStraightLine(uint8_t opcode)
{
    return opcode == kOpJump || opcode == kOpLookupSwitch || opcode == kOpThrow || opcode == kOpReturnVoid ||
           opcode == kOpReturnValue;
}
