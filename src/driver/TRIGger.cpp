/*
 * Builds the trigger command from the function and setup and exchanges it under the caller's
 * time-out. The answer is returned unparsed, and an incoming error skips the exchange.
 */
#include "driver/TRIGger.h"

#include "driver/WriteAndRead.h"

namespace hm::driver {

TriggerResult TRIGger(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                      TriggerFunction function, uint32_t timeoutMs, const TriggerSetup& setup) {
    if (errorIn.status) return {errorIn, {}, visaResource};
    WriteAndReadResult r =
        WriteAndRead(io, kDefaultNumBytes, timeoutMs, errorIn, TriggerCommand(function, setup), visaResource);
    return {r.errorOut, r.response, r.dupVisaResource};
}

}  // namespace hm::driver
