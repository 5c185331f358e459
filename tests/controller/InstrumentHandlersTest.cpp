// The "Setup Measure", "Setup Alarm" and "Serial no." handlers on a main panel
// with a simulated probe in virtual time; a scripted user works the dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controller/IdleHandlers.h"
#include "dialogs/SetupAlarmPanel.h"
#include "screen/MainPanelControls.h"
#include "support/MainOnSimFixture.h"
#include "support/SimFixture.h"
#include "support/StatePrinting.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;
using hm::test::DialogUser;
using hm::test::MainOnSimFixture;

namespace {

// kClean is the error record expected after a successful handler. kOldError is planted before a
// press, so a test can tell whether the handler cleared, replaced or kept the shown error.
const sys::ErrorRecord kClean{};
const sys::ErrorRecord kOldError{true, -1073807343, "viOpen"};

// The press of a main-window button as the idle state hands it to its handler.
StateQueue Press(MainOnSimFixture& f, const panel::ControlId<bool>& button, bool newValue = true) {
    // The button value is set before the handler runs, as a real press leaves it. oldValue is its
    // negation. A label with no handler yields an empty queue instead of a call.
    f.panel().set(button, newValue);
    panel::Event e;
    e.type = panel::Event::Type::ValueChange;
    e.label = std::string(button.label);
    e.oldValue = panel::Value{!newValue};
    e.newValue = panel::Value{newValue};
    Handler handler = HandlerFor(button.label);
    return handler != nullptr ? handler(*f.ctx, e) : StateQueue{};
}

// The old index is read before the new one is written, so the event carries the real previous
// selection.
StateQueue ChooseSerial(MainOnSimFixture& f, uint16_t index) {
    panel::Event e;
    e.type = panel::Event::Type::ValueChange;
    e.label = std::string(ctl::SerialNo.label);
    e.oldValue = panel::Value{f.panel().get(ctl::SerialNo)};
    e.newValue = panel::Value{index};
    f.panel().set(ctl::SerialNo, index);
    return HandlerFor(ctl::SerialNo.label)(*f.ctx, e);
}

// Timer, continuous, 0.04 s (on the timer grid), 25 samples.
config::ZorvixConfig Continuous() {
    // Hold after a successful setup equals the negation of TrigContinuous, so this record leads to
    // Hold off.
    config::ZorvixConfig r;
    r.Units = 1;
    r.Range = 0;
    r.AvgCount = 10;
    r.TrigSource = 1;
    r.TrigPeriod = 0.04;
    r.TrigCount = 25;
    r.TrigTimeout = 5000;
    r.TrigContinuous = true;
    r.Compression = 0;
    return r;
}

}  // namespace

