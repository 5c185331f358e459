// Whole-application runs with blocks that take far longer than the fetch's
// time-out (5000 ms): the fetch waits as long as the block takes, so blocks
// arrive one after the other without an I/O error; and closing the window
// while a long block is awaited ends the program at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sim/SimulatedVisa.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "screen/MainPanelControls.h"
#include "support/ScenarioRun.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

struct LongCase {
    const char* name;
    uint16_t source;  // 0 IMMediate, 1 TIMer
    bool continuous;
    double period;
    uint16_t count;
    uint16_t averaging;
    double blockSeconds;  // what the simulated probe takes for one block
};

void StartWith(test::ScenarioRun& r, const LongCase& c) {
    config::SettingsRecord s = config::DefaultSettings();  // time-out 5000 ms
    s.zorvixConfig.TrigSource = c.source;
    s.zorvixConfig.TrigContinuous = c.continuous;
    s.zorvixConfig.TrigPeriod = c.period;
    s.zorvixConfig.TrigCount = c.count;
    s.zorvixConfig.AvgCount = c.averaging;
    ASSERT_FALSE(records::WriteSettingsFile(records::LocalSettingsPath(r.exeFolder.path()), s).status);
}

size_t Count(const std::vector<std::string>& messages, const std::string& start) {
    return static_cast<size_t>(
        std::count_if(messages.begin(), messages.end(), [&](const std::string& m) { return m.rfind(start, 0) == 0; }));
}

// The fetch of a block of 25 (not the time-origin fetch of one sample).
const char* const kBlockFetch = ":FETC:ARR:X? 25,";

}  // namespace

TEST(LongBlock, EachBlockArrivesWithoutAnIoErrorHoweverLongItTakes) {
    const LongCase cases[] = {
        // 25 samples 2.5 s apart (near the timer's longest period): 62.5 s a block, block after block.
        {"timer, continuous, 2.5 s", 1, true, 2.5, 25, 10, 62.5},
        // One block per release of Hold, 62.5 s after its ":INIT".
        {"timer, 2.5 s", 1, false, 2.5, 25, 10, 62.5},
        // As fast as the probe can with 1000 conversions a sample: 4096 x 0.1465 s.
        {"immediate, averaging 1000", 0, false, 0.0001465, 4096, 1000, 600.064},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScenarioRun r;
        sim::SimulatedVisa bus(r.clock);
        StartWith(r, c);
        std::vector<uint32_t> blockTicks;  // when each block was in
        std::vector<size_t> samples;
        bool errorShown = false;
        r.closeWhen = [&](S s, const StateQueue&) {
            panel::Panel& p = *r.panel;
            errorShown = errorShown || s == S::ZorvixError || s == S::FailedToInitialize;
            if (s == S::Plot) {
                blockTicks.push_back(r.clock.tickMs());
                samples.push_back(p.get(ctl::BArray).size());
            }
            if (s != S::Idle) return false;
            if (blockTicks.size() == 3 || errorShown) return true;
            // One block per release of Hold in the modes that stop after a block.
            if (p.get(ctl::Hold) && p.get(ctl::HoldNum)) p.userInput(ctl::HoldNum.label, panel::Value{false});
            return false;
        };
        r.passLimit = 5000;
        EXPECT_FALSE(r.run(bus).status);
        EXPECT_FALSE(errorShown);
        EXPECT_TRUE(r.services.messages.empty());
        EXPECT_EQ(blockTicks.size(), 3u);
        for (size_t n : samples) EXPECT_EQ(n, c.count);
        // One fetch per block: none timed out and was sent again.
        const std::vector<std::string> sent = bus.messages();
        EXPECT_EQ(Count(sent, ":FETC:ARR:X? " + std::to_string(c.count) + ","), 3u);
        // Each block took the probe its whole time, and the program no longer.
        for (size_t i = 1; i < blockTicks.size(); ++i) {
            const double apart = (blockTicks[i] - blockTicks[i - 1]) / 1000.0;
            EXPECT_GE(apart, c.blockSeconds) << "block " << i;
            EXPECT_LE(apart, c.blockSeconds + 1.0) << "block " << i;
        }
    }
}

