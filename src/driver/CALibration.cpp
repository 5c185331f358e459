/*
 * Sends one calibration command under the calibration time-out and returns the instrument's answer
 * as the state.
 */
#include "driver/CALibration.h"

#include <utility>

#include "driver/WriteAndRead.h"

namespace hm::driver {

CalibrationResult CALibration(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                              CalibrationFunction function, const AnswerWait* answerWait) {
    // An incoming error skips the exchange; it is passed through, with the resource unchanged and
    // an empty state.
    if (errorIn.status) return {errorIn, {}, visaResource};
    WriteAndReadResult r;
    std::string text;
    WriteAndReadInto(io, kDefaultNumBytes, kCalibrationTimeoutMs, errorIn, CalibrationCommand(function), visaResource,
                     r, text, answerWait);
    return {r.errorOut, std::move(r.response), r.dupVisaResource, r.end};
}

}  // namespace hm::driver
