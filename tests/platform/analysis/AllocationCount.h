#pragma once
// The number of calls of operator new since the last reset (this test program
// replaces the global operator new to count them).
#include <cstddef>

namespace hm::test {
void ResetAllocationCount();
size_t AllocationCount();
}  // namespace hm::test
