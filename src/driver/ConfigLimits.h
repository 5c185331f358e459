#pragma once
// What the probe takes of a configuration record. An averaging count, a block
// size or a trigger period outside these limits is refused with "Illegal
// parameter value" at every attempt, so a record holding one never
// initialises the probe: the setup dialog keeps such a record back and the
// settings file gives such values up for the defaults.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/ZorvixConfigRecord.h"

namespace hm::config {

inline constexpr uint16_t kAvgCountMin = 1;
inline constexpr uint16_t kAvgCountMax = 1000;
// The probe's trigger timer runs at 24 MHz; a period is a whole number of its ticks.
inline constexpr double kTriggerClockHz = 24000000.0;
// The shortest period is one tick; the longest is the bus trigger's largest,
// which the timer takes as well.
inline constexpr double kTrigPeriodShortest = 1.0 / kTriggerClockHz;
inline constexpr double kTrigPeriodLongest = 100000.0;

// One value the probe refuses, named by the setup dialog's label and shown as
// the dialog shows it.
struct RefusedValue {
    std::string label;   // "Averaging", "Size", "Period (s)"
    std::string value;   // "5000", "0.0000E+0"
    std::string limits;  // "1 to 1000"
    bool operator==(const RefusedValue&) const = default;
};

// Each element on its own: nullopt when the probe takes the value. A period is
// taken when it is finite, at least one tick once brought to the nearest
// whole tick, and at most kTrigPeriodLongest.
std::optional<RefusedValue> AvgCountRefusal(uint16_t count);
std::optional<RefusedValue> TrigCountRefusal(uint16_t count);
std::optional<RefusedValue> TrigPeriodRefusal(double seconds);

// The values of `record` the probe refuses, in the order averaging, size, period.
std::vector<RefusedValue> RefusedValues(const ZorvixConfig& record);

// "Averaging 5000\nis refused by the probe:\nit takes 1 to 1000.", one such text
// per value, each on lines of its own.
std::string RefusalText(const std::vector<RefusedValue>& refused);

// The text the dialog shows a period in (2.79 as "2.7900E+0").
std::string PeriodText(double seconds);

}  // namespace hm::config
