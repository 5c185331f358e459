// Whole-application runs through the instrument setup dialog: the trigger set
// in the dialog reaches the simulated probe, and the blocks measured after it
// have its size and its sample spacing on the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/SimulatedVisa.h"
#include "screen/MainPanelControls.h"
#include "support/ScenarioRun.h"
#include "support/SimFixture.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;
using hm::test::DialogUser;

namespace {

constexpr uint16_t kTimerContinuous = 0, kTimer = 1;
const char* const kTimerSetup = ":ABOR;:TRIG:SOUR TIM;:TRIG:COUN 100;:TRIG:TIM 0.010000000 s;:INIT:CONT ";

// What the main window held after one measuring pass.
struct Block {
    size_t samples[4] = {};  // Bx, By, Bz, B
    double samplePeriod = 0.0;
    sys::TimeStamp start;
    sys::TimeStamp initSent;  // the clock's time when the block's ":INIT" reached the probe
};

// The clock's time at a tick of the run (the virtual clock keeps both in step).
sys::TimeStamp TimeAtTick(const sys::TimeStamp& nowTime, uint32_t nowTick, uint32_t tick) {
    return sys::AddSeconds(nowTime, -static_cast<double>(nowTick - tick) / 1000.0);
}

// Runs the application, chooses `triggerItem` at 0.01 s with 100 samples in
// the instrument setup dialog (after the clock was set an hour ahead), then
// collects `blocks` measured blocks, releasing Hold for each when the trigger
// stops after every block.
struct SetupAndMeasure {
    test::ScenarioRun r;
    sim::SimulatedVisa bus{r.clock};
    std::optional<DialogUser> user;
    std::vector<Block> blocks;
    bool holdAfterDialog = false;
    std::vector<std::string> sentByDialog;

    void run(uint16_t triggerItem, size_t wanted) {
        enum { kStarting, kInDialog, kMeasuring } phase = kStarting;
        size_t measuresSeen = 0;
        r.closeWhen = [&, triggerItem, wanted](S s, const StateQueue&) {
            if (s != S::Idle) return false;
            panel::Panel& p = *r.panel;
            switch (phase) {
                case kStarting:
                    if (r.count(S::CloseMessage) == 0) return false;
                    r.clock.setNow(sys::AddSeconds(r.clock.now(), 3600.0));
                    bus.clearTranscript();
                    user.emplace(r.clock, r.runtime);
                    user->enter(10, "Trigger", panel::Value{triggerItem});
                    user->enter(20, "Period (s)", panel::Value{0.01});
                    user->enter(30, "Size", panel::Value{uint16_t{100}});
                    user->at(40, "OK");
                    p.userInput(ctl::SetupMeasure.label, panel::Value{true});
                    phase = kInDialog;
                    return false;
                case kInDialog:
                    if (user->dialogsClosed == 0) return false;
                    holdAfterDialog = p.get(ctl::Hold);
                    sentByDialog = bus.messages();
                    measuresSeen = r.count(S::Measure);
                    phase = kMeasuring;
                    break;
                case kMeasuring:
                    if (r.count(S::Measure) == measuresSeen) break;
                    measuresSeen = r.count(S::Measure);
                    blocks.push_back(Collect(p));
                    if (blocks.size() == wanted) return true;
                    break;
            }
            // One block per release of Hold in the modes that stop after a block.
            if (p.get(ctl::Hold) && p.get(ctl::HoldNum)) p.userInput(ctl::HoldNum.label, panel::Value{false});
            return false;
        };
        ASSERT_FALSE(r.run(bus).status);
    }

    Block Collect(const panel::Panel& p) const {
        Block b;
        b.samples[0] = p.get(ctl::BxArray).size();
        b.samples[1] = p.get(ctl::ByArray).size();
        b.samples[2] = p.get(ctl::BzArray).size();
        b.samples[3] = p.get(ctl::BArray).size();
        b.samplePeriod = p.get(ctl::SamplePeriod);
        b.start = p.get(ctl::Timestamp);
        const auto& t = bus.transcript();
        for (auto it = t.rbegin(); it != t.rend(); ++it) {
            if (it->kind == sim::TranscriptEntry::Kind::Message && it->text == ":INIT;*STB?") {
                b.initSent = TimeAtTick(r.clock.now(), r.clock.tickMs(), it->tickMs);
                break;
            }
        }
        return b;
    }
};

bool Sent(const std::vector<std::string>& messages, const std::string& text) {
    return std::find(messages.begin(), messages.end(), text) != messages.end();
}

}  // namespace

TEST(SetupMeasure, TimerAtTenMillisecondsGivesBlocksOfAHundredSamplesOnePerHoldRelease) {
    SetupAndMeasure m;
    m.run(kTimer, 3);
    ASSERT_EQ(m.blocks.size(), 3u);
    EXPECT_TRUE(Sent(m.sentByDialog, std::string(kTimerSetup) + "0;*STB?"));
    // Without continuous triggering measuring waits for a release of Hold.
    EXPECT_TRUE(m.holdAfterDialog);
    const config::ZorvixConfig stored = m.r.panel->get(ctl::ZorvixConfig);
    EXPECT_EQ(stored.TrigCount, 100);
    EXPECT_EQ(stored.TrigPeriod, 0.01);
    for (size_t i = 0; i < m.blocks.size(); ++i) {
        const Block& b = m.blocks[i];
        for (size_t axis = 0; axis < 4; ++axis) EXPECT_EQ(b.samples[axis], 100u) << "block " << i;
        EXPECT_EQ(b.samplePeriod, 0.01) << "block " << i;
        // Each block starts when its trigger was sent: the first sample one period
        // after ":INIT", the last 99 periods later, on the clock as it stands
        // since the dialog applied the record.
        EXPECT_NEAR(sys::DiffSeconds(b.start, b.initSent), 0.01, 0.005) << "block " << i;
    }
}

TEST(SetupMeasure, TimerContinuousGivesBlocksOfAHundredSamplesOneSecondApart) {
    SetupAndMeasure m;
    m.run(kTimerContinuous, 4);
    ASSERT_EQ(m.blocks.size(), 4u);
    EXPECT_TRUE(Sent(m.sentByDialog, std::string(kTimerSetup) + "1;*STB?"));
    EXPECT_FALSE(m.holdAfterDialog);
    for (size_t i = 0; i < m.blocks.size(); ++i) {
        for (size_t axis = 0; axis < 4; ++axis) EXPECT_EQ(m.blocks[i].samples[axis], 100u) << "block " << i;
        EXPECT_EQ(m.blocks[i].samplePeriod, 0.01) << "block " << i;
    }
    // Block after block, 100 samples 0.01 s apart: each starts one second after the one before.
    for (size_t i = 1; i < m.blocks.size(); ++i)
        EXPECT_NEAR(sys::DiffSeconds(m.blocks[i].start, m.blocks[i - 1].start), 1.0, 1e-6) << "block " << i;
    // The first block lies on the clock as it stands since the dialog applied the record.
    EXPECT_NEAR(sys::DiffSeconds(m.blocks[0].start, m.r.clock.now()), 0.0, 5.0);
}
