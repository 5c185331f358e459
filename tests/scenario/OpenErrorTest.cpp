#include <gtest/gtest.h>

#include "platform/sim/SimulatedVisa.h"
#include "support/RefusingOpenVisa.h"
#include "support/ScenarioRun.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;

// A probe that is found but can never be opened: the error is shown, the
// application keeps idling between retries, and "Stop" still ends it.
TEST(OpenError, PersistentErrorReachesIdleAndStopStillWorks) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock);
    test::RefusingOpenVisa visa(bus, -1);
    r.passLimit = 200;  // a loop that never idles fails below
    r.closeWhen = [&](S s, const StateQueue&) {
        if (s == S::Idle && r.count(S::Idle) == 6) r.panel->userInput("Stop", panel::Value{true});
        return false;
    };
    ASSERT_FALSE(r.run(visa).status);
    ASSERT_FALSE(r.runtime.stopRequested()) << "the loop never reached the Stop press";
    EXPECT_EQ(r.passes.back(), S::ResetUIF);
    // The first failure retries at once, the next ones through the idle wait.
    EXPECT_EQ(r.after(S::Open, 9), (std::vector<S>{S::Open, S::ZorvixError, S::Open, S::ZorvixError, S::Message,
                                                   S::Close, S::Idle, S::Open, S::ZorvixError}));
    EXPECT_TRUE(std::filesystem::exists(r.exeFolder / "ZorvixSettings_00000000.set"));
    EXPECT_GE(visa.opensRefused, 3);
}
