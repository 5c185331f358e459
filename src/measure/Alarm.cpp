/*
 * Decides whether the field quantity an alarm group watches has left its Min/Max limits, and beeps
 * once per call when it has and Audio is on. Alarm tests one scalar chosen by the channel number.
 * Alarm_Array tests the smallest and largest element of the chosen array. Both then go through
 * Outside and BeepOn.
 */
#include "measure/Alarm.h"

#include <limits>

#include "platform/system/TolerantCompare.h"

namespace hm::measure {

namespace {

using sys::TolerantGreater;
using sys::TolerantLess;

bool Outside(double smallest, double largest, double min, double max) {
    return TolerantLess(smallest, min) || TolerantGreater(largest, max);
}

bool BeepOn(bool alarm, bool audio, sys::UserServices& services) {
    // The beep depends on Audio, but the alarm result is returned either way.
    if (alarm && audio) services.beep();
    return alarm;
}

}  // namespace

bool Alarm(const AlarmInputs& in, sys::UserServices& services) {
    double value = std::numeric_limits<double>::quiet_NaN();
    switch (in.Alarm) {
        case 1: value = in.B; break;
        case 2: value = in.Bx; break;
        case 3: value = in.By; break;
        case 4: value = in.Bz; break;
        default: break;
    }
    // Passing the one value as both extremes reuses the array test for a single sample.
    return BeepOn(Outside(value, value, in.Min, in.Max), in.Audio, services);
}

bool Alarm_Array(const AlarmArrayInputs& in, sys::UserServices& services) {
    std::span<const double> picked;
    switch (in.Alarm) {
        case 1: picked = in.BArray; break;
        case 2: picked = in.BxArray; break;
        case 3: picked = in.ByArray; break;
        case 4: picked = in.BzArray; break;
        default: break;
    }
    double smallest = 0.0, largest = 0.0;
    if (!picked.empty()) {
        smallest = largest = picked[0];
        for (size_t i = 1; i < picked.size(); ++i) {
            const double v = picked[i];
            // Example: picked {3, -5, 8} with Min -2 and Max 10 ends with smallest -5 and largest
            // 8; -5 is below -2, so the alarm is raised.
            if (TolerantGreater(v, largest)) largest = v;
            if (TolerantLess(v, smallest)) smallest = v;
        }
    }
    return BeepOn(Outside(smallest, largest, in.Min, in.Max), in.Audio, services);
}

}  // namespace hm::measure
