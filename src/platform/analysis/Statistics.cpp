#include "platform/analysis/Statistics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/analysis/Lanes.h"
#include "platform/analysis/VectorClones.h"

namespace hm::analysis {
namespace {

using detail::Double4;
using detail::kAccumulators;
using detail::MaxOfLanes;
using detail::MinOfLanes;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One pass over a non-empty block: the sums of d and d^2 for d = x - x[0], and
// the extremes. With a sample as the shift, the sum of squares is at most about
// n times the sum of squared deviations from the mean, so the one-pass variance
// below loses at most a factor n of the precision (some 1e-13 of the result for
// 2048 samples), whatever offset the block has.
struct Moments {
    double plain;
    double squares;
    Extremes extremes;
};

HM_VECTOR_CLONES Moments MomentsOf(const double* x, size_t n) {
    const double shift = x[0];
    const Double4 s = {shift, shift, shift, shift};
    // Four vectors a round: the sums wait on the multiply-add (the longest
    // latency), so each of the four keeps its own; the extremes wait less and
    // share two. Twelve accumulators and the shift fit the 16 AVX registers.
    constexpr size_t kVectors = 4, kStep = 4 * kVectors;
    Double4 plain[kVectors] = {}, squares[kVectors] = {};
    Double4 lo[kAccumulators], hi[kAccumulators];
    for (size_t a = 0; a < kAccumulators; ++a) lo[a] = hi[a] = s;
    size_t i = 0;
    for (; i + kStep <= n; i += kStep) {
        for (size_t a = 0; a < kVectors; ++a) {
            Double4 v;
            std::memcpy(&v, x + i + 4 * a, sizeof v);
            // A NaN compares false, so the extremes skip it; the sums flag it.
            Double4& low = lo[a % kAccumulators];
            Double4& high = hi[a % kAccumulators];
            low = v < low ? v : low;
            high = v > high ? v : high;
            const Double4 d = v - s;
            plain[a] += d;
            squares[a] += d * d;
        }
    }
    const Double4 pl = (plain[0] + plain[1]) + (plain[2] + plain[3]);
    const Double4 sq = (squares[0] + squares[1]) + (squares[2] + squares[3]);
    Moments m{(pl[0] + pl[1]) + (pl[2] + pl[3]),
              (sq[0] + sq[1]) + (sq[2] + sq[3]),
              {MinOfLanes(lo, shift), MaxOfLanes(hi, shift)}};
    for (; i < n; ++i) {
        m.extremes.min = x[i] < m.extremes.min ? x[i] : m.extremes.min;
        m.extremes.max = x[i] > m.extremes.max ? x[i] : m.extremes.max;
        const double d = x[i] - shift;
        m.plain += d;
        m.squares += d * d;
    }
    // The sum is NaN once a sample is NaN, and also for +inf beside -inf: look
    // at the samples themselves then.
    if (std::isnan(m.plain) && std::any_of(x, x + n, [](double v) { return std::isnan(v); })) m.extremes = {kNaN, kNaN};
    return m;
}

double StdDeviationOf(const Moments& m, size_t n) {
    if (n < 2) return kNaN;
    const double squares = m.squares - m.plain * m.plain / static_cast<double>(n);
    // Rounding can leave a tiny negative value for a constant block.
    return std::sqrt(std::max(squares, 0.0) / static_cast<double>(n - 1));
}

}  // namespace

double StdDeviation(std::span<const double> x) {
    if (x.size() < 2) return kNaN;
    return StdDeviationOf(MomentsOf(x.data(), x.size()), x.size());
}

Extremes MinMax(std::span<const double> x) {
    if (x.empty()) return {};
    return MomentsOf(x.data(), x.size()).extremes;
}

double PeakToPeak(std::span<const double> x) {
    const Extremes e = MinMax(x);
    return e.max - e.min;
}

Spread SpreadOf(std::span<const double> x) {
    if (x.empty()) return {kNaN, {}};
    const Moments m = MomentsOf(x.data(), x.size());
    return {StdDeviationOf(m, x.size()), m.extremes};
}

}  // namespace hm::analysis