// Each case scripts the dialog, then presses Setup Measure with Hold on and an old error shown. It
// checks the stored record, Hold, the error, the request and the time origin T0.
TEST(SetupMeasureHandler, TakesTheDialogsRecordHoldErrorAndTimeOrigin) {
    struct Case {
        const char* name;
        std::function<void(DialogUser&)> script;
        bool unplugBeforeOk;
        // What "ZorvixConfig" holds afterwards.
        std::function<config::ZorvixConfig()> expected;
        bool hold;
        bool error;
        bool newOrigin;
    };
    // Picks a Trigger ring item, then presses OK. Per the cases, item 0 is timer continuous
    // (source 1), 1 is timer (source 1), 2 is immediate (source 0) and 3 is bus (source 2).
    auto choose = [](uint16_t item) {
        return [item](DialogUser& u) {
            u.enter(10, "Trigger", panel::Value{item});
            u.at(20, "OK");
        };
    };
    // Builds the expected record as Continuous with only the trigger source, continuity and period
    // replaced. The default period keeps the 0.04 s timer value.
    auto withTrigger = [](uint16_t source, bool continuous, double period = 0.04) {
        return [=] {
            config::ZorvixConfig r = Continuous();
            r.TrigSource = source;
            r.TrigContinuous = continuous;
            r.TrigPeriod = period;
            return r;
        };
    };
    // Non-continuous triggers expect Hold on. The immediate row expects a period of 0.0001465 × 10
    // = 0.001465 s.
    const std::vector<Case> cases = {
        // "Cancel" keeps the record, but the error shown before is cleared and
        // Hold follows the record's continuous triggering.
        {"cancel", [](DialogUser& u) { u.at(10, "Cancel"); }, false, Continuous, false, false, false},
        {"ok without edits", [](DialogUser& u) { u.at(10, "OK"); }, false, Continuous, false, false, true},
        {"timer", choose(1), false, withTrigger(1, false), true, false, true},
        // The immediate mode shows the probe's own spacing at the averaging (10).
        {"immediate", choose(2), false, withTrigger(0, false, 0.0001465 * 10), true, false, true},
        {"bus", choose(3), false, withTrigger(2, false), true, false, true},
        {"timer, cont.", choose(0), false, Continuous, false, false, true},
        // The probe is gone: the record is still kept, the error goes to the
        // error state, which reopens the instrument and applies it again.
        {"ok while unplugged", choose(1), true, withTrigger(1, false), true, true, false},
    };
    for (const Case& c : cases) {
        MainOnSimFixture f;
        panel::Panel& p = f.panel();
        // The record is stored before the instrument starts, so the probe begins continuous and
        // the "cancel" row can show Hold falling back to off.
        p.set(ctl::ZorvixConfig, Continuous());
        ASSERT_TRUE(f.startInstrument()) << c.name;
        p.set(ctl::Hold, true);
        p.set(ctl::ErrorOut, kOldError);
        const sys::TimeStamp t0Before = p.get(ctl::T0);
        // The wall clock moved on (the device's clock was set): a configuration
        // applied now maps the instrument's time counter to the new time.
        f.clock.setNow(sys::AddSeconds(f.clock.now(), 3600.0));

        DialogUser user(f.clock, f.runtime);
        c.script(user);
        // The unplug is scheduled at time 15, between the Trigger choice at 10 and OK at 20, so
        // the dialog completes but writing to the probe fails.
        if (c.unplugBeforeOk) user.call(15, [&](panel::Panel&) { f.bus.unplug("0A5C0123"); });
        const StateQueue request = Press(f, ctl::SetupMeasure);

        // Exactly one dialog opens and closes, whether the user cancels, confirms or the write
        // fails.
        EXPECT_EQ(user.dialogsOpened, 1) << c.name;
        EXPECT_EQ(user.dialogsClosed, 1) << c.name;
        EXPECT_FALSE(p.get(ctl::SetupMeasure)) << c.name;
        EXPECT_EQ(p.get(ctl::ZorvixConfig), c.expected()) << c.name;
        EXPECT_EQ(p.get(ctl::Hold), c.hold) << c.name;
        if (c.error) {
            EXPECT_EQ(request, (StateQueue{S::FlushSM, S::ZorvixError})) << c.name;
            EXPECT_TRUE(p.get(ctl::ErrorOut).status) << c.name;
        } else {
            EXPECT_EQ(request, (StateQueue{S::ClearPlot, S::FullScreen})) << c.name;
            EXPECT_EQ(p.get(ctl::ErrorOut), kClean) << c.name;
        }
        // In the error row the origin is not checked; a cancel must leave T0 exactly as it was.
        const double moved = sys::DiffSeconds(p.get(ctl::T0), t0Before);
        if (c.newOrigin) {
            EXPECT_NEAR(moved, 3600.0, 5.0) << c.name;
        } else if (!c.error) {
            EXPECT_EQ(p.get(ctl::T0), t0Before) << c.name;
        }
    }
}

