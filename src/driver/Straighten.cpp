/*
 * Rotation-corrects three sample arrays. It first picks the matrix: the identity on an incoming
 * error, the cached one for the same resource name, or one read from "cal.dat" through the
 * file-memory query. It then rotates the samples with that matrix. Only a read with a clean record
 * updates the cache.
 */
#include "driver/Straighten.h"

#include "driver/CalFile.h"
#include "driver/MMEMory.h"

namespace hm::driver {

StraightenResult Straighten(DriverIo& io, StraightenCache& cache, const sys::ErrorRecord& errorIn,
                            const std::vector<double>& bxIn, const std::vector<double>& byIn,
                            const std::vector<double>& bzIn, const VisaResource& visaResource) {
    StraightenResult out;
    if (errorIn.status) {
        out.rotationMatrix = IdentityMatrix();
        out.errorOut = errorIn;
    } else if (const auto cached = cache.find(visaResource)) {
        out.rotationMatrix = *cached;
        out.errorOut = errorIn;
    } else {
        const MMEMoryResult file = MMEMory(io, errorIn, kCalFileName, MMEMoryWhat::DATA, visaResource);
        const CalMatrix read = CalRotationMatrix(file.response);
        out.rotationMatrix = read.matrix;
        out.errorOut = file.errorOut;
        if (!out.errorOut.status && !read.complete) {
            // A zero matrix taken from a short answer would zero every later block
            // of this instrument; report it instead and read the file again next time.
            out.errorOut = sys::ErrorClusterFromErrorCode(kErrorCalFileTooShort,
                                                          "Straighten: cal.dat ends before its rotation matrix");
        }
        // The cache holds one entry, so storing replaces any other resource's matrix. Alternating
        // between two instruments therefore reads the file again at each switch.
        if (!out.errorOut.status) cache.store(visaResource, read.matrix);
    }
    // The rotation runs on every path, so the outputs always have the longest input's length, even
    // after an error.
    RotatedSamples rotated = RotateSamples(out.rotationMatrix, bxIn, byIn, bzIn);
    out.bxOut = std::move(rotated.bx);
    out.byOut = std::move(rotated.by);
    out.bzOut = std::move(rotated.bz);
    out.dupVisaResource = visaResource;
    return out;
}

}  // namespace hm::driver
