// The instrument setup dialog on the simulated instrument in virtual time: a
// scripted user edits, presses its buttons or closes its window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/SetupZorvix.h"
#include "dialogs/SetupZorvixPanel.h"
#include "support/SimFixture.h"

using namespace hm;
using namespace hm::dialogs;
namespace sz = hm::dialogs::setupzorvix;
using hm::test::DialogUser;
using hm::test::SimFixture;

namespace {

// Runs the instrument setup dialog on a simulated instrument. A DialogUser queues timed edits,
// button presses and window closes before the dialog opens, and plays them as virtual time
// advances. Each test builds a fresh SimFixture, schedules the script, then calls OpenDialog,
// which clears the transcript so that later checks see only this run's exchanges. Results are
// compared with the record given in, the instrument's trigger state, the exchanges sent, and the
// messages, help windows and full-screen calls the headless services recorded. kClean, the default
// error record, stands for no incoming error.
const sys::ErrorRecord kClean{};
// Converts a count of timer ticks to seconds on the 24,000,000-per-second grid; Ticks(24004) is
// about 0.00100017 s.
double Ticks(double n) { return n / 24000000.0; }

// Timer, continuous, 0.04 s (on the timer grid), 25 samples.
config::ZorvixConfig Record() {
    // Source 1 with TrigContinuous set is the continuous-timer item; units, range and compression
    // are only compared as part of the whole record.
    config::ZorvixConfig r;
    r.Units = 3;
    r.Range = 2;
    r.AvgCount = 10;
    r.TrigSource = 1;
    // 0.04 s is exactly 960000 ticks, so the start leaves this period as given.
    r.TrigPeriod = 0.04;
    r.TrigCount = 25;
    r.TrigTimeout = 5000;
    r.TrigContinuous = true;
    r.Compression = 0;
    return r;
}

// True when any sent exchange has exactly this text; a command with other parameters or joined to
// other commands does not match.
bool Sent(const SimFixture& f, const std::string& text) {
    const auto sent = f.sent();
    return std::any_of(sent.begin(), sent.end(), [&](const SimFixture::Sent& s) { return s.text == text; });
}

SetupZorvixResult OpenDialog(SimFixture& f, const config::ZorvixConfig& in, const sys::ErrorRecord& errorIn = kClean) {
    // Clearing first lets checks such as "transcript empty on cancel" see only what this dialog
    // run sent.
    f.visa.clearTranscript();
    return SetupZorvix(f.io, errorIn, in, f.resource);
}

}  // namespace

