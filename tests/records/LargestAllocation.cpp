/*
 * Replaces the global operator new and delete so that every allocation goes through Allocate.
 * Allocate records the largest size requested since the last ResetLargestAllocation.
 */
#include "LargestAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> largest{0};

void* Allocate(size_t n) {
    size_t seen = largest.load();
    // On failure compare_exchange_weak reloads `seen` and the loop retries. It ends once `n` is no
    // larger or the store succeeds.
    while (n > seen && !largest.compare_exchange_weak(seen, n)) {}
    // A zero-byte request asks malloc for 1 byte. A null result becomes bad_alloc.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace hm::test {
void ResetLargestAllocation() { largest = 0; }
size_t LargestAllocation() { return largest.load(); }
}  // namespace hm::test

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
