#include "driver/RevisionQuery.h"

#include "driver/CalFile.h"
#include "driver/Identification.h"
#include "driver/MMEMory.h"
#include "driver/WriteAndRead.h"
#include "platform/panel/Runtime.h"

namespace hm::driver {

RevisionQueryResult RevisionQuery(DriverIo& io, const sys::ErrorRecord& errorIn, const std::string& zorvixDescription,
                                  const VisaResource& visaResource) {
    RevisionQueryResult out;
    out.dupVisaResource = visaResource;
    if (errorIn.status) {
        out.errorOut = errorIn;
        return out;
    }

    std::string identification = zorvixDescription;
    sys::ErrorRecord error = errorIn;
    if (identification.empty()) {
        WriteAndReadResult idn = WriteAndRead(io, kDefaultNumBytes, kDefaultTimeoutMs, errorIn, "*IDN?", visaResource);
        identification = std::move(idn.response);
        error = std::move(idn.errorOut);
    }
    IdentificationInfo parsed = ParseIdentification(identification);
    out.info = std::move(parsed.info);
    out.fwVersion = parsed.fwVersion;

    const sys::TimeStamp now = io.runtime.clock().now();
    const MMEMoryResult file = MMEMory(io, error, kCalFileName, MMEMoryWhat::DATA, visaResource);
    CalibrationDate date = ReadCalibrationDate(file.response, now);
    out.calDate = std::move(date.text);
    out.calOver18Months = date.over18Months;
    // The date is information for the user: one that cannot be read is shown as
    // it stands and counts as too old, never as a failure of the instrument.
    out.errorOut = file.errorOut;
    out.instrumentDriverRevision = InstrumentDriverRevision();
    return out;
}

}  // namespace hm::driver
