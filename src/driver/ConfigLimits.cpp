/*
 * Checks a configuration record field by field and words each refusal. Each entry of
 * kZorvixConfigChecks pairs a refusal test with a step that copies the default into the field and
 * returns the text of the value now used. The trigger source and its continuous flag are valid
 * only as one of the pairs TriggerSettingFor lists, and that pair also chooses the period's
 * limits. The unit and range indexes are checked against item lists given at run time. RefusalText
 * and ReplacedLines turn the results into message text.
 */
#include "driver/ConfigLimits.h"

#include <cmath>

#include "platform/system/NumberText.h"

namespace hm::config {

namespace {
constexpr int kPeriodDecimals = 4;

// Names items 0 to count-1; for example, three items give "0 to 2".
std::string Items(size_t count) { return RangeText("0", sys::FormatInt(static_cast<int64_t>(count) - 1)); }

// An item's text; "Immediate, cont." for a pair no item stands for; the
// source's number past "BUS".
std::string TriggerText(uint16_t trigSource, bool trigContinuous) {
    if (const std::optional<TriggerItem> item = TriggerItemOf(trigSource, trigContinuous))
        return kTriggerItemTexts[static_cast<size_t>(*item)];
    // A continuous flag set on a source listed only without it, such as IMMediate, reads as that
    // item's text plus ", cont.". The recursive call passes false, so it ends at the first branch.
    if (trigContinuous && TriggerItemOf(trigSource, false)) return TriggerText(trigSource, false) + ", cont.";
    return sys::FormatInt(trigSource);
}

std::string TriggerItemsText() {
    std::string text;
    for (const char* item : kTriggerItemTexts) text += (text.empty() ? "" : " / ") + std::string(item);
    return text;
}

std::string CompressionText(uint16_t compression) {
    return compression < kCompressionItemTexts.size() ? kCompressionItemTexts[compression]
                                                      : sys::FormatInt(compression);
}

// Each entry is a refusal test and a replacement that takes its value from the defaults `d`. The
// trigger entry replaces source and continuous together, since replacing either alone could still
// leave an unlisted pair.
const FieldCheck<ZorvixConfig> kZorvixConfigChecks[] = {
    {[](const ZorvixConfig& z) { return AvgCountRefusal(z.AvgCount); },
     [](ZorvixConfig& z, const ZorvixConfig& d) {
         z.AvgCount = d.AvgCount;
         return sys::FormatInt(z.AvgCount);
     }},
    {[](const ZorvixConfig& z) { return TrigCountRefusal(z.TrigCount); },
     [](ZorvixConfig& z, const ZorvixConfig& d) {
         z.TrigCount = d.TrigCount;
         return sys::FormatInt(z.TrigCount);
     }},
    {[](const ZorvixConfig& z) { return TriggerRefusal(z.TrigSource, z.TrigContinuous); },
     [](ZorvixConfig& z, const ZorvixConfig& d) {
         z.TrigSource = d.TrigSource;
         z.TrigContinuous = d.TrigContinuous;
         return TriggerText(z.TrigSource, z.TrigContinuous);
     }},
    {[](const ZorvixConfig& z) { return TrigPeriodRefusal(z.TrigPeriod, z.TrigSource, z.TrigContinuous); },
     [](ZorvixConfig& z, const ZorvixConfig& d) {
         z.TrigPeriod = d.TrigPeriod;
         return PeriodText(z.TrigPeriod);
     }},
    {[](const ZorvixConfig& z) { return CompressionRefusal(z.Compression); },
     [](ZorvixConfig& z, const ZorvixConfig& d) {
         z.Compression = d.Compression;
         return CompressionText(z.Compression);
     }},
};

}  // namespace

std::string RangeText(const std::string& low, const std::string& high) { return low + " to " + high; }

std::string PeriodText(double seconds) { return sys::FormatScientific(seconds, kPeriodDecimals); }

std::optional<TriggerSetting> TriggerSettingFor(uint16_t item) {
    // A value outside the four items falls out of the switch and gives no setting.
    switch (static_cast<TriggerItem>(item)) {
        case TriggerItem::TimerContinuous: return TriggerSetting{Stored(TrigSource::TIMer), true};
        case TriggerItem::Timer: return TriggerSetting{Stored(TrigSource::TIMer), false};
        case TriggerItem::Immediate: return TriggerSetting{Stored(TrigSource::IMMediate), false};
        case TriggerItem::Bus: return TriggerSetting{Stored(TrigSource::BUS), false};
    }
    return std::nullopt;
}

std::optional<TriggerItem> TriggerItemOf(uint16_t trigSource, bool trigContinuous) {
    // Walks the items in index order and returns the first whose setting equals the pair exactly;
    // BUS with continuous set matches none.
    for (uint16_t item = 0; item < kTriggerItemTexts.size(); ++item)
        if (TriggerSettingFor(item) == TriggerSetting{trigSource, trigContinuous})
            return static_cast<TriggerItem>(item);
    return std::nullopt;
}

std::optional<RefusedValue> AvgCountRefusal(uint16_t count) {
    if (count >= kAvgCountMin && count <= kAvgCountMax) return std::nullopt;
    return RefusedValue{"Averaging", sys::FormatInt(count),
                        RangeText(sys::FormatInt(kAvgCountMin), sys::FormatInt(kAvgCountMax))};
}

std::optional<RefusedValue> TrigCountRefusal(uint16_t count) {
    if (count >= kTrigCountMin && count <= kTrigCountMax) return std::nullopt;
    return RefusedValue{"Size", sys::FormatInt(count),
                        RangeText(sys::FormatInt(kTrigCountMin), sys::FormatInt(kTrigCountMax))};
}

// Rounds to a whole tick of the trigger clock in the current rounding mode, which by default is to
// nearest with ties to even.
double TimerTicks(double seconds) { return std::nearbyint(seconds * kTriggerClockHz); }

PeriodLimits PeriodLimitsOf(TriggerItem item) {
    switch (item) {
        case TriggerItem::TimerContinuous: return {kContinuousPeriodShortest, kTimerPeriodLongest, true};
        case TriggerItem::Timer: return {kTimerPeriodShortest, kTimerPeriodLongest, true};
        case TriggerItem::Bus: return {kBusPeriodShortest, kBusPeriodLongest, false};
        case TriggerItem::Immediate: break;
    }
    return {0.0, kBusPeriodLongest, false};
}

std::optional<RefusedValue> TrigPeriodRefusal(double seconds, uint16_t trigSource, bool trigContinuous) {
    const std::optional<TrigSource> source = TrigSourceOf(trigSource);
    // The source decides the item. An unknown source stays TimerContinuous, and so does a timer
    // with continuous set.
    TriggerItem item = TriggerItem::TimerContinuous;
    if (source == TrigSource::IMMediate) item = TriggerItem::Immediate;
    if (source == TrigSource::BUS) item = TriggerItem::Bus;
    if (source == TrigSource::TIMer && !trigContinuous) item = TriggerItem::Timer;
    const PeriodLimits limits = PeriodLimitsOf(item);
    // On the grid: compared in whole ticks, so that a limit's own value is always taken.
    auto within = [&limits](double s, double shortest, double longest) {
        if (!limits.onTimerGrid) return s >= shortest && s <= longest;
        const double ticks = TimerTicks(s);
        // Two periods that round to the same tick count compare equal, so a value a fraction of a
        // tick past a limit still passes.
        return ticks >= TimerTicks(shortest) && ticks <= TimerTicks(longest);
    };
    // A NaN or infinite period is always refused.
    if (std::isfinite(seconds) && within(seconds, limits.shortest, limits.longest)) return std::nullopt;
    // Marks a timer-grid period that lies outside even the plain timer range; it is then worded as
    // refused by the probe. Items off the grid never set it.
    const bool byProbe =
        limits.onTimerGrid && !(std::isfinite(seconds) && within(seconds, kTimerPeriodShortest, kTimerPeriodLongest));
    return RefusedValue{"Period (s)", PeriodText(seconds),
                        RangeText(PeriodText(limits.shortest), PeriodText(limits.longest)), byProbe};
}

std::optional<RefusedValue> TriggerRefusal(uint16_t trigSource, bool trigContinuous) {
    if (TriggerItemOf(trigSource, trigContinuous)) return std::nullopt;
    return RefusedValue{"Trigger", TriggerText(trigSource, trigContinuous), TriggerItemsText(), false};
}

std::optional<RefusedValue> CompressionRefusal(uint16_t compression) {
    // Refused as an item index past the compression list, with limits "0 to n-1".
    if (compression < kCompressionItemTexts.size()) return std::nullopt;
    return ItemRefusal("Compression", compression, kCompressionItemTexts.size());
}

std::optional<RefusedValue> ItemRefusal(std::string_view label, size_t value, size_t items) {
    if (value < items) return std::nullopt;
    return RefusedValue{std::string(label), sys::FormatInt(static_cast<int64_t>(value)), Items(items), false};
}

std::span<const FieldCheck<ZorvixConfig>> ZorvixConfigChecks() { return kZorvixConfigChecks; }

std::vector<RefusedValue> RefusedValues(const ZorvixConfig& record) {
    return RefusedValuesOf(record, ZorvixConfigChecks());
}

void ReplaceUnlistedValues(ZorvixConfig& record, const ZorvixConfig& defaults,
                           const std::vector<std::string>& unitItems, const std::vector<std::string>& rangeItems,
                           std::vector<ReplacedValue>& replaced) {
    // An empty list (nothing known) checks nothing.
    auto replace = [&replaced](std::string_view label, auto& index, auto defaultIndex,
                               const std::vector<std::string>& items) {
        if (items.empty()) return;
        std::optional<RefusedValue> r = ItemRefusal(label, index, items.size());
        if (!r) return;
        // The index is set to the default before its text is looked up, so the message names the
        // default's item. A default that is itself past the list shows as its number.
        index = defaultIndex;
        replaced.push_back({std::move(*r), index < items.size() ? items[index] : sys::FormatInt(index)});
    };
    replace("Units", record.Units, defaults.Units, unitItems);
    replace("Range", record.Range, defaults.Range, rangeItems);
}

std::string RefusalText(const std::vector<RefusedValue>& refused) {
    std::string text;
    for (const RefusedValue& r : refused) {
        // Refusals are joined by one newline, and each is three lines: label and value, the
        // verdict, and the accepted range.
        if (!text.empty()) text += '\n';
        // Short lines: the box may stand on a screen 240 pixels wide.
        text += r.label + " " + r.value + (r.byProbe ? "\nis refused by the probe:" : "\ncannot be used:") +
                "\nit takes " + r.limits + ".";
    }
    return text;
}

std::vector<std::string> ReplacedLines(const std::vector<ReplacedValue>& replaced) {
    std::vector<std::string> lines;
    for (const ReplacedValue& v : replaced) {
        const RefusedValue& r = v.refused;
        // One line per replacement: label, refused value, the accepted range in parentheses, then
        // the text of the value used instead.
        lines.push_back(r.label + " " + r.value + " (" + r.limits + "): " + v.used);
    }
    return lines;
}

}  // namespace hm::config
