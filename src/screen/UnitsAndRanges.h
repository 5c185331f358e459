#pragma once
// The instrument's units and ranges on the main window: the four units rings with
// "ADC" appended, "Divisors" and "Divisor", the "Range" ring with "Range Num", and
// the colours of "Cal date" and "Info". Rebuilt at every initialisation of an
// instrument; the selections survive it by name.
#include <cstdint>
#include <string>
#include <vector>

#include "mainroutine/MainContext.h"
#include "platform/panel/Panel.h"

namespace hm::screen {

// Applies the lists of the instrument just identified: `units` and `divisors`
// (microtesla per unit, parallel to `units`) and `ranges` ("Auto" first), with
// whether the probe's calibration is older than 18 months and whether the
// firmware is 3.0 or later. `storedUnit`: no instrument has been identified yet,
// so the unit is the stored one (see ReadUnitsRing). Asks for no states.
void UnitsAndRanges(mainroutine::MainContext& ctx, const std::vector<std::string>& units,
                    const std::vector<double>& divisors, const std::vector<std::string>& ranges,
                    bool calOlderThan18Months, bool firmwareAtLeast3, bool storedUnit);

// The index in `units` of the unit to select. Normally the first unit named like
// the selected item of "Units Num" (0 when none is); a selected "ADC" gives the
// index of "ADC" in the new rings, past the units. With `storedUnit` (until an
// instrument has been identified) the rings' names say nothing about the
// instrument's list, whether they are still the panel's built-in names or the
// fallback list of an identification that failed: the stored `Units` of
// "ZorvixConfig", an index into the instrument's units followed by "ADC", is
// kept as it is (0 when it lies beyond "ADC").
uint8_t ReadUnitsRing(const panel::Panel& panel, const std::vector<std::string>& units, bool storedUnit);

// "Divisors" := the divisors and 1.0; the four rings' values := index; "Divisor";
// the four rings' items := the units and "ADC".
void SetUnitsRings(panel::Panel& panel, const std::vector<std::string>& units, const std::vector<double>& divisors,
                   uint8_t index);

// The full scale of each range text: the number it begins with (0.0 for "Auto")
// times the first divisor (0.0 without divisors).
std::vector<double> RangeItemTexts(const std::vector<std::string>& ranges, const std::vector<double>& divisors);

// "Range Num" := RangeItemTexts; gives the index in `ranges` of the range text
// "Range" selects (0, "Auto", when the new list lacks it).
uint16_t UpdateRangeRing(panel::Panel& panel, const std::vector<std::string>& ranges,
                         const std::vector<double>& divisors);

// The value of "Range" := index, then its items := ranges.
void SetRangeRing(panel::Panel& panel, const std::vector<std::string>& ranges, uint16_t index);

}  // namespace hm::screen
