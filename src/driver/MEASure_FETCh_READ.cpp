#include "driver/MEASure_FETCh_READ.h"

#include "driver/AnswerDecode.h"
#include "driver/WriteAndRead.h"

namespace hm::driver {

MeasureResult MEASure_FETCh_READ(DriverIo& io, const MeasureRequest& request, const sys::ErrorRecord& errorIn,
                                 const VisaResource& visaResource) {
    WriteAndReadResult exchange =
        WriteAndRead(io, kMeasureReadBytes, request.timeoutMs, errorIn, MeasureCommand(request), visaResource);
    MeasureResult out;
    out.output = AnswerDecode(exchange.response, request.select);
    out.errorOut = std::move(exchange.errorOut);
    out.dupVisaResource = std::move(exchange.dupVisaResource);
    return out;
}

}  // namespace hm::driver
