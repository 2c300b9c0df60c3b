// A method body decoded once into its instructions, each with its operands
// as the opcode table's layout gives them. The decompiler, its scans, the
// structuring passes and the p-code listing read this instead of the bytes.
// Decoding never fails: an operand that runs past the end of the code reads
// as 0 (or as far as it got) and ends there, and the body is marked cut.
#pragma once

#include "as3/abc_records.h"
#include "as3/lookup_switch.h"
#include "as3/opcode_codes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kvx {

struct As3Operand {
    // A u8 or u30 as read; an s24 holds the bits of its sign-extended value.
    uint32_t value = 0;
    // Where the operand ends: the next operand or instruction, or the code end.
    uint32_t end = 0;
};

struct As3Instruction {
    uint32_t offset = 0;
    // Where the next instruction starts, or the code end (a jump table cut
    // short takes the rest of the code).
    uint32_t end = 0;
    // The operands are the body's from this one on.
    uint32_t firstOperand = 0;
    uint32_t operandCount = 0;
    uint8_t opcode = 0;
};

class As3DecodedBody {
public:
    As3DecodedBody() = default;
    explicit As3DecodedBody(std::span<const uint8_t> code);

    const std::vector<As3Instruction>& Instructions() const { return instructions_; }
    std::span<const As3Operand> OperandsOf(const As3Instruction& instruction) const
    {
        return std::span(operands_).subspan(instruction.firstOperand, instruction.operandCount);
    }
    uint32_t CodeSize() const { return codeSize_; }
    // The code ends inside its last instruction.
    bool Cut() const { return cut_; }
    // The place in Instructions() of the first instruction at or after the offset.
    size_t IndexAt(uint64_t offset) const;
    // The register a getlocal (or getlocal_N) reads; -1 for other instructions.
    int64_t LocalReadOf(const As3Instruction& instruction) const
    {
        if (instruction.opcode >= kOpGetLocal0 && instruction.opcode < kOpGetLocal0 + 4)
            return instruction.opcode - kOpGetLocal0;
        if (instruction.opcode != kOpGetLocal || instruction.operandCount == 0) return -1;
        return operands_[instruction.firstOperand].value;
    }
    // The register a setlocal (or setlocal_N) writes; -1 for other instructions.
    int64_t LocalStoreOf(const As3Instruction& instruction) const
    {
        if (instruction.opcode >= kOpSetLocal0 && instruction.opcode <= kOpSetLocal3)
            return instruction.opcode - kOpSetLocal0;
        if (instruction.opcode != kOpSetLocal || instruction.operandCount == 0) return -1;
        return operands_[instruction.firstOperand].value;
    }
    // The operands of a lookupswitch instruction.
    As3LookupSwitch SwitchOf(const As3Instruction& instruction) const;
    // The operands of the lookupswitch that starts at the offset; none (not
    // complete) when no lookupswitch starts there.
    As3LookupSwitch SwitchAt(uint32_t offset) const;
    // Per code offset (and the end): some branch, jump table or handler
    // continues there. Code after a jump, return or throw that nothing
    // continues at never runs.
    std::vector<bool> BranchTargets(std::span<const AS3ExceptionInfo> handlers) const;
    // Calls visit(target) for each code offset a branch or lookupswitch
    // instruction continues at (unchecked: it may lie outside the code).
    template <class Visit>
    void VisitTargets(const As3Instruction& instruction, Visit&& visit) const
    {
        const uint8_t opcode = instruction.opcode;
        if (opcode >= kOpFirstBranch && opcode <= kOpLastBranch && instruction.operandCount == 1) {
            // AVM2 branches are relative to the next instruction.
            const As3Operand& offset = OperandsOf(instruction)[0];
            visit(int64_t(offset.end) + int32_t(offset.value));
        } else if (opcode == kOpLookupSwitch) {
            // Its offsets are relative to the switch itself.
            const As3LookupSwitch operands = SwitchOf(instruction);
            visit(int64_t(instruction.offset) + operands.defaultOffset);
            for (const int32_t offset : operands.caseOffsets) visit(int64_t(instruction.offset) + offset);
        }
    }

private:
    std::vector<As3Instruction> instructions_;
    std::vector<As3Operand> operands_;
    uint32_t codeSize_ = 0;
    bool cut_ = false;
};

} // namespace kvx