// Each case opens on 0.0010001875 s, which is 24004.5 ticks. One time unit after opening, the test
// checks that the start has snapped it to 24004 ticks, set the item and enabled states for the
// source, and consumed every event it raised itself. OK then applies the record, changed only in
// period and, off the timer, continuity.
TEST(SetupZorvix, TheStartPutsTheRecordOnTheTimerGridBeforeTheUserEdits) {
    struct Case {
        const char* name;
        uint16_t source;
        bool continuous;
        double period;
        uint16_t count;
        uint16_t item;
        uint8_t periodState, blockRateState;
        double periodMax;
        // What the period and rate show once the start has settled; the
        // stored period on the grid when not given.
        std::optional<double> shownPeriod, shownRate;
    };
    // The two disabled states a control can report here: editable, or greyed out.
    constexpr uint8_t on = panel::kEnabled, off = panel::kDisabledGreyed;
    const Case cases[] = {
        // 0.0010001875 s lies on a tie between 24004 and 24005 ticks.
        {"timer, continuous, off the grid", 1, true, 0.0010001875, 100, 0, on, on, 2.79, {}, {}},
        {"timer", 1, false, 0.0010001875, 3000, 1, on, off, 2.79, {}, {}},
        // The greyed fields show the probe's own spacing at averaging 10, not
        // the stored period.
        {"immediate", 0, true, 0.0010001875, 2300, 2, off, off, 2.79, 0.0001465 * 10, 6827.0 / 10},
        {"bus", 2, true, 0.0010001875, 4096, 3, on, off, 100000, {}, {}},
    };
    for (const Case& c : cases) {
        SimFixture f;
        config::ZorvixConfig in = Record();
        in.TrigSource = c.source;
        in.TrigContinuous = c.continuous;
        in.TrigPeriod = c.period;
        in.TrigCount = c.count;
        // 24004 ticks, the even neighbour of the tie, is what the start shows and OK stores for
        // every source but Immediate.
        const double p1 = Ticks(24004);
        DialogUser user(f);
        bool checked = false;
        // Runs inside the dialog at time 1, after the start; `checked` proves the callback ran,
        // since a dialog that closed first would skip it silently.
        user.call(1, [&](panel::Panel& p) {
            checked = true;
            EXPECT_EQ(p.pendingEvents(), 0u) << c.name;
            EXPECT_EQ(p.get(sz::RippleCount), 0) << c.name << ": every self-raised event is consumed";
            EXPECT_EQ(p.get(sz::Period), c.shownPeriod.value_or(p1)) << c.name;
            EXPECT_EQ(p.get(sz::TimerRate), c.shownRate.value_or(1.0 / p1)) << c.name;
            // The block rate is the shown rate divided by the size; for the immediate case that is
            // 682.7 Hz / 2300.
            EXPECT_EQ(p.get(sz::BlockRate), c.shownRate.value_or(1.0 / p1) / c.count) << c.name;
            EXPECT_EQ(p.get(sz::Size), c.count) << c.name;
            EXPECT_EQ(p.get(sz::Trigger), c.item) << c.name;
            EXPECT_EQ(p.get(sz::Averaging), 10) << c.name;
            EXPECT_EQ(p.get(sz::TimeoutMs), 5000u) << c.name;
            // The period stays editable for timer and bus and is greyed only for Immediate; the
            // block rate is editable only for the continuous timer.
            EXPECT_EQ(p.control(sz::Period.label).disabled, c.periodState) << c.name;
            EXPECT_EQ(p.control(sz::BlockRate.label).disabled, c.blockRateState) << c.name;
            // Timer items cap the period at 2.79 s, the bus item at 100000 s.
            EXPECT_EQ(p.control(sz::Period.label).dataRange->maximum, c.periodMax) << c.name;
        });
        user.at(10, "OK");
        SetupZorvixResult r = OpenDialog(f, in);
        EXPECT_TRUE(checked) << c.name;
        // "OK" without edits stores the quantised period and applies the whole record.
        config::ZorvixConfig expected = in;
        // Immediate stores the probe spacing, 0.001465 s, in place of p1.
        expected.TrigPeriod = c.shownPeriod.value_or(p1);
        // Only the timer keeps TrigContinuous; the immediate and bus cases open with it set and
        // store false.
        expected.TrigContinuous = c.source == 1 && c.continuous;
        EXPECT_EQ(r.zorvixConfigOut, expected) << c.name;
        EXPECT_EQ(r.errorOut, kClean) << c.name;
        // The averaging of 10 reaches the instrument as its own exchange, followed by a status
        // query.
        EXPECT_TRUE(Sent(f, ":AVER:COUN 10;*STB?")) << c.name;
        // The instrument's trigger count equals the case's size for every source, Immediate and
        // bus included.
        EXPECT_EQ(f.instrument().trigger().count, c.count) << c.name;
    }
}

TEST(SetupZorvix, AnEditRightAfterOpeningComesAfterTheStartsOwnEvents) {
    SimFixture f;
    DialogUser user(f);
    user.enter(0, "Period (s)", panel::Value{0.01});
    user.enter(0, "Size", panel::Value{uint16_t{100}});
    user.call(1, [](panel::Panel& p) {
        EXPECT_EQ(p.get(sz::RippleCount), 0);
        EXPECT_EQ(p.get(sz::TimerRate), 100.0);
        EXPECT_EQ(p.get(sz::BlockRate), 1.0);
    });
    user.at(20, "OK");
    SetupZorvixResult r = OpenDialog(f, Record());
    EXPECT_EQ(r.zorvixConfigOut.TrigPeriod, 0.01);
    EXPECT_EQ(r.zorvixConfigOut.TrigCount, 100);
}

