// The rotation of a block by a 3 x 3 matrix and the magnitude over three axes.
#include "platform/analysis/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace hm::analysis {
namespace {

TEST(RotateBlock, KnownMatrixAgainstHandComputedValues) {
    // A rotation by 90 degrees about z combined with a scale and a cross term,
    // so that every factor of the matrix shows up in some output.
    const Matrix3 m{{{0.0, -1.0, 0.5}, {2.0, 0.0, 0.0}, {0.25, 0.0, 1.0}}};
    // 11 samples: a full vector round and a tail, whatever the vector width.
    std::vector<double> x, y, z;
    for (int k = 0; k < 11; ++k) {
        x.push_back(k);
        y.push_back(10.0 * k);
        z.push_back(-4.0 + k);
    }
    std::vector<double> ox(11), oy(11), oz(11);
    RotateBlock(m, x, y, z, ox, oy, oz);
    for (int k = 0; k < 11; ++k) {
        EXPECT_DOUBLE_EQ(ox[k], -10.0 * k + 0.5 * (-4.0 + k)) << k;
        EXPECT_DOUBLE_EQ(oy[k], 2.0 * k) << k;
        EXPECT_DOUBLE_EQ(oz[k], 0.25 * k + (-4.0 + k)) << k;
    }
    // One sample by hand: x = 3, y = 30, z = -1.
    EXPECT_DOUBLE_EQ(ox[3], -30.5);
    EXPECT_DOUBLE_EQ(oy[3], 6.0);
    EXPECT_DOUBLE_EQ(oz[3], -0.25);
}

TEST(RotateBlock, WritesOnlyTheCommonLength) {
    const std::vector<double> x = {1, 2, 3}, y = {4, 5}, z = {6, 7, 8};
    std::vector<double> ox(3, -1.0), oy(3, -1.0), oz(3, -1.0);
    RotateBlock(IdentityMatrix3(), x, y, z, ox, oy, oz);
    EXPECT_EQ(ox, (std::vector<double>{1, 2, -1.0}));
    EXPECT_EQ(oy, (std::vector<double>{4, 5, -1.0}));
    EXPECT_EQ(oz, (std::vector<double>{6, 7, -1.0}));
}

TEST(Magnitude3, RootOfTheSquares) {
    // Nine samples (a vector round and a tail); the tenth lies beyond `b`.
    const std::vector<double> x = {3, 0, -2, 3, 0, -2, 3, 0, -2, 1}, y = {4, 0, 3, 4, 0, 3, 4, 0, 3, 1},
                              z = {12, 0, -6, 12, 0, -6, 12, 0, -6, 1};
    std::vector<double> b(9);
    Magnitude3(x, y, z, b);
    EXPECT_EQ(b, (std::vector<double>{13, 0, 7, 13, 0, 7, 13, 0, 7}));
}

TEST(RotateWithMagnitude, SameAsRotateThenMagnitude) {
    const Matrix3 m{{{0.6, -0.8, 0.0}, {0.8, 0.6, 0.0}, {0.0, 0.0, 1.0}}};
    std::vector<double> x, y, z;
    for (int k = 0; k < 13; ++k) {
        x.push_back(3.0 * k - 7.0);
        y.push_back(0.5 * k * k);
        z.push_back(k % 3 == 0 ? -2.0 : 4.0);
    }
    std::vector<double> ox(13), oy(13), oz(13), b(13), rx(13), ry(13), rz(13), rb(13);
    RotateWithMagnitude(m, x, y, z, ox, oy, oz, b);
    RotateBlock(m, x, y, z, rx, ry, rz);
    Magnitude3(rx, ry, rz, rb);
    EXPECT_EQ(ox, rx);
    EXPECT_EQ(oy, ry);
    EXPECT_EQ(oz, rz);
    EXPECT_EQ(b, rb);
    // A rotation keeps the magnitude of the field.
    for (int k = 0; k < 13; ++k) EXPECT_NEAR(b[k], std::sqrt(x[k] * x[k] + y[k] * y[k] + z[k] * z[k]), 1e-12) << k;
}

}  // namespace
}  // namespace hm::analysis
