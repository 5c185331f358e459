#pragma once
// What the application shows about the instrument and its probe: the
// identification in three lines, the firmware version, the calibration date and
// whether it is older than 18 months, and the driver's own revision text.
#include <string>

#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"
#include "platform/system/TimeStamp.h"

namespace hm::driver {

// 18 months in seconds.
inline constexpr double kCalibrationAgeLimitSeconds = 47336400.0;

struct RevisionQueryResult {
    sys::ErrorRecord errorOut;
    std::string instrumentDriverRevision;
    std::string info;
    VisaResource dupVisaResource;   // always the input resource
    std::string calDate;            // the 10 date characters of "cal.dat", unchanged
    bool calOver18Months = false;   // "Cal > 18 mo?"
    double fwVersion = 0.0;         // "F/W version"
};

// Two lines: the revision, then the development system and its version.
std::string InstrumentDriverRevision();

// True when `calibration` lies more than 18 months (47336400 s) before `now`.
bool CalibrationExpired(const sys::TimeStamp& now, const sys::TimeStamp& calibration);

// Inputs in connector order. An empty `zorvixDescription` asks the instrument
// ("*IDN?"); "cal.dat" is always read. A date in "cal.dat" that is no valid
// date (a short answer included) gives the error kErrorCalDateInvalid and
// "Cal > 18 mo?" FALSE.
RevisionQueryResult RevisionQuery(DriverIo& io, const sys::ErrorRecord& errorIn,
                                  const std::string& zorvixDescription, const VisaResource& visaResource);

}  // namespace hm::driver
