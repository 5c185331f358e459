#pragma once
// Returns the instrument to its reset state and clears its status reporting
// with one command.
#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

inline constexpr const char* kResetCommand = "*RST;*CLS;*SRE 0;*ESE 0;:STAT:PRES";

struct ResetResult {
    sys::ErrorRecord errorOut;
    VisaResource dupVisaResource;
};

ResetResult Reset(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource);

}  // namespace hm::driver
