#pragma once
// Watches operator new in the program that links AllocationWatch.cpp (it
// replaces the global operator new and delete): how many allocations there
// were, and the largest single one, since the last reset.
#include <cstddef>

namespace hm::test {

void ResetAllocationWatch();
size_t AllocationCount();
size_t LargestAllocation();

}  // namespace hm::test
