// The instrument setup dialog's timing rules on its panel, without the dialog
// routine: each rule is given one edit with no pending events of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "dialogs/SetupZorvixPanel.h"
#include "dialogs/TriggerEditRules.h"
#include "dialogs/TriggerRules.h"
#include "driver/ConfigLimits.h"
#include "platform/system/Clock.h"
#include "platform/system/UserServices.h"

using namespace hm;
using namespace hm::dialogs;
namespace sz = hm::dialogs::setupzorvix;

namespace {

// Tests the setup dialog's timing rules directly on its panel. Each test builds a PanelStand, sets
// control values, calls one rule function, then reads back the values, ranges, enabled states, the
// returned ripple count and the events the rule queued. The edit rules take the panel, the new
// value and a pending count: at 0 they rewrite the dependent fields, otherwise they only count
// down. kTick is one tick of the 24,000,000-per-second timer, the grid every period lands on.
constexpr double kTick = 1.0 / 24000000.0;
// Tick count to seconds; Ticks(10440) is 0.000435 s.
double Ticks(double n) { return n / 24000000.0; }

// Members initialise in declaration order: clock and services before the runtime that uses them,
// the panel before the reference p bound to it. The clock starts at 1000.
struct PanelStand {
    sys::VirtualClock clock{1000};
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    std::unique_ptr<panel::Panel> panel = sz::SetupZorvixPanelData(runtime);
    panel::Panel& p = *panel;
};

// Which rule function a case calls.
enum class Edit { Period, TimerRate, Size, BlockRate };

// Labels of the pending events, in order.
std::string PendingLabels(panel::Panel& p) {
    std::string out;
    while (p.pendingEvents() > 0) {
        // waitForEvent(0) takes the next queued event, so this drains the queue; a second call
        // returns an empty string.
        out += p.waitForEvent(0).label;
        out += ";";
    }
    return out;
}

}  // namespace

