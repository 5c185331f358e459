#include "platform/system/TolerantCompare.h"

#include <algorithm>
#include <cmath>

namespace hm::sys {

namespace {
constexpr double kMantissaTolerance = 1e-14;
// Twice the bound above, as room for the rounding of the difference.
constexpr double kFastPathFactor = 4e-14;
}  // namespace

bool TolerantGreater(double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return false;
    if (std::isinf(x) || std::isinf(y)) return x > y;
    // The rule differs from the plain comparison only where |x - y| is at most
    // 1e-14 times 2 to the smaller exponent, which is at most 2e-14 times the
    // larger magnitude; well above that the plain comparison decides at once.
    if (std::fabs(x - y) > kFastPathFactor * std::max(std::fabs(x), std::fabs(y))) return x > y;
    // x = mx 2^ex with 0.5 <= |mx| < 1 (0 gives 0 and 0).
    int ex = 0, ey = 0;
    double mx = std::frexp(x, &ex);
    double my = std::frexp(y, &ey);
    if (ex - ey >= 2 || ey - ex >= 2) return x > y;
    // Neighbouring exponents: bring the larger one's mantissa to the smaller exponent.
    if (ex == ey + 1) mx *= 2.0;
    if (ey == ex + 1) my *= 2.0;
    return mx - my > kMantissaTolerance;
}

bool TolerantLess(double x, double y) { return TolerantGreater(y, x); }

bool TolerantGreaterOrEqual(double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return false;
    return !TolerantLess(x, y);
}

}  // namespace hm::sys