// The buttons as the user presses them, each case from a fresh dialog on the
// record above.
TEST(SetupZorvix, OkCancelAndHelp) {
    struct Case {
        const char* name;
        std::function<void(DialogUser&)> script;
        std::function<void(SimFixture&)> before;  // e.g. unplug the instrument
        std::function<config::ZorvixConfig()> expected;
        // Applied means the record went to the instrument, so t0 and the duplicated resource come
        // back; the unplugged case shows this holds even when the apply fails.
        bool applied;  // the instrument was configured (t0 given back)
        bool error;
    };
    const std::vector<Case> cases = {
        {"cancel after edits returns the input and touches nothing",
         [](DialogUser& u) {
             // Every timing field is edited, rate-driven ones included, yet Cancel lets none of it
             // reach the result or the instrument.
             u.enter(10, "Period (s)", panel::Value{0.5});
             u.enter(20, "Trigger", panel::Value{uint16_t{3}});
             u.enter(30, "Size", panel::Value{uint16_t{7}});
             u.enter(40, "Block Rate", panel::Value{0.1});
             u.at(50, "Cancel");
         },
         nullptr, [] { return Record(); }, false, false},
        {"closing the window after edits cancels",
         [](DialogUser& u) {
             u.enter(10, "Trigger", panel::Value{uint16_t{1}});
             u.enter(20, "Size", panel::Value{uint16_t{7}});
             u.closeAt(30);
         },
         nullptr, [] { return Record(); }, false, false},
        {"ok without edits applies the whole record", [](DialogUser& u) { u.at(10, "OK"); }, nullptr,
         [] { return Record(); }, true, false},
        {"ok keeps units and range and stores period and size, not the rates",
         [](DialogUser& u) {
             u.enter(10, "Trigger", panel::Value{uint16_t{1}});
             // Item 1 is the non-continuous timer, so the expected record has TrigContinuous
             // false; the 100 Hz rate is stored only as its period, 0.01 s.
             u.enter(20, "Timer Rate", panel::Value{100.0});
             u.enter(30, "Size", panel::Value{uint16_t{3000}});
             u.enter(40, "Timeout (ms)", panel::Value{uint32_t{60000}});
             u.enter(50, "Averaging", panel::Value{uint16_t{3}});
             u.enter(60, "Compression", panel::Value{uint16_t{2}});
             u.at(70, "OK");
         },
         nullptr,
         [] {
             config::ZorvixConfig r = Record();
             r.TrigContinuous = false;
             r.TrigPeriod = 0.01;
             r.TrigCount = 3000;
             r.TrigTimeout = 60000;
             r.AvgCount = 3;
             r.Compression = 2;
             return r;
         },
         true, false},
        {"help then ok keeps the edits",
         [](DialogUser& u) {
             u.enter(10, "Period (s)", panel::Value{0.02});
             // Item 2 is Immediate: it replaces the typed 0.02 s with 0.001465 s, the probe
             // spacing at averaging 10. Help in between keeps the edits.
             u.enter(20, "Trigger", panel::Value{uint16_t{2}});
             u.at(30, "Help");
             u.at(40, "OK");
         },
         nullptr,
         [] {
             // "Immediate" fixes the period at the probe's own spacing for averaging 10.
             config::ZorvixConfig r = Record();
             r.TrigSource = 0;
             r.TrigContinuous = false;
             r.TrigPeriod = 0.0001465 * 10;
             return r;
         },
         true, false},
        {"a failed apply still closes with the edited record and the error",
         [](DialogUser& u) {
             u.enter(10, "Size", panel::Value{uint16_t{50}});
             u.at(20, "OK");
         },
         [](SimFixture& f) { f.visa.unplug(f.instrument().config().serial); },
         [] {
             config::ZorvixConfig r = Record();
             r.TrigCount = 50;
             return r;
         },
         true, true},
        {"a release of OK leaves the dialog open",
         [](DialogUser& u) {
             u.enter(10, "Size", panel::Value{uint16_t{50}});
             // The false argument makes these releases; neither OK nor Cancel acts on one, so the
             // later edit and the final OK still run.
             u.at(20, "OK", false);
             u.at(30, "Cancel", false);
             u.enter(40, "Averaging", panel::Value{uint16_t{4}});
             u.at(50, "OK");
         },
         nullptr,
         [] {
             config::ZorvixConfig r = Record();
             r.TrigCount = 50;
             r.AvgCount = 4;
             return r;
         },
         true, false},
    };
    for (const Case& c : cases) {
        SimFixture f;
        // `before` runs ahead of the DialogUser, so a change such as unplugging holds for the
        // whole run.
        if (c.before) c.before(f);
        DialogUser user(f);
        c.script(user);
        // Counted before opening, so the full-screen checks below look only at the calls this run
        // made.
        const size_t fullScreensBefore = f.services.fullScreenCalls.size();
        SetupZorvixResult r = OpenDialog(f, Record());
        EXPECT_FALSE(r.windowClosed) << c.name;
        // Every scripted action must have been played; one left over means the dialog closed
        // before reaching it.
        EXPECT_EQ(user.pendingActions(), 0u) << c.name << ": the dialog closed early";
        EXPECT_EQ(user.dialogsClosed, 1) << c.name;
        EXPECT_EQ(r.zorvixConfigOut, c.expected()) << c.name;
        EXPECT_EQ(r.errorOut.status, c.error) << c.name;
        EXPECT_EQ(r.t0.has_value(), c.applied) << c.name;
        if (c.applied) {
            EXPECT_EQ(r.dupVisaResource, f.resource) << c.name;
        } else {
            EXPECT_EQ(r.errorOut, kClean) << c.name;
            EXPECT_EQ(r.dupVisaResource, "") << c.name;
            // Nothing applied: the instrument saw no exchange at all after OpenDialog cleared the
            // transcript.
            EXPECT_TRUE(f.visa.transcript().empty()) << c.name << ": the instrument was not touched";
        }
        if (c.applied && !c.error) {
            const auto& t = f.instrument().trigger();
            EXPECT_EQ(t.count, c.expected().TrigCount) << c.name;
            EXPECT_EQ(t.averages, c.expected().AvgCount) << c.name;
            EXPECT_EQ(t.continuous, c.expected().TrigContinuous) << c.name;
        }
        // Full screen at the start, and again after the help page.
        const bool help = std::string(c.name).find("help") == 0;
        EXPECT_EQ(user.helpWindowsOpened, help ? 1 : 0) << c.name;
        ASSERT_GT(f.services.fullScreenCalls.size(), fullScreensBefore) << c.name;
        // Checks this run's first full-screen call and its last one, which in the help case
        // follows the help window; the keyboard stays hidden with its button shown.
        for (const auto* call : {&f.services.fullScreenCalls[fullScreensBefore], &f.services.fullScreenCalls.back()}) {
            EXPECT_FALSE(call->showKeyboard) << c.name;
            EXPECT_TRUE(call->showKeyboardButton) << c.name;
            EXPECT_TRUE(call->fullScreen) << c.name;
        }
    }
}