TEST(SetupMeasureHandler, OKSendsTheEditedTriggerToTheProbe) {
    MainOnSimFixture f;
    f.panel().set(ctl::ZorvixConfig, Continuous());
    ASSERT_TRUE(f.startInstrument());
    // The transcript is cleared after start-up, so only the handler's own commands are searched.
    f.bus.clearTranscript();
    DialogUser user(f.clock, f.runtime);
    user.enter(10, "Trigger", panel::Value{uint16_t{1}});
    user.enter(20, "Period (s)", panel::Value{0.01});
    user.enter(30, "Size", panel::Value{uint16_t{100}});
    user.at(40, "OK");
    Press(f, ctl::SetupMeasure);

    const config::ZorvixConfig stored = f.panel().get(ctl::ZorvixConfig);
    EXPECT_EQ(stored.TrigSource, 1);
    EXPECT_FALSE(stored.TrigContinuous);
    EXPECT_EQ(stored.TrigPeriod, 0.01);
    EXPECT_EQ(stored.TrigCount, 100);
    const std::vector<std::string> sent = f.bus.messages();
    // The whole command string must match, including the period printed with nine decimals and "
    // s".
    EXPECT_NE(std::find(sent.begin(), sent.end(),
                        ":ABOR;:TRIG:SOUR TIM;:TRIG:COUN 100;:TRIG:TIM 0.010000000 s;:INIT:CONT 0;*STB?"),
              sent.end());
    // The simulated probe's trigger state is checked as well, so the command was parsed and
    // applied, not merely sent.
    const sim::TriggerSettings& trigger = f.bus.instrument().trigger();
    EXPECT_EQ(trigger.source, sim::TriggerSource::Timer);
    EXPECT_EQ(trigger.count, 100);
    EXPECT_EQ(trigger.timerSeconds, 0.01);
    EXPECT_FALSE(trigger.continuous);
}

TEST(SetupMeasureHandler, AReleaseOrAClosedMainWindowTakesNothing) {
    {
        MainOnSimFixture f;
        ASSERT_TRUE(f.startInstrument());
        f.panel().set(ctl::Hold, true);
        DialogUser user(f.clock, f.runtime);
        // A press with false is a release: it opens no dialog and leaves Hold.
        EXPECT_EQ(Press(f, ctl::SetupMeasure, false), StateQueue{});
        EXPECT_EQ(user.dialogsOpened, 0);
        EXPECT_TRUE(f.panel().get(ctl::Hold));
    }
    {
        MainOnSimFixture f;
        ASSERT_TRUE(f.startInstrument());
        panel::Panel& p = f.panel();
        p.set(ctl::Hold, true);
        p.set(ctl::ErrorOut, kOldError);
        const config::ZorvixConfig before = p.get(ctl::ZorvixConfig);
        DialogUser user(f.clock, f.runtime);
        user.enter(10, "Trigger", panel::Value{uint16_t{2}});
        // Closing the main window while the dialog is open discards the Trigger edit. The handler
        // returns an empty queue and keeps the record, Hold and the old error.
        user.closeMainWindowAt(20);
        EXPECT_EQ(Press(f, ctl::SetupMeasure), StateQueue{});
        EXPECT_EQ(user.dialogsClosed, 1);
        EXPECT_EQ(p.get(ctl::ZorvixConfig), before);
        EXPECT_TRUE(p.get(ctl::Hold));
        EXPECT_EQ(p.get(ctl::ErrorOut), kOldError);
    }
}

