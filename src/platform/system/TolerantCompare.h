#pragma once
// The run-time's comparison of two doubles: values whose binary mantissas
// differ by no more than 1e-14 (after aligning neighbouring exponents) are
// neither greater nor smaller than each other, so a value equal to a limit,
// up to rounding, never passes it. A NaN compares false with everything.
namespace hm::sys {

// x > y, tolerantly.
bool TolerantGreater(double x, double y);
// x < y, tolerantly.
bool TolerantLess(double x, double y);
// x >= y: greater, or equal within the tolerance; false when either is NaN.
bool TolerantGreaterOrEqual(double x, double y);

}  // namespace hm::sys
