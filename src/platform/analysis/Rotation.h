#pragma once
// The rotation of a three-axis block by a 3 x 3 matrix and the magnitude of the
// field over the three axes. Plain loops over contiguous arrays, so that the
// compiler vectorises them; nothing is allocated.
#include <array>
#include <span>

namespace hm::analysis {

// Row r gives the output axis r (x, y, z); column c is the factor of input axis c.
using Matrix3 = std::array<std::array<double, 3>, 3>;

Matrix3 IdentityMatrix3();

// out_r[k] = m[r][0] x[k] + m[r][1] y[k] + m[r][2] z[k] for every k below the
// smallest length of the six arrays. The outputs must not overlap the inputs or
// each other.
void RotateBlock(const Matrix3& m, std::span<const double> x, std::span<const double> y, std::span<const double> z,
                 std::span<double> outX, std::span<double> outY, std::span<double> outZ);

// b[k] = sqrt(x[k]^2 + y[k]^2 + z[k]^2) for every k below the smallest length;
// `b` must not overlap the inputs.
void Magnitude3(std::span<const double> x, std::span<const double> y, std::span<const double> z, std::span<double> b);

// Both of the above in one pass over the block: the rotated axes and the
// magnitude of the rotated field, b[k] = |M (x[k], y[k], z[k])|.
void RotateWithMagnitude(const Matrix3& m, std::span<const double> x, std::span<const double> y,
                         std::span<const double> z, std::span<double> outX, std::span<double> outY,
                         std::span<double> outZ, std::span<double> b);

}  // namespace hm::analysis
