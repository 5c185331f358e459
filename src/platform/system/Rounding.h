#pragma once
// Conversion of a double to an integer type: round half to even, then saturate
// to the type's range; NaN gives the type's largest value. Never a plain cast.
#include <cmath>
#include <limits>
#include <type_traits>

namespace hm::sys {

template <class Int>
Int ToInteger(double value) {
    static_assert(std::is_integral_v<Int>);
    using L = std::numeric_limits<Int>;
    if (std::isnan(value)) return L::max();
    double r = std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
    if (r <= static_cast<double>(L::min())) return L::min();
    // max() as a double may round up past the largest value (2^63 for int64).
    if (r >= static_cast<double>(L::max())) return L::max();
    return static_cast<Int>(r);
}

}  // namespace hm::sys
