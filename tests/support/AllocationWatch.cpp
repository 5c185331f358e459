/*
 * Replaces the global operator new and new[] so each allocation passes through one counter and a
 * running maximum of requested sizes before malloc; every delete form hands memory to free.
 */
#include "support/AllocationWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> count{0};
std::atomic<size_t> largest{0};

void* Allocate(size_t n) {
    count.fetch_add(1, std::memory_order_relaxed);
    size_t seen = largest.load(std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads `seen`, so the loop retries only while `n` still
    // exceeds the stored maximum.
    while (n > seen && !largest.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {}
    // Zero bytes asks malloc for one, keeping results distinct and non-null.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace hm::test {

void ResetAllocationWatch() {
    count = 0;
    largest = 0;
}
size_t AllocationCount() { return count.load(); }
size_t LargestAllocation() { return largest.load(); }

}  // namespace hm::test

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