TEST(SetupZorvix, OkGivesBackTheTimeOriginTheInstrumentTookWhileApplying) {
    sim::InstrumentConfig config;
    // 5e12 ns is 5000 s of instrument running time before the test starts.
    config.timeCounterAtPowerOnNs = 5'000'000'000'000;  // the instrument has run for 5000 s
    SimFixture f;
    f.instrument().reconfigure(config);
    DialogUser user(f);
    user.at(10, "OK");
    const sys::TimeStamp before = f.clock.now();
    SetupZorvixResult r = OpenDialog(f, Record());
    ASSERT_TRUE(r.t0);
    // The instrument's counter read a little over 5000 s when the origin was taken.
    const double origin = sys::DiffSeconds(before, *r.t0);
    EXPECT_GT(origin, 5000.0);
    EXPECT_LT(origin, 5001.0);
}

TEST(SetupZorvix, AnIncomingErrorIsPassedOnAndNothingIsSent) {
    const sys::ErrorRecord incoming{true, -1073807343, "earlier"};
    SimFixture f;
    DialogUser user(f);
    user.enter(10, "Size", panel::Value{uint16_t{7}});
    user.at(20, "OK");
    // The edits are still returned but the apply is skipped: no t0 and an empty transcript.
    SetupZorvixResult r = OpenDialog(f, Record(), incoming);
    EXPECT_EQ(r.errorOut, incoming);
    EXPECT_EQ(r.zorvixConfigOut.TrigCount, 7);
    EXPECT_FALSE(r.t0) << "the instrument kept its time origin";
    EXPECT_TRUE(f.visa.transcript().empty());
}

