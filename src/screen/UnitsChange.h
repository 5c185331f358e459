#pragma once
// A unit chosen on any of the four pages: the four units rings always show the
// same unit, "Divisor" follows, and the instrument is set up again only when
// the change leads to or from "ADC" (the raw values, calibration off). Between
// two ordinary units only the display scale changes.
#include <cstdint>
#include <vector>

#include "driver/ZorvixConfigRecord.h"
#include "mainroutine/MainContext.h"
#include "mainroutine/UIState.h"
#include "platform/system/ErrorRecord.h"
#include "screen/InitUIFromConfig.h"

namespace hm::screen {

// `d` when it is a finite number other than 0, else 1.0.
double UsableDivisor(double d);

// The divisor of units item `index`: "Divisors"[index]. An index beyond the
// list, or a divisor that is 0 or not a finite number, gives 1.0, so that no
// shown or recorded value is ever divided by 0.
double DivisorAt(const std::vector<double>& divisors, size_t index);

// Whether "Units Num" shows "ADC": the instrument's raw converter values,
// calibration off, in no unit of field.
bool AdcSelected(const panel::Panel& panel);

// The apply step of the four units rings (`ApplyUnitsNum`, `ApplyUnitsPlot`,
// `ApplyUnitsFile` and `ApplyUnitsSetup` are one and the same). With
// `adcChange` (the old or the new unit is "ADC") the driver's `ZorvixConfig`
// applies `record` on "VISA resource", then "t0" := its time origin and
// "error out" := its error, which is the result. Otherwise nothing is sent,
// "t0" and "error out" stay, and the result is no error.
sys::ErrorRecord ApplyUnits(mainroutine::MainContext& ctx, const config::ZorvixConfig& record, bool adcChange);

// The value change of a units ring from `oldValue` to `newValue`: "Divisor",
// `Units` of "ZorvixConfig" and the four rings take the new unit, then
// ApplyUnits. Request: [ "UI: Flush SM", "UI: Zorvix Error" ] when the
// instrument reported an error, else [ "UI: Clear Plot", "UI: Plot" ], which
// show the block held in the new unit. A change into or out of "ADC" changes
// what the probe delivers (converter counts or microtesla): the block held and
// the running maxima (`resetMaxValues`) belong to the other kind and are let
// go, so that no count is shown as a field or a field as counts.
mainroutine::StateQueue UnitsChange(mainroutine::MainContext& ctx, uint8_t oldValue, uint8_t newValue,
                                    ResetMaxValuesRoutine resetMaxValues);

}  // namespace hm::screen
