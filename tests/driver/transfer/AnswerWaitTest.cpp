// The measuring fetch's wait for its answer: quiet until the block is due, then
// the status byte polled in short slices until a message is available. A stop
// gives the query up (a device clear, everything given back, the block under way
// left to be fetched); the user's input leaves it in flight, so that the next
// wait reads its answer and any other exchange clears it first; a missing answer
// still ends in VISA's time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TransferBench.h"
#include "driver/VisaServices.h"
#include "driver/WriteAndRead.h"
#include "platform/panel/Panel.h"
#include "platform/panel/SlicedWait.h"

namespace hm::test {
namespace {

using driver::ExchangeEnd;
using sys::ErrorRecord;

const panel::ControlId<bool> Press{"Press"};
// Three samples one second apart: the block is in 3 s after its ":INIT".
const char* const kStartBlock = ":TRIG:SOUR TIM;:TRIG:COUN 3;:TRIG:TIM 1 s;:INIT";
const char* const kFetch = ":FETC:ARR:X? 3,5;:FETC:TIM?";
constexpr uint32_t kTimeoutMs = 5000;

class AnswerWaitTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        resource = bench.resource();
        ASSERT_FALSE(driver::VisaOpen(bench.io, {}, resource).errorOut.status);
        main.add(Press, panel::Kind::Button, false);
        main.registerEvents({"Press"});
    }
    size_t countCalls(const std::string& prefix) const {
        return static_cast<size_t>(std::count_if(bench.logged.calls.begin(), bench.logged.calls.end(),
                                                 [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    driver::WriteAndReadResult fetch(uint32_t timeoutMs = kTimeoutMs, uint32_t quietMs = 0) {
        driver::WriteAndReadResult out;
        std::string text;
        const driver::AnswerWait wait{[this] { return panel::InputWaiting(&main); }, quietMs};
        driver::WriteAndReadInto(bench.io, 1024, timeoutMs, {}, kFetch, resource, out, text, &wait);
        return out;
    }
    void expectEverythingGivenBack() {
        EXPECT_EQ(bench.logged.calls.back(), "unlock");
        EXPECT_FALSE(bench.sim.anyLockHeld());
        EXPECT_EQ(bench.semaphores.available(driver::kTransferSemaphore), 1);
    }

    TransferBench bench{GetParam()};
    panel::Panel main{bench.runtime, "Main"};
    std::string resource;
};

TEST_P(AnswerWaitTest, TheAnswerIsReadOnceTheStatusByteShowsItWithPollsInShortSlices) {
    ASSERT_FALSE(driver::WriteAndRead(bench.io, 1024, 1000, {}, kStartBlock, resource).errorOut.status);
    bench.logged.calls.clear();
    uint32_t lastPump = bench.clock.tickMs(), longestGap = 0;
    bench.runtime.setPumpHook([&] {
        longestGap = std::max(longestGap, bench.clock.tickMs() - lastPump);
        lastPump = bench.clock.tickMs();
    });
    const uint32_t start = bench.clock.tickMs();

    const driver::WriteAndReadResult r = fetch();

    EXPECT_EQ(r.end, ExchangeEnd::Done);
    EXPECT_FALSE(r.errorOut.status) << r.errorOut.source;
    EXPECT_EQ(std::count(r.response.begin(), r.response.end(), ','), 2) << r.response;  // three samples
    const uint32_t took = bench.clock.tickMs() - start;
    EXPECT_GE(took, 3000u);
    EXPECT_LE(took, 3000u + driver::kAnswerPollMs);
    EXPECT_LE(longestGap, 10u) << "the windows are pumped throughout";
    // A poll at least every slice, and one read once the answer was there.
    EXPECT_GE(countCalls("readSTB"), took / driver::kAnswerPollMs);
    EXPECT_EQ(countCalls("read "), 1u);
    EXPECT_EQ(countCalls("clear"), 0u);
    expectEverythingGivenBack();
}

// A press or a stop at several points of the wait ends it within one slice: a
// stop gives the query up with a clear, a press leaves it in flight. The block
// under way is not lost: the next fetch (one that does not await this query
// again) clears a query left in flight first and gets the block when it is in,
// without an error (no interrupted query left in the instrument).
TEST_P(AnswerWaitTest, APressOrAStopGivesTheQueryUpAndTheBlockIsStillFetched) {
    struct Case {
        const char* name;
        uint32_t atMs;
        bool stop;
    } cases[] = {
        {"press at once", 0, false},
        {"press 1 s in", 1000, false},
        {"press just before the block is in", 2987, false},
        {"stop 1.5 s in", 1500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferBench fresh(GetParam());
        panel::Panel panel(fresh.runtime, "Main");
        panel.add(Press, panel::Kind::Button, false);
        panel.registerEvents({"Press"});
        ASSERT_FALSE(driver::VisaOpen(fresh.io, {}, resource).errorOut.status);
        ASSERT_FALSE(driver::WriteAndRead(fresh.io, 1024, 1000, {}, kStartBlock, resource).errorOut.status);
        fresh.logged.calls.clear();
        const uint32_t armed = fresh.clock.tickMs();
        fresh.runtime.setPumpHook([&] {
            if (fresh.clock.tickMs() - armed < c.atMs || fresh.runtime.stopRequested() || panel.pendingEvents() > 0)
                return;
            if (c.stop)
                fresh.runtime.requestStop();
            else
                panel.userInput("Press", panel::Value{true});
        });

        driver::WriteAndReadResult r;
        std::string text;
        const driver::AnswerWait wait{[&panel] { return panel::InputWaiting(&panel); }};
        driver::WriteAndReadInto(fresh.io, 1024, kTimeoutMs, {}, kFetch, resource, r, text, &wait);

        EXPECT_EQ(r.end, c.stop ? ExchangeEnd::Stopped : ExchangeEnd::Input);
        EXPECT_FALSE(r.errorOut.status) << r.errorOut.source;
        EXPECT_EQ(r.response, "");
        EXPECT_LE(fresh.clock.tickMs() - armed, c.atMs + driver::kAnswerPollMs);
        EXPECT_EQ(std::count(fresh.logged.calls.begin(), fresh.logged.calls.end(), "clear"), c.stop ? 1 : 0);
        EXPECT_EQ(fresh.io.queryInFlight.has_value(), !c.stop);
        EXPECT_EQ(std::count_if(fresh.logged.calls.begin(), fresh.logged.calls.end(),
                                [](const std::string& s) { return s.rfind("read ", 0) == 0; }),
                  0);
        EXPECT_EQ(fresh.logged.calls.back(), "unlock");
        EXPECT_FALSE(fresh.sim.anyLockHeld());
        EXPECT_EQ(fresh.semaphores.available(driver::kTransferSemaphore), 1);
        EXPECT_TRUE(fresh.instrument().acquisitionArmed()) << "the block under way goes on";

        // The same block, fetched again (by a caller that waits in one read).
        const driver::WriteAndReadResult again = driver::WriteAndRead(fresh.io, 1024, kTimeoutMs, {}, kFetch, resource);
        EXPECT_FALSE(again.errorOut.status) << again.errorOut.source;
        EXPECT_EQ(std::count(again.response.begin(), again.response.end(), ','), 2) << again.response;
        EXPECT_GE(fresh.clock.tickMs() - armed, 3000u);
        EXPECT_LE(fresh.clock.tickMs() - armed, 3000u + driver::kAnswerPollMs);
        EXPECT_EQ(fresh.instrument().samplesTaken(), 3u);
        EXPECT_EQ(std::count(fresh.logged.calls.begin(), fresh.logged.calls.end(), "clear"), 1);
        EXPECT_FALSE(fresh.io.queryInFlight);
    }
}

// A press after the probe has formed the answer, before it is readable (answer
// delays of 40 and 200 ms), or while it is read: the query stays in flight, and
// awaiting it again reads that answer without writing the query again. No
// block lost, no error, no clear.
TEST_P(AnswerWaitTest, APressLeavesTheQueryInFlightAndAwaitingItAgainReadsItsAnswer) {
    struct Case {
        uint32_t answerDelayMs, pressAtMs;
    } cases[] = {{0, 2990}, {40, 2995}, {40, 3000}, {40, 3025}, {200, 3000}, {200, 3150}};
    for (const Case& c : cases) {
        SCOPED_TRACE("answer delay " + std::to_string(c.answerDelayMs) + " ms, press at " +
                     std::to_string(c.pressAtMs) + " ms");
        TransferBench fresh(GetParam());
        panel::Panel panel(fresh.runtime, "Main");
        panel.add(Press, panel::Kind::Button, false);
        panel.registerEvents({"Press"});
        ASSERT_FALSE(driver::VisaOpen(fresh.io, {}, resource).errorOut.status);
        fresh.instrument().setAnswerDelayMs(c.answerDelayMs);
        const uint32_t armed = fresh.clock.tickMs();  // the block began as ":INIT" was written
        ASSERT_FALSE(driver::WriteAndRead(fresh.io, 1024, 1000, {}, kStartBlock, resource).errorOut.status);
        fresh.logged.calls.clear();
        bool pressed = false;
        fresh.runtime.setPumpHook([&] {
            if (pressed || fresh.clock.tickMs() - armed < c.pressAtMs) return;
            pressed = true;
            panel.userInput("Press", panel::Value{true});
        });
        const driver::AnswerWait wait{[&panel] { return panel::InputWaiting(&panel); }};
        driver::WriteAndReadResult r;
        std::string text;
        driver::WriteAndReadInto(fresh.io, 1024, kTimeoutMs, {}, kFetch, resource, r, text, &wait);
        ASSERT_EQ(r.end, ExchangeEnd::Input);
        EXPECT_LE(fresh.clock.tickMs() - armed, c.pressAtMs + driver::kAnswerPollMs);
        ASSERT_TRUE(fresh.io.queryInFlight);

        panel.discardEvents();  // the press handled
        driver::WriteAndReadInto(fresh.io, 1024, kTimeoutMs, {}, kFetch, resource, r, text, &wait);
        EXPECT_EQ(r.end, ExchangeEnd::Done);
        EXPECT_FALSE(r.errorOut.status) << r.errorOut.source;
        EXPECT_EQ(std::count(r.response.begin(), r.response.end(), ','), 2) << r.response;
        EXPECT_LE(fresh.clock.tickMs() - armed, std::max(c.pressAtMs, 3000 + c.answerDelayMs) + driver::kAnswerPollMs);
        EXPECT_EQ(std::count(fresh.logged.calls.begin(), fresh.logged.calls.end(), "write " + text), 1);
        EXPECT_EQ(std::count(fresh.logged.calls.begin(), fresh.logged.calls.end(), "clear"), 0);
        EXPECT_FALSE(fresh.io.queryInFlight);
        EXPECT_TRUE(fresh.instrument().errorQueue().empty());
    }
}

// Any other exchange clears a query left in flight before it writes, so that
// the late answer is not read as its own and the probe reports no interrupted query.
TEST_P(AnswerWaitTest, AnotherExchangeClearsTheQueryInFlightFirst) {
    ASSERT_FALSE(driver::WriteAndRead(bench.io, 1024, 1000, {}, kStartBlock, resource).errorOut.status);
    bench.runtime.setPumpHook([&] {
        if (main.pendingEvents() == 0) main.userInput("Press", panel::Value{true});
    });
    ASSERT_EQ(fetch().end, ExchangeEnd::Input);
    bench.runtime.setPumpHook({});
    main.discardEvents();
    bench.logged.calls.clear();

    const driver::WriteAndReadResult r = driver::WriteAndRead(bench.io, 1024, 1000, {}, ":AVER:COUN?", resource);

    EXPECT_FALSE(r.errorOut.status) << r.errorOut.source;
    EXPECT_EQ(r.response, "1");
    const auto clear = std::find(bench.logged.calls.begin(), bench.logged.calls.end(), "clear");
    const auto write = std::find(bench.logged.calls.begin(), bench.logged.calls.end(), "write :AVER:COUN?;*STB?");
    ASSERT_NE(clear, bench.logged.calls.end());
    EXPECT_LT(clear, write);
    EXPECT_FALSE(bench.io.queryInFlight);
}

// Until the block is due the answer wait polls nothing (it only looks for a
// stop and for input, in the input slices); from then on every 10 ms. The
// answer is read as soon as before.
TEST_P(AnswerWaitTest, TheStatusByteIsPolledOnlyOnceTheBlockIsDue) {
    ASSERT_FALSE(driver::WriteAndRead(bench.io, 1024, 1000, {}, kStartBlock, resource).errorOut.status);
    bench.logged.calls.clear();
    uint32_t lastPump = bench.clock.tickMs(), longestGap = 0;
    bench.runtime.setPumpHook([&] {
        longestGap = std::max(longestGap, bench.clock.tickMs() - lastPump);
        lastPump = bench.clock.tickMs();
    });
    const uint32_t start = bench.clock.tickMs();

    const driver::WriteAndReadResult r = fetch(kTimeoutMs, 2980);

    EXPECT_EQ(r.end, ExchangeEnd::Done);
    EXPECT_EQ(std::count(r.response.begin(), r.response.end(), ','), 2) << r.response;
    EXPECT_GE(bench.clock.tickMs() - start, 3000u);
    EXPECT_LE(bench.clock.tickMs() - start, 3000u + driver::kAnswerPollMs);
    EXPECT_LE(longestGap, 10u) << "the windows are pumped throughout";
    EXPECT_LE(countCalls("readSTB"), 4u);
    EXPECT_GE(countCalls("readSTB"), 1u);
}

// No answer at all: the time-out, one short read more, then VISA's time-out error and
// the device clear, as one read under the time-out gives them.
TEST_P(AnswerWaitTest, AMissingAnswerEndsInTheReadsTimeOutAShortReadLater) {
    bench.logged.calls.clear();
    const uint32_t start = bench.clock.tickMs();

    const driver::WriteAndReadResult r = fetch(1000);  // nothing is armed

    EXPECT_EQ(r.end, ExchangeEnd::Done);
    EXPECT_EQ(r.errorOut, (ErrorRecord{true, visa::kErrorTimeout, "VisaRead"}));
    EXPECT_EQ(r.response, "");
    EXPECT_EQ(bench.clock.tickMs() - start, 1000u + driver::kLastReadMs);
    EXPECT_EQ(countCalls("setTimeout " + std::to_string(driver::kLastReadMs)), 1u);
    EXPECT_EQ(countCalls("clear"), 1u);
    expectEverythingGivenBack();
    // The clear left nothing behind: the next exchange is clean.
    const driver::WriteAndReadResult next = driver::WriteAndRead(bench.io, 1024, 1000, {}, ":AVER:COUN?", resource);
    EXPECT_FALSE(next.errorOut.status);
    EXPECT_EQ(next.response, "1");
}

INSTANTIATE_TEST_SUITE_P(Backends, AnswerWaitTest, testing::Values(Backend::Simulator, Backend::SystemLibrary),
                         BackendName);

}  // namespace
}  // namespace hm::test
