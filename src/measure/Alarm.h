#pragma once
// The alarm tests: whether the quantity an alarm group watches has left its
// limits (microtesla), with one beep per call while it has and "Audio" is on.
// A limit is passed only strictly, by the tolerant comparison, so a value equal
// to a limit is no alarm. Inputs left out take the defaults below.
#include <cstdint>
#include <span>

#include "platform/system/UserServices.h"

namespace hm::measure {

struct AlarmInputs {
    bool Audio = true;
    double Max = 20000.0;
    uint16_t Alarm = 0;  // `AlarmChannel`: 0 "OFF", 1 "B", 2 "Bx", 3 "By", 4 "Bz"
    double Min = -20000.0;
    double Bz = 0.0, By = 0.0, Bx = 0.0, B = 0.0;
};

// One value: the one "Alarm" names (none for 0 or above 4, which is no alarm)
// below "Min" or above "Max". Returns "Alarm?".
bool Alarm(const AlarmInputs& in, sys::UserServices& services);

struct AlarmArrayInputs {
    bool Audio = true;
    double Max = 20000.0;
    uint16_t Alarm = 0;
    double Min = -20000.0;
    std::span<const double> BzArray{}, ByArray{}, BxArray{}, BArray{};
};

// An array of raw samples: its smallest element below "Min" or its largest above
// "Max". An empty array, and the empty array that 0 or above 4 picks, has 0.0 as
// both, so a "Min" above 0 still gives an alarm. Returns "Alarm?".
bool Alarm_Array(const AlarmArrayInputs& in, sys::UserServices& services);

}  // namespace hm::measure
