// Watches the allocations a piece of code makes through operator new, so a
// test can show that hostile sizes are refused before anything large is
// allocated (the test program replaces operator new to count).
#pragma once

#include <cstddef>

namespace kvx {

namespace test {

// The largest single allocation made on this thread while it lives.
class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    size_t Bytes() const { return largest_; }

private:
    size_t largest_ = 0;
    LargestAllocation* previous_;
};

} // namespace test

} // namespace kvx
