/*
 * Keeps every factor-th sample from the block's start, writing floor(count / factor) points into a
 * reused vector.
 */
#include "platform/analysis/Decimate.h"

namespace hm::analysis {

size_t DecimatedLength(size_t count, size_t factor) { return factor == 0 ? 0 : count / factor; }

void Decimate(std::span<const double> x, size_t factor, std::vector<double>& out) {
    const size_t points = DecimatedLength(x.size(), factor);
    out.resize(points);
    for (size_t i = 0; i < points; ++i) out[i] = x[i * factor];
}

}  // namespace hm::analysis
