#pragma once
// The answer format of measurement data: ASCII, 32-bit integer or packed blocks.
#include <string>

#include "driver/CommandTexts.h"
#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

struct FormatResult {
    sys::ErrorRecord errorOut;
    std::string response;  // the answer as received
    VisaResource dupVisaResource;
};

// The exchange uses the transfer's default time-out (10000 ms).
FormatResult FORMat(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                    FormatFunction function = FormatFunction::Query);

}  // namespace hm::driver
