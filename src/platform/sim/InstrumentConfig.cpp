/*
 * Builds the default calibration rotation and the resource name of a configured instrument.
 */
#include "platform/sim/InstrumentConfig.h"

#include <cmath>
#include <numbers>

namespace hm::sim {

namespace {
using Matrix = std::array<double, 9>;

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    // Row-major 3×3 product: element (i,j) sums row i of a times column j of b.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[i * 3 + j] += a[i * 3 + k] * b[k * 3 + j];
    return r;
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
}  // namespace

std::array<double, 9> NearIdentityRotation() {
    const double x = Radians(0.3), y = Radians(-0.5), z = Radians(0.8);
    const Matrix rx{1, 0, 0, 0, std::cos(x), -std::sin(x), 0, std::sin(x), std::cos(x)};
    const Matrix ry{std::cos(y), 0, std::sin(y), 0, 1, 0, -std::sin(y), 0, std::cos(y)};
    const Matrix rz{std::cos(z), -std::sin(z), 0, std::sin(z), std::cos(z), 0, 0, 0, 1};
    // Rz·Ry·Rx applied to a column vector turns it about x first, then y, then z, by 0.3, -0.5 and
    // 0.8 degrees.
    return Multiply(rz, Multiply(ry, rx));
}

std::string ResourceName(const InstrumentConfig& config) {
    return "USB" + std::to_string(config.board) + "::0x2E8D::0x0A5C::" + config.serial + "::INSTR";
}

}  // namespace hm::sim
