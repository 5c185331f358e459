#include "platform/analysis/Decimate.h"

namespace hm::analysis {

namespace {
size_t UsableFactor(size_t factor) { return factor == 0 ? 1 : factor; }
}  // namespace

size_t DecimatedLength(size_t count, size_t factor) { return count / UsableFactor(factor); }

void Decimate(std::span<const double> x, size_t factor, std::vector<double>& out) {
    const size_t f = UsableFactor(factor);
    const size_t points = DecimatedLength(x.size(), f);
    out.resize(points);
    for (size_t i = 0; i < points; ++i) out[i] = x[i * f];
}

}  // namespace hm::analysis
