/*
 * Rotates three-axis blocks by a 3 x 3 matrix and takes the field magnitude, alone or fused with
 * the rotation. The public functions clip every array to the shortest length and pass raw pointers
 * to file-local loops whose restrict parameters promise no overlap. Each output sample depends
 * only on the inputs at the same index.
 */
#include "platform/analysis/Rotation.h"

#include <algorithm>
#include <cmath>

#include "platform/analysis/VectorClones.h"

namespace hm::analysis {
namespace {

// Restrict parameters tell the compiler that no store changes an input, so it
// vectorises without run-time overlap checks; the factors are passed by value
// so that no store can change them either.
HM_VECTOR_CLONES void Rotate(const double* __restrict x, const double* __restrict y, const double* __restrict z,
                             double* __restrict ox, double* __restrict oy, double* __restrict oz, size_t n, Matrix3 m) {
    for (size_t k = 0; k < n; ++k) {
        const double a = x[k], b = y[k], c = z[k];
        ox[k] = m[0][0] * a + m[0][1] * b + m[0][2] * c;
        oy[k] = m[1][0] * a + m[1][1] * b + m[1][2] * c;
        oz[k] = m[2][0] * a + m[2][1] * b + m[2][2] * c;
    }
}

HM_VECTOR_CLONES void RotateAndMagnitude(const double* __restrict x, const double* __restrict y,
                                         const double* __restrict z, double* __restrict ox, double* __restrict oy,
                                         double* __restrict oz, double* __restrict b, size_t n, Matrix3 m) {
    for (size_t k = 0; k < n; ++k) {
        const double u = x[k], v = y[k], w = z[k];
        const double rx = m[0][0] * u + m[0][1] * v + m[0][2] * w;
        const double ry = m[1][0] * u + m[1][1] * v + m[1][2] * w;
        const double rz = m[2][0] * u + m[2][1] * v + m[2][2] * w;
        ox[k] = rx;
        oy[k] = ry;
        oz[k] = rz;
        // The magnitude is that of the rotated vector: with the identity, (3, 4, 0) gives 5, as
        // Magnitude3 does, while twice the identity gives 10.
        b[k] = std::sqrt(rx * rx + ry * ry + rz * rz);
    }
}

HM_VECTOR_CLONES void Magnitude(const double* __restrict x, const double* __restrict y, const double* __restrict z,
                                double* __restrict b, size_t n) {
    // (1, 2, 2) gives sqrt(1 + 4 + 4) = 3.
    for (size_t k = 0; k < n; ++k) b[k] = std::sqrt(x[k] * x[k] + y[k] * y[k] + z[k] * z[k]);
}

}  // namespace

Matrix3 IdentityMatrix3() {
    Matrix3 m{};
    // The array starts zeroed, so only the diagonal needs setting; RotateBlock with this matrix
    // copies the axes unchanged.
    for (int i = 0; i < 3; ++i) m[i][i] = 1.0;
    return m;
}

void RotateBlock(const Matrix3& m, std::span<const double> x, std::span<const double> y, std::span<const double> z,
                 std::span<double> outX, std::span<double> outY, std::span<double> outZ) {
    // Mismatched lengths process only the common prefix: inputs of 100 and one output of 80 write
    // 80 samples and leave the other outputs' tails untouched.
    const size_t n = std::min({x.size(), y.size(), z.size(), outX.size(), outY.size(), outZ.size()});
    // The matrix is copied into the kernel's by-value parameter, so no output store can change the
    // factors during the loop.
    Rotate(x.data(), y.data(), z.data(), outX.data(), outY.data(), outZ.data(), n, m);
}

void Magnitude3(std::span<const double> x, std::span<const double> y, std::span<const double> z, std::span<double> b) {
    const size_t n = std::min({x.size(), y.size(), z.size(), b.size()});
    Magnitude(x.data(), y.data(), z.data(), b.data(), n);
}

void RotateWithMagnitude(const Matrix3& m, std::span<const double> x, std::span<const double> y,
                         std::span<const double> z, std::span<double> outX, std::span<double> outY,
                         std::span<double> outZ, std::span<double> b) {
    const size_t n = std::min({x.size(), y.size(), z.size(), outX.size(), outY.size(), outZ.size(), b.size()});
    RotateAndMagnitude(x.data(), y.data(), z.data(), outX.data(), outY.data(), outZ.data(), b.data(), n, m);
}

}  // namespace hm::analysis
