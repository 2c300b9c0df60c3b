// Which actions of a block any path from its start can run. Protectors put
// junk after unconditional jumps; printing it would show code that never runs.
#pragma once

#include <cstdint>
#include <vector>

namespace kvx::as2 {

// The start offsets, in order, of the actions the source leaves out: those
// no path reaches, and Jumps over nothing else. Conservative: a Return or
// Throw counts as falling through, and a branch into the middle of an
// action (whose bytes then read differently) gives an empty answer. A Jump
// right after a Jump stays: compilers write one after a break.
std::vector<uint32_t> ActionsLeftOut(const uint8_t* code, uint32_t length);

// A Jump from before a loop into it past its first action: no loop of the
// language starts a pass halfway.
bool EntersALoopInTheMiddle(const uint8_t* code, uint32_t length);

} // namespace kvx::as2