// Limits are stored in microtesla and shown in the unit chosen by UnitsNum. With index 1 (heading
// "MT"), 2800 shows as 2.8, and entries of 3.5 and 0.25 store 3500 and 250. With index 8 ("ADC")
// or 20 (past the list, empty name), the values stay in microtesla. Every case, OK or Cancel,
// resets the alarm display.
TEST(SetupAlarmHandler, StoresTheLimitsInMicroteslaAndResetsTheAlarmDisplay) {
    const std::vector<std::string> indicators = {"B (Num)", "B (Plot)", "B (File)", "B (Setup)", "Bx", "By", "Bz"};
    config::AlarmConfig stored;
    stored.Audio = true;
    stored.AlarmRaw = 1;
    stored.MaxRaw = 2800.0;
    stored.MinRaw = 0.1;
    stored.AlarmSDev = 3;
    stored.MaxSDev = 33.3;
    stored.MinSDev = 1e-3;
    stored.AlarmPP = 0;
    stored.MaxPP = 12345.678;
    stored.MinPP = 20000.0;

    struct Case {
        const char* name;
        uint8_t unitsNum;
        std::function<void(DialogUser&)> script;
        std::function<config::AlarmConfig()> expected;
        std::string heading;
    };
    const std::vector<Case> cases = {
        {"typed in mT, the rest untouched", 1,
         [](DialogUser& u) {
             u.call(5, [](panel::Panel& d) { EXPECT_EQ(d.get(dialogs::setupalarm::MaxRaw), 2.8); });
             u.enter(10, "Max Raw", panel::Value{3.5});
             u.enter(20, "P-P Min", panel::Value{0.25});
             u.enter(30, "P-P Alarm", panel::Value{uint16_t{4}});
             u.at(40, "OK");
         },
         [&] {
             config::AlarmConfig s = stored;
             s.MaxRaw = 3500.0;
             s.MinPP = 250.0;
             s.AlarmPP = 4;
             return s;
         },
         "Alarm [MT]"},
        {"ok without edits in mT", 1, [](DialogUser& u) { u.at(10, "OK"); }, [&] { return stored; }, "Alarm [MT]"},
        {"ok without edits in MAHZp", 7, [](DialogUser& u) { u.at(10, "OK"); }, [&] { return stored; },
         "Alarm [MAHZp]"},
        {"cancel after edits", 1,
         [](DialogUser& u) {
             u.enter(10, "Max Raw", panel::Value{99.0});
             u.at(20, "Cancel");
         },
         [&] { return stored; }, "Alarm [MT]"},
        {"ADC shows microtesla", 8,
         [](DialogUser& u) {
             u.call(5, [](panel::Panel& d) { EXPECT_EQ(d.get(dialogs::setupalarm::MaxRaw), 2800.0); });
             u.at(10, "OK");
         },
         [&] { return stored; }, "Alarm [ADC]"},
        // A unit beyond the list: no name, and the limits stay in microtesla.
        {"unit beyond the items", 20, [](DialogUser& u) { u.at(10, "OK"); }, [&] { return stored; }, "Alarm []"},
    };
    for (const Case& c : cases) {
        MainOnSimFixture f;
        ASSERT_TRUE(f.startInstrument()) << c.name;
        panel::Panel& p = f.panel();
        p.set(ctl::AlarmConfig, stored);
        p.set(ctl::UnitsNum, c.unitsNum);
        // The alarm lamps are lit and the indicators given colours other than those the handler
        // writes (text 255, background 0), so the reset is visible.
        p.set(ctl::AlarmT1, true);
        p.set(ctl::OverRangeBzT1, true);
        for (const auto& label : indicators) {
            p.setTextColour(label, 0);
            p.setBackgroundColour(label, 0x99FF);
        }
        DialogUser user(f.clock, f.runtime);
        std::string heading;
        // The heading is read at time 1, before any scripted step, so it shows the unit the dialog
        // opened with.
        user.call(1, [&](panel::Panel& d) { heading = d.get(dialogs::setupalarm::DisplaySettings); });
        c.script(user);

        // Cancel returns the same request as OK: ClearPlot, FullScreen.
        EXPECT_EQ(Press(f, ctl::SetupAlarm), (StateQueue{S::ClearPlot, S::FullScreen})) << c.name;
        EXPECT_EQ(user.dialogsClosed, 1) << c.name;
        EXPECT_EQ(heading, c.heading) << c.name;
        EXPECT_EQ(p.get(ctl::AlarmConfig), c.expected()) << c.name;
        EXPECT_FALSE(p.get(ctl::SetupAlarm)) << c.name;
        EXPECT_FALSE(p.get(ctl::AlarmT1)) << c.name;
        EXPECT_FALSE(p.get(ctl::OverRangeBzT1)) << c.name;
        for (const auto& label : indicators) {
            EXPECT_EQ(p.control(label).textColour, 255u) << c.name << " " << label;
            EXPECT_EQ(p.control(label).backgroundColour, 0u) << c.name << " " << label;
        }
    }
}

