#pragma once
// What the program can use of a configuration record, as one table of checks
// that the setup dialog's "OK" and the settings file share. The probe refuses
// an averaging count, a block size or a timer period outside its limits with
// "Illegal parameter value" at every attempt, and a trigger source with a
// continuous start the setup never offers fails every block: a record holding
// one never measures. The setup dialog keeps such a record back; the settings
// file gives such values up for the defaults, and names each.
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
// The probe's trigger timer runs at 24 MHz; a period is a whole number of its ticks.
inline constexpr double kTriggerClockHz = 24000000.0;
// The shortest period is one tick; the longest is the bus trigger's largest,
// which the timer takes as well.
inline constexpr double kTrigPeriodShortest = 1.0 / kTriggerClockHz;
inline constexpr double kTrigPeriodLongest = 100000.0;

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

// Each element on its own: nullopt when the value is usable. A timer period is
// taken when it is finite, at least one tick once brought to the nearest whole
// tick, and at most kTrigPeriodLongest. With the "IMMediate" and "BUS" sources
// the probe is never sent the period; the program only spaces the samples'
// time stamps by it, so any finite period from 0 to kTrigPeriodLongest is
// taken there (a larger one would carry the time stamps out of their range).
std::optional<RefusedValue> AvgCountRefusal(uint16_t count);
std::optional<RefusedValue> TrigCountRefusal(uint16_t count);
std::optional<RefusedValue> TrigPeriodRefusal(double seconds, uint16_t trigSource);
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
