#include "driver/CALibration.h"

#include "driver/WriteAndRead.h"

namespace hm::driver {

CalibrationResult CALibration(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                              CalibrationFunction function) {
    if (errorIn.status) return {errorIn, {}, visaResource};
    WriteAndReadResult r =
        WriteAndRead(io, kDefaultNumBytes, kCalibrationTimeoutMs, errorIn, CalibrationCommand(function), visaResource);
    return {r.errorOut, r.response, r.dupVisaResource};
}

}  // namespace hm::driver