// Unlike Cancel, closing the main window returns an empty queue and leaves the alarm lamp lit as
// well as the record unchanged.
TEST(SetupAlarmHandler, AClosedMainWindowLeavesTheRecordAndTheDisplay) {
    MainOnSimFixture f;
    ASSERT_TRUE(f.startInstrument());
    panel::Panel& p = f.panel();
    const config::AlarmConfig before = p.get(ctl::AlarmConfig);
    p.set(ctl::AlarmT1, true);
    DialogUser user(f.clock, f.runtime);
    user.enter(10, "Max Raw", panel::Value{99.0});
    user.closeMainWindowAt(20);
    EXPECT_EQ(Press(f, ctl::SetupAlarm), StateQueue{});
    EXPECT_EQ(p.get(ctl::AlarmConfig), before);
    EXPECT_TRUE(p.get(ctl::AlarmT1));
}

// Index 1 and 0 pick the two probes' serials in ascending order, and index 5, past the list,
// stores an empty serial. Every choice requests Close then Open. In UIFConfig only SerialNumber
// changes. The instrument fields are cleared, and the Message and Close controls are hidden while
// MessageT1 keeps its text.
TEST(SerialNoHandler, KeepsTheChosenSerialClearsTheInstrumentInfoAndReopens) {
    struct Case {
        uint16_t index;
        std::string serial;
    } cases[] = {{1, "0A5C0200"}, {0, "0A5C0100"}, {5, ""}};
    for (const Case& c : cases) {
        sim::InstrumentConfig a, b;
        a.serial = "0A5C0100";
        b.serial = "0A5C0200";
        MainOnSimFixture f({a, b});
        ASSERT_TRUE(f.startInstrument());
        panel::Panel& p = f.panel();
        config::UIFConfig uif = p.get(ctl::UIFConfig);
        uif.RecordComment = "kept";
        p.set(ctl::UIFConfig, uif);
        p.set(ctl::SerialNoOlderFw, std::string("0A5C0100"));
        p.set(ctl::OlderFw, true);
        p.set(ctl::MessageT1, std::string("shown"));
        p.setVisible(ctl::Message.label, true);
        p.setVisible(ctl::Close.label, true);
        // Info must be non-empty after start, so its clearing below is observable.
        ASSERT_FALSE(p.get(ctl::Info).empty());

        EXPECT_EQ(ChooseSerial(f, c.index), (StateQueue{S::Close, S::Open})) << c.index;
        config::UIFConfig expected = uif;
        expected.SerialNumber = c.serial;
        EXPECT_EQ(p.get(ctl::UIFConfig), expected) << c.index;
        EXPECT_EQ(p.get(ctl::CalDate), "") << c.index;
        EXPECT_EQ(p.get(ctl::Info), "") << c.index;
        EXPECT_EQ(p.get(ctl::SerialNoOlderFw), "") << c.index;
        EXPECT_FALSE(p.get(ctl::OlderFw)) << c.index;
        EXPECT_FALSE(p.control(ctl::Message.label).visible) << c.index;
        EXPECT_FALSE(p.control(ctl::Close.label).visible) << c.index;
        EXPECT_EQ(p.get(ctl::MessageT1), "shown") << c.index;
    }
}
