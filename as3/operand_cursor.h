// Hands out the decoded operands of one instruction in code order, for the
// handlers that decode it and the listing that prints it, and says where
// the reading stands in the code.
#pragma once

#include "as3/decoded_body.h"

#include <cstddef>
#include <cstdint>

namespace kvx {

class As3OperandCursor {
public:
    void Begin(const As3DecodedBody& body, const As3Instruction& instruction)
    {
        body_ = &body;
        instruction_ = &instruction;
        read_ = 0;
        pc_ = size_t(instruction.offset) + 1;
    }
    // No instruction in hand: reads give 0.
    void Clear() { instruction_ = nullptr; }

    // Just past the opcode, then past each operand read.
    size_t Pc() const { return pc_; }
    // The next operand; null past the instruction's operands.
    const As3Operand* Next()
    {
        if (!instruction_ || read_ >= instruction_->operandCount) return nullptr;
        const As3Operand& operand = body_->OperandsOf(*instruction_)[read_++];
        pc_ = operand.end;
        return &operand;
    }
    uint8_t U8()
    {
        const As3Operand* operand = Next();
        return operand ? uint8_t(operand->value) : 0;
    }
    uint32_t U30()
    {
        const As3Operand* operand = Next();
        return operand ? operand->value : 0;
    }
    int32_t S24()
    {
        const As3Operand* operand = Next();
        return operand ? int32_t(operand->value) : 0;
    }
    // The operands of a lookupswitch: the default offset, the count, then
    // as many case offsets as the code held.
    As3LookupSwitch LookupSwitch()
    {
        As3LookupSwitch operands;
        operands.defaultOffset = S24();
        operands.caseCount = U30();
        while (instruction_ && read_ < instruction_->operandCount) operands.caseOffsets.push_back(S24());
        // A table cut short takes the rest of the code.
        if (instruction_) pc_ = instruction_->end;
        operands.end = pc_;
        return operands;
    }
    // Past every operand left.
    void SkipRest()
    {
        if (!instruction_) return;
        read_ = instruction_->operandCount;
        pc_ = instruction_->end;
    }

private:
    const As3DecodedBody* body_ = nullptr;
    const As3Instruction* instruction_ = nullptr;
    uint32_t read_ = 0;
    size_t pc_ = 0;
};

} // namespace kvx