// Each case presets rate and size, applies one edit with nothing pending, then checks every timing
// field, the ripple count, which equals the number of events queued, and those events' labels in
// order.
TEST(TriggerEditRules, EachEditRewritesTheOtherTimingInputs) {
    struct Case {
        const char* name;
        double timerRateBefore;  // "Timer Rate" before the edit
        uint16_t sizeBefore;
        Edit edit;
        double value;
        // Expected afterwards; nullopt: unchanged.
        std::optional<double> period, timerRate;
        uint16_t size;
        double blockRate;
        uint16_t ripple;
        const char* events;
    };
    // 1/7 s is 3428571.43 ticks; the rule takes 3428571, just under 1/7 s, and the rate field
    // shows its inverse rather than 7.
    const double p7 = Ticks(3428571);  // the whole number of ticks nearest to 1/7 s
    // 10440 ticks is 0.000435 s, the continuous timer's lower limit, which 10435 ticks falls
    // below.
    const double p10440 = Ticks(10440);
    // Block-rate edits set size to rate / block rate, rounded half to even and limited to 1..4096,
    // then recompute the block rate. So 25/10 = 2.5 gives 2 and 12.5 Hz, 35/10 = 3.5 gives 4 and
    // 8.75 Hz, and a block rate of 0 gives 4096.
    const Case cases[] = {
        {"period 0.04 is on the grid", 10, 10, Edit::Period, 0.04, 0.04, 25.0, 10, 2.5, 3,
         "Block Rate;Period (s);Timer Rate;"},
        {"period on a tie takes the even tick count", 10, 1, Edit::Period, 0.0010001875, Ticks(24004),
         1.0 / Ticks(24004), 1, 1.0 / Ticks(24004), 3, "Block Rate;Period (s);Timer Rate;"},
        {"rate 7 lands just below 1/7 s", 10, 7, Edit::TimerRate, 7.0, p7, 1.0 / p7, 7, (1.0 / p7) / 7, 3,
         "Block Rate;Period (s);Timer Rate;"},
        {"rate 2000 is 12000 ticks exactly", 10, 100, Edit::TimerRate, 2000.0, Ticks(12000), 2000.0, 100, 20.0, 3,
         "Block Rate;Period (s);Timer Rate;"},
        // 1 / 2300 Hz is 10435 ticks, below the continuous timer's shortest period.
        {"rate 2300 takes the continuous timer's shortest period", 10, 100, Edit::TimerRate, 2300.0, p10440,
         1.0 / p10440, 100, (1.0 / p10440) / 100, 3, "Block Rate;Period (s);Timer Rate;"},
        {"size 3000 changes only the block rate", 600, 10, Edit::Size, 3000, std::nullopt, std::nullopt, 10, 0.2, 1,
         "Block Rate;"},
        {"size 2300", 2300, 10, Edit::Size, 2300, std::nullopt, std::nullopt, 10, 1.0, 1, "Block Rate;"},
        {"block-rate quotient 2.5 gives size 2", 25, 10, Edit::BlockRate, 10.0, std::nullopt, std::nullopt, 2, 12.5, 2,
         "Block Rate;Size;"},
        {"block-rate quotient 3.5 gives size 4", 35, 10, Edit::BlockRate, 10.0, std::nullopt, std::nullopt, 4, 8.75, 2,
         "Block Rate;Size;"},
        {"less than one sample gives size 1", 25, 10, Edit::BlockRate, 100.0, std::nullopt, std::nullopt, 1, 25.0, 2,
         "Block Rate;Size;"},
        {"more than 4096 samples gives 4096", 8192, 10, Edit::BlockRate, 0.5, std::nullopt, std::nullopt, 4096, 2.0, 2,
         "Block Rate;Size;"},
        {"a block rate of 0 gives 4096", 4096, 10, Edit::BlockRate, 0.0, std::nullopt, std::nullopt, 4096, 1.0, 2,
         "Block Rate;Size;"},
    };
    for (const Case& c : cases) {
        PanelStand s;
        panel::Panel& p = s.p;
        // Only rate and size are preset; the period keeps the panel's default, captured in
        // periodBefore for cases that leave it alone.
        p.set(sz::TimerRate, c.timerRateBefore);
        p.set(sz::Size, c.sizeBefore);
        const double periodBefore = p.get(sz::Period);
        uint16_t ripple = 0;
        switch (c.edit) {
            case Edit::Period: ripple = PeriodEdited(p, c.value, 0); break;
            case Edit::TimerRate: ripple = TimerRateEdited(p, c.value, 0); break;
            // For Size cases the double value holds the size.
            case Edit::Size: ripple = SizeEdited(p, static_cast<uint16_t>(c.value), 0); break;
            case Edit::BlockRate: ripple = BlockRateEdited(p, c.value, 0); break;
        }
        EXPECT_EQ(p.get(sz::Period), c.period.value_or(periodBefore)) << c.name;
        EXPECT_EQ(p.get(sz::TimerRate), c.timerRate.value_or(c.timerRateBefore)) << c.name;
        // An edit of "Size" keeps the old size in the control: the event carried the new one.
        EXPECT_EQ(p.get(sz::Size), c.size) << c.name;
        EXPECT_DOUBLE_EQ(p.get(sz::BlockRate), c.blockRate) << c.name;
        EXPECT_EQ(ripple, c.ripple) << c.name;
        EXPECT_EQ(PendingLabels(p), c.events) << c.name;
        // On the grid: a whole number of ticks.
        EXPECT_EQ(std::fmod(p.get(sz::Period) / kTick + 0.25, 1.0) < 0.5, true) << c.name;
    }
}

// With a pending count above zero, each rule returns it less one and writes nothing: the revision
// stays put and no event is queued, whatever value is passed.
TEST(TriggerEditRules, APendingCountOnlyCountsDown) {
    PanelStand s;
    panel::Panel& p = s.p;
    const uint64_t before = p.revision();
    EXPECT_EQ(PeriodEdited(p, 0.04, 3), 2);
    EXPECT_EQ(TimerRateEdited(p, 7.0, 2), 1);
    EXPECT_EQ(SizeEdited(p, 3000, 1), 0);
    EXPECT_EQ(BlockRateEdited(p, 5.0, 1), 0);
    EXPECT_EQ(p.revision(), before) << "a counted-down event writes nothing";
    EXPECT_EQ(p.pendingEvents(), 0u);
}

