#include "platform/analysis/LinearFit.h"

#include <algorithm>
#include <limits>

namespace hm::analysis {

double LinearFitSlope(std::span<const double> x, std::span<const double> y) {
    const size_t n = std::min(x.size(), y.size());
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    if (n < 2) return kNaN;
    // Centred sums: the time stamps of a replayed block are large offsets with
    // small differences, which raw sums of products would lose.
    double meanX = 0.0, meanY = 0.0;
    for (size_t i = 0; i < n; ++i) meanX += x[i], meanY += y[i];
    meanX /= static_cast<double>(n);
    meanY /= static_cast<double>(n);
    double sxy = 0.0, sxx = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double dx = x[i] - meanX;
        sxy += dx * (y[i] - meanY);
        sxx += dx * dx;
    }
    if (sxx == 0.0) return kNaN;
    return sxy / sxx;
}

}  // namespace hm::analysis
