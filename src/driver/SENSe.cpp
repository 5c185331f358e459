/*
 * Sends a range setting or query in one exchange with the transfer defaults. For every function
 * other than setting, it parses the answer into the auto-range flag and the reported range.
 */
#include "driver/SENSe.h"

#include "driver/WriteAndRead.h"

namespace hm::driver {

SenseResult SENSe(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                  SenseFunction function, const std::string& range) {
    if (errorIn.status) return {errorIn, false, {}, visaResource};
    WriteAndReadResult r =
        WriteAndRead(io, kDefaultNumBytes, kDefaultTimeoutMs, errorIn, SenseCommand(function, range), visaResource);
    SenseResult result{r.errorOut, false, {}, r.dupVisaResource};
    // Only SenseFunction::SENSe sets the range; its answer is not parsed, so autoRange stays false
    // and rangeOut stays empty.
    if (function != SenseFunction::SENSe) {
        SenseAnswer a = SenseAnswerFromText(r.response);
        result.autoRange = a.autoRange;
        result.rangeOut = std::move(a.rangeOut);
    }
    return result;
}

}  // namespace hm::driver
