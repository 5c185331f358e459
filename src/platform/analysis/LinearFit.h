#pragma once
// Least-squares straight line through sample points.
#include <span>

namespace hm::analysis {

// The slope of the least-squares line of y over x (method "Least Square"), from
// the pairs (x[i], y[i]) for i below the shorter length. Fewer than two pairs, or
// x values that are all equal, give NaN: such points have no slope.
double LinearFitSlope(std::span<const double> x, std::span<const double> y);

}  // namespace hm::analysis
