#pragma once
// Decimation of a block without averaging.
#include <cstddef>
#include <span>
#include <vector>

namespace hm::analysis {

// The number of points that decimating `count` samples by `factor` gives:
// floor(count / factor), and 0 for a factor of 0.
size_t DecimatedLength(size_t count, size_t factor);

// Keeps the samples at positions 0, f, 2f, ... as long as at least f samples
// remain, so `x` gives DecimatedLength(x.size(), f) points: a factor larger than
// the block, or 0, gives none. `out` is resized to that length; its capacity is
// reused, so a caller that keeps it allocates only when a block grows.
void Decimate(std::span<const double> x, size_t factor, std::vector<double>& out);

}  // namespace hm::analysis
