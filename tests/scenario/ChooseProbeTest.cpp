// Whole-application runs with several simulated probes: another probe chosen in
// "Serial no.", and the list following probes plugged in and pulled out while
// the "Setup" page is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/sim/SimulatedVisa.h"
#include "screen/MainPanelControls.h"
#include "support/ScenarioRun.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;
using Serials = std::vector<std::string>;

namespace {

// Builds a simulated probe that differs from the default only in its serial, so each probe's
// sessions and transcript entries can be told apart by serial.
sim::InstrumentConfig Probe(const std::string& serial) {
    sim::InstrumentConfig c;
    c.serial = serial;
    return c;
}

// The messages one probe received, in order.
std::vector<std::string> MessagesTo(const sim::SimulatedVisa& bus, const std::string& serial) {
    // Keeps only the message entries of the bus transcript whose resource string contains the
    // serial, in transcript order. The match is a substring match, and entries of other kinds are
    // skipped.
    std::vector<std::string> out;
    for (const auto& e : bus.transcript())
        if (e.kind == sim::TranscriptEntry::Kind::Message && e.resource.find(serial) != std::string::npos)
            out.push_back(e.text);
    return out;
}

// Exact match by linear search.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

// At the first Idle after the first CloseMessage, the first probe's info is checked and the
// transcript is cleared, so everything recorded after that comes from the switch. Item 1 is then
// chosen in SerialNo, and the run ends at the Idle after the second CloseMessage.
TEST(ChooseProbe, AnotherSerialClosesTheFirstSessionAndInitialisesTheSecond) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock, {Probe("0A5C0100"), Probe("0A5C0200")});
    bool chosen = false;
    r.closeWhen = [&](S s, const StateQueue&) {
        if (s != S::Idle) return false;
        if (!chosen && r.count(S::CloseMessage) == 1) {
            chosen = true;
            EXPECT_NE(r.panel->get(ctl::Info).find("0A5C0100"), std::string::npos);
            bus.clearTranscript();
            r.panel->userInput(ctl::SerialNo.label, panel::Value{uint16_t{1}});
            return false;
        }
        return chosen && r.count(S::CloseMessage) == 2;
    };
    // The run must end with a false status and after the choice was made.
    ASSERT_FALSE(r.run(bus).status);
    ASSERT_TRUE(chosen);

    // The five passes from Close on show the old session closing before the new one opens and
    // initialises.
    EXPECT_EQ(r.after(S::Close, 5), (std::vector<S>{S::Close, S::Open, S::Initializing, S::Message, S::InitStart}));
    // The first probe was reset and put to sleep, and its session closed.
    const std::vector<std::string> first = MessagesTo(bus, "0A5C0100");
    ASSERT_FALSE(first.empty());
    // The transcript was cleared at the switch, so the first probe's last message is the sleep
    // query, sent after its reset.
    EXPECT_EQ(first.back(), ":SYST:SLEE;*STB?");
    EXPECT_TRUE(bus.instrument("0A5C0100")->asleep());
    // One open session is left: the second probe's.
    EXPECT_EQ(bus.openSessionCount(), 1u);
    // The second one was identified and configured.
    const std::vector<std::string> second = MessagesTo(bus, "0A5C0200");
    ASSERT_FALSE(second.empty());
    // The second probe's messages begin with identification.
    EXPECT_EQ(second.front(), "*IDN?");
    EXPECT_TRUE(Contains(second, ":INIT;*STB?"));

    panel::Panel& p = *r.panel;
    EXPECT_NE(p.get(ctl::VisaResource).find("0A5C0200"), std::string::npos);
    EXPECT_NE(p.get(ctl::Info).find("0A5C0200"), std::string::npos);
    EXPECT_EQ(p.get(ctl::UIFConfig).SerialNumber, "0A5C0200");
    // The chosen index stays at 1, the index entered at the switch.
    EXPECT_EQ(p.get(ctl::SerialNo), 1);
    EXPECT_FALSE(p.get(ctl::Failed));
}