TEST(SetupZorvix, TimerAtTenMillisecondsWithHundredSamplesReachesTheInstrument) {
    SimFixture f;
    DialogUser user(f);
    user.enter(10, "Trigger", panel::Value{uint16_t{1}});
    user.enter(20, "Period (s)", panel::Value{0.01});
    user.enter(30, "Size", panel::Value{uint16_t{100}});
    user.at(40, "OK");
    SetupZorvixResult r = OpenDialog(f, Record());
    ASSERT_EQ(r.errorOut, kClean);
    // The timer setup goes as one exchange: abort, source, count 100, period 0.01 s with nine
    // decimals, continuous off, then a status query.
    EXPECT_TRUE(Sent(f, ":ABOR;:TRIG:SOUR TIM;:TRIG:COUN 100;:TRIG:TIM 0.010000000 s;:INIT:CONT 0;*STB?"));
    // Fails only when the last exchange sent is a plain INIT with a status query, that is, a start
    // after the setup.
    EXPECT_FALSE(Sent(f, ":INIT;*STB?") && f.sent().back().text == ":INIT;*STB?") << "no continuous start";
}

// "OK" checks the period as the trigger mode uses it: the probe's timer makes
// 0.000122 to 2.79 s and keeps up measuring continuously from 0.000435 s; the
// bus triggers are 0.001 to 100000 s apart; with "Immediate" the period is
// never used. A refused record names the value and keeps the dialog open; the
// user then cancels.
TEST(SetupZorvix, OkChecksThePeriodAsTheTriggerSourceUsesIt) {
    // Message tails: "refused by the probe" for the probe's own limits, "cannot be used" for the
    // mode's limits. Each full message begins with the label and the period in four-digit exponent
    // form.
    const std::string timerLimits = "\nis refused by the probe:\nit takes 1.2200E-4 to 2.7900E+0.";
    const std::string continuousByProbe = "\nis refused by the probe:\nit takes 4.3500E-4 to 2.7900E+0.";
    const std::string continuousLimits = "\ncannot be used:\nit takes 4.3500E-4 to 2.7900E+0.";
    const std::string busLimits = "\ncannot be used:\nit takes 1.0000E-3 to 1.0000E+5.";
    config::ZorvixConfig immediateAtOneNanosecond = Record();
    immediateAtOneNanosecond.TrigSource = 0;
    immediateAtOneNanosecond.TrigContinuous = false;
    // Under Immediate the greyed period is replaced by the probe spacing, so 1e-9 s never reaches
    // the check.
    immediateAtOneNanosecond.TrigPeriod = 1e-9;
    struct Case {
        const char* name;
        config::ZorvixConfig in;
        std::optional<uint16_t> item;  // chosen before the period is typed
        std::optional<double> typed;
        std::string message;  // "" when the record is applied
        // Read only for cases with no message.
        double stored;        // the period applied
    } cases[] = {
        {"bus, 0.001 s typed", Record(), 3, 0.001, "", 0.001},
        {"bus, 100000 s typed", Record(), 3, 100000.0, "", 100000.0},
        // Every entry lands on the 24 MHz grid: 1e-9 s is no whole tick, 0 s.
        {"bus, 1e-9 s typed", Record(), 3, 1e-9, "Period (s) 0.0000E+0" + busLimits, 0.0},
        {"bus, 0.0005 s typed", Record(), 3, 0.0005, "Period (s) 5.0000E-4" + busLimits, 0.0},
        {"bus, 200000 s typed", Record(), 3, 200000.0, "Period (s) 2.0000E+5" + busLimits, 0.0},
        // The greyed period shows the probe's spacing at averaging 10.
        {"immediate, opened with 1e-9 s", immediateAtOneNanosecond, std::nullopt, std::nullopt, "", 0.0001465 * 10},
        {"timer, 0.000122 s typed", Record(), 1, 0.000122, "", 0.000122},
        {"timer, 2.79 s typed", Record(), 1, 2.79, "", 2.79},
        {"timer, 1e-9 s typed", Record(), 1, 1e-9, "Period (s) 0.0000E+0" + timerLimits, 0.0},
        {"timer, 0.0001 s typed", Record(), 1, 0.0001, "Period (s) 1.0000E-4" + timerLimits, 0.0},
        {"timer, 5 s typed", Record(), 1, 5.0, "Period (s) 5.0000E+0" + timerLimits, 0.0},
        {"timer, cont., 0.000435 s typed", Record(), 0, 0.000435, "", 0.000435},
        {"timer, cont., 0.0003 s typed", Record(), 0, 0.0003, "Period (s) 3.0000E-4" + continuousLimits, 0.0},
        {"timer, cont., 0.0001 s typed", Record(), 0, 0.0001, "Period (s) 1.0000E-4" + continuousByProbe, 0.0},
        {"timer, cont., 50 s typed", Record(), 0, 50.0, "Period (s) 5.0000E+1" + continuousByProbe, 0.0},
        {"timer, cont., 200000 s typed", Record(), 0, 200000.0, "Period (s) 2.0000E+5" + continuousByProbe, 0.0},
    };
    // OK at 30 either applies and closes, leaving the Cancel at 40 unplayed, or is refused, after
    // which the Cancel at 40 closes; either way the dialog closes exactly once.
    for (const Case& c : cases) {
        SimFixture f;
        DialogUser user(f);
        // Item 0 is the continuous timer, 1 the timer, 3 bus, and it is chosen first so the period
        // is checked under that mode. For example, 0.000435 s is 10440 ticks, the continuous
        // timer's shortest period, and is accepted, while 0.0003 s falls below it.
        if (c.item) user.enter(10, "Trigger", panel::Value{*c.item});
        if (c.typed) user.enter(20, "Period (s)", panel::Value{*c.typed});
        user.at(30, "OK");
        user.at(40, "Cancel");
        SetupZorvixResult r = OpenDialog(f, c.in);
        EXPECT_EQ(user.dialogsClosed, 1) << c.name;
        if (c.message.empty()) {
            EXPECT_TRUE(f.services.messages.empty()) << c.name;
            ASSERT_TRUE(r.t0) << c.name << ": the record was not applied";
            EXPECT_EQ(r.zorvixConfigOut.TrigPeriod, c.stored) << c.name;
            EXPECT_EQ(r.errorOut, kClean) << c.name;
        } else {
            // One message only; the Cancel was played, and the result equals the input, since
            // Cancel discards the refused edits.
            EXPECT_EQ(f.services.messages, std::vector<std::string>{c.message}) << c.name;
            EXPECT_EQ(user.pendingActions(), 0u) << c.name;
            EXPECT_FALSE(r.t0) << c.name;
            EXPECT_EQ(r.zorvixConfigOut, c.in) << c.name;
        }
    }
}

