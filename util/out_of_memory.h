// Running out of memory ends the action that asked too much, never the
// process: each command, export and window action runs inside this guard
// and reports the failure as any other.
#pragma once

#include <new>

namespace kvx {

// Shown or printed where an action stopped for want of memory.
inline constexpr const char* kOutOfMemoryText = "out of memory: the action was stopped";

// Runs `work`; true when it threw std::bad_alloc, which goes no further.
// What the action built is released as its scopes unwind.
template <typename Work>
bool RanOutOfMemory(Work&& work)
{
    try {
        work();
        return false;
    } catch (const std::bad_alloc&) {
        return true;
    }
}

} // namespace kvx
