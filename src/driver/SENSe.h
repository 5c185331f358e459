#pragma once
// The measuring range: set a range or auto-ranging, or read both back.
#include <string>

#include "driver/CommandTexts.h"
#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

struct SenseResult {
    sys::ErrorRecord errorOut;
    bool autoRange = false;  // "Auto": auto-ranging is on (query only)
    std::string rangeOut;    // "Range out": the range the instrument reports (query only)
    VisaResource dupVisaResource;
};

// A call that names no function queries. The exchange uses the transfer's
// default time-out (10000 ms).
SenseResult SENSe(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                  SenseFunction function = SenseFunction::SENSeQuery, const std::string& range = kAutoRange);

}  // namespace hm::driver
