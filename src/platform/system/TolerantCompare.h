#pragma once
// The tolerant comparison of two doubles, the rule by which field values, limits
// and running maxima are compared: two values whose binary mantissas differ by
// no more than 1e-14 (about 1e-14 of their size) are neither greater nor smaller
// than each other, so a value equal to a limit never passes it. NaN compares
// false with everything; infinities order as usual.
namespace hm::sys {

// x > y by the tolerant rule.
bool TolerantGreater(double x, double y);
// x < y by the tolerant rule.
inline bool TolerantLess(double x, double y) { return TolerantGreater(y, x); }

}  // namespace hm::sys
