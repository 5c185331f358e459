#pragma once
// The probe's 3 x 3 rotation matrix and its product with a block of samples.
#include <vector>

#include "platform/analysis/Rotation.h"

namespace hm::driver {

// Row r gives the corrected axis r (Bx, By, Bz); column c is the factor of the
// measured axis c.
using RotationMatrix = analysis::Matrix3;

inline RotationMatrix IdentityMatrix() { return analysis::IdentityMatrix3(); }

struct RotatedSamples {
    std::vector<double> bx, by, bz;
};

// M x S, where S has the rows Bx, By and Bz, each first extended with zeros to
// the length of the longest.
RotatedSamples RotateSamples(const RotationMatrix& m, const std::vector<double>& bx, const std::vector<double>& by,
                             const std::vector<double>& bz);

}  // namespace hm::driver
