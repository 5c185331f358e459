#pragma once
// What the application shows about the instrument and its probe: the
// identification in three lines, the firmware version, the calibration date and
// whether it is older than 18 months, and the driver's own revision text.
#include <string>

#include "driver/RevisionInfo.h"
#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

struct RevisionQueryResult {
    sys::ErrorRecord errorOut;
    std::string instrumentDriverRevision;
    std::string info;
    VisaResource dupVisaResource;  // always the input resource
    std::string calDate;           // the 10 date characters of "cal.dat", unchanged
    bool calOver18Months = false;  // "Cal > 18 mo?"
    double fwVersion = 0.0;        // "F/W version"
};

// Inputs in connector order. An empty `zorvixDescription` asks the instrument
// ("*IDN?"); "cal.dat" is always read. The age is measured from the run-time
// clock's time taken just before the file is read. "Error out" is that of the
// identification and the file read only: a date in "cal.dat" that is no real
// date (a short answer included) is shown as read and gives "Cal > 18 mo?" TRUE.
RevisionQueryResult RevisionQuery(DriverIo& io, const sys::ErrorRecord& errorIn, const std::string& zorvixDescription,
                                  const VisaResource& visaResource);

}  // namespace hm::driver
