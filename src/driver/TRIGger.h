#pragma once
// The trigger system: set it up, read the setup back, start a block, abort one.
#include <cstdint>
#include <string>

#include "driver/CommandTexts.h"
#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

inline constexpr uint32_t kTriggerDefaultTimeoutMs = 1000;

struct TriggerResult {
    sys::ErrorRecord errorOut;
    std::string response;  // the answer as received; the setup query's four answers joined by ";"
    VisaResource dupVisaResource;
};

// A call that names no function queries the setup. `setup` is read only by
// "Setup"; the exchange's time-out is the caller's.
TriggerResult TRIGger(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                      TriggerFunction function = TriggerFunction::SetupQuery,
                      uint32_t timeoutMs = kTriggerDefaultTimeoutMs, const TriggerSetup& setup = {});

}  // namespace hm::driver
