#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sim/SimulatedVisa.h"
#include "screen/MainPanelControls.h"
#include "support/ScenarioRun.h"
#include "support/UnplugDuringFetchVisa.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

struct Shown {
    uint32_t tick;
    std::string text;
};

}  // namespace

// Default settings measure a block of 25 samples every second. The probe is
// pulled out while a block is being fetched and plugged in again a few
// searches later, between two searches.
TEST(UnplugWhileMeasuring, ErrorShownOnceSearchedEverySecondAndMeasuringResumes) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock);
    test::UnplugDuringFetchVisa visa(bus);
    const std::string serial = bus.instrument().config().serial;

    std::vector<Shown> shown;
    std::string lastShown;
    std::vector<uint32_t> searchTicks;  // "UI: Open" after the unplug
    size_t measures = 0, longestQueue = 0, measuresAfterPlug = 0;
    uint32_t plugAt = 0, pluggedTick = 0, resumedTick = 0, firstBlockTick = 0;
    config::ZorvixConfig settingsBefore;
    sim::TriggerSettings triggerBefore;
    size_t sessionsBefore = 0;

    // The user plugs the probe in while the application waits between searches.
    r.runtime.setPumpHook([&] {
        if (plugAt != 0 && pluggedTick == 0 && r.clock.tickMs() >= plugAt) {
            bus.plug(serial);
            pluggedTick = r.clock.tickMs();
        }
    });
    r.closeWhen = [&](S s, const StateQueue& rest) {
        panel::Panel& p = *r.panel;
        const uint32_t now = r.clock.tickMs();
        const std::string text = p.get(ctl::MessageT1);
        if (text != lastShown && !text.empty() && visa.unplugged()) shown.push_back({now, text});
        lastShown = text;
        longestQueue = std::max(longestQueue, rest.size() + 1);
        if (resumedTick != 0 && firstBlockTick == 0 && s != S::Measure) {
            // The pass after the first "UI: Measure" since the replug: its block is in.
            firstBlockTick = now;
            EXPECT_FALSE(p.get(ctl::ErrorOut).status);
        }
        if (s == S::Measure) {
            ++measures;
            if (measures == 3) {
                settingsBefore = p.get(ctl::ZorvixConfig);
                triggerBefore = bus.instrument().trigger();
                sessionsBefore = bus.openSessionCount();
                visa.armUnplug(serial);
            }
            if (pluggedTick != 0) {
                if (resumedTick == 0) resumedTick = now;
                ++measuresAfterPlug;
            }
        }
        if (s == S::Open && visa.unplugged() && pluggedTick == 0) {
            searchTicks.push_back(now);
            if (searchTicks.size() == 4) plugAt = now + 1;  // just missed by this search
        }
        return measuresAfterPlug == 3;
    };
    ASSERT_FALSE(r.run(visa).status);
    ASSERT_TRUE(visa.unplugged());
    ASSERT_NE(pluggedTick, 0u);
    ASSERT_NE(resumedTick, 0u) << "measuring did not resume";

    // The error, then the search's own message, each shown once; then the
    // initialisation message of the probe found again.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text.rfind("Zorvix I/O error:\nCode -1073807194\n\n", 0), 0u) << shown[0].text;
    EXPECT_EQ(shown[1].text, "\nNo instrument\nconnected ");
    EXPECT_EQ(shown[2].text, "\nInitializing... ");
    EXPECT_GT(shown[2].tick, pluggedTick);

    // A search about once a second while the probe is out.
    for (size_t i = 1; i < searchTicks.size(); ++i) {
        EXPECT_GE(searchTicks[i] - searchTicks[i - 1], 1000u);
        EXPECT_LE(searchTicks[i] - searchTicks[i - 1], 1100u);
    }
    // Measuring resumes by itself, with the settings it had.
    // Plugged in just after a search, the next search finds it a second later;
    // the first block (25 samples of 0.04 s) is in before two seconds are up.
    EXPECT_LE(resumedTick - pluggedTick, 1100u);
    EXPECT_LE(firstBlockTick - pluggedTick, 2000u);
    EXPECT_EQ(r.finalPanel->get(ctl::ZorvixConfig), settingsBefore);
    const sim::TriggerSettings triggerAfter = bus.instrument().trigger();
    EXPECT_EQ(triggerAfter.source, triggerBefore.source);
    EXPECT_EQ(triggerAfter.count, triggerBefore.count);
    EXPECT_EQ(triggerAfter.timerSeconds, triggerBefore.timerSeconds);
    EXPECT_EQ(triggerAfter.continuous, triggerBefore.continuous);
    EXPECT_EQ(triggerAfter.averages, triggerBefore.averages);
    EXPECT_FALSE(r.finalPanel->get(ctl::Failed));
    // No session left behind by the lost connection; the queue stays short.
    EXPECT_EQ(bus.openSessionCount(), sessionsBefore);
    EXPECT_LE(longestQueue, 6u);
}
