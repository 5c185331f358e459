#pragma once
// Calibration: the offset nulling, zeroing, and the calibration state.
#include <cstdint>
#include <string>

#include "driver/CommandTexts.h"
#include "driver/VisaResource.h"
#include "driver/WriteAndRead.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

// Offset nulling takes the instrument seconds.
inline constexpr uint32_t kCalibrationTimeoutMs = 30000;

struct CalibrationResult {
    sys::ErrorRecord errorOut;
    std::string state;  // "State": the answer as received
    VisaResource dupVisaResource;
    ExchangeEnd end = ExchangeEnd::Done;  // given up unanswered (only with an AnswerWait)
};

// Given `answerWait`, the answer (the offset nulling's takes seconds) is waited
// for as AnswerWait says (WriteAndRead.h), so that what it names gives the
// calibration up at once; without it the read waits under the time-out.
CalibrationResult CALibration(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                              CalibrationFunction function = CalibrationFunction::INITiate,
                              const AnswerWait* answerWait = nullptr);

}  // namespace hm::driver