// TriggerModeLimits sets ranges and enabled states for an item without queuing events. It keeps
// values outside the new ranges, and only Immediate writes values: the probe spacing for the
// averaging shown and its rate.
TEST(TriggerEditRules, EachTriggerModeSetsItsRangesAndEnabledStates) {
    constexpr uint8_t on = panel::kEnabled, off = panel::kDisabledGreyed;
    struct Case {
        uint16_t item;
        uint16_t averaging;
        uint8_t period, blockRate, timerRate;
        double periodMin, periodMax, rateMin, rateMax;
        std::optional<double> periodValue, rateValue;
    } cases[] = {
        {0, 10, on, on, on, 0.000435, 2.79, 0.3584, 2300, {}, {}},
        {1, 10, on, off, on, 0.000122, 2.79, 0.3584, 8192, {}, {}},
        // Ranges as they were; the probe's own spacing at the averaging and its rate.
        {2, 1, off, off, off, 0.000435, 2.79, 0.3584, 2300, 0.0001465, 6827.0},
        {2, 10, off, off, off, 0.000435, 2.79, 0.3584, 2300, 0.0001465 * 10, 6827.0 / 10},
        {2, 1000, off, off, off, 0.000435, 2.79, 0.3584, 2300, 0.0001465 * 1000, 6827.0 / 1000},
        {3, 10, on, off, on, 0.001, 100000, 0.00001, 1000, {}, {}},
    };
    for (const auto& c : cases) {
        PanelStand s;
        panel::Panel& p = s.p;
        p.set(sz::Averaging, c.averaging);
        // 50 s lies above 2.79 s but inside the bus range; it is expected kept for every item but
        // Immediate.
        p.set(sz::Period, 50.0);  // outside every range but the bus mode's: kept
        p.set(sz::TimerRate, 0.02);
        p.set(sz::BlockRate, 1.5);
        p.set(sz::Size, uint16_t{100});
        TriggerModeLimits(p, c.item);
        EXPECT_EQ(p.control(sz::Period.label).disabled, c.period) << c.item;
        EXPECT_EQ(p.control(sz::BlockRate.label).disabled, c.blockRate) << c.item;
        EXPECT_EQ(p.control(sz::TimerRate.label).disabled, c.timerRate) << c.item;
        EXPECT_EQ(p.control(sz::Period.label).dataRange->minimum, c.periodMin) << c.item;
        EXPECT_EQ(p.control(sz::Period.label).dataRange->maximum, c.periodMax) << c.item;
        EXPECT_EQ(p.control(sz::TimerRate.label).dataRange->minimum, c.rateMin) << c.item;
        EXPECT_EQ(p.control(sz::TimerRate.label).dataRange->maximum, c.rateMax) << c.item;
        EXPECT_EQ(p.get(sz::Period), c.periodValue.value_or(50.0)) << c.item;
        EXPECT_EQ(p.get(sz::TimerRate), c.rateValue.value_or(0.02)) << c.item;
        // Kept, but with "Immediate" the block rate of its rate.
        EXPECT_EQ(p.get(sz::BlockRate), c.rateValue ? *c.rateValue / 100 : 1.5) << c.item;
        EXPECT_EQ(p.pendingEvents(), 0u) << c.item;
        // The size's range never changes: 1 to 4096 in every mode.
        EXPECT_EQ(p.control(sz::Size.label).dataRange->minimum, 1.0);
        EXPECT_EQ(p.control(sz::Size.label).dataRange->maximum, 4096.0);
        EXPECT_EQ(p.control(sz::Size.label).disabled, on);
    }
    PanelStand s;
    const uint64_t before = s.p.revision();
    // Item 4 matches no mode, so nothing is written.
    TriggerModeLimits(s.p, 4);
    EXPECT_EQ(s.p.revision(), before) << "no item, no change";
}

// For both timer items, typing either edge of the rate range or 1 Hz must give a period
// TrigPeriodRefusal accepts for that source and continuity, with the rate field then showing its
// inverse.
TEST(TriggerEditRules, EveryRateTheRateFieldTakesGivesAPeriodTheSetupAccepts) {
    // The rate range's edges lie a fraction of a tick past the timer's periods
    // (1 / 0.3584 Hz = 2.79018 s, 1 / 2300 Hz = 0.00043478 s): typed, they must
    // still give a period that "OK" takes.
    struct Case {
        config::TriggerItem item;
        uint16_t source;
        bool continuous;
    } cases[] = {
        {config::TriggerItem::TimerContinuous, 1, true},
        {config::TriggerItem::Timer, 1, false},
    };
    for (const Case& c : cases) {
        PanelStand s;
        panel::Panel& p = s.p;
        p.set(sz::Size, uint16_t{25});
        TriggerModeLimits(p, static_cast<uint16_t>(c.item));
        const panel::DataRange rates = *p.control(sz::TimerRate.label).dataRange;
        for (double rate : {rates.minimum, rates.maximum, 1.0}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.item)) + " at " + std::to_string(rate) + " Hz");
            TimerRateEdited(p, rate, 0);
            const double period = p.get(sz::Period);
            EXPECT_FALSE(config::TrigPeriodRefusal(period, c.source, c.continuous)) << period;
            EXPECT_DOUBLE_EQ(p.get(sz::TimerRate), 1.0 / period);
            // A 0.1 % tolerance around 1/rate absorbs the move onto the tick grid and inside the
            // period limits.
            EXPECT_NEAR(period, 1.0 / rate, 1e-3 / rate);  // the nearest period there is
        }
    }
}

