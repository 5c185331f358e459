/*
 * Sends one averaging command through WriteAndRead with a 30 s time-out, and reads a count from
 * the answer.
 */
#include "driver/AVERage.h"

#include "driver/WriteAndRead.h"

namespace hm::driver {

AverageResult AVERage(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                      AverageFunction function, uint16_t count) {
    // An incoming error skips the instrument and is returned with a count of 0.
    if (errorIn.status) return {errorIn, 0, visaResource};
    WriteAndReadResult r =
        WriteAndRead(io, kDefaultNumBytes, kAverageTimeoutMs, errorIn, AverageCommand(function, count), visaResource);
    return {r.errorOut, AverageCountFromAnswer(r.response), r.dupVisaResource};
}

}  // namespace hm::driver
