#pragma once
// Calibration: the offset nulling, zeroing, and the calibration state.
#include <cstdint>
#include <string>

#include "driver/CommandTexts.h"
#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

// Offset nulling takes the instrument seconds.
inline constexpr uint32_t kCalibrationTimeoutMs = 30000;

struct CalibrationResult {
    sys::ErrorRecord errorOut;
    std::string state;  // "State": the answer as received
    VisaResource dupVisaResource;
};

CalibrationResult CALibration(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                              CalibrationFunction function = CalibrationFunction::INITiate);

}  // namespace hm::driver
