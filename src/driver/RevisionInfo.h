#pragma once
// The revision query's own texts and the calibration-age test, without any
// exchange.
#include <string>
#include <string_view>

#include "platform/system/TimeStamp.h"

namespace hm::driver {

// 18 months in seconds.
inline constexpr double kCalibrationAgeLimitSeconds = 47336400.0;

// Two lines: the revision, then the development system and its version.
std::string InstrumentDriverRevision();

// True when `calibration` lies more than 18 months (47336400 s) before `now`;
// exactly 18 months is not more.
bool CalibrationExpired(const sys::TimeStamp& now, const sys::TimeStamp& calibration);

// The calibration date of a "cal.dat" answer, read as local time.
struct CalibrationDate {
    std::string text;           // "Cal Date": the 10 date characters, unchanged
    bool valid = false;         // the fields form a date and time that exists
    bool over18Months = false;  // "Cal > 18 mo?"; TRUE when not valid, so the user is warned
};
CalibrationDate ReadCalibrationDate(std::string_view calFile, const sys::TimeStamp& now);

}  // namespace hm::driver
