/*
 * Scenario tests that run the whole application against a simulated instrument bus and then check
 * the states it passed through, what the panel shows and which commands the instrument received.
 * Each test builds a `ScenarioRun`, creates a `SimulatedVisa` on the run's clock (sometimes
 * wrapped to refuse an open), and sets `closeWhen`. `closeWhen` is called with each state and the
 * queue still waiting; it may act on the panel or the bus, and it returns true to end the run.
 * `run()` must return an error whose `status` is false. Afterwards the tests read state counts,
 * the pass history and the panel. The Stop tests never return true and instead press "Stop",
 * expecting the loop to end at `ResetUIF`.
 */
#include <gtest/gtest.h>

#include "platform/sim/SimulatedVisa.h"
#include "screen/InstrumentControls.h"
#include "screen/MainPanelControls.h"
#include "support/RefusingOpenVisa.h"
#include "support/ScenarioRun.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

// Closes the window at the first idle wait after the initialisation chain.
bool InitialisedAndIdle(const test::ScenarioRun& r, S s) { return s == S::Idle && r.count(S::CloseMessage) > 0; }

// Only the serial and the firmware are set here, with firmware "4.2" unless given; every other
// field keeps the `InstrumentConfig` default.
sim::InstrumentConfig Probe(const std::string& serial, const std::string& firmware = "4.2") {
    sim::InstrumentConfig c;
    c.serial = serial;
    c.firmware = firmware;
    return c;
}

}  // namespace

// With the bus's default instrument, the run ends at the first Idle after CloseMessage, so the
// panel is read right after one full initialisation.
TEST(StartupWithInstrument, InitialisesAndFillsTheSetupPage) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock);
    r.closeWhen = [&](S s, const StateQueue&) { return InitialisedAndIdle(r, s); };
    ASSERT_FALSE(r.run(bus).status);

    // `after(S::Open, 9)` takes nine states starting at Open; the list pins the whole
    // initialisation chain in order, so an added or reordered state fails here.
    EXPECT_EQ(r.after(S::Open, 9), (std::vector<S>{S::Open, S::Initializing, S::Message, S::InitStart, S::Init,
                                                   S::ThermometerDisplay, S::ClearPlot, S::CloseMessage, S::Idle}));
    panel::Panel& p = *r.panel;
    EXPECT_NE(p.get(ctl::Info).find("0A5C0123"), std::string::npos);
    EXPECT_EQ(p.get(ctl::CalDate).substr(0, 10), "2025-11-03");
    EXPECT_FALSE(p.get(ctl::Software).empty());
    EXPECT_EQ(p.control("Units Num").items,
              (std::vector<std::string>{"T", "MT", "UT", "NT", "GAUSs", "KGAUss", "MGAUss", "MAHZp", "ADC"}));
    EXPECT_EQ(p.control("Range").items, (std::vector<std::string>{"Auto", "0.1 T", "0.3 T", "1 T", "3 T"}));
    EXPECT_FALSE(p.get(ctl::Failed));
    EXPECT_FALSE(p.control("Message").visible);
    // The streamed label goes into the failure text, naming which of the five controls was left
    // disabled.
    for (auto label : {"Units Num", "Hold Num", "Setup Measure", "Range", "Offset"})
        EXPECT_EQ(p.control(label).disabled, screen::kEnabled) << label;

    // The instrument heard the identification first and the start of measuring last.
    std::vector<std::string> messages = bus.messages();
    // `front()` and `back()` on an empty vector are undefined, so emptiness is checked first as a
    // fatal assertion.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "*IDN?");
    EXPECT_EQ(messages.back(), ":INIT;*STB?");
}

// Firmware "2.9" is below the accepted "3.0" (see `FirmwareExactlyThreePasses`), so `Init` is
// never reached and every search that finds the probe warns. Only the first sighting and the
// sighting after the replug show a message.
TEST(StartupWithInstrument, OlderFirmwareWarnsOncePerProbeAndAgainAfterItWasGone) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock, {Probe("0A5C0777", "2.9")});
    int opens = 0;
    r.closeWhen = [&](S s, const StateQueue&) {
        if (s != S::Open) return false;
        ++opens;
        // The unplug at the fourth Open and the replug at the fifth leave exactly one search
        // without the probe, which is why `NoInstrument` is expected exactly once.
        if (opens == 4) bus.unplug("0A5C0777");
        if (opens == 5) bus.plug("0A5C0777");
        return opens == 8;
    };
    ASSERT_FALSE(r.run(bus).status);
    // At least the searches at opens 1 to 3 and 6 to 7 see the probe. Whether the eighth pass runs
    // after `closeWhen` returns true is not relied on, hence the lower bound of 5.
    EXPECT_GE(r.count(S::OlderFirmware), 5u);
    EXPECT_EQ(r.count(S::Init), 0u);
    EXPECT_EQ(r.count(S::NoInstrument), 1u);
    // Once at the first sight and once after it was plugged in again.
    EXPECT_EQ(r.services.messages.size(), 2u);
    EXPECT_EQ(r.services.messages.front().rfind("Firmware is too old.", 0), 0u);
    EXPECT_TRUE(r.panel->get(ctl::Failed));
    EXPECT_EQ(r.panel->control("Setup Measure").disabled, screen::kDisabledGreyed);
}

