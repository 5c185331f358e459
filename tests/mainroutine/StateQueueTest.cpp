/*
 * Checks the UI state queue: SMInsertState merges a requested list into the pending queue under
 * the flush-marker rule, SMGetNextState takes states off the front and yields Idle when none
 * remain, and StateText gives each state value its label.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "mainroutine/UIState.h"
#include "support/StatePrinting.h"

using namespace hm::mainroutine;
using S = UIState;

// FlushSM in a request drops the pending queue and every requested state up to and including the
// last marker; without a marker the request is simply appended.
TEST(StateQueue, InsertFollowsTheFlushRule) {
    struct Case {
        const char* name;
        StateQueue pending, request, expected;
    } cases[] = {
        {"empty request keeps the queue", {S::InitVariables, S::Open}, {}, {S::InitVariables, S::Open}},
        {"appended at the back", {S::Measure}, {S::Plot, S::ClearPlot}, {S::Measure, S::Plot, S::ClearPlot}},
        {"marker first drops the pending queue",
         {S::InitVariables, S::Open},
         {S::FlushSM, S::Message, S::InitVariables, S::Open},
         {S::Message, S::InitVariables, S::Open}},
        {"marker last leaves nothing", {S::Measure, S::Plot}, {S::Message, S::FlushSM}, {}},
        {"states before the marker are dropped too",
         {S::Plot},
         {S::Record, S::FlushSM, S::ZorvixError, S::OverRange},
         {S::ZorvixError, S::OverRange}},
        {"only what follows the last marker counts",
         {S::Plot},
         {S::Close, S::FlushSM, S::Message, S::FlushSM, S::Open},
         {S::Open}},
        {"an explicit idle is queued like any state",
         {},
         {S::Message, S::Idle, S::Open},
         {S::Message, S::Idle, S::Open}},
    };
    // The request comes first, the pending queue second.
    for (const auto& c : cases) EXPECT_EQ(SMInsertState(c.request, c.pending), c.expected) << c.name;
}

TEST(StateQueue, EmptyQueueYieldsIdleWithoutQueueingIt) {
    // Idle is reported but not queued, so calling again on the returned empty queue gives Idle
    // again.
    NextState n = SMGetNextState({});
    EXPECT_EQ(n.nextState, S::Idle);
    EXPECT_TRUE(n.statesQueueOut.empty());
}

TEST(StateQueue, InitialQueueIsTakenOffInOrder) {
    StateQueue q = {S::FullScreen, S::AdjustUIF, S::ReadSettings, S::InitVariables, S::Open};
    std::vector<S> taken;
    // Six takes from five states: the last shows the emptied queue turning into Idle, and
    // re-inserting with an empty request carries the rest over unchanged.
    for (int i = 0; i < 6; ++i) {
        NextState n = SMGetNextState(q);
        taken.push_back(n.nextState);
        q = SMInsertState(SMEmptyState(), n.statesQueueOut);
    }
    EXPECT_EQ(taken,
              (std::vector<S>{S::FullScreen, S::AdjustUIF, S::ReadSettings, S::InitVariables, S::Open, S::Idle}));
}

TEST(StateQueue, EveryStateHasItsText) {
    const char* const texts[] = {
        "UI: Flush SM",
        "UI: Adjust UIF",
        "UI: Full screen",
        "UI: Read Settings",
        "UI: Save Settings",
        "UI: Init variables",
        "UI: Open",
        "UI: Init Start",
        "UI: Init",
        "UI: Thermometer display",
        "UI: Idle",
        "UI: Measure",
        "UI: Plot",
        "UI: Record",
        "UI: Replay",
        "UI: OverRange",
        "UI: Alarm",
        "UI: Update Instr List",
        "UI: Clear Plot",
        "UI: Close",
        "UI: Unit",
        "UI: Plot Display",
        "UI: Zorvix Error",
        "UI: Message",
        "UI: Close Message",
        "UI: No Instrument",
        "UI: Older Firmware",
        "UI: Initializing...",
        "UI: Failed to Initialize",
        "UI: Reset UIF",
    };
    // Ties the table's length to kStateCount, so a new state fails the build until its text is
    // added here.
    static_assert(std::size(texts) == kStateCount);
    for (uint32_t value = 0; value < kStateCount; ++value)
        EXPECT_EQ(StateText(static_cast<S>(value)), texts[value]) << value;
    // 30 is the first value past the last state; out-of-range values, up to the largest, give an
    // empty text.
    EXPECT_EQ(StateText(static_cast<S>(30)), "");
    EXPECT_EQ(StateText(static_cast<S>(0xFFFFFFFF)), "");
}
