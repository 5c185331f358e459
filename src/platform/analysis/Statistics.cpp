#include "platform/analysis/Statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/analysis/Lanes.h"
#include "platform/analysis/VectorClones.h"

namespace hm::analysis {
namespace {

using detail::kLanes;
using detail::SumOfLanes;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

HM_VECTOR_CLONES double Sum(const double* x, size_t n) {
    double lane[kLanes] = {};
    size_t i = 0;
    for (; i + kLanes <= n; i += kLanes)
        for (size_t l = 0; l < kLanes; ++l) lane[l] += x[i + l];
    for (; i < n; ++i) lane[0] += x[i];
    return SumOfLanes(lane);
}

// Sum of (x - mean)^2 and sum of (x - mean): the second is zero in exact
// arithmetic and corrects the rounding of the mean (the corrected two-pass sum).
struct Deviations {
    double squares;
    double plain;
};

HM_VECTOR_CLONES Deviations SumOfDeviations(const double* x, size_t n, double mean) {
    double squares[kLanes] = {};
    double plain[kLanes] = {};
    size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (size_t l = 0; l < kLanes; ++l) {
            const double d = x[i + l] - mean;
            squares[l] += d * d;
            plain[l] += d;
        }
    }
    for (; i < n; ++i) {
        const double d = x[i] - mean;
        squares[0] += d * d;
        plain[0] += d;
    }
    return {SumOfLanes(squares), SumOfLanes(plain)};
}

}  // namespace

double StdDeviation(std::span<const double> x) {
    const size_t n = x.size();
    if (n < 2) return kNaN;
    const double mean = Sum(x.data(), n) / static_cast<double>(n);
    const Deviations d = SumOfDeviations(x.data(), n, mean);
    const double squares = d.squares - d.plain * d.plain / static_cast<double>(n);
    // Rounding can leave a tiny negative value for a constant block.
    return std::sqrt(std::max(squares, 0.0) / static_cast<double>(n - 1));
}

HM_VECTOR_CLONES Extremes MinMax(std::span<const double> x) {
    const size_t n = x.size();
    if (n == 0) return {};
    constexpr double kInf = std::numeric_limits<double>::infinity();
    double lo[kLanes], hi[kLanes];
    // Counts the NaN samples so that the comparisons below, which skip a NaN,
    // need no branch of their own.
    double nan[kLanes] = {};
    for (size_t l = 0; l < kLanes; ++l) lo[l] = kInf, hi[l] = -kInf;
    const double* p = x.data();
    size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (size_t l = 0; l < kLanes; ++l) {
            const double v = p[i + l];
            lo[l] = v < lo[l] ? v : lo[l];
            hi[l] = v > hi[l] ? v : hi[l];
            nan[l] += v != v ? 1.0 : 0.0;
        }
    }
    for (; i < n; ++i) {
        const double v = p[i];
        lo[0] = v < lo[0] ? v : lo[0];
        hi[0] = v > hi[0] ? v : hi[0];
        nan[0] += v != v ? 1.0 : 0.0;
    }
    if (SumOfLanes(nan) != 0.0) return {kNaN, kNaN};
    Extremes e{lo[0], hi[0]};
    for (size_t l = 1; l < kLanes; ++l) {
        e.min = lo[l] < e.min ? lo[l] : e.min;
        e.max = hi[l] > e.max ? hi[l] : e.max;
    }
    return e;
}

double PeakToPeak(std::span<const double> x) {
    const Extremes e = MinMax(x);
    return e.max - e.min;
}

}  // namespace hm::analysis
