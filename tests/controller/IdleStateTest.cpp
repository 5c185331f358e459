/*
 * Tests the controller's idle state, SMIdle, and its event handlers on a MainFixture panel. Most
 * tests set panel controls, call SMIdle with a time-out in milliseconds on the fixture's virtual
 * clock, and compare the returned StateQueue and the controls it writes back. The SMLoop tests
 * watch each pass through passObserver and end the run with requestStop once enough Idle passes
 * have been seen. The last test checks HandlerFor against the panel's registered events in both
 * directions.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "controller/IdleHandlers.h"
#include "controller/StateCases.h"
#include "screen/MainPanelControls.h"
#include "support/MainFixture.h"
#include "support/StatePrinting.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

// Each row sets the panel and calls SMIdle once with time-out 0. The rows encode these rules: Hold
// and Failed both off request Measure, or Replay under Review, then Plot. A point counter of 5000
// adds ClearPlot, but a counter of 0 does not. The Setup page adds UpdateInstrList unless
// openPending is set. Timeout ends at 100 while held and at 10 otherwise.
TEST(IdleTimeout, RequestsAndTimeoutByHoldFailedReviewPageAndPlotReset) {
    struct Case {
        bool hold, failed, review, setupPage;
        uint16_t pointCount;
        StateQueue expected;
        int32_t timeout;
        bool openPending = false;
    } cases[] = {
        {false, false, false, false, 0, {S::Measure, S::Plot}, 10},
        {false, false, true, false, 0, {S::Replay, S::Plot}, 10},
        {false, false, false, false, 5000, {S::Measure, S::Plot, S::ClearPlot}, 10},
        {false, false, false, true, 5000, {S::Measure, S::Plot, S::ClearPlot, S::UpdateInstrList}, 10},
        {false, false, false, true, 0, {S::Measure, S::Plot, S::UpdateInstrList}, 10},
        {true, false, false, false, 0, {}, 100},
        {true, false, false, true, 0, {S::UpdateInstrList}, 100},
        {true, false, true, false, 6000, {}, 100},
        {false, true, false, false, 0, {}, 10},
        // Failed, but no search pending (the "UI: Failed to Initialize" retry): the
        // list still follows the probes on "Setup".
        {false, true, false, true, 0, {S::UpdateInstrList}, 10},
        {true, true, false, true, 0, {S::UpdateInstrList}, 100},
        // A retry chain's "UI: Open" is pending: it searches already.
        {false, true, false, true, 0, {}, 10, true},
        {true, true, false, true, 0, {}, 100, true},
        {false, false, false, true, 0, {S::Measure, S::Plot}, 10, true},
    };
    for (const auto& c : cases) {
        test::MainFixture f;
        // openPending marks an "UI: Open" already queued behind Idle; the rows with it set expect
        // no UpdateInstrList.
        f.ctx->openPending = c.openPending;
        panel::Panel& p = f.panel();
        p.set(ctl::Hold, c.hold);
        p.set(ctl::Failed, c.failed);
        p.set(ctl::Review, c.review);
        p.set(ctl::TabControl, uint16_t(c.setupPage ? ctl::kSetup : ctl::kPlot));
        p.set(ctl::ResetPlotsPDA, c.pointCount);
        // HoldNum starts opposite to Hold, so the check below proves SMIdle copies Hold into all
        // four page buttons rather than finding them equal already.
        p.set(ctl::HoldNum, !c.hold);
        EXPECT_EQ(SMIdle(*f.ctx, 0), c.expected)
            << "hold " << c.hold << " failed " << c.failed << " review " << c.review << " setup " << c.setupPage
            << " open pending " << c.openPending;
        EXPECT_EQ(p.get(ctl::Timeout), c.timeout);
        for (auto b : {ctl::HoldNum, ctl::HoldPlot, ctl::HoldFile, ctl::HoldSetup}) EXPECT_EQ(p.get(b), c.hold);
    }
}

// ResetPlotsPDA counts points by DisplayTypePlot. Type 0 adds the fixture's TrigCount of 10
// divided by DecimatingFactor. Types 1 and 2 add one, and types 3 and 6 add nothing. Hold is on,
// so no Measure is queued, yet the counter still moves.
TEST(IdleTimeout, PointCounterAdvancesByDisplayTypeAlsoWhileHeld) {
    struct Case {
        uint16_t displayType, factor, before, after;
    } cases[] = {
        {0, 1, 0, 10},  // raw: TrigCount 10 / factor 1
        {0, 3, 0, 3},   // raw: floor(10 / 3)
        {0, 0, 0, 10},  // a factor of 0 counts every sample instead of dividing by zero
        {1, 1, 4999, 5000}, {2, 1, 7, 8}, {3, 1, 7, 7}, {6, 1, 7, 7},
    };
    for (const auto& c : cases) {
        test::MainFixture f;
        panel::Panel& p = f.panel();
        p.set(ctl::Hold, true);
        p.set(ctl::DisplayTypePlot, c.displayType);
        p.set(ctl::DecimatingFactor, c.factor);
        p.set(ctl::ResetPlotsPDA, c.before);
        SMIdle(*f.ctx, 0);
        EXPECT_EQ(p.get(ctl::ResetPlotsPDA), c.after) << c.displayType << "/" << c.factor;
    }
}

// The Stop handler's queue comes first; once that event is consumed, the second call falls back to
// the time-out's Measure, Plot.
TEST(IdleState, PendingValueChangeComesBeforeTheTimeout) {
    test::MainFixture f;
    panel::Panel& p = f.panel();
    p.signal(ctl::Stop, true);
    StateQueue first = SMIdle(*f.ctx, 0);
    EXPECT_EQ(first, (StateQueue{S::FlushSM, S::SaveSettings, S::Close, S::ResetUIF}));
    EXPECT_EQ(SMIdle(*f.ctx, 0), (StateQueue{S::Measure, S::Plot}));
}

// Time-out 1000 must move the virtual clock by at least 1000 ms and by less than 1010 ms, so the
// wait is not restarted by anything inside it.
TEST(IdleState, TimeoutCountsFromTheStartOfTheRun) {
    test::MainFixture f;
    const uint32_t before = f.clock.tickMs();
    EXPECT_EQ(SMIdle(*f.ctx, 1000), (StateQueue{S::Measure, S::Plot}));
    EXPECT_GE(f.clock.tickMs() - before, 1000u);
    EXPECT_LT(f.clock.tickMs() - before, 1010u);
}

// With -1, SMIdle returns only on an event. The hook runs on each runtime pump and presses Stop on
// the 5000th pump.
TEST(IdleState, NegativeTimeoutWaitsForValueChangesOnly) {
    test::MainFixture f;
    int pumps = 0;
    const uint32_t before = f.clock.tickMs();
    f.runtime.setPumpHook([&] {
        // A user presses "Stop" after a long quiet while.
        if (++pumps == 5000) f.panel().userInput("Stop", panel::Value{true});
    });
    EXPECT_EQ(SMIdle(*f.ctx, -1), (StateQueue{S::FlushSM, S::SaveSettings, S::Close, S::ResetUIF}));
    EXPECT_GT(f.clock.tickMs() - before, 10000u);  // no time-out cut the wait short
}

// holdInput defers userInput: while held, the value stays false and no event is queued.
// releaseInput then applies the value and queues exactly one event.
TEST(IdleState, InputDuringAHandlerIsHeldUntilItEnds) {
    test::MainFixture f;
    panel::Panel& p = f.panel();
    p.holdInput();
    p.userInput("Stop", panel::Value{true});
    EXPECT_FALSE(p.get(ctl::Stop));
    EXPECT_EQ(p.pendingEvents(), 0u);
    p.releaseInput();
    EXPECT_TRUE(p.get(ctl::Stop));
    EXPECT_EQ(p.pendingEvents(), 1u);
}

// SMLoop sets openPending for each pass from whether Open is still ahead in the queue. The first
// Idle sees Open behind it (true), and the second Idle, after Open has run, sees false.
TEST(IdleState, TheLoopTellsWhetherASearchIsPending) {
    test::MainFixture f;
    std::vector<bool> pendingAtIdle;
    f.ctx->passObserver = [&](S s, const StateQueue&) {
        if (s == S::Idle) pendingAtIdle.push_back(f.ctx->openPending);
        if (pendingAtIdle.size() == 2) f.runtime.requestStop();
    };
    SMLoop(*f.ctx, {S::Idle, S::Open, S::Idle});
    EXPECT_EQ(pendingAtIdle, (std::vector<bool>{true, false}));
}

// The observer records the largest remaining queue seen over 1000 Idle passes of a retry chain,
// with the Setup page and Failed both set and a 1000 ms time-out.
TEST(IdleState, QueueStaysBoundedOnSetupWhileFailed) {
    test::MainFixture f;
    panel::Panel& p = f.panel();
    p.set(ctl::Failed, true);
    p.set(ctl::TabControl, uint16_t(ctl::kSetup));
    p.set(ctl::Timeout, 1000);
    size_t idleRuns = 0, longest = 0;
    f.ctx->passObserver = [&](S s, const StateQueue& rest) {
        longest = std::max(longest, rest.size());
        if (s == S::Idle && ++idleRuns == 1000) f.runtime.requestStop();
    };
    // The retry chain of a missing instrument, as the error states queue it.
    SMLoop(*f.ctx, {S::NoInstrument, S::Message, S::Idle, S::Open});
    EXPECT_EQ(idleRuns, 1000u);
    EXPECT_LE(longest, 8u);  // one retry chain at a time; without that it grows by one chain per time-out
}

// Checks both ways: a control has a handler exactly when its label is registered, and every
// registered label has one. The ASSERT keeps the loops from passing vacuously on an empty list.
TEST(IdleHandlers, EveryRegisteredEventHasItsHandlerAndNoOtherControlHasOne) {
    test::MainFixture f;
    const std::vector<std::string>& registered = f.panel().registeredEvents();
    ASSERT_FALSE(registered.empty());
    for (const auto& control : f.panel().controls()) {
        const bool isRegistered = std::find(registered.begin(), registered.end(), control->label) != registered.end();
        EXPECT_EQ(HandlerFor(control->label) != nullptr, isRegistered) << control->label;
    }
    for (const std::string& label : registered) EXPECT_NE(HandlerFor(label), nullptr) << label;
}
