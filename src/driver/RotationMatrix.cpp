#include "driver/RotationMatrix.h"

#include <algorithm>

namespace hm::driver {

RotationMatrix IdentityMatrix() {
    RotationMatrix m{};
    for (int i = 0; i < 3; ++i) m[i][i] = 1.0;
    return m;
}

RotatedSamples RotateSamples(const RotationMatrix& m, const std::vector<double>& bx, const std::vector<double>& by,
                             const std::vector<double>& bz) {
    const size_t n = std::max({bx.size(), by.size(), bz.size()});
    const auto at = [](const std::vector<double>& v, size_t k) { return k < v.size() ? v[k] : 0.0; };
    RotatedSamples out;
    out.bx.resize(n);
    out.by.resize(n);
    out.bz.resize(n);
    for (size_t k = 0; k < n; ++k) {
        const double x = at(bx, k), y = at(by, k), z = at(bz, k);
        out.bx[k] = m[0][0] * x + m[0][1] * y + m[0][2] * z;
        out.by[k] = m[1][0] * x + m[1][1] * y + m[1][2] * z;
        out.bz[k] = m[2][0] * x + m[2][1] * y + m[2][2] * z;
    }
    return out;
}

}  // namespace hm::driver
