#include <gtest/gtest.h>

#include "mainroutine/UIState.h"
#include "support/StatePrinting.h"

using namespace hm::mainroutine;
using S = UIState;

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
    for (const auto& c : cases) EXPECT_EQ(SMInsertState(c.request, c.pending), c.expected) << c.name;
}

TEST(StateQueue, EmptyQueueYieldsIdleWithoutQueueingIt) {
    NextState n = SMGetNextState({});
    EXPECT_EQ(n.nextState, S::Idle);
    EXPECT_TRUE(n.statesQueueOut.empty());
}

TEST(StateQueue, InitialQueueIsTakenOffInOrder) {
    StateQueue q = {S::FullScreen, S::AdjustUIF, S::ReadSettings, S::InitVariables, S::Open};
    std::vector<S> taken;
    for (int i = 0; i < 6; ++i) {
        NextState n = SMGetNextState(q);
        taken.push_back(n.nextState);
        q = SMInsertState(SMEmptyState(), n.statesQueueOut);
    }
    EXPECT_EQ(taken,
              (std::vector<S>{S::FullScreen, S::AdjustUIF, S::ReadSettings, S::InitVariables, S::Open, S::Idle}));
}

TEST(StateQueue, EveryStateHasItsText) {
    EXPECT_EQ(StateText(S::FlushSM), "UI: Flush SM");
    EXPECT_EQ(StateText(S::Initializing), "UI: Initializing...");
    EXPECT_EQ(StateText(S::ResetUIF), "UI: Reset UIF");
    EXPECT_EQ(StateText(static_cast<S>(30)), "");
}
