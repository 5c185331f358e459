#include <gtest/gtest.h>

#include "platform/sim/SimulatedVisa.h"
#include "platform/visa/SystemVisa.h"
#include "screen/InstrumentControls.h"
#include "screen/MainPanelControls.h"
#include "support/ScenarioRun.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

// No settings file and nothing plugged in: the start-up queue, then the search
// retried about once a second, the message shown once, the controls greyed.
TEST(NoInstrument, StartUpRetriesOnceASecondAndTellsTheUserOnce) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock, {});
    std::vector<uint32_t> openTicks;
    r.closeWhen = [&](S s, const StateQueue&) {
        if (s == S::Open) openTicks.push_back(r.clock.tickMs());
        return openTicks.size() == 6;
    };
    ASSERT_FALSE(r.run(bus).status);

    std::vector<S> expected = {S::FullScreen, S::AdjustUIF, S::ReadSettings, S::InitVariables, S::Open};
    for (int round = 0; round < 5; ++round)
        expected.insert(expected.end(), {S::NoInstrument, S::Message, S::Idle, S::Open});
    EXPECT_EQ(r.passes, expected);

    // After the first retries (which take the start-up's pending value changes),
    // each search follows the one before by about a second.
    for (size_t i = 3; i < openTicks.size(); ++i) {
        EXPECT_GE(openTicks[i] - openTicks[i - 1], 1000u);
        EXPECT_LE(openTicks[i] - openTicks[i - 1], 1100u);
    }
    // The no-instrument text was shown once: each show of the box puts the keyboard away.
    size_t shows = 0;
    for (const auto& c : r.services.fullScreenCalls) shows += !c.fullScreen;
    EXPECT_EQ(shows, 1u);
    EXPECT_FALSE(std::filesystem::exists(r.exeFolder / "ZorvixSettings_00000000.set"));  // closed, not stopped
}

TEST(NoInstrument, InstrumentControlsAreGreyed) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock, {});
    r.closeWhen = [&](S s, const StateQueue&) { return s == S::Idle; };
    ASSERT_FALSE(r.run(bus).status);
    EXPECT_EQ(r.finalPanel->get(ctl::Message), "\nNo instrument\nconnected ");
    for (auto label : screen::kInstrumentControls)
        EXPECT_EQ(r.finalPanel->control(label).disabled, screen::kDisabledGreyed) << label;
    EXPECT_TRUE(r.finalPanel->get(ctl::Failed));
}

// Without a VISA library (none installed, or HM_VISA naming no library) the box
// says so below the no-instrument text, so that a user who never sees standard
// error learns why; it is shown once while the search is retried.
TEST(NoInstrument, WithoutAVisaLibraryTheBoxSaysSo) {
    test::ScenarioRun r;
    visa::SystemVisa missing({(r.exeFolder.path() / "libvisa.so").string()});  // no such file
    size_t opens = 0;
    r.closeWhen = [&](S s, const StateQueue&) { return s == S::Open && ++opens == 4; };
    ASSERT_FALSE(r.run(missing).status);
    EXPECT_EQ(r.count(S::NoInstrument), 3u);
    EXPECT_EQ(r.finalPanel->get(ctl::Message), "\nNo instrument\nconnected \nno VISA library: see README");
    size_t shows = 0;
    for (const auto& c : r.services.fullScreenCalls) shows += !c.fullScreen;
    EXPECT_EQ(shows, 1u);
    for (auto label : screen::kInstrumentControls)
        EXPECT_EQ(r.finalPanel->control(label).disabled, screen::kDisabledGreyed) << label;
}
