/*
 * Sends the format command for `function` as one exchange at the default byte count and time-out,
 * and passes back its answer and error.
 */
#include "driver/FORMat.h"

#include "driver/WriteAndRead.h"

namespace hm::driver {

FormatResult FORMat(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                    FormatFunction function) {
    if (errorIn.status) return {errorIn, {}, visaResource};
    WriteAndReadResult r =
        WriteAndRead(io, kDefaultNumBytes, kDefaultTimeoutMs, errorIn, FormatCommand(function), visaResource);
    return {r.errorOut, r.response, r.dupVisaResource};
}

}  // namespace hm::driver
