#include "dialogs/TriggerRules.h"

#include <cmath>

#include "driver/ZorvixConfigRecord.h"
#include "platform/panel/Control.h"
#include "platform/system/Rounding.h"

namespace hm::dialogs {

using panel::kDisabledGreyed;
using panel::kEnabled;

namespace {
constexpr uint16_t kImmediate = static_cast<uint16_t>(config::TrigSource::IMMediate);
constexpr uint16_t kTimer = static_cast<uint16_t>(config::TrigSource::TIMer);
constexpr uint16_t kBus = static_cast<uint16_t>(config::TrigSource::BUS);
}  // namespace

double QuantisePeriod(double seconds) {
    // nearbyint rounds to the nearest integer, ties to even, in the default rounding mode.
    return std::nearbyint(seconds * kTriggerClockHz) / kTriggerClockHz;
}

double BlockRateFor(double timerRate, uint16_t size) { return timerRate / static_cast<double>(size); }

TimedRates RatesForPeriod(double period, uint16_t size) {
    const double p = QuantisePeriod(period);
    const double r = 1.0 / p;
    return {p, r, BlockRateFor(r, size)};
}

TimedRates RatesForTimerRate(double timerRate, uint16_t size) {
    const double p = QuantisePeriod(1.0 / timerRate);
    const double r = 1.0 / p;
    return {p, r, BlockRateFor(r, size)};
}

BlockOfRate SizeForBlockRate(double timerRate, double blockRate, double sizeMin, double sizeMax) {
    double x = timerRate / blockRate;
    if (!(x >= sizeMin))  // below the range, or not a number
        x = sizeMin;
    else if (x > sizeMax)
        x = sizeMax;
    const uint16_t size = sys::ToInteger<uint16_t>(x);
    return {size, BlockRateFor(timerRate, size)};
}

std::optional<ModeLimits> TriggerModeLimitsFor(uint16_t item) {
    const FieldMode blockRateOn{kEnabled, {}, {}, {}};
    const FieldMode blockRateOff{kDisabledGreyed, {}, {}, {}};
    switch (static_cast<TriggerItem>(item)) {
        case TriggerItem::TimerContinuous:
            return ModeLimits{{kEnabled, 0.000435, 2.79, {}}, blockRateOn, {kEnabled, 0.3584, 2300.0, {}}};
        case TriggerItem::Timer:
            return ModeLimits{{kEnabled, 0.000122, 2.79, {}}, blockRateOff, {kEnabled, 0.3584, 8192.0, {}}};
        case TriggerItem::Immediate:
            // The instrument's own sample rate when it measures as fast as it can.
            return ModeLimits{{kDisabledGreyed, {}, {}, 0.0001465}, blockRateOff, {kDisabledGreyed, {}, {}, 6827.0}};
        case TriggerItem::Bus:
            return ModeLimits{{kEnabled, 0.001, 100000.0, {}}, blockRateOff, {kEnabled, 0.00001, 1000.0, {}}};
    }
    return std::nullopt;
}

std::optional<StartStates> TriggerEnableStates(uint16_t trigSource, bool trigContinuous) {
    switch (trigSource) {
        case kImmediate: return StartStates{kDisabledGreyed, kDisabledGreyed, kDisabledGreyed, TriggerItem::Immediate};
        case kTimer:
            return trigContinuous ? StartStates{kEnabled, kEnabled, kEnabled, TriggerItem::TimerContinuous}
                                  : StartStates{kEnabled, kDisabledGreyed, kEnabled, TriggerItem::Timer};
        case kBus: return StartStates{kEnabled, kDisabledGreyed, kEnabled, TriggerItem::Bus};
        default: return std::nullopt;
    }
}

}  // namespace hm::dialogs
