/*
 * Sends the fixed reset-and-clear command in one exchange with the default byte count and
 * time-out. An incoming error sends nothing and is passed on with the resource.
 */
#include "driver/Reset.h"

#include "driver/WriteAndRead.h"

namespace hm::driver {

ResetResult Reset(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource) {
    if (errorIn.status) return {errorIn, visaResource};
    WriteAndReadResult r = WriteAndRead(io, kDefaultNumBytes, kDefaultTimeoutMs, errorIn, kResetCommand, visaResource);
    // The answer text is dropped; only the error record and resource come back.
    return {r.errorOut, r.dupVisaResource};
}

}  // namespace hm::driver
