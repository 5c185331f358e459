// Waits of the panel run-time. In virtual time (tests) they let the clock run
// in 5 ms slices and pump between them, as scripted users rely on. With a
// pump that can wait and the system clock, a wait sleeps inside the platform:
// one call with the time left until the deadline, however long that is, and
// input or a stop during it ends the wait at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/panel/Panel.h"
#include "platform/panel/Runtime.h"
#include "platform/panel/SlicedWait.h"
#include "platform/system/Clock.h"

namespace hm::panel {
namespace {

const ControlId<bool> Press{"Press"};

TEST(Waits, InVirtualTimeTheClockRunsInSlicesWithAPumpBetween) {
    sys::VirtualClock clock(1000);
    sys::HeadlessServices services;
    Runtime runtime(clock, services);
    Panel panel(runtime, "Wait");
    panel.add(Press, Kind::Button, false);
    panel.registerEvents({"Press"});

    std::vector<uint32_t> pumpedAt;
    runtime.setPumpHook([&] { pumpedAt.push_back(clock.tickMs()); });
    EXPECT_FALSE(runtime.waitsInPlatform());
    EXPECT_EQ(panel.waitForEvent(1000, 23).type, Event::Type::Timeout);
    EXPECT_EQ(clock.tickMs(), 1023u);
    EXPECT_EQ(pumpedAt, (std::vector<uint32_t>{1000, 1005, 1010, 1015, 1020}));

    // A pump that could wait is never asked to on a virtual clock.
    std::vector<uint32_t> asked;
    runtime.setWaitingPumpHook([&](uint32_t waitMs) {
        asked.push_back(waitMs);
        if (clock.tickMs() == 1033) panel.userInput("Press", Value{true});
    });
    EXPECT_FALSE(runtime.waitsInPlatform());
    const Event e = panel.waitForEvent(100);
    EXPECT_EQ(e.type, Event::Type::ValueChange);
    EXPECT_EQ(clock.tickMs(), 1033u);
    EXPECT_EQ(asked, std::vector<uint32_t>(3, 0u));

    pumpedAt.clear();
    runtime.setPumpHook([&] { pumpedAt.push_back(clock.tickMs()); });
    runtime.cooperativeWait(12);
    EXPECT_EQ(pumpedAt, (std::vector<uint32_t>{1033, 1038, 1043, 1045})) << "and once more at its end";
    EXPECT_EQ(clock.tickMs(), 1045u);
}

class PlatformWaits : public ::testing::Test {
  protected:
    PlatformWaits() {
        panel.add(Press, Kind::Button, false);
        panel.registerEvents({"Press"});
    }
    sys::SystemClock clock;
    sys::HeadlessServices services;
    Runtime runtime{clock, services};
    Panel panel{runtime, "Wait"};
    std::vector<uint32_t> asked;  // the waits the pump was asked for
};

TEST_F(PlatformWaits, AnIdleWaitIsOneSleepUntilItsDeadline) {
    std::vector<uint32_t> askedAt;  // the clock's tick at each ask
    runtime.setWaitingPumpHook([&](uint32_t waitMs) {
        asked.push_back(waitMs);
        askedAt.push_back(clock.tickMs());
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    });
    ASSERT_TRUE(runtime.waitsInPlatform());
    const uint32_t start = clock.tickMs();
    EXPECT_EQ(panel.waitForEvent(start, 40).type, Event::Type::Timeout);
    EXPECT_GE(clock.tickMs() - start, 40u);
    ASSERT_FALSE(asked.empty());
    // The whole time left at the ask: 40 ms less what the real clock ran
    // before it (a loaded machine may take a millisecond or two).
    EXPECT_LE(asked.front(), 40u);
    EXPECT_GE(asked.front(), 40u - (askedAt.front() - start));
    EXPECT_LE(asked.size(), 2u) << "one sleep (and at most a short second one if the first woke a hair early)";

    asked.clear();
    const uint32_t before = clock.tickMs();
    runtime.cooperativeWait(30);
    EXPECT_GE(clock.tickMs() - before, 30u);
    ASSERT_FALSE(asked.empty());
    EXPECT_GE(asked.front(), 29u);
    EXPECT_LE(asked.size(), 2u);
}

TEST_F(PlatformWaits, InputOrAStopDuringTheSleepEndsTheWaitAtOnce) {
    // The pump's sleep ends with the user's press, long before the deadline.
    runtime.setWaitingPumpHook([&](uint32_t waitMs) {
        asked.push_back(waitMs);
        panel.userInput("Press", Value{true});
    });
    const uint32_t start = clock.tickMs();
    const Event e = panel.waitForEvent(start, 600'000);
    EXPECT_EQ(e.type, Event::Type::ValueChange);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_GT(asked.front(), 590'000u);

    // No time-out at all: the pump may sleep without a deadline until a window closes.
    asked.clear();
    runtime.setWaitingPumpHook([&](uint32_t waitMs) {
        asked.push_back(waitMs);
        runtime.requestStop();
    });
    EXPECT_EQ(panel.waitForEvent(-1).type, Event::Type::Stop);
    EXPECT_EQ(asked, std::vector<uint32_t>{Runtime::kNoDeadline});
    runtime.cooperativeWait(600'000);  // a stopped application does not wait
}

TEST_F(PlatformWaits, InputDuringACooperativeWaitDoesNotShortenIt) {
    // A delay is a delay: a press only wakes the pump, the wait goes on.
    runtime.setWaitingPumpHook([&](uint32_t waitMs) {
        asked.push_back(waitMs);
        if (asked.size() == 1) return;  // woken at once by input
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    });
    const uint32_t before = clock.tickMs();
    runtime.cooperativeWait(25);
    EXPECT_GE(clock.tickMs() - before, 25u);
    EXPECT_GE(asked.size(), 2u);
}

// A wait that only looks for input and the time (the wait for a block, the
// quiet part of an answer's, a playback delay) sleeps inside the platform for
// all its rest, not a slice at a time: one wake-up per wait. The press that
// wakes the sleep ends it at once.
TEST_F(PlatformWaits, AWaitForInputIsOneSleepThatAPressEnds) {
    runtime.setWaitingPumpHook([&](uint32_t waitMs) {
        asked.push_back(waitMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    });
    const uint32_t start = clock.tickMs();
    EXPECT_EQ(WaitInSlices(runtime, 200, &panel, kInputSliceMs), WaitEnd::Waited);
    EXPECT_GE(clock.tickMs() - start, 200u);
    ASSERT_FALSE(asked.empty());
    EXPECT_GT(asked.front(), kInputSliceMs);
    EXPECT_LE(asked.size(), 2u) << "one sleep (and at most a short second one if the first woke a hair early)";

    asked.clear();
    runtime.setWaitingPumpHook([&](uint32_t waitMs) {
        asked.push_back(waitMs);
        panel.userInput("Press", Value{true});
    });
    EXPECT_EQ(WaitInSlices(runtime, 600'000, &panel, kInputSliceMs), WaitEnd::Input);
    EXPECT_EQ(asked.size(), 1u);
}

}  // namespace
}  // namespace hm::panel
