#pragma once
// Block statistics: sample standard deviation, peak-to-peak value and the extremes
// of a block of samples, each in one pass over the block. Nothing is allocated
// and nothing is kept between calls.
#include <span>

namespace hm::analysis {

// Sum of squared deviations from the mean divided by n - 1, square root.
// Fewer than two samples give NaN; a NaN or infinite sample gives NaN.
double StdDeviation(std::span<const double> x);

// The largest and the smallest sample. An empty block gives {0, 0}; a block
// with a NaN sample gives {NaN, NaN}.
struct Extremes {
    double min = 0.0;
    double max = 0.0;
};
Extremes MinMax(std::span<const double> x);

// Largest sample minus smallest sample; 0 for an empty block, NaN when a sample is NaN.
double PeakToPeak(std::span<const double> x);

// The standard deviation and the extremes together, from the same single pass,
// for a caller that needs both: the same values as the functions above.
struct Spread {
    double stdDeviation = 0.0;
    Extremes extremes;
    double peakToPeak() const { return extremes.max - extremes.min; }
};
Spread SpreadOf(std::span<const double> x);

}  // namespace hm::analysis
