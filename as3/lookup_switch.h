// The operands of lookupswitch: a default offset, a case count and count + 1
// case offsets, every offset relative to the instruction itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvx {

struct As3LookupSwitch {
    int32_t defaultOffset = 0;
    uint32_t caseCount = 0;
    // As many of the count + 1 case offsets as the code holds.
    std::vector<int32_t> caseOffsets;
    // Where the operands end: the next instruction, or the code end.
    size_t end = 0;
    bool Complete() const { return caseOffsets.size() == uint64_t{caseCount} + 1; }
};

} // namespace kvx