// With "Immediate" the probe samples as fast as the averaging lets it: the
// greyed period, rate and block rate show that spacing for the averaging
// shown, whether the item or the averaging is changed first, and "OK" stores it.
TEST(SetupZorvix, ImmediateShowsTheProbesSpacingForTheAveragingShown) {
    // Period is 0.0001465 s times the averaging and the rate is 6827 Hz divided by it: 0.1465 s
    // and 6.827 Hz at 1000. A typed averaging of 0 counts as 1.
    struct Case {
        const char* name;
        uint16_t source;                                          // of the record opened (averaging 10)
        std::optional<uint16_t> averagingBefore, averagingAfter;  // typed before / after "Immediate"
        double period, rate;
    } cases[] = {
        {"opened at averaging 10", 0, {}, {}, 0.0001465 * 10, 6827.0 / 10},
        {"opened, averaging 1 typed", 0, {}, 1, 0.0001465, 6827.0},
        {"chosen after averaging 1", 1, 1, {}, 0.0001465, 6827.0},
        {"chosen, then averaging 1000", 1, {}, 1000, 0.0001465 * 1000, 6827.0 / 1000},
        {"chosen, averaging 0 typed becomes 1", 1, {}, 0, 0.0001465, 6827.0},
    };
    for (const Case& c : cases) {
        SimFixture f;
        config::ZorvixConfig in = Record();
        in.TrigSource = c.source;
        DialogUser user(f);
        if (c.averagingBefore) user.enter(10, "Averaging", panel::Value{*c.averagingBefore});
        // Records with source 1 open on the continuous timer and switch to Immediate at 20,
        // between the optional averaging edits at 10 and 30.
        if (c.source != 0) user.enter(20, "Trigger", panel::Value{uint16_t{2}});
        if (c.averagingAfter) user.enter(30, "Averaging", panel::Value{*c.averagingAfter});
        user.call(40, [&](panel::Panel& p) {
            EXPECT_EQ(p.get(sz::Period), c.period) << c.name;
            EXPECT_EQ(p.get(sz::TimerRate), c.rate) << c.name;
            // The block rate uses the record's size of 25: 682.7 Hz gives 27.308 Hz at averaging
            // 10.
            EXPECT_EQ(p.get(sz::BlockRate), c.rate / in.TrigCount) << c.name;
            EXPECT_EQ(p.control(sz::Period.label).disabled, panel::kDisabledGreyed) << c.name;
        });
        user.at(50, "OK");
        SetupZorvixResult r = OpenDialog(f, in);
        EXPECT_EQ(user.pendingActions(), 0u) << c.name;
        ASSERT_TRUE(r.t0) << c.name;
        EXPECT_EQ(r.zorvixConfigOut.TrigSource, 0) << c.name;
        EXPECT_EQ(r.zorvixConfigOut.TrigPeriod, c.period) << c.name;
    }
}

// closeMainWindowAt closes the application's main window, not the dialog: the run ends with
// windowClosed set, sends nothing, applies nothing and leaves no window open.
TEST(SetupZorvix, ClosingTheMainWindowEndsTheDialogWithoutAResult) {
    SimFixture f;
    DialogUser user(f);
    user.enter(10, "Size", panel::Value{uint16_t{7}});
    user.closeMainWindowAt(20);
    SetupZorvixResult r = OpenDialog(f, Record());
    EXPECT_TRUE(r.windowClosed);
    EXPECT_FALSE(r.t0);
    EXPECT_TRUE(f.visa.transcript().empty());
    EXPECT_TRUE(f.runtime.openWindows().empty());
}
