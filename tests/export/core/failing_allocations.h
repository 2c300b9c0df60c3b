// Makes large allocations on this thread fail with std::bad_alloc while it
// lives, as a machine out of memory would (the test program replaces
// operator new for it).
#pragma once

#include <cstddef>

namespace kvx {

namespace test {

class FailingAllocations {
public:
    explicit FailingAllocations(size_t largestAllowed);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    // Allocations refused so far.
    int Refused() const { return refused_; }

private:
    size_t largestAllowed_;
    int refused_ = 0;
    FailingAllocations* previous_;
};

} // namespace test

} // namespace kvx
