#pragma once
// Applies a configuration record to the instrument: reset and identification,
// a new time origin, then calibration state, range, averaging, trigger setup and
// data format in a fixed order, and the start of continuous measuring.
#include "driver/VisaResource.h"
#include "driver/ZorvixConfigRecord.h"
#include "platform/system/ErrorRecord.h"
#include "platform/system/TimeStamp.h"

namespace hm::driver {

struct ZorvixConfigResult {
    sys::ErrorRecord errorOut;
    sys::TimeStamp t0;  // "T0": the device's time at the instrument's time counter 0
    VisaResource dupVisaResource;
};

// An incoming error sends nothing and gives the zero time stamp. A failure while
// taking the time origin (identification, start or time fetch) is not reported:
// the configuration is sent all the same and "T0" uses whatever time came back.
// The first failure of the configuration itself ends the sending and is reported.
// While the application is stopping, the routine returns between two steps.
ZorvixConfigResult ZorvixConfig(DriverIo& io, const sys::ErrorRecord& errorIn, const config::ZorvixConfig& record,
                                const VisaResource& visaResource);
// With the routine's own default record (DefaultZorvixConfigInput).
ZorvixConfigResult ZorvixConfig(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource);

}  // namespace hm::driver
