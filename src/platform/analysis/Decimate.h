#pragma once
// Decimation of a block without averaging.
#include <cstddef>
#include <span>
#include <vector>

namespace hm::analysis {

// The number of points that decimating `count` samples by `factor` gives:
// floor(count / factor). A factor of 0 is taken as 1 (every sample), so no
// caller ever divides by it.
size_t DecimatedLength(size_t count, size_t factor);

// Keeps the samples at positions 0, f, 2f, ... as long as at least f samples
// remain, so `x` gives DecimatedLength(x.size(), f) points: a factor larger than
// the block gives none, a factor of 0 keeps every sample. `out` is resized to
// that length; its capacity is reused, so a caller that keeps it allocates only
// when a block grows.
void Decimate(std::span<const double> x, size_t factor, std::vector<double>& out);

}  // namespace hm::analysis
