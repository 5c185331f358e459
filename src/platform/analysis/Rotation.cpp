#include "platform/analysis/Rotation.h"

#include <algorithm>
#include <cmath>

#include "platform/analysis/VectorClones.h"

namespace hm::analysis {

Matrix3 IdentityMatrix3() {
    Matrix3 m{};
    for (int i = 0; i < 3; ++i) m[i][i] = 1.0;
    return m;
}

HM_VECTOR_CLONES void RotateBlock(const Matrix3& m, std::span<const double> x, std::span<const double> y,
                                  std::span<const double> z, std::span<double> outX, std::span<double> outY,
                                  std::span<double> outZ) {
    const size_t n = std::min({x.size(), y.size(), z.size(), outX.size(), outY.size(), outZ.size()});
    // Matrix entries in locals and restrict pointers: the compiler then knows that
    // no store changes a factor or an input, and vectorises without alias checks.
    const double m00 = m[0][0], m01 = m[0][1], m02 = m[0][2];
    const double m10 = m[1][0], m11 = m[1][1], m12 = m[1][2];
    const double m20 = m[2][0], m21 = m[2][1], m22 = m[2][2];
    const double* __restrict px = x.data();
    const double* __restrict py = y.data();
    const double* __restrict pz = z.data();
    double* __restrict ox = outX.data();
    double* __restrict oy = outY.data();
    double* __restrict oz = outZ.data();
    for (size_t k = 0; k < n; ++k) {
        const double a = px[k], b = py[k], c = pz[k];
        ox[k] = m00 * a + m01 * b + m02 * c;
        oy[k] = m10 * a + m11 * b + m12 * c;
        oz[k] = m20 * a + m21 * b + m22 * c;
    }
}

HM_VECTOR_CLONES void Magnitude3(std::span<const double> x, std::span<const double> y, std::span<const double> z,
                                 std::span<double> b) {
    const size_t n = std::min({x.size(), y.size(), z.size(), b.size()});
    const double* __restrict px = x.data();
    const double* __restrict py = y.data();
    const double* __restrict pz = z.data();
    double* __restrict pb = b.data();
    for (size_t k = 0; k < n; ++k) pb[k] = std::sqrt(px[k] * px[k] + py[k] * py[k] + pz[k] * pz[k]);
}

}  // namespace hm::analysis
