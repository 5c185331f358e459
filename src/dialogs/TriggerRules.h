#pragma once
// The arithmetic of the instrument setup dialog's timed triggering, without a
// panel: the trigger period on the instrument's 24 MHz timer grid, the rates
// and block size that follow an edit, the limits and enabled states of each
// trigger mode, and the mapping between the "Trigger" items and the record.
#include <cstdint>
#include <optional>

#include "driver/ConfigLimits.h"

namespace hm::dialogs {

// The instrument's trigger timer runs at 24 MHz; a period is a whole number of its ticks.
inline constexpr double kTriggerClockHz = config::kTriggerClockHz;

// The items of the "Trigger" radio group, top to bottom, and the record's
// trigger source and continuous flag of each (nullopt for an index that names
// no item): the configuration's own table, which the settings file checks too.
using config::kTriggerItemTexts;
using config::TriggerItem;
using config::TriggerSetting;
using config::TriggerSettingFor;

// `seconds` brought to the nearest whole number of timer ticks (ties to the
// even tick count), in seconds.
double QuantisePeriod(double seconds);

// "Period (s)", "Timer Rate" and "Block Rate" as an edit leaves them.
struct TimedRates {
    double period = 0.0;     // seconds, on the timer grid
    double timerRate = 0.0;  // 1 / period
    double blockRate = 0.0;  // timerRate / size
};

// Blocks per second for a sample rate and block size (a size of 0 gives infinity).
double BlockRateFor(double timerRate, uint16_t size);
// A typed period: quantised, with its rate and block rate.
TimedRates RatesForPeriod(double period, uint16_t size);
// A typed rate: the period nearest to its reciprocal on the grid, and the exact
// reciprocal of that period as the rate.
TimedRates RatesForTimerRate(double timerRate, uint16_t size);
// The period on the timer's grid nearest to `seconds` within `shortest` to
// `longest` (compared in whole ticks, as the setup's OK compares them).
double GridPeriodWithin(double seconds, double shortest, double longest);

struct BlockOfRate {
    uint16_t size = 1;
    double blockRate = 0.0;  // the block rate the whole size gives
};
// A typed block rate: the whole number of samples nearest to timerRate /
// blockRate (ties to even) within [sizeMin, sizeMax]; a quotient that is not a
// number takes sizeMin.
BlockOfRate SizeForBlockRate(double timerRate, double blockRate, double sizeMin, double sizeMax);

// What a trigger mode does to one of the three timing inputs.
struct FieldMode {
    uint8_t disabled = 0;  // panel::kEnabled or panel::kDisabledGreyed
    // New data range, when the mode sets one.
    std::optional<double> minimum, maximum;
    // New value, when the mode fixes one.
    std::optional<double> value;
};
struct ModeLimits {
    FieldMode period, blockRate, timerRate;
};
// What the greyed "Period (s)" and "Timer Rate" show for "Immediate": the
// probe's own sample spacing at the averaging (0 counts as 1) and its rate,
// 0.0001465 s and 6827 Hz at averaging 1.
struct ImmediateTiming {
    double period = 0.0;
    double rate = 0.0;
};
ImmediateTiming ImmediateTimingFor(uint16_t averaging);

// The limits and enabled states of a "Trigger" item; for "Immediate" the
// period and rate for the averaging shown and the block rate they give with
// `size`. nullopt for an index that names no item.
std::optional<ModeLimits> TriggerModeLimitsFor(uint16_t item, uint16_t averaging, uint16_t size);

// Enabled states at the start, by the record's trigger source and continuous
// flag, and the item they choose; nullopt for a source beyond "BUS".
struct StartStates {
    uint8_t period = 0, blockRate = 0, timerRate = 0;
    TriggerItem item = TriggerItem::TimerContinuous;
};
std::optional<StartStates> TriggerEnableStates(uint16_t trigSource, bool trigContinuous);

}  // namespace hm::dialogs
