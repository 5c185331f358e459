/*
 * Handles a change of unit on any of the four units rings. It keeps the rings, "Divisor" and the
 * stored config's Units in step, and sends the config to the instrument only when "ADC" is the old
 * or the new item. UnitsChange sets all the values first, then calls ApplyUnits. An instrument
 * error returns before the held block and the maxima are touched. Crossing into or out of "ADC"
 * drops them, since they hold the other kind of value.
 */
#include "screen/UnitsChange.h"

#include <cmath>
#include <string>

#include "driver/ZorvixConfig.h"
#include "screen/BlockOnHand.h"
#include "screen/MainPanelControls.h"

namespace hm::screen {

namespace {

constexpr char kAdcUnit[] = "ADC";

// The item text of a units ring at `index`; "" beyond its items.
std::string UnitText(const std::vector<std::string>& items, size_t index) {
    return index < items.size() ? items[index] : std::string();
}

}  // namespace

// Zero, NaN and infinities all become 1.0, so dividing by the result never yields infinity or NaN
// from the divisor.
double UsableDivisor(double d) { return (std::isfinite(d) && d != 0.0) ? d : 1.0; }

double DivisorAt(const std::vector<double>& divisors, size_t index) {
    return index < divisors.size() ? UsableDivisor(divisors[index]) : 1.0;
}

bool AdcSelected(const panel::Panel& panel) { return panel.itemText(ctl::UnitsNum.label) == kAdcUnit; }

sys::ErrorRecord ApplyUnits(mainroutine::MainContext& ctx, const config::ZorvixConfig& record, bool adcChange) {
    // Between two ordinary units no I/O happens, and the empty record means no error.
    if (!adcChange) return {};
    panel::Panel& p = ctx.panel;
    const driver::ZorvixConfigResult applied = driver::ZorvixConfig(ctx.io, {}, record, p.get(ctl::VisaResource));
    p.set(ctl::T0, applied.t0);
    p.set(ctl::ErrorOut, applied.errorOut);
    return applied.errorOut;
}

mainroutine::StateQueue UnitsChange(mainroutine::MainContext& ctx, uint8_t oldValue, uint8_t newValue,
                                    ResetMaxValuesRoutine resetMaxValues) {
    using mainroutine::UIState;
    panel::Panel& p = ctx.panel;
    config::ZorvixConfig settings = p.get(ctl::ZorvixConfig);
    // All four rings carry the same items.
    const std::vector<std::string> items = p.control(ctl::UnitsNum.label).items;
    p.set(ctl::Divisor, DivisorAt(p.get(ctl::Divisors), newValue));
    // An index beyond the items gives "", so it counts as an ordinary unit, not "ADC".
    const bool toAdc = UnitText(items, newValue) == kAdcUnit;
    settings.Units = newValue;
    p.set(ctl::ZorvixConfig, settings);
    p.set(ctl::UnitsPlot, newValue);
    p.set(ctl::UnitsSetup, newValue);
    p.set(ctl::UnitsNum, newValue);
    p.set(ctl::UnitsFile, newValue);
    const bool fromAdc = UnitText(items, oldValue) == kAdcUnit;
    const sys::ErrorRecord error = ApplyUnits(ctx, settings, toAdc || fromAdc);
    // On error, the rings and the config already hold the new unit. The block and the maxima are
    // not reset.
    if (error.status) return {UIState::FlushSM, UIState::ZorvixError};
    // Only a crossing resets. ADC to ADC re-sends the config (adcChange is true) but keeps the
    // block and the maxima.
    if (toAdc != fromAdc) {
        LetGoOfBlock(p);
        resetMaxValues(ctx);
    }
    // The charts start again and the block on hand is shown in the new unit (with
    // none on hand, as absent).
    return {UIState::ClearPlot, UIState::Plot};
}

}  // namespace hm::screen
