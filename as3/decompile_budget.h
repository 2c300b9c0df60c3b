// Bounds the text and expression nodes one method body may make.
//
// A few bytes of byte code can double an expression again and again (dup and
// add, or a register read back into itself), and every node keeps its own
// text; without a bound a one-kilobyte body could ask for gigabytes. The
// budget grows with the body, so real code never meets it; once it is spent,
// long texts become the cut marker and copies keep only their top node.
#pragma once

#include "as2/operand.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kvx {

class DecompileBudget {
public:
    explicit DecompileBudget(size_t codeLength);

    // Caps the text and charges it; a long text that the budget no longer
    // covers is replaced by the cut marker.
    void Fit(std::string& text);
    // A deep copy when the budget covers the whole tree, otherwise a copy of
    // the node alone (no children) with its text fitted.
    std::unique_ptr<CSWFOperand> Copy(const CSWFOperand& node);

    uint64_t Remaining() const { return remaining_; }

private:
    bool Charge(uint64_t bytes);
    uint64_t TreeCost(const CSWFOperand& node, uint64_t stopAbove) const;

    uint64_t remaining_;
};

} // namespace kvx
