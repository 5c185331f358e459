/*
 * Converts the alarm limits between the stored microtesla and the shown display unit. AlarmDivisor
 * picks the divisor and LimitsShown divides each limit by it. AlarmSettingsFromShown multiplies
 * each field back through StoredLimit, checked against the record it came from.
 */
#include "dialogs/AlarmLimits.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace hm::dialogs {

double AlarmDivisor(const std::vector<double>& divisors, uint8_t unitsNum) {
    // For example, divisors {1e6, 1000} with index 1 give 1000, while index 5 falls past the list
    // and gives 0.0, which then becomes 1.0.
    const double d = unitsNum < divisors.size() ? divisors[unitsNum] : 0.0;
    return (d == 0.0 || !std::isfinite(d)) ? 1.0 : d;
}

ShownLimits LimitsShown(const config::AlarmConfig& s, double divisor) {
    return {s.MaxRaw / divisor,  s.MinRaw / divisor, s.MaxSDev / divisor,
            s.MinSDev / divisor, s.MaxPP / divisor,  s.MinPP / divisor};
}

double StoredLimit(double shown, double stored, double divisor) {
    // With divisor 1000 and stored 50000 the field showed 50. A 50 left alone returns 50000
    // exactly, and a typed 60 gives 60000.
    const double untouched = stored / divisor;
    // Compared as bits, so that an untouched NaN or signed zero counts as untouched too.
    if (std::memcmp(&shown, &untouched, sizeof shown) == 0) return stored;
    const double limit = shown * divisor;
    if (std::isnan(limit)) return stored;
    if (std::isinf(limit)) return std::copysign(std::numeric_limits<double>::max(), limit);
    return limit;
}

config::AlarmConfig AlarmSettingsFromShown(const config::AlarmConfig& in, const ShownLimits& shown, double divisor,
                                           bool audio, uint16_t alarmRaw, uint16_t alarmSDev, uint16_t alarmPP) {
    config::AlarmConfig out;
    out.Audio = audio;
    out.AlarmRaw = alarmRaw;
    out.MaxRaw = StoredLimit(shown.maxRaw, in.MaxRaw, divisor);
    out.MinRaw = StoredLimit(shown.minRaw, in.MinRaw, divisor);
    out.AlarmSDev = alarmSDev;
    out.MaxSDev = StoredLimit(shown.maxSDev, in.MaxSDev, divisor);
    out.MinSDev = StoredLimit(shown.minSDev, in.MinSDev, divisor);
    out.AlarmPP = alarmPP;
    out.MaxPP = StoredLimit(shown.maxPP, in.MaxPP, divisor);
    out.MinPP = StoredLimit(shown.minPP, in.MinPP, divisor);
    return out;
}

}  // namespace hm::dialogs
