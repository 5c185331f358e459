#include <gtest/gtest.h>

#include "controller/MainLoop.h"
#include "platform/sim/SimulatedVisa.h"
#include "screen/InstrumentControls.h"
#include "screen/MainPanelControls.h"
#include "support/StatePrinting.h"
#include "support/TestFolders.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

// No settings file and nothing plugged in: the start-up queue, then the search
// retried about once a second, the message shown once, the controls greyed.
TEST(NoInstrument, StartUpRetriesOnceASecondAndTellsTheUserOnce) {
    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime(clock, services);
    sim::SimulatedVisa bus(clock, {});
    test::TempFolder exeFolder;
    std::vector<S> passes;
    std::vector<uint32_t> openTicks;
    panel::Panel* mainPanel = nullptr;
    ZorvixOptions options;
    options.executableDir = exeFolder.path();
    options.onMainPanel = [&](panel::Panel& p) { mainPanel = &p; };
    options.passObserver = [&](S s, const StateQueue&) {
        passes.push_back(s);
        if (s == S::Open) openTicks.push_back(clock.tickMs());
        if (openTicks.size() == 6) runtime.requestStop();
    };
    ASSERT_FALSE(Zorvix(runtime, bus, options).status);

    std::vector<S> expected = {S::FullScreen, S::AdjustUIF, S::ReadSettings, S::InitVariables, S::Open};
    for (int round = 0; round < 5; ++round)
        expected.insert(expected.end(), {S::NoInstrument, S::Message, S::Idle, S::Open});
    EXPECT_EQ(passes, expected);

    // After the first retries (which take the start-up's pending value changes),
    // each search follows the one before by about a second.
    for (size_t i = 3; i < openTicks.size(); ++i) {
        EXPECT_GE(openTicks[i] - openTicks[i - 1], 1000u);
        EXPECT_LE(openTicks[i] - openTicks[i - 1], 1100u);
    }
    // The no-instrument text was shown once: one show of the box puts the keyboard away.
    size_t shows = 0;
    for (const auto& c : services.fullScreenCalls) shows += !c.fullScreen;
    EXPECT_EQ(shows, 1u);
    EXPECT_FALSE(std::filesystem::exists(exeFolder / "ZorvixSettings_00000000.set"));  // closed, not stopped
}

TEST(NoInstrument, InstrumentControlsAreGreyed) {
    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime(clock, services);
    sim::SimulatedVisa bus(clock, {});
    test::TempFolder exeFolder;
    std::vector<std::string> greyed;
    std::string message;
    ZorvixOptions options;
    options.executableDir = exeFolder.path();
    panel::Panel* mainPanel = nullptr;
    options.onMainPanel = [&](panel::Panel& p) { mainPanel = &p; };
    options.passObserver = [&](S s, const StateQueue&) {
        if (s != S::Idle) return;
        for (auto label : screen::kInstrumentControls)
            if (mainPanel->control(label).disabled == screen::kDisabledGreyed) greyed.emplace_back(label);
        message = mainPanel->get(ctl::Message);
        runtime.requestStop();
    };
    Zorvix(runtime, bus, options);
    EXPECT_EQ(greyed.size(), 19u);
    EXPECT_EQ(message, "\nNo instrument\nconnected ");
}
