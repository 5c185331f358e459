#include "driver/RevisionQuery.h"

#include "driver/CalFile.h"
#include "driver/Identification.h"
#include "driver/MMEMory.h"
#include "driver/WriteAndRead.h"
#include "platform/panel/Runtime.h"

namespace hm::driver {
namespace {

std::string DevelopmentSystem() {
#if defined(__clang__)
    return "C++20, Clang " + std::to_string(__clang_major__) + "." + std::to_string(__clang_minor__) + "." +
           std::to_string(__clang_patchlevel__);
#elif defined(__GNUC__)
    return "C++20, GCC " + std::to_string(__GNUC__) + "." + std::to_string(__GNUC_MINOR__) + "." +
           std::to_string(__GNUC_PATCHLEVEL__);
#else
    return "C++20";
#endif
}

}  // namespace

std::string InstrumentDriverRevision() { return "REV 4.0, 02/2012\n" + DevelopmentSystem(); }

bool CalibrationExpired(const sys::TimeStamp& now, const sys::TimeStamp& calibration) {
    return sys::DiffSeconds(now, calibration) > kCalibrationAgeLimitSeconds;
}

RevisionQueryResult RevisionQuery(DriverIo& io, const sys::ErrorRecord& errorIn,
                                  const std::string& zorvixDescription, const VisaResource& visaResource) {
    RevisionQueryResult out;
    out.dupVisaResource = visaResource;
    if (errorIn.status) {
        out.errorOut = errorIn;
        return out;
    }

    std::string identification = zorvixDescription;
    sys::ErrorRecord error = errorIn;
    if (identification.empty()) {
        WriteAndReadResult idn = WriteAndRead(io, 1024, 10000, errorIn, "*IDN?", visaResource);
        identification = std::move(idn.response);
        error = std::move(idn.errorOut);
    }
    IdentificationInfo parsed = ParseIdentification(identification);
    out.info = std::move(parsed.info);
    out.fwVersion = parsed.fwVersion;

    const sys::TimeStamp now = io.runtime.clock().now();
    const MMEMoryResult file = MMEMory(io, error, kCalFileName, MMEMoryWhat::DATA, visaResource);
    out.errorOut = file.errorOut;
    out.calDate = CalDateText(file.response);

    sys::TimeStamp calibration;
    if (sys::FromLocalDateTime(CalDateFields(file.response), calibration)) {
        out.calOver18Months = CalibrationExpired(now, calibration);
    } else if (!out.errorOut.status) {
        out.errorOut = sys::ErrorClusterFromErrorCode(
            kErrorCalDateInvalid, "Revision Query: cal.dat holds no valid calibration date");
    }
    out.instrumentDriverRevision = InstrumentDriverRevision();
    return out;
}

}  // namespace hm::driver