// The first run chooses item 1, then presses Stop at the Idle after the second CloseMessage. The
// hook itself never returns true, so Stop is what ends the run.
TEST(ChooseProbe, TheSavedSettingsNameTheChosenProbe) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock, {Probe("0A5C0100"), Probe("0A5C0200")});
    bool chosen = false, stopped = false;
    r.closeWhen = [&](S s, const StateQueue&) {
        if (s != S::Idle) return false;
        if (!chosen && r.count(S::CloseMessage) == 1) {
            chosen = true;
            r.panel->userInput(ctl::SerialNo.label, panel::Value{uint16_t{1}});
        } else if (chosen && !stopped && r.count(S::CloseMessage) == 2) {
            stopped = true;
            r.panel->userInput(ctl::Stop.label, panel::Value{true});
        }
        return false;
    };
    ASSERT_FALSE(r.run(bus).status);
    ASSERT_TRUE(stopped);

    // A second run on the same folder opens the probe chosen in the first.
    test::ScenarioRun again;
    const char* const settingsFile = "ZorvixSettings_00000000.set";
    // Only the settings file is copied into the fresh folder, so the second run can take the
    // chosen probe from nothing but that file.
    ASSERT_TRUE(std::filesystem::copy_file(r.exeFolder.path() / settingsFile, again.exeFolder.path() / settingsFile));
    sim::SimulatedVisa bus2(again.clock, {Probe("0A5C0100"), Probe("0A5C0200")});
    // Ends at the first Idle after the first CloseMessage, when the probe named in the settings is
    // open.
    again.closeWhen = [&](S s, const StateQueue&) { return s == S::Idle && again.count(S::CloseMessage) == 1; };
    ASSERT_FALSE(again.run(bus2).status);
    EXPECT_EQ(again.panel->get(ctl::UIFConfig).SerialNumber, "0A5C0200");
    EXPECT_NE(again.panel->get(ctl::VisaResource).find("0A5C0200"), std::string::npos);
}

// Each step changes the bus, names the list SerialNo must show afterwards, and names the page
// shown while it runs.
TEST(ChooseProbe, TheListFollowsPluggingWhileTheSetupPageIsShown) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock, {Probe("0A5C0123")});
    struct Step {
        std::function<void()> action;
        Serials expected;
        bool onSetupPage;
    };
    const std::vector<Step> steps = {
        {[&] { bus.addInstrument(Probe("0A5C0999")); }, {"0A5C0123", "0A5C0999"}, true},
        {[&] { bus.unplug("0A5C0999"); }, {"0A5C0123"}, true},
        {[&] { bus.plug("0A5C0999"); }, {"0A5C0123", "0A5C0999"}, true},
        // Off the "Setup" page the list is not searched again.
        {[&] { bus.unplug("0A5C0999"); }, {"0A5C0123", "0A5C0999"}, false},
    };
    size_t step = 0;
    // These hold the UpdateInstrList and Idle counts at the moment the current step's action ran.
    size_t updatesBefore = 0, idlesBefore = 0;
    bool started = false;
    std::vector<Serials> seen;
    std::vector<size_t> updatesSeen;
    r.closeWhen = [&](S s, const StateQueue&) {
        // Steps start only once a CloseMessage has passed and the run is at Idle.
        if (s != S::Idle || r.count(S::CloseMessage) == 0) return false;
        const size_t updates = r.count(S::UpdateInstrList), idles = r.count(S::Idle);
        if (started) {
            // A step is over once the list was searched after it (on the page)
            // or after some idle passes (off the page).
            const bool done = steps[step].onSetupPage ? updates > updatesBefore + 1 : idles > idlesBefore + 20;
            if (!done) return false;
            seen.push_back(r.panel->control(ctl::SerialNo.label).items);
            updatesSeen.push_back(updates - updatesBefore);
            if (++step == steps.size()) return true;
        }
        // The first qualifying call only starts step 0. Each later call that finds a step done
        // records its result and falls through to start the next step.
        started = true;
        const uint16_t page = steps[step].onSetupPage ? ctl::kSetup : ctl::kNumeric;
        // The page is switched only when it differs.
        if (r.panel->get(ctl::TabControl) != page) r.panel->userInput(ctl::TabControl.label, panel::Value{page});
        steps[step].action();
        updatesBefore = updates;
        idlesBefore = idles;
        return false;
    };
    ASSERT_FALSE(r.run(bus).status);
    ASSERT_EQ(seen.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(seen[i], steps[i].expected) << "step " << i;
    // The last step, run off the Setup page, saw no search at all.
    EXPECT_EQ(updatesSeen.back(), 0u);
    // The probe in use stays open throughout.
    EXPECT_EQ(r.panel->get(ctl::SerialNo), 0);
    // No Close pass: plugging and unplugging never closed the probe in use.
    EXPECT_EQ(r.count(S::Close), 0u);
    EXPECT_FALSE(r.panel->get(ctl::Failed));
}
