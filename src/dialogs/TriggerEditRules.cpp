/*
 * Applies the dialog's timing rules to the live panel. Each *Edited handler reads the other fields
 * it needs and computes new values with the panel-free arithmetic. It writes them with signal, so
 * the panel raises events, and returns how many of those events to skip. The caller keeps that
 * count in RippleCount and passes it to the next handler, which only decrements it while it is
 * above zero. The trigger-mode functions set ranges, enabled states and values directly, without
 * events.
 */
#include "dialogs/TriggerEditRules.h"

#include "dialogs/SetupZorvixPanel.h"

namespace hm::dialogs {

namespace sz = setupzorvix;

namespace {

// Writes block rate, period and timer rate, one event each, which is why the period and rate
// handlers return 3.
void WriteRates(panel::Panel& p, const TimedRates& r) {
    p.signal(sz::BlockRate, r.blockRate);
    p.signal(sz::Period, r.period);
    p.signal(sz::TimerRate, r.timerRate);
}

// A range is replaced only when the mode gives both ends. The existing increment is kept, and a
// control without a range starts from a default DataRange. The value is set after the range.
void ApplyField(panel::Panel& p, std::string_view label, const FieldMode& mode) {
    p.setDisabled(label, mode.disabled);
    if (mode.minimum && mode.maximum) {
        panel::Control& c = p.edit(label);
        panel::DataRange range = c.dataRange.value_or(panel::DataRange{});
        range.minimum = *mode.minimum;
        range.maximum = *mode.maximum;
        c.dataRange = range;
    }
    if (mode.value) p.setValue(label, panel::Value{*mode.value});
}

}  // namespace

// A count above 0 means this event came from a rule's own write, so it is counted down and nothing
// changes. Otherwise, a typed 0.001 s becomes 24000 ticks: period 0.001, rate 1000 Hz, and a block
// rate of 10 at size 100.
uint16_t PeriodEdited(panel::Panel& p, double newPeriod, uint16_t rippleCount) {
    if (rippleCount != 0) return static_cast<uint16_t>(rippleCount - 1);
    WriteRates(p, RatesForPeriod(newPeriod, p.get(sz::Size)));
    return 3;
}

uint16_t TimerRateEdited(panel::Panel& p, double newRate, uint16_t rippleCount) {
    if (rippleCount != 0) return static_cast<uint16_t>(rippleCount - 1);
    TimedRates rates = RatesForTimerRate(newRate, p.get(sz::Size));
    // The rate range's edges (0.3584 Hz, 2300 Hz) lie a fraction of a tick past
    // the periods the timer makes: a rate within the field's range takes the
    // nearest period there is, so that it is never refused at "OK". A rate
    // outside it (0 Hz, say) keeps its period and is named at "OK".
    const std::optional<panel::DataRange> rateRange = p.control(sz::TimerRate.label).dataRange;
    const std::optional<panel::DataRange> periodRange = p.control(sz::Period.label).dataRange;
    // Both ranges must exist for the snap. A rate typed at 2300 Hz gives 1/2300 s, which is
    // 10434.78 ticks, rounded to 10435; with the period range still at 0.000435 s (10440 ticks) it
    // clamps to 10440, giving 2298.85 Hz.
    if (rateRange && periodRange && newRate >= rateRange->minimum && newRate <= rateRange->maximum)
        rates =
            RatesForPeriod(GridPeriodWithin(rates.period, periodRange->minimum, periodRange->maximum), p.get(sz::Size));
    WriteRates(p, rates);
    return 3;
}

// Only Block Rate changes and the shown timer rate is kept, hence one event; for example, 1000 Hz
// at size 100 gives 10.
uint16_t SizeEdited(panel::Panel& p, uint16_t newSize, uint16_t rippleCount) {
    if (rippleCount != 0) return static_cast<uint16_t>(rippleCount - 1);
    p.signal(sz::BlockRate, BlockRateFor(p.get(sz::TimerRate), newSize));
    return 1;
}

// For example, at 1000 Hz a typed 30 blocks/s gives 33.33, so size 33. The block rate is then
// rewritten to what size 33 really gives, 30.30.
uint16_t BlockRateEdited(panel::Panel& p, double newBlockRate, uint16_t rippleCount) {
    if (rippleCount != 0) return static_cast<uint16_t>(rippleCount - 1);
    const panel::DataRange range =
        p.control(sz::Size.label).dataRange.value_or(panel::DataRange{sz::kSizeMin, sz::kSizeMax, 1.0});
    const BlockOfRate b = SizeForBlockRate(p.get(sz::TimerRate), newBlockRate, range.minimum, range.maximum);
    p.signal(sz::BlockRate, b.blockRate);
    p.signal(sz::Size, b.size);
    return 2;
}

// Averaging and Size are read only for the Immediate values; the fields are applied as period,
// block rate, timer rate.
void TriggerModeLimits(panel::Panel& p, uint16_t item) {
    const std::optional<ModeLimits> limits = TriggerModeLimitsFor(item, p.get(sz::Averaging), p.get(sz::Size));
    if (!limits) return;
    ApplyField(p, sz::Period.label, limits->period);
    ApplyField(p, sz::BlockRate.label, limits->blockRate);
    ApplyField(p, sz::TimerRate.label, limits->timerRate);
}

// Goes through TriggerModeLimits, so the Immediate fields' greyed state is reapplied along with
// their new values.
void ShowImmediateTiming(panel::Panel& p) {
    const uint16_t item = p.get(sz::Trigger);
    if (item == static_cast<uint16_t>(TriggerItem::Immediate)) TriggerModeLimits(p, item);
}

// Only enabled states are set; ranges and values are left to TriggerModeLimits.
std::optional<TriggerItem> TriggerModeInit(panel::Panel& p, uint16_t trigSource, bool trigContinuous) {
    const std::optional<StartStates> states = TriggerEnableStates(trigSource, trigContinuous);
    if (!states) return std::nullopt;
    p.setDisabled(sz::Period.label, states->period);
    p.setDisabled(sz::BlockRate.label, states->blockRate);
    p.setDisabled(sz::TimerRate.label, states->timerRate);
    return states->item;
}

}  // namespace hm::dialogs
