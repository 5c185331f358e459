/*
 * Counts every call of the global operator new and new[] in one counter. Each call allocates with
 * malloc and throws std::bad_alloc if that fails. Every delete form releases with free. A test
 * calls ResetAllocationCount, runs its code, then reads AllocationCount.
 */
#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Atomic, so allocations made on any thread are counted.
std::atomic<size_t> count{0};

void* Allocate(size_t n) {
    ++count;
    // A zero-byte request asks malloc for 1 byte, because operator new must return a non-null
    // pointer even for size 0. The count rises even when the allocation then fails.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace hm::test {
void ResetAllocationCount() { count = 0; }
size_t AllocationCount() { return count.load(); }
}  // namespace hm::test

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
// Memory from Allocate came from malloc, so every delete form, sized or not, hands it to free; the
// size argument is ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
