/*
 * Supplies the driver's revision text, whose second line names the compiler it was built with. It
 * also decides whether the calibration date in a "cal.dat" answer is over 18 months old relative
 * to a given time.
 */
#include "driver/RevisionInfo.h"

#include "driver/CalFile.h"

namespace hm::driver {
namespace {

// Clang is tested first because it also defines __GNUC__ and would otherwise be reported as GCC.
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

CalibrationDate ReadCalibrationDate(std::string_view calFile, const sys::TimeStamp& now) {
    CalibrationDate out;
    out.text = CalDateText(calFile);
    sys::TimeStamp calibration;
    out.valid = sys::FromLocalDateTime(CalDateFields(calFile), calibration);
    // A date that does not parse counts as expired, so `calibration` is only compared when the
    // conversion filled it.
    out.over18Months = !out.valid || CalibrationExpired(now, calibration);
    return out;
}

}  // namespace hm::driver
