#include <gtest/gtest.h>

#include "controller/MainLoop.h"
#include "platform/sim/SimulatedVisa.h"
#include "screen/MainPanelControls.h"
#include "support/RefusingOpenVisa.h"
#include "support/StatePrinting.h"
#include "support/TestFolders.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

// A probe that is found but can never be opened: the error is shown, the
// application keeps idling between retries, and "Stop" still ends it.
TEST(OpenError, PersistentErrorReachesIdleAndStopStillWorks) {
    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime(clock, services);
    sim::SimulatedVisa bus(clock);
    test::RefusingOpenVisa visa(bus, -1);
    test::TempFolder exeFolder;
    std::vector<S> passes;
    panel::Panel* mainPanel = nullptr;
    int idles = 0;
    ZorvixOptions options;
    options.executableDir = exeFolder.path();
    options.onMainPanel = [&](panel::Panel& p) { mainPanel = &p; };
    options.passObserver = [&](S s, const StateQueue&) {
        passes.push_back(s);
        if (s == S::Idle && ++idles == 6) mainPanel->userInput("Stop", panel::Value{true});
        if (passes.size() > 200) runtime.requestStop();  // a loop that never idles fails below
    };
    ASSERT_FALSE(Zorvix(runtime, visa, options).status);
    ASSERT_FALSE(runtime.stopRequested()) << "the loop never reached the Stop press";
    EXPECT_EQ(passes.back(), S::ResetUIF);
    // The first failure retries at once, the next ones through the idle wait.
    std::vector<S> head(passes.begin() + 4, passes.begin() + 13);
    EXPECT_EQ(head, (std::vector<S>{S::Open, S::ZorvixError, S::Open, S::ZorvixError, S::Message, S::Close,
                                    S::Idle, S::Open, S::ZorvixError}));
    EXPECT_TRUE(std::filesystem::exists(exeFolder / "ZorvixSettings_00000000.set"));
    EXPECT_GE(visa.opensRefused, 3);
}
