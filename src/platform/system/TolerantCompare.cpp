#include "platform/system/TolerantCompare.h"

#include <cmath>

namespace hm::sys {

namespace {

constexpr double kMantissaTolerance = 1e-14;

// Either the plain comparison decides (an infinity, or exponents two or more
// apart), or the difference mx - my of the mantissas once an exponent one
// above the other has had its mantissa doubled.
struct Aligned {
    bool plain = false;
    double difference = 0.0;
};

Aligned AlignedDifference(double x, double y) {
    if (std::isinf(x) || std::isinf(y)) return {true, 0.0};
    int ex = 0, ey = 0;
    double mx = std::frexp(x, &ex);  // 0 gives mantissa 0 and exponent 0
    double my = std::frexp(y, &ey);
    if (ex - ey >= 2 || ey - ex >= 2) return {true, 0.0};
    if (ex == ey + 1) mx *= 2.0;
    if (ey == ex + 1) my *= 2.0;
    return {false, mx - my};
}

}  // namespace

bool TolerantGreater(double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return false;
    const Aligned a = AlignedDifference(x, y);
    return a.plain ? x > y : a.difference > kMantissaTolerance;
}

bool TolerantLess(double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return false;
    const Aligned a = AlignedDifference(x, y);
    return a.plain ? x < y : -a.difference > kMantissaTolerance;
}

bool TolerantGreaterOrEqual(double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return false;
    return !TolerantLess(x, y);
}

}  // namespace hm::sys
