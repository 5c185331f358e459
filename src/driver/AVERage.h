#pragma once
// The averaging count: set it or read it back.
#include <cstdint>

#include "driver/CommandTexts.h"
#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

// The instrument may take long to settle a new averaging count.
inline constexpr uint32_t kAverageTimeoutMs = 30000;

struct AverageResult {
    sys::ErrorRecord errorOut;
    uint16_t countOut = 0;  // "Count out": the answer read as a number; 0 after a set
    VisaResource dupVisaResource;
};

AverageResult AVERage(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                      AverageFunction function = AverageFunction::CountQuery, uint16_t count = 0);

}  // namespace hm::driver
