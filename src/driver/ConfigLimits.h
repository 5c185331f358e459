#pragma once
// What the program can use of a configuration record, as one table of checks
// that the setup dialog's "OK" and the settings file share. The probe refuses
// an averaging count or a block size outside its limits with "Illegal
// parameter value" and a timer period its timer cannot make with "Data out of
// range", at every attempt (measuring continuously it keeps up only from
// 0.000435 s); and a trigger source with a continuous start the setup never
// offers fails every block: a record holding one never measures. The setup
// dialog keeps such a record back; the settings file gives such values up for
// the defaults, and names each.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/ZorvixConfigRecord.h"

namespace hm::config {

inline constexpr uint16_t kAvgCountMin = 1;
inline constexpr uint16_t kAvgCountMax = 1000;
// The probe's trigger timer runs at 24 MHz; a period is a whole number of its
// ticks, and its counter makes periods from 0.000122 to 2.79 s.
inline constexpr double kTriggerClockHz = 24000000.0;
// `seconds` as the nearest whole number of timer ticks (ties to the even count,
// as the setup rounds a period): how periods on the timer's grid are compared.
double TimerTicks(double seconds);
inline constexpr double kTimerPeriodShortest = 0.000122;
inline constexpr double kTimerPeriodLongest = 2.79;
// Measuring continuously, the probe keeps up only down to this period.
inline constexpr double kContinuousPeriodShortest = 0.000435;
// The bus triggers' spacing. The longest also bounds the period that only
// spaces the time stamps ("Immediate"), which would otherwise carry them out
// of their range.
inline constexpr double kBusPeriodShortest = 0.001;
inline constexpr double kBusPeriodLongest = 100000.0;

// The items of the setup's "Trigger" radio group, top to bottom, and the trigger
// source and continuous start each one stands for: the only pairs a record
// should hold.
enum class TriggerItem : uint16_t { TimerContinuous = 0, Timer = 1, Immediate = 2, Bus = 3 };
inline constexpr std::array<const char*, 4> kTriggerItemTexts = {"Timer, cont.", "Timer", "Immediate", "Bus"};
struct TriggerSetting {
    uint16_t trigSource = 0;
    bool trigContinuous = false;
    bool operator==(const TriggerSetting&) const = default;
};
// nullopt for an index that names no item.
std::optional<TriggerSetting> TriggerSettingFor(uint16_t item);

// The periods a trigger mode takes. `onTimerGrid`: the probe's timer makes the
// period, rounded to whole ticks, and the limits hold for the rounded period.
struct PeriodLimits {
    double shortest = 0.0;
    double longest = 0.0;
    bool onTimerGrid = false;
};
// "Timer, cont." 0.000435 to 2.79 s, "Timer" 0.000122 to 2.79 s (on the grid),
// "Bus" 0.001 to 100000 s, "Immediate" (the period is never used) 0 to 100000 s.
PeriodLimits PeriodLimitsOf(TriggerItem item);
// The item of a pair; nullopt for a pair no item stands for (a source beyond
// "BUS", or "IMMediate" or "BUS" with the continuous start).
std::optional<TriggerItem> TriggerItemOf(uint16_t trigSource, bool trigContinuous);

// The texts of the compression items, 0 "1:1", 1 "1:2", 2 "1:4".
inline constexpr std::array<const char*, 3> kCompressionItemTexts = {"1:1", "1:2", "1:4"};

// One value the program cannot use, named by the label the user knows it by
// and shown as the program shows it.
struct RefusedValue {
    std::string label;   // "Averaging", "Size", "Period (s)", "Display Type"
    std::string value;   // "5000", "0.0000E+0"
    std::string limits;  // "1 to 1000"
    // The probe itself refuses it (else only the program cannot use it).
    bool byProbe = true;
    bool operator==(const RefusedValue&) const = default;
};

// One value replaced: as it was refused, and the default used in its place as
// the program shows it.
struct ReplacedValue {
    RefusedValue refused;
    std::string used;
};

// One row of a record's checks.
template <class Record>
struct FieldCheck {
    // The value as refused; nullopt when `record` holds a usable one.
    std::optional<RefusedValue> (*refusal)(const Record& record);
    // Puts the value of `defaults` in its place; gives it as the program shows it.
    std::string (*useDefault)(Record& record, const Record& defaults);
};

// Runs `checks` in their order: each refused value takes its default (so a
// later check sees the earlier replacements) and is appended to `replaced`.
template <class Record>
void ReplaceRefusedValues(Record& record, const Record& defaults, std::span<const FieldCheck<Record>> checks,
                          std::vector<ReplacedValue>& replaced) {
    for (const FieldCheck<Record>& check : checks)
        if (std::optional<RefusedValue> r = check.refusal(record))
            replaced.push_back(ReplacedValue{std::move(*r), check.useDefault(record, defaults)});
}

// The values of `record` that `checks` refuse, in the table's order.
template <class Record>
std::vector<RefusedValue> RefusedValuesOf(const Record& record, std::span<const FieldCheck<Record>> checks) {
    std::vector<RefusedValue> out;
    for (const FieldCheck<Record>& check : checks)
        if (std::optional<RefusedValue> r = check.refusal(record)) out.push_back(std::move(*r));
    return out;
}

// Each element on its own: nullopt when the value is usable. A period is taken
// when it is finite and within the PeriodLimitsOf the trigger mode that the
// source and continuous start stand for; a pair no item stands for is checked
// as its source is used ("TIMer" with its continuous start as it is, a source
// beyond "BUS" as "Timer, cont.", the strictest). A timer period outside what
// the probe's timer makes counts as refused by the probe.
std::optional<RefusedValue> AvgCountRefusal(uint16_t count);
std::optional<RefusedValue> TrigCountRefusal(uint16_t count);
std::optional<RefusedValue> TrigPeriodRefusal(double seconds, uint16_t trigSource, bool trigContinuous);
// A source and continuous start that no "Trigger" item stands for.
std::optional<RefusedValue> TriggerRefusal(uint16_t trigSource, bool trigContinuous);
// A compression beyond "1:4".
std::optional<RefusedValue> CompressionRefusal(uint16_t compression);
// An enumerated value of `items` (an index into their texts): "Display Type",
// "9", "0 to 6" for 9 of seven items, the program's own refusal.
std::optional<RefusedValue> ItemRefusal(std::string_view label, size_t value, size_t items);

// The checks of the instrument configuration record, in the order averaging,
// size, trigger, period, compression (the period's limits follow the trigger
// source, which is checked first).
std::span<const FieldCheck<ZorvixConfig>> ZorvixConfigChecks();

// The values of `record` the checks refuse, in the table's order.
std::vector<RefusedValue> RefusedValues(const ZorvixConfig& record);

// The two indexes into the instrument's own lists: `Units` into `unitItems`
// (the instrument's units and "ADC"), `Range` into `rangeItems` ("Auto"
// first). Each index past a list that is not empty takes its default.
void ReplaceUnlistedValues(ZorvixConfig& record, const ZorvixConfig& defaults,
                           const std::vector<std::string>& unitItems, const std::vector<std::string>& rangeItems,
                           std::vector<ReplacedValue>& replaced);

// "Averaging 5000\nis refused by the probe:\nit takes 1 to 1000.", one such text
// per value, each on lines of its own; "cannot be used" for a value only the
// program refuses.
std::string RefusalText(const std::vector<RefusedValue>& refused);

// "Averaging 5000 (1 to 1000): 10": each replaced value on a line of its own.
std::vector<std::string> ReplacedLines(const std::vector<ReplacedValue>& replaced);

// The text the dialog shows a period in (2.79 as "2.7900E+0").
std::string PeriodText(double seconds);

// "<low> to <high>".
std::string RangeText(const std::string& low, const std::string& high);

}  // namespace hm::config
