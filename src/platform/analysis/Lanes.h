#pragma once
// The reductions of this folder (sums, extremes) in explicit vector registers.
// A sum kept in one accumulator waits for every addition before the next one,
// and compilers vectorise such loops badly or not at all without permission to
// reorder floating-point additions. Here every reduction keeps kAccumulators
// independent vectors of four doubles over the block and merges them at the end
// in a fixed order: the same result on every run, of the same accuracy class as
// a plain loop. A Double4 is one AVX register, or two SSE2 registers in the
// baseline build.
//
// Double4 values never cross a function boundary by value (no parameter, no
// return value): without AVX that would change the calling convention; arrays
// of them go by reference. Loads and stores go through memcpy, which needs no
// alignment and compiles to one move.
#include <cstddef>

namespace hm::analysis::detail {

using Double4 = double __attribute__((vector_size(32)));

// Two accumulators per quantity keep two additions in flight, and leave enough
// registers for a kernel that keeps four quantities (16 AVX registers).
inline constexpr size_t kAccumulators = 2;
// Doubles per round of the accumulators.
inline constexpr size_t kRound = 4 * kAccumulators;

// The merges of the accumulators' lanes at the end of a reduction, in a fixed order.
inline double SumOfLanes(const Double4 (&acc)[kAccumulators]) {
    Double4 s = acc[0];
    for (size_t a = 1; a < kAccumulators; ++a) s += acc[a];
    return (s[0] + s[1]) + (s[2] + s[3]);
}
// From `start`: only a smaller (larger) lane replaces it, so NaN lanes are skipped.
inline double MinOfLanes(const Double4 (&acc)[kAccumulators], double start) {
    for (size_t a = 0; a < kAccumulators; ++a)
        for (int k = 0; k < 4; ++k) start = acc[a][k] < start ? acc[a][k] : start;
    return start;
}
inline double MaxOfLanes(const Double4 (&acc)[kAccumulators], double start) {
    for (size_t a = 0; a < kAccumulators; ++a)
        for (int k = 0; k < 4; ++k) start = acc[a][k] > start ? acc[a][k] : start;
    return start;
}

}  // namespace hm::analysis::detail