// TriggerModeInit picks the item for a record's source and continuity and sets enabled states
// without queuing events; source 3 has no item, returns nullopt and leaves the defaults, all
// enabled.
TEST(TriggerEditRules, StartStatesAndItemsFollowTheRecord) {
    constexpr uint8_t on = panel::kEnabled, off = panel::kDisabledGreyed;
    struct Case {
        uint16_t source;
        bool continuous;
        std::optional<TriggerItem> item;
        uint8_t period, blockRate, timerRate;
    } cases[] = {
        {0, false, TriggerItem::Immediate, off, off, off},
        {0, true, TriggerItem::Immediate, off, off, off},
        {1, true, TriggerItem::TimerContinuous, on, on, on},
        {1, false, TriggerItem::Timer, on, off, on},
        {2, true, TriggerItem::Bus, on, off, on},
        {2, false, TriggerItem::Bus, on, off, on},
        {3, true, std::nullopt, on, on, on},  // unchanged from the panel's defaults
    };
    for (const auto& c : cases) {
        PanelStand s;
        EXPECT_EQ(TriggerModeInit(s.p, c.source, c.continuous), c.item) << c.source << c.continuous;
        EXPECT_EQ(s.p.control(sz::Period.label).disabled, c.period);
        EXPECT_EQ(s.p.control(sz::BlockRate.label).disabled, c.blockRate);
        EXPECT_EQ(s.p.control(sz::TimerRate.label).disabled, c.timerRate);
        EXPECT_EQ(s.p.pendingEvents(), 0u);
        if (c.item) {
            // The item maps back onto the record's setting; immediate and bus never run continuously.
            const auto back = TriggerSettingFor(static_cast<uint16_t>(*c.item));
            ASSERT_TRUE(back);
            EXPECT_EQ(back->trigSource, c.source);
            EXPECT_EQ(back->trigContinuous, c.source == 1 && c.continuous);
        }
    }
    // 4 is past the last item.
    EXPECT_FALSE(TriggerSettingFor(4));
}

// userInput clamps only Size into 1..4096; the period and the rates take out-of-range values as
// typed. One panel serves all cases, each iteration consuming its own event.
TEST(TriggerEditRules, TypedSizesAreLimitedToTheirRangeOthersAreNot) {
    PanelStand s;
    panel::Panel& p = s.p;
    struct Case {
        const char* label;
        panel::Value typed, kept;
    } cases[] = {
        {"Size", panel::Value{uint16_t{5000}}, panel::Value{uint16_t{4096}}},
        {"Size", panel::Value{uint16_t{0}}, panel::Value{uint16_t{1}}},
        {"Size", panel::Value{uint16_t{3000}}, panel::Value{uint16_t{3000}}},
        {"Period (s)", panel::Value{50.0}, panel::Value{50.0}},
        {"Timer Rate", panel::Value{1e6}, panel::Value{1e6}},
        {"Block Rate", panel::Value{0.001}, panel::Value{0.001}},
    };
    for (const auto& c : cases) {
        p.userInput(c.label, c.typed);
        // The stored value keeps its variant alternative, so a size stays a uint16_t.
        EXPECT_EQ(p.value(c.label).index(), c.kept.index()) << c.label;
        EXPECT_EQ(panel::NumericOf(p.value(c.label)), panel::NumericOf(c.kept)) << c.label;
        const panel::Event e = p.waitForEvent(0);
        EXPECT_EQ(panel::NumericOf(e.newValue), panel::NumericOf(c.kept)) << "the event carries what the control took";
    }
}
