#pragma once
// The lane count of the reductions in this folder. A sum over a block kept in one
// accumulator waits for every addition before the next one; eight independent
// partial sums (merged at the end) let the compiler fill its vector registers and
// keep several additions in flight. The partial sums change the order of the
// additions, not the accuracy class of the result.
#include <cstddef>

namespace hm::analysis::detail {

inline constexpr size_t kLanes = 8;

// The sum of the kLanes partial results, paired so that the order is fixed.
inline double SumOfLanes(const double (&lane)[kLanes]) {
    return ((lane[0] + lane[1]) + (lane[2] + lane[3])) + ((lane[4] + lane[5]) + (lane[6] + lane[7]));
}

}  // namespace hm::analysis::detail
