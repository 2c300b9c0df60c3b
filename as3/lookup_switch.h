// The operands of lookupswitch: a default offset, a case count and count + 1
// case offsets, every offset relative to the instruction itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct As3LookupSwitch {
    int32_t defaultOffset = 0;
    uint32_t caseCount = 0;
    // As many of the count + 1 case offsets as the code holds.
    std::vector<int32_t> caseOffsets;
    // Where the operands end: the next instruction, or the code end.
    size_t end = 0;
    // The code ended inside the operands.
    bool cut = false;
    bool Complete() const { return caseOffsets.size() == uint64_t{caseCount} + 1; }
};

// The operands that start at `at`, just after the opcode. The count is the
// file's: the offsets stop where the code does.
As3LookupSwitch ReadLookupSwitchOperands(std::span<const uint8_t> code, size_t at);
