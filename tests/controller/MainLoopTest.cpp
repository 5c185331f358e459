#include <gtest/gtest.h>

#include "controller/MainLoop.h"
#include "platform/sim/SimulatedVisa.h"
#include "screen/MainPanelControls.h"
#include "support/MainFixture.h"
#include "support/StatePrinting.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

struct Passes {
    std::vector<S> states;
    size_t longestQueue = 0;
    auto observer() {
        return [this](S s, const StateQueue& rest) {
            states.push_back(s);
            longestQueue = std::max(longestQueue, rest.size());
        };
    }
};

}  // namespace

TEST(Dispatch, StatesWithoutACaseRunTheIdleState) {
    for (uint32_t value : {0u, 10u, 20u, 30u, 12345u}) {
        test::MainFixture f;
        f.panel().set(ctl::Timeout, 0);  // due at once
        CaseResult r = SMDispatch(*f.ctx, static_cast<S>(value));
        EXPECT_FALSE(r.stop) << value;
        // The idle time-out branch ran: it asks for a measuring cycle and writes the time-out.
        EXPECT_EQ(r.newStates, (StateQueue{S::Measure, S::Plot})) << value;
        EXPECT_EQ(f.panel().get(ctl::Timeout), 10) << value;
    }
}

TEST(Dispatch, OnlyResetUIFGivesTheStopFlag) {
    for (uint32_t value = 1; value < kStateCount; ++value) {
        if (value == 10 || value == 20) continue;
        test::MainFixture f;
        CaseResult r = SMDispatch(*f.ctx, static_cast<S>(value));
        EXPECT_EQ(r.stop, value == 29) << StateText(static_cast<S>(value));
    }
}

TEST(MainLoop, ResetUIFEndsTheLoopAfterItsOwnPass) {
    test::MainFixture f;
    Passes passes;
    f.ctx->passObserver = passes.observer();
    SMLoop(*f.ctx, {S::ClearPlot, S::ResetUIF, S::Open, S::Measure});
    EXPECT_EQ(passes.states, (std::vector<S>{S::ClearPlot, S::ResetUIF}));
}

TEST(MainLoop, ClosingAWindowEndsTheLoopAtTheNextCheckWithoutSaving) {
    test::MainFixture f;
    Passes passes;
    f.ctx->passObserver = [&](S s, const StateQueue& rest) {
        passes.observer()(s, rest);
        if (s == S::Idle) f.runtime.requestStop();  // the window is closed during the wait
    };
    f.panel().set(ctl::Timeout, 50);
    SMLoop(*f.ctx, {S::ClearPlot});
    EXPECT_EQ(passes.states, (std::vector<S>{S::ClearPlot, S::Idle}));
    EXPECT_EQ(f.panel().get(ctl::Timeout), 50);  // the idle run ended without its time-out branch
}

TEST(MainLoop, StartUpRunsTheInitialQueueFirst) {
    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime(clock, services);
    sim::SimulatedVisa visa(clock, {});
    Passes passes;
    test::TempFolder exeFolder;
    ZorvixOptions options;
    options.executableDir = exeFolder.path();
    options.passObserver = [&](S s, const StateQueue& rest) {
        passes.observer()(s, rest);
        if (passes.states.size() == 5) runtime.requestStop();
    };
    EXPECT_FALSE(Zorvix(runtime, visa, options).status);
    EXPECT_EQ(passes.states, (std::vector<S>{S::FullScreen, S::AdjustUIF, S::ReadSettings, S::InitVariables, S::Open}));
    EXPECT_FALSE(runtime.internalFailure().has_value());
    EXPECT_TRUE(runtime.openWindows().empty());  // the main window is closed when the routine returns
}

TEST(MainLoop, PressingStopSavesClosesAndEnds) {
    test::MainFixture f;
    Passes passes;
    f.ctx->passObserver = passes.observer();
    f.panel().set(ctl::Timeout, 1000);
    f.panel().set(ctl::SettingsFilePath, std::string("/elsewhere/recalled.set"));
    f.panel().signal(ctl::Stop, true);
    SMLoop(*f.ctx, {});
    EXPECT_EQ(passes.states, (std::vector<S>{S::Idle, S::SaveSettings, S::Close, S::ResetUIF}));
    EXPECT_FALSE(f.panel().get(ctl::Stop));
    EXPECT_EQ(f.panel().get(ctl::SettingsFilePath), (f.exeFolder / "ZorvixSettings_00000000.set").string());
}

TEST(MainLoop, StopReleaseAsksForNothing) {
    test::MainFixture f;
    f.panel().set(ctl::Timeout, -1);
    f.panel().signal(ctl::Stop, false);
    EXPECT_TRUE(SMIdle(*f.ctx, -1).empty());
}

TEST(MainLoop, AMessageQueuedBehindTheEndIsShownInThePlatformBox) {
    test::MainFixture f;
    f.panel().set(ctl::Message, std::string("Error writing /x.set:\nCode 8\n\nWrite to File"));
    SMLoop(*f.ctx, {S::ResetUIF, S::Message});
    EXPECT_EQ(f.services.messages, std::vector<std::string>{"Error writing /x.set:\nCode 8\n\nWrite to File"});

    test::MainFixture quiet;
    SMLoop(*quiet.ctx, {S::ResetUIF, S::Open});
    EXPECT_TRUE(quiet.services.messages.empty());
}
