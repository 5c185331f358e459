#pragma once
// Rotation correction of a measured block with the probe's matrix from "cal.dat".
#include <vector>

#include "driver/RotationMatrix.h"
#include "driver/StraightenCache.h"
#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

struct StraightenResult {
    sys::ErrorRecord errorOut;
    std::vector<double> byOut;
    std::vector<double> bxOut;
    VisaResource dupVisaResource;  // always the input resource
    std::vector<double> bzOut;
    RotationMatrix rotationMatrix{};
};

// Multiplies every sample triple by the matrix of the instrument `visaResource`
// names: from `cache` when it holds that name, else read from "cal.dat" and,
// when the read gave a whole matrix, stored in `cache`. The arrays are first
// extended with zeros to the longest one's length. An incoming error applies the
// identity and touches neither the cache nor the instrument. A read that fails,
// or an answer that ends before the matrix (error kErrorCalFileTooShort), gives
// an all-zero matrix and leaves the cache as it was.
StraightenResult Straighten(DriverIo& io, StraightenCache& cache, const sys::ErrorRecord& errorIn,
                            const std::vector<double>& bxIn, const std::vector<double>& byIn,
                            const std::vector<double>& bzIn, const VisaResource& visaResource);

}  // namespace hm::driver
