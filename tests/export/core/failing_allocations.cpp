/*
 * Replaces the global operator new and delete with forms over malloc and free, so that a live
 * FailingAllocations object can refuse large requests on its own thread. The constructor publishes
 * its limit and counter in thread-local variables, AllocateOrFail consults them, and the
 * destructor puts back those of the enclosing object. Objects must therefore end in reverse order
 * of construction, on the thread that made them.
 */
#include "failing_allocations.h"

#include <cstdlib>
#include <new>

namespace kvx {

namespace {

thread_local test::FailingAllocations* tFailing = nullptr;
thread_local size_t tLargestAllowed = 0;
thread_local int* tRefused = nullptr;

void* AllocateOrFail(size_t size)
{
    // The limit itself still passes: with 1000 allowed, 1000 bytes succeed and 1001 are refused
    // and counted.
    if (tFailing && size > tLargestAllowed) {
        ++*tRefused;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhausted memory, so a request for zero
    // bytes takes one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

namespace test {

// previous_ must read tFailing here, before the body overwrites it.
FailingAllocations::FailingAllocations(size_t largestAllowed) : largestAllowed_(largestAllowed), previous_(tFailing)
{
    tFailing = this;
    tLargestAllowed = largestAllowed_;
    tRefused = &refused_;
}

FailingAllocations::~FailingAllocations()
{
    tFailing = previous_;
    tLargestAllowed = previous_ ? previous_->largestAllowed_ : 0;
    tRefused = previous_ ? &previous_->refused_ : nullptr;
}

} // namespace test

} // namespace kvx

using namespace kvx;

void* operator new(size_t size)
{
    return AllocateOrFail(size);
}

void* operator new[](size_t size)
{
    return AllocateOrFail(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    // An exception leaving a noexcept function would end the program, so a refusal becomes null;
    // it has been counted already.
    try {
        return AllocateOrFail(size);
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