// A calibration date that is no real date warns the user (red "Cal date") but
// never keeps the probe from measuring.
TEST(StartupWithInstrument, UnreadableCalibrationDateInitialisesAndShowsRed) {
    // A date that cannot exist, an all-zero date and a blank field each have to pass
    // initialisation; `date` is streamed into each failure so the case is named.
    for (const std::string date : {"2025-02-30 14:25:00", "0000-00-00 00:00:00", "                   "}) {
        test::ScenarioRun r;
        sim::InstrumentConfig probe = Probe("0A5C0123");
        probe.calibrationDate = date;
        sim::SimulatedVisa bus(r.clock, {probe});
        r.closeWhen = [&](S s, const StateQueue&) { return InitialisedAndIdle(r, s); };
        ASSERT_FALSE(r.run(bus).status);
        EXPECT_EQ(r.count(S::ZorvixError), 0u) << date;
        EXPECT_EQ(r.count(S::Init), 1u) << date;
        panel::Panel& p = *r.finalPanel;
        // The shown date is the first ten characters of the stored text as-is, even when it is not
        // a real date.
        EXPECT_EQ(p.get(ctl::CalDate), date.substr(0, 10));
        EXPECT_EQ(p.control("Cal date").textColour, panel::kRed) << date;
        EXPECT_FALSE(p.get(ctl::Failed)) << date;
        EXPECT_FALSE(p.get(ctl::ErrorOut).status) << date;
    }
}

// While a refused configuration is retried from "UI: Init Start", the "Serial no."
// list on "Setup" still follows the probes: a second probe plugged in appears.
TEST(StartupWithInstrument, ListFollowsTheProbesWhileFailedToInitialize) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock, {Probe("0A5C0200")});
    // Refusing this one command makes every configuration attempt fail, which keeps the run
    // cycling through `FailedToInitialize` without raising `ZorvixError`.
    bus.instrument().refuseCommand(":AVERage:COUNt");
    size_t longest = 0;
    r.closeWhen = [&](S s, const StateQueue& rest) {
        // `longest` records the deepest waiting queue seen, so the repeated retries can be shown
        // not to pile up states.
        longest = std::max(longest, rest.size());
        // On the first Open only, the Setup tab is selected so that the "Serial no." list is the
        // one on screen.
        if (s == S::Open && r.count(S::Open) == 1) r.panel->set(ctl::TabControl, uint16_t(ctl::kSetup));
        // The second probe is added at the second failure, which leaves four more retries for the
        // list to pick it up before the run ends at the sixth failure.
        if (s == S::FailedToInitialize && r.count(S::FailedToInitialize) == 2) bus.addInstrument(Probe("0A5C0100"));
        return r.count(S::FailedToInitialize) == 6;
    };
    ASSERT_FALSE(r.run(bus).status);
    EXPECT_EQ(r.count(S::ZorvixError), 0u);
    EXPECT_GE(r.count(S::UpdateInstrList), 3u);
    // The list is in ascending serial order, so the newly added "0A5C0100" comes before the probe
    // in use.
    EXPECT_EQ(r.finalPanel->control("Serial no.").items, (std::vector<std::string>{"0A5C0100", "0A5C0200"}));
    EXPECT_EQ(r.finalPanel->itemText("Serial no."), "0A5C0200");  // the probe in use stays shown
    EXPECT_LE(longest, 6u);
}

// Firmware exactly "3.0" is the boundary: it neither warns nor shows a message.
TEST(StartupWithInstrument, FirmwareExactlyThreePasses) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock, {Probe("0A5C0123", "3.0")});
    r.closeWhen = [&](S s, const StateQueue&) { return InitialisedAndIdle(r, s); };
    ASSERT_FALSE(r.run(bus).status);
    EXPECT_EQ(r.count(S::OlderFirmware), 0u);
    EXPECT_EQ(r.count(S::Init), 1u);
    EXPECT_TRUE(r.services.messages.empty());
}

TEST(StartupWithInstrument, OpensTheStoredSerialOrElseTheFirst) {
    struct Case {
        std::string stored, opened;
        uint16_t ringValue;
    } cases[] = {{"0A5C0200", "0A5C0200", 1}, {"", "0A5C0100", 0}, {"0A5C0999", "0A5C0100", 0}};
    for (const auto& c : cases) {
        test::ScenarioRun r;
        sim::SimulatedVisa bus(r.clock, {Probe("0A5C0200"), Probe("0A5C0100")});
        r.closeWhen = [&](S s, const StateQueue&) {
            // The stored serial is written into `UIFConfig` on the first Open, before that pass
            // searches for instruments.
            if (s == S::Open && r.count(S::Open) == 1) {
                config::UIFConfig uif = r.panel->get(ctl::UIFConfig);
                uif.SerialNumber = c.stored;
                r.panel->set(ctl::UIFConfig, uif);
            }
            return InitialisedAndIdle(r, s);
        };
        ASSERT_FALSE(r.run(bus).status);
        EXPECT_EQ(r.panel->control("Serial no.").items, (std::vector<std::string>{"0A5C0100", "0A5C0200"}));
        EXPECT_EQ(r.panel->get(ctl::SerialNo), c.ringValue) << c.stored;
        EXPECT_NE(r.panel->get(ctl::VisaResource).find(c.opened), std::string::npos) << c.stored;
        // Even when the fallback opened another probe, the stored serial stays as set, whether
        // empty or absent.
        EXPECT_EQ(r.panel->get(ctl::UIFConfig).SerialNumber, c.stored);  // not written by the search
    }
}

