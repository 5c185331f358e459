#pragma once
// The alarm setup dialog's conversion of the limits between microtesla (as the
// record stores them) and the display unit (as the user edits them).
#include <cstdint>
#include <vector>

#include "mainroutine/DisplayRecords.h"

namespace hm::dialogs {

// Microtesla per display unit: the unit's entry of `divisors`. An index past
// the list, a divisor of 0 or one that is not finite gives 1.0, so that the
// limits show unconverted in microtesla rather than as infinities or NaN.
double AlarmDivisor(const std::vector<double>& divisors, uint8_t unitsNum);

// The six limits of a record in the display unit, in the record's order.
struct ShownLimits {
    double maxRaw = 0.0, minRaw = 0.0, maxSDev = 0.0, minSDev = 0.0, maxPP = 0.0, minPP = 0.0;
    bool operator==(const ShownLimits&) const = default;
};
ShownLimits LimitsShown(const config::AlarmConfig& stored, double divisor);

// A limit back in microtesla. A field the user left as it was shown gives the
// stored limit back exactly; a product too large for a double becomes the
// largest finite one of its sign, and a value that is not a number keeps the
// stored limit, so that no limit becomes infinite or NaN.
double StoredLimit(double shown, double stored, double divisor);

// The record as the dialog's fields show it: channels and beep as they stand,
// the limits converted back with StoredLimit against `in`.
config::AlarmConfig AlarmSettingsFromShown(const config::AlarmConfig& in, const ShownLimits& shown, double divisor,
                                           bool audio, uint16_t alarmRaw, uint16_t alarmSDev, uint16_t alarmPP);

}  // namespace hm::dialogs
