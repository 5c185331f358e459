/*
 * Runs the measurement query either as one fresh exchange or into kept buffers, rebuilding the
 * command only when the request changes and decoding the answer only once the exchange has
 * finished.
 */
#include "driver/MEASure_FETCh_READ.h"

#include "driver/AnswerDecode.h"

namespace hm::driver {

MeasureResult MEASure_FETCh_READ(DriverIo& io, const MeasureRequest& request, const sys::ErrorRecord& errorIn,
                                 const VisaResource& visaResource) {
    WriteAndReadResult exchange =
        WriteAndRead(io, kMeasureReadBytes, request.timeoutMs, errorIn, MeasureCommand(request), visaResource);
    MeasureResult out;
    // Decoding runs even after a failed exchange, so the output always holds one entry per
    // selected axis.
    out.output = AnswerDecode(exchange.response, request.select);
    out.errorOut = std::move(exchange.errorOut);
    out.dupVisaResource = std::move(exchange.dupVisaResource);
    return out;
}

bool FetchInFlight(const DriverIo& io, const VisaResource& visaResource, const MeasureBuffers& kept) {
    // With no request kept, nothing has been written, so nothing can be in flight.
    return kept.commandRequest && InFlight(io, visaResource, kept.commandText);
}

sys::ErrorRecord MEASure_FETCh_READInto(DriverIo& io, const MeasureRequest& request, const sys::ErrorRecord& errorIn,
                                        const VisaResource& visaResource, MeasureBuffers& kept,
                                        const AnswerWait* answerWait) {
    // Comparing against the kept request skips rebuilding the command text on every block while
    // the request stays the same.
    if (kept.commandRequest != request) {
        kept.command = MeasureCommand(request);
        kept.commandRequest = request;
    }
    WriteAndReadInto(io, kMeasureReadBytes, request.timeoutMs, errorIn, kept.command, visaResource, kept.exchange,
                     kept.commandText, answerWait);
    // An exchange that is still waiting or was given up leaves the previous decoded output in
    // place.
    if (kept.exchange.end != ExchangeEnd::Done) return kept.exchange.errorOut;
    AnswerDecodeInto(kept.exchange.response, request.select, kept.output);
    return kept.exchange.errorOut;
}

}  // namespace hm::driver
