/*
 * The panel-free arithmetic behind the setup dialog's timing fields. Periods are whole counts of
 * the timer's ticks: a typed period or rate is turned into ticks, and the shown rate and block
 * rate are computed back from that grid period. Block size is derived from the timer rate and a
 * typed block rate, rounded and limited to a given range. A per-mode table gives each timing
 * field's enabled state and range, and for Immediate fixed values from the averaging. A second
 * table maps the record's trigger source and continuous flag to the starting states.
 */
#include "dialogs/TriggerRules.h"

#include <algorithm>

#include "driver/SampleSpacing.h"
#include "driver/ZorvixConfigRecord.h"
#include "platform/panel/Control.h"
#include "platform/system/Rounding.h"

namespace hm::dialogs {

using panel::kDisabledGreyed;
using panel::kEnabled;

namespace {
// The probe's sample rate at averaging 1 as the setup shows it (its data
// sheet's rounding of 1 / 0.0001465 s).
constexpr double kImmediateRateHz = 6827.0;

// Enabled, with a range of the mode's own shortest and longest period; the value is left as it is.
FieldMode TimedPeriod(TriggerItem item) {
    const config::PeriodLimits limits = config::PeriodLimitsOf(item);
    return {kEnabled, limits.shortest, limits.longest, {}};
}
}  // namespace

// For example, 1/2300 s is 10434.78 ticks, which becomes 10435, about 0.00043479 s.
double QuantisePeriod(double seconds) { return config::TimerTicks(seconds) / kTriggerClockHz; }

double GridPeriodWithin(double seconds, double shortest, double longest) {
    using config::TimerTicks;
    // Clamping happens in ticks, not seconds, so the limits and the result sit on the same grid.
    return std::clamp(TimerTicks(seconds), TimerTicks(shortest), TimerTicks(longest)) / kTriggerClockHz;
}

double BlockRateFor(double timerRate, uint16_t size) { return timerRate / static_cast<double>(size); }

TimedRates RatesForPeriod(double period, uint16_t size) {
    const double p = QuantisePeriod(period);
    const double r = 1.0 / p;
    return {p, r, BlockRateFor(r, size)};
}

TimedRates RatesForTimerRate(double timerRate, uint16_t size) {
    // The rate comes back from the grid period: a typed 7000 Hz is 3428.57 ticks, rounded to 3429,
    // giving 6999.13 Hz.
    const double p = QuantisePeriod(1.0 / timerRate);
    const double r = 1.0 / p;
    return {p, r, BlockRateFor(r, size)};
}

BlockOfRate SizeForBlockRate(double timerRate, double blockRate, double sizeMin, double sizeMax) {
    // A block rate of 0 gives infinity for a positive timer rate, which clamps to sizeMax.
    double x = timerRate / blockRate;
    if (!(x >= sizeMin))  // below the range, or not a number
        x = sizeMin;
    else if (x > sizeMax)
        x = sizeMax;
    // Rounded after clamping, so whole limits keep the result inside them.
    const uint16_t size = sys::ToInteger<uint16_t>(x);
    return {size, BlockRateFor(timerRate, size)};
}

ImmediateTiming ImmediateTimingFor(uint16_t averaging) {
    // A count of 0 becomes 1, so the division never sees zero; averaging 4 gives 6827 / 4 =
    // 1706.75 Hz.
    const uint16_t conversions = std::max<uint16_t>(averaging, 1);
    return {config::AveragedSampleSeconds(conversions), kImmediateRateHz / conversions};
}

// Only Immediate fixes values. Timer and Bus grey out the block rate, and only TimerContinuous
// keeps it editable.
std::optional<ModeLimits> TriggerModeLimitsFor(uint16_t item, uint16_t averaging, uint16_t size) {
    const FieldMode blockRateOn{kEnabled, {}, {}, {}};
    const FieldMode blockRateOff{kDisabledGreyed, {}, {}, {}};
    switch (static_cast<TriggerItem>(item)) {
        case TriggerItem::TimerContinuous:
            // The rate's top limit differs by mode: 2300 Hz here, 8192 Hz for Timer, and 0.00001
            // to 1000 Hz for Bus.
            return ModeLimits{TimedPeriod(TriggerItem::TimerContinuous), blockRateOn, {kEnabled, 0.3584, 2300.0, {}}};
        case TriggerItem::Timer:
            return ModeLimits{TimedPeriod(TriggerItem::Timer), blockRateOff, {kEnabled, 0.3584, 8192.0, {}}};
        case TriggerItem::Immediate: {
            // The probe's own spacing when it measures as fast as the averaging
            // lets it, and the block rate that gives.
            const ImmediateTiming t = ImmediateTimingFor(averaging);
            return ModeLimits{{kDisabledGreyed, {}, {}, t.period},
                              {kDisabledGreyed, {}, {}, BlockRateFor(t.rate, size)},
                              {kDisabledGreyed, {}, {}, t.rate}};
        }
        case TriggerItem::Bus:
            return ModeLimits{TimedPeriod(TriggerItem::Bus), blockRateOff, {kEnabled, 0.00001, 1000.0, {}}};
    }
    // Reached for an index past the last item, which matches no case.
    return std::nullopt;
}

// The continuous flag only matters for TIMer. BUS falls through to the last return, with the same
// states as a single timer but choosing Bus.
std::optional<StartStates> TriggerEnableStates(uint16_t trigSource, bool trigContinuous) {
    const std::optional<config::TrigSource> source = config::TrigSourceOf(trigSource);
    if (!source) return std::nullopt;
    switch (*source) {
        case config::TrigSource::IMMediate:
            return StartStates{kDisabledGreyed, kDisabledGreyed, kDisabledGreyed, TriggerItem::Immediate};
        case config::TrigSource::TIMer:
            return trigContinuous ? StartStates{kEnabled, kEnabled, kEnabled, TriggerItem::TimerContinuous}
                                  : StartStates{kEnabled, kDisabledGreyed, kEnabled, TriggerItem::Timer};
        case config::TrigSource::BUS: break;
    }
    return StartStates{kEnabled, kDisabledGreyed, kEnabled, TriggerItem::Bus};
}

}  // namespace hm::dialogs
