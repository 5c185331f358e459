#pragma once
// The size of the largest single allocation through operator new since the last
// reset (this test program replaces the global operator new to watch it).
#include <cstddef>

namespace hm::test {
void ResetLargestAllocation();
size_t LargestAllocation();
}  // namespace hm::test
