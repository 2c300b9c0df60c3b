/*
 * Routes the program's operator new and delete through malloc and free and notes the largest size
 * requested on a thread in its newest live LargestAllocation. Probes nest through previous_, so
 * they must be destroyed in reverse order on the thread that made them.
 */
#include "model/support/allocation_probe.h"

#include <cstdlib>
#include <new>

namespace kvx {

namespace {

thread_local test::LargestAllocation* tProbe = nullptr;
thread_local size_t* tLargest = nullptr;

void* Allocate(size_t size)
{
    // Noted before malloc runs, so a size that then fails is recorded too.
    if (tLargest && size > *tLargest) *tLargest = size;
    // malloc(0) may return null, which would look like exhausted memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

namespace test {

LargestAllocation::LargestAllocation() : previous_(tProbe)
{
    tProbe = this;
    tLargest = &largest_;
}

LargestAllocation::~LargestAllocation()
{
    tProbe = previous_;
    tLargest = previous_ ? &previous_->largest_ : nullptr;
}

} // namespace test

} // namespace kvx

using namespace kvx;

void* operator new(size_t size)
{
    return Allocate(size);
}

void* operator new[](size_t size)
{
    return Allocate(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}