// Closing the window while a 62.5 s block is awaited ends the run within the
// step it is in: no fetch is sent any more and the clock has not run on to
// the block's end.
TEST(LongBlock, ClosingTheWindowDuringTheWaitEndsTheRunAtOnce) {
    const LongCase c{"timer, continuous, 2.5 s", 1, true, 2.5, 25, 10, 62.5};
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock);
    StartWith(r, c);
    std::vector<uint32_t> blockTicks;
    uint32_t closedAt = 0;
    r.runtime.setPumpHook([&] {
        // 25 s into the wait for the second block the user closes the window.
        if (blockTicks.size() != 1 || closedAt != 0 || r.clock.tickMs() - blockTicks[0] < 25'000) return;
        closedAt = r.clock.tickMs();
        r.runtime.requestStop();
    });
    r.closeWhen = [&](S s, const StateQueue&) {
        if (s == S::Plot) blockTicks.push_back(r.clock.tickMs());
        return false;
    };
    ASSERT_FALSE(r.run(bus).status);
    ASSERT_NE(closedAt, 0u) << "the window was never closed";
    EXPECT_EQ(blockTicks.size(), 1u);
    EXPECT_EQ(Count(bus.messages(), kBlockFetch), 1u);
    EXPECT_LE(r.clock.tickMs() - closedAt, 10u);
}

// Measuring continuously, a press while a 62.5 s block is awaited is handled at
// once ("Hold" 25 s into the wait), and the block under way still arrives on
// time once Hold is released: the wait goes on, nothing starts anew.
TEST(LongBlock, APressDuringTheWaitIsHandledAtOnceAndTheBlockStillArrives) {
    const LongCase c{"timer, continuous, 2.5 s", 1, true, 2.5, 25, 10, 62.5};
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock);
    StartWith(r, c);
    std::vector<uint32_t> blockTicks;
    uint32_t pressedAt = 0, holdOnAt = 0, releasedAt = 0;
    bool errorShown = false;
    r.runtime.setPumpHook([&] {
        if (blockTicks.size() != 1 || pressedAt != 0 || r.clock.tickMs() - blockTicks[0] < 25'000) return;
        r.panel->userInput(ctl::HoldNum.label, panel::Value{true});
        pressedAt = r.clock.tickMs();
    });
    r.closeWhen = [&](S s, const StateQueue&) {
        panel::Panel& p = *r.panel;
        errorShown = errorShown || s == S::ZorvixError || s == S::FailedToInitialize;
        if (s == S::Plot) blockTicks.push_back(r.clock.tickMs());
        if (s != S::Idle) return false;
        if (pressedAt != 0 && holdOnAt == 0 && p.get(ctl::Hold)) holdOnAt = r.clock.tickMs();
        if (holdOnAt != 0 && releasedAt == 0 && r.clock.tickMs() - holdOnAt >= 20'000) {
            p.userInput(ctl::HoldNum.label, panel::Value{false});
            releasedAt = r.clock.tickMs();
        }
        return blockTicks.size() == 2 || errorShown;
    };
    ASSERT_FALSE(r.run(bus).status);
    EXPECT_FALSE(errorShown);
    ASSERT_NE(pressedAt, 0u);
    ASSERT_NE(holdOnAt, 0u) << "Hold never came on";
    EXPECT_LE(holdOnAt - pressedAt, 100u);
    ASSERT_NE(releasedAt, 0u);
    ASSERT_EQ(blockTicks.size(), 2u);
    const double apart = (blockTicks[1] - blockTicks[0]) / 1000.0;
    EXPECT_GE(apart, 62.5);
    EXPECT_LE(apart, 63.5);
    EXPECT_EQ(Count(bus.messages(), kBlockFetch), 2u);
}
