/*
 * Tests the controller's state machine: SMDispatch runs one state and returns the states it asks
 * for along with a stop flag, SMLoop works through a queue of states until a stop, and Zorvix
 * starts the whole routine from its initial queue. Each test builds a fresh fixture and installs a
 * pass observer that records the state of every pass. The observer can also stop the runtime or
 * close the main window during a chosen pass. The test then checks the recorded order, the panel
 * controls and the settings file beside the executable.
 */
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

// Through the observer it hands out, collects the state of each pass in order and the largest
// number of states still queued at any pass. The lambda captures this, so a Passes must outlive
// the loop it observes.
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
    // 0, 10, 20, 30 and 12345 all fall to the idle state. Each value gets a fresh fixture, so the
    // time-out written by one run does not carry into the next.
    for (uint32_t value : {0u, 10u, 20u, 30u, 12345u}) {
        test::MainFixture f;
        f.panel().set(ctl::Timeout, 0);  // due at once
        CaseResult r = SMDispatch(*f.ctx, static_cast<S>(value));
        EXPECT_FALSE(r.stop) << value;
        // The idle time-out branch ran: it asks for a measuring cycle and writes the time-out.
        EXPECT_EQ(r.newStates, (StateQueue{S::Measure, S::Plot})) << value;
        // With a time-out of 0 the branch runs at once and leaves 10 in the control in place of
        // the 0 set above.
        EXPECT_EQ(f.panel().get(ctl::Timeout), 10) << value;
    }
}

TEST(Dispatch, OnlyResetUIFGivesTheStopFlag) {
    // Every state below kStateCount except 0, 10 and 20 is dispatched once. The first test shows
    // that 10 and 20 reach the idle state, so they are left out, and only 29 may return the stop
    // flag.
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
    // ResetUIF stops the loop once its own pass is done, so the Open and Measure still queued
    // behind it never run.
    SMLoop(*f.ctx, {S::ClearPlot, S::ResetUIF, S::Open, S::Measure});
    EXPECT_EQ(passes.states, (std::vector<S>{S::ClearPlot, S::ResetUIF}));
}

TEST(MainLoop, AnImmediateStopEndsTheLoopAtTheNextCheckWithoutSaving) {
    test::MainFixture f;
    Passes passes;
    // Stopping the runtime inside the Idle pass ends the loop with no SaveSettings or Close, and
    // the 50 set below is never replaced.
    f.ctx->passObserver = [&](S s, const StateQueue& rest) {
        passes.observer()(s, rest);
        if (s == S::Idle) f.runtime.requestStop();  // during the wait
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
        // Stopping at the fifth pass shows the initial queue running in this order before anything
        // else; a false status means Zorvix returned no error.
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
    // With an empty queue the loop starts with Idle, which takes the Stop press and asks for
    // SaveSettings, Close and ResetUIF. SaveSettings writes the file beside the executable in
    // place of the recalled path, and Stop is released again.
    f.panel().signal(ctl::Stop, true);
    SMLoop(*f.ctx, {});
    EXPECT_EQ(passes.states, (std::vector<S>{S::Idle, S::SaveSettings, S::Close, S::ResetUIF}));
    EXPECT_FALSE(f.panel().get(ctl::Stop));
    EXPECT_EQ(f.panel().get(ctl::SettingsFilePath), (f.exeFolder / "ZorvixSettings_00000000.set").string());
}

// Closing the main window through the platform ends the loop the way "X" does,
// whatever is pending, and only once; settings that were never read are not
// written over the file.
TEST(MainLoop, ClosingTheMainWindowEndsTheLoopTheWayStopDoes) {
    const std::string kept = "the user's settings, not read yet";
    struct Case {
        const char* name;
        StateQueue start;
        S closeDuring;   // the pass during which the window is closed
        bool pressStop;  // "X" pressed before
        std::vector<S> expected;
        bool saved;
    } cases[] = {
        {"the idle wait",
         {S::ClearPlot},
         S::Idle,
         false,
         {S::ClearPlot, S::Idle, S::SaveSettings, S::Close, S::ResetUIF},
         true},
        {"a pass with states pending",
         {S::ClearPlot, S::ClearPlot, S::ThermometerDisplay},
         S::ClearPlot,
         false,
         {S::ClearPlot, S::SaveSettings, S::Close, S::ResetUIF},
         true},
        {"the sequence of X", {}, S::SaveSettings, true, {S::Idle, S::SaveSettings, S::Close, S::ResetUIF}, true},
        {"the start, before the settings are read",
         InitialQueue(),
         S::FullScreen,
         false,
         {S::FullScreen, S::Close, S::ResetUIF},
         false},
    };
    for (const Case& c : cases) {
        test::MainFixture f;
        const std::filesystem::path file = f.exeFolder / "ZorvixSettings_00000000.set";
        // Each case starts from known bytes, so the final comparison tells whether SaveSettings
        // wrote the file. In the start-up case the close comes before ReadSettings, SaveSettings
        // is left out, and the bytes stay as written.
        test::WriteBytes(file, kept);
        Passes passes;
        f.ctx->passObserver = [&](S s, const StateQueue& rest) {
            passes.observer()(s, rest);
            if (s == c.closeDuring) f.runtime.windowClosedByUser(f.panel());
        };
        f.panel().set(ctl::Timeout, 1000);
        f.panel().set(ctl::SettingsFilePath, std::string("/elsewhere/recalled.set"));
        if (c.pressStop) f.panel().signal(ctl::Stop, true);
        SMLoop(*f.ctx, c.start);
        EXPECT_EQ(passes.states, c.expected) << c.name;
        // stoppedAtOnce stays false in every case, because a window close takes the Stop route
        // with its states rather than the immediate stop of the earlier test.
        EXPECT_FALSE(f.runtime.stoppedAtOnce()) << c.name;
        EXPECT_EQ(test::ReadBytes(file) != kept, c.saved) << c.name << ": saved beside the executable";
    }
}

TEST(MainLoop, StopReleaseAsksForNothing) {
    test::MainFixture f;
    f.panel().set(ctl::Timeout, -1);
    // A Stop event carrying false, as on a release, makes SMIdle with a time-out of -1 ask for no
    // states.
    f.panel().signal(ctl::Stop, false);
    EXPECT_TRUE(SMIdle(*f.ctx, -1).empty());
}

TEST(MainLoop, AMessageQueuedBehindTheEndIsShownInThePlatformBox) {
    test::MainFixture f;
    f.panel().set(ctl::Message, std::string("Error writing /x.set:\nCode 8\n\nWrite to File"));
    // ResetUIF ends the loop, yet the Message queued behind it still puts the Message control's
    // text into the platform box; an Open behind it shows nothing.
    SMLoop(*f.ctx, {S::ResetUIF, S::Message});
    EXPECT_EQ(f.services.messages, std::vector<std::string>{"Error writing /x.set:\nCode 8\n\nWrite to File"});

    test::MainFixture quiet;
    SMLoop(*quiet.ctx, {S::ResetUIF, S::Open});
    EXPECT_TRUE(quiet.services.messages.empty());
}
