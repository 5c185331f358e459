/*
 * Rebuilds the units and range rings for a newly identified instrument and colours the calibration
 * and info texts. The selections are read from the old rings before they are replaced:
 * ReadUnitsRing comes before SetUnitsRings, and UpdateRangeRing before SetRangeRing. This lets a
 * unit or range keep its place by name across the new lists. "ADC" is always added as the last
 * unit, and its divisor is 1.0.
 */
#include "screen/UnitsAndRanges.h"

#include <algorithm>

#include "platform/system/NumberText.h"
#include "screen/MainPanelControls.h"
#include "screen/UnitsChange.h"

namespace hm::screen {

namespace {

constexpr char kAdcUnit[] = "ADC";

// Position of the first text equal to `name`, byte for byte; 0 when none is.
size_t IndexOf(const std::vector<std::string>& texts, const std::string& name) {
    auto it = std::find(texts.begin(), texts.end(), name);
    // Not found and found first both give 0, so a missing name falls back to the first entry.
    return it == texts.end() ? 0 : static_cast<size_t>(it - texts.begin());
}

}  // namespace

uint8_t ReadUnitsRing(const panel::Panel& panel, const std::vector<std::string>& units, bool storedUnit) {
    if (storedUnit) {
        const uint8_t stored = panel.get(ctl::ZorvixConfig).Units;
        // Equality with the size is allowed because that index is "ADC" in the new rings. With 3
        // units, a stored 3 stays 3 ("ADC"), and a stored 4 becomes 0.
        return stored <= units.size() ? stored : 0;
    }
    const std::string name = panel.itemText(ctl::UnitsNum.label);
    // "ADC" is none of the instrument's units: it stays selected as the extra
    // unit past them, where the new rings put it.
    const size_t index = name == kAdcUnit ? units.size() : IndexOf(units, name);
    // Clamped so that a list longer than 255 units cannot wrap the uint8 index.
    return static_cast<uint8_t>(std::min<size_t>(index, UINT8_MAX));
}

void SetUnitsRings(panel::Panel& panel, const std::vector<std::string>& units, const std::vector<double>& divisors,
                   uint8_t index) {
    std::vector<double> all = divisors;
    all.push_back(1.0);  // "ADC": the instrument's raw values
    panel.set(ctl::Divisors, all);
    // The values are set before the items change. "Divisor" is looked up in the extended list, so
    // index units.size() ("ADC") gives 1.0.
    panel.set(ctl::UnitsSetup, index);
    panel.set(ctl::UnitsFile, index);
    panel.set(ctl::UnitsPlot, index);
    panel.set(ctl::UnitsNum, index);
    panel.set(ctl::Divisor, DivisorAt(all, index));
    std::vector<std::string> items = units;
    items.push_back(kAdcUnit);
    for (std::string_view ring :
         {ctl::UnitsFile.label, ctl::UnitsNum.label, ctl::UnitsSetup.label, ctl::UnitsPlot.label})
        panel.setItems(ring, items);
}

std::vector<double> RangeItemTexts(const std::vector<std::string>& ranges, const std::vector<double>& divisors) {
    // Only the first divisor scales all ranges. For example, ranges {"Auto", "200"} with divisors
    // {2.0} give {0.0, 400.0}.
    const double factor = divisors.empty() ? 0.0 : divisors.front();
    std::vector<double> values;
    values.reserve(ranges.size());
    for (const std::string& text : ranges) values.push_back(sys::ScanDouble(text) * factor);
    return values;
}

uint16_t UpdateRangeRing(panel::Panel& panel, const std::vector<std::string>& ranges,
                         const std::vector<double>& divisors) {
    panel.set(ctl::RangeNum, RangeItemTexts(ranges, divisors));
    // Reads the text of the range selected in the old items, so this must run before SetRangeRing
    // replaces them.
    const size_t index = IndexOf(ranges, panel.itemText(ctl::Range.label));
    return static_cast<uint16_t>(std::min<size_t>(index, UINT16_MAX));
}

void SetRangeRing(panel::Panel& panel, const std::vector<std::string>& ranges, uint16_t index) {
    panel.set(ctl::Range, index);
    panel.setItems(ctl::Range.label, ranges);
}

void UnitsAndRanges(mainroutine::MainContext& ctx, const std::vector<std::string>& units,
                    const std::vector<double>& divisors, const std::vector<std::string>& ranges,
                    bool calOlderThan18Months, bool firmwareAtLeast3, bool storedUnit) {
    panel::Panel& panel = ctx.panel;
    // The argument is evaluated before the call, so the old "Units Num" text is read before its
    // items are replaced.
    SetUnitsRings(panel, units, divisors, ReadUnitsRing(panel, units, storedUnit));
    SetRangeRing(panel, ranges, UpdateRangeRing(panel, ranges, divisors));
    // Red marks a calibration older than 18 months, and an "Info" for firmware older than 3.0.
    panel.setTextColour(ctl::CalDate.label, calOlderThan18Months ? panel::kRed : panel::kBlack);
    panel.setTextColour(ctl::Info.label, firmwareAtLeast3 ? panel::kBlack : panel::kRed);
}

}  // namespace hm::screen
