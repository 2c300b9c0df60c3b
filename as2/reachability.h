// Which actions of a block any path from its start can run. Protectors put
// junk after unconditional jumps; printing it would show code that never runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kvx::as2 {

// One action record: where it starts, where the next one starts, its code.
struct ActionSpan {
    uint32_t start = 0;
    uint32_t end = 0;
    uint8_t code = 0;
    // A branch right before lands inside the record, which then reads as nothing.
    bool landedIn = false;
};

// A branch of length 2 right before the record from `start` to `end` that
// lands inside it: the decoder reads the record as nothing up to the branch
// target. Its distance from the record's start; 0 when none does.
uint32_t BranchLandingInside(const uint8_t* code, uint32_t length, uint32_t start, uint32_t end);

// The actions of a block in address order and where each can pass control.
class ActionFlow {
public:
    static constexpr size_t kPastTheEnd = SIZE_MAX;
    static constexpr size_t kIntoAnAction = SIZE_MAX - 1;

    ActionFlow(const uint8_t* code, uint32_t length);

    const uint8_t* Code() const { return code_; }
    uint32_t Length() const { return length_; }
    const std::vector<ActionSpan>& Spans() const { return spans_; }
    // The action starting at the offset; kPastTheEnd at the code end and
    // beyond; kIntoAnAction before the start or inside a record.
    size_t IndexAt(int64_t offset) const;
    // The offsets the action can pass control to. Conservative: a Return or
    // Throw counts as falling through.
    void Successors(size_t index, std::vector<int64_t>& out) const;
    // Where a Jump or If leads, from the end of its record.
    int64_t BranchTarget(const ActionSpan& span) const;
    uint16_t U16At(uint64_t offset) const;

private:
    const uint8_t* code_;
    uint32_t length_;
    std::vector<ActionSpan> spans_;
    std::unordered_map<uint32_t, size_t> indexAt_;
};

// The start offsets, in order, of the actions the source leaves out: those
// no path reaches, and Jumps over nothing else. A branch into the middle of
// an action (whose bytes then read differently) gives an empty answer. A
// Jump right after a Jump stays: compilers write one after a break.
std::vector<uint32_t> ActionsLeftOut(const ActionFlow& flow);

// A Jump from before a loop into it past its first action: no loop of the
// language starts a pass halfway.
bool EntersALoopInTheMiddle(const ActionFlow& flow);

} // namespace kvx::as2
