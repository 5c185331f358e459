#pragma once
// Returns the instrument to its reset state and clears its status reporting.
#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

inline constexpr char kResetCommand[] = "*RST;*CLS;*SRE 0;*ESE 0;:STAT:PRES";

struct ResetResult {
    sys::ErrorRecord errorOut;
    VisaResource dupVisaResource;
};

// One exchange of kResetCommand; an incoming error sends nothing and passes on.
ResetResult Reset(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource);

}  // namespace hm::driver