TEST(StartupWithInstrument, OneOpenErrorThenSuccessInitialises) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock);
    // The wrapper refuses one open and then passes calls through to `bus`.
    test::RefusingOpenVisa visa(bus, 1);
    r.closeWhen = [&](S s, const StateQueue&) { return InitialisedAndIdle(r, s); };
    ASSERT_FALSE(r.run(visa).status);
    // The second attempt succeeds at once; the error's own retry chain then closes
    // and reopens the session, so the initialisation starts twice.
    EXPECT_EQ(r.after(S::Open, 9), (std::vector<S>{S::Open, S::ZorvixError, S::Open, S::Message, S::Close, S::Idle,
                                                   S::Open, S::Initializing, S::Initializing}));
    EXPECT_FALSE(r.panel->get(ctl::Failed));
    EXPECT_GE(r.count(S::Init), 1u);
}

TEST(StopWithInstrument, ResetsSleepsClosesAndSaves) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock);
    bool pressed = false;
    r.closeWhen = [&](S s, const StateQueue&) {
        // `pressed` makes Stop fire once. Clearing the transcript first leaves only the commands
        // sent because of Stop in `messages()`.
        if (InitialisedAndIdle(r, s) && !pressed) {
            pressed = true;
            bus.clearTranscript();
            r.panel->userInput("Stop", panel::Value{true});
        }
        return false;
    };
    ASSERT_FALSE(r.run(bus).status);
    // `stopRequested()` stays false, so the run ended through the application's own Stop handling
    // rather than the runtime's stop request.
    ASSERT_FALSE(r.runtime.stopRequested());
    EXPECT_EQ(r.passes.back(), S::ResetUIF);
    std::vector<std::string> messages = bus.messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], "*RST;*CLS;*SRE 0;*ESE 0;:STAT:PRES;*STB?");
    EXPECT_EQ(messages.back(), ":SYST:SLEE;*STB?");
    EXPECT_EQ(bus.openSessionCount(), 0u);
    EXPECT_TRUE(bus.instrument().asleep());
    EXPECT_TRUE(std::filesystem::exists(r.exeFolder / "ZorvixSettings_00000000.set"));
}

TEST(StopWithInstrument, WithoutInstrumentTheLoopStillEnds) {
    test::ScenarioRun r;
    // An empty probe list: the loop only searches, and Stop on the third Idle must still end it
    // and save the settings.
    sim::SimulatedVisa bus(r.clock, {});
    r.closeWhen = [&](S s, const StateQueue&) {
        if (s == S::Idle && r.count(S::Idle) == 3) r.panel->userInput("Stop", panel::Value{true});
        return false;
    };
    ASSERT_FALSE(r.run(bus).status);
    ASSERT_FALSE(r.runtime.stopRequested());
    EXPECT_EQ(r.passes.back(), S::ResetUIF);
    EXPECT_TRUE(std::filesystem::exists(r.exeFolder / "ZorvixSettings_00000000.set"));
}

// The settings cannot be written at Stop: the error reaches the user in the
// platform's message box before the application ends.
TEST(StopWithInstrument, AFailedSaveAtStopIsShownBeforeTheEnd) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock, {});
    // Owner and others may read and enter the folder but not write to it, so creating the settings
    // file fails.
    std::filesystem::permissions(r.exeFolder.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    // The skip comes after the permission change because only a non-root user is refused the
    // write.
    test::AsOrdinaryUser user;  // root could write anyway
    if (!user.ok()) GTEST_SKIP() << "cannot act as an ordinary user here";
    r.closeWhen = [&](S s, const StateQueue&) {
        if (s == S::Idle && r.count(S::Idle) == 3) r.panel->userInput("Stop", panel::Value{true});
        return false;
    };
    ASSERT_FALSE(r.run(bus).status);
    EXPECT_EQ(r.passes.back(), S::ResetUIF);
    // Exactly one message: the write error is reported once and nothing else is shown.
    ASSERT_EQ(r.services.messages.size(), 1u);
    EXPECT_EQ(
        r.services.messages[0].rfind("Error writing " + (r.exeFolder / "ZorvixSettings_00000000.set").string(), 0), 0u);
    // The `error_code` overload keeps `exists` from throwing if the locked folder cannot be
    // queried.
    std::error_code ec;
    EXPECT_FALSE(std::filesystem::exists(r.exeFolder / "ZorvixSettings_00000000.set", ec));
}
